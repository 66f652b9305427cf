// game/items/item_actions.h
// What the player does with one item of the inventory: `on_use` (the drawer's Use button:
// the lock exchanges, else wearing), `on_wear` (putting clothes on and taking them off by
// the wearables table), `on_slot_select` (the drawer's item for a trade or fuse slot,
// refusing tools and worn items) and `on_delete` (the drawer's Delete button). Counts
// change through the inventory store, worn items through the player-store section
// `wearing` (with shadow copies), and the drawer's selection through obj_inventory.
// Refusals are chat lines and change nothing.
//
// Every action checks the held count when it acts: an item held 0 times is never
// exchanged, put on or deleted, and an exchange whose gift would find no free slot is
// refused before anything is taken.
#pragma once

#include "game/items/items_context.h"
#include "runtime/value.h"

#include <string>
#include <string_view>

namespace game {

// The three locks of the exchange (100 Planet locks make a Crystal lock, 10 a Ruby lock).
inline constexpr std::string_view key_planet_lock = "obj_block_qj";
inline constexpr std::string_view key_ruby_lock = "obj_block_qc";
inline constexpr std::string_view key_crystal_lock = "obj_block_wr";
inline constexpr std::string_view key_break_tool = "break_tool";
inline constexpr std::string_view key_editing_tool = "editing_tool";
inline constexpr std::string_view wearing_section = "wearing";

void on_use(ItemsContext& items, const rt::Value& key);
// Arms the local player's figure reload (alarm 3 of obj_player, one frame) for every key;
// then toggles a wearable key in its body slot: 1 when it was taken off, else 0. A key is
// put on only while at least one of it is held; taking off is always possible.
int on_wear(ItemsContext& items, const rt::Value& key);
// The drawer's item, or "" for a tool, a worn item or no item.
std::string on_slot_select(ItemsContext& items);
// Removes n of the key: refused for the tools, for n that is not a whole number above 0,
// and for n above the held count.
void on_delete(ItemsContext& items, const rt::Value& key, const rt::Value& n);

// The worn key of each body slot as the shadow-aware reader gives it ("" when none);
// whether the key is worn in any of them (exact comparison).
bool item_worn(const PlayerStore& store, std::string_view key);

// The count a player typed at a prompt: a whole number of plain digits (blanks around it
// allowed); anything else (empty, text, a sign, a fraction, an exponent) counts as 0.
double typed_count(std::string_view answer);

} // namespace game
