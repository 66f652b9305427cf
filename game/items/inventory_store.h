// game/items/inventory_store.h
// The inventory of the logged-in player: 100 slots in the player-store sections
// `inventory_item` (slot to item key) and `inventory_item_count` (slot to count as
// decimal text), keyed "1" to "100". Every change of a player's possessions goes through
// inventory_item_get and inventory_item_set; nothing is cached between calls.
//
// Slot rules: a key is held in at most one slot, and keys that differ only in letter case
// share it (the one case-blind comparison of item keys in the game); a new key takes the
// first free slot; a count below 1 frees the slot. When all 100 slots hold other keys a
// new key is refused and the `inventory_full` hook tells the player, instead of writing
// an unusable slot 0.
#pragma once

#include "game/items/player_store.h"
#include "runtime/value.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace game {

inline constexpr int inventory_slot_count = 100;
inline constexpr std::string_view inventory_item_section = "inventory_item";
inline constexpr std::string_view inventory_item_count_section = "inventory_item_count";

// What the inventory tells the rest of the game. Every hook may be empty.
struct InventoryHooks {
    // The drawer's copy of a slot (kept for its tamper check): a slot's new key and count,
    // or the slot marked empty. Bound only while the drawer exists.
    std::function<void(int slot, const std::string& key, double count)> drawer_slot_set;
    std::function<void(int slot)> drawer_slot_clear;
    // A key that is not held could not be added: every slot holds another key.
    std::function<void(const std::string& key)> inventory_full;
};

// The inventory of one game: the store of its logged-in player and its hooks.
struct Inventory {
    PlayerStore* store = nullptr;   // never null while a player is logged in
    InventoryHooks hooks;
};

// The slot of the key (1..100): the first slot whose stored key equals it ignoring letter
// case, else the first free slot, else 0. A number passed as key is its decimal text.
int inventory_item_find(const Inventory& inv, const rt::Value& key);
// The held count of the key; 0 when it is not held. Never negative.
double inventory_item_get(const Inventory& inv, const rt::Value& key);
// Sets the held count of the key (a number or the text of one). A count of 1 or more writes
// the count, and the key as passed into a free slot; a held key keeps the letter case it is
// stored in, so a key spelled otherwise never turns a placeable item into one no tile has.
// Below 1 frees the key's slot.
void inventory_item_set(Inventory& inv, const rt::Value& key, const rt::Value& count);
// Adds n (below 0: takes) to the held count of the key, with no room check: a giver asks
// inventory_has_room (or inventory_item_give) first.
void inventory_item_add(Inventory& inv, const rt::Value& key, double n);

// One change of a held count: `count` above 0 gives, below 0 takes.
struct ItemChange {
    std::string_view key;
    double count = 0;
};
// Whether every kind the changes give finds a slot: one it is held in already (and keeps after
// the takes), or a free one, counting the slots the takes empty. Without room, the first kind
// that finds none goes to `refused` when given.
bool inventory_has_room(const Inventory& inv, std::span<const ItemChange> changes, std::string* refused = nullptr);
// The same for one gift of a kind; without room the `inventory_full` hook tells the player.
// Every giver asks this (or the list form) before it charges or consumes anything.
bool inventory_room_or_tell(Inventory& inv, std::span<const ItemChange> changes);
// Gives n of the key when it fits (true), else tells the player and changes nothing.
bool inventory_item_give(Inventory& inv, std::string_view key, double n);

// Whether two item keys name the same item for the store: equal ignoring ASCII letter case.
bool inventory_keys_match(std::string_view a, std::string_view b);

// The notification text for a refused item, as the game shows it with the general icon.
std::string inventory_full_text(std::string_view key);

} // namespace game
