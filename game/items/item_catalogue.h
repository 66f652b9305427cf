// game/items/item_catalogue.h
// Lookups over the item catalogue: key to title (`item_name`), key to tile number
// (`block_index`), tile number back to key, the body slot of a wearable, and which icon
// lookups know a key's icon. They hold no state and may be called any number of times
// per frame. Keys compare exactly (letter case included); a key without a row falls back
// instead of failing: its title is the key itself and its tile number 0.
#pragma once

#include "game/items/item_catalogue_data.h"
#include "runtime/value.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Tile numbers run from 90 to 212; 0 means "cannot be placed".
inline constexpr int block_index_min = 90;
inline constexpr int block_index_max = 212;

// The catalogue row of a key, or null when the key has none.
const ItemRow* item_catalogue_find(std::string_view key);
// Whether the key has a row of the catalogue.
bool item_in_catalogue(std::string_view key);
// Whether the game knows the key at all: a catalogue row, a wearable or an icon. Peers
// name items in trades; a key the game does not know is no item it would offer.
bool item_known(std::string_view key);

// The title players see, or the key itself when the key has no title.
std::string item_name(std::string_view key);
// A number is taken as its decimal text. (A template so that texts pick the overload above.)
template <std::same_as<rt::Value> V>
std::string item_name(const V& key) { return item_name(std::string_view(key.to_string())); }

// The tile number of a placeable key; 0 for every other key and for a number.
int block_index(std::string_view key);
template <std::same_as<rt::Value> V>
int block_index(const V& key) { return key.is_string() ? block_index(std::string_view(key.text())) : 0; }

// The key that a tile number belongs to, or "" for a number that belongs to no key.
// Only whole numbers match.
std::string_view block_index_key(double tile);

// Body slot of a wearable key (exact match), or nothing when the key is not wearable.
std::optional<BodySlot> item_body_slot(std::string_view key);
// The `wearing` store key of a body slot: "hat", "face", "shirt", "pants", "hand", "back", "legs".
std::string_view body_slot_name(BodySlot slot);
// All seven slots in store order.
inline constexpr BodySlot body_slots[body_slot_count] = {BodySlot::hat,   BodySlot::face, BodySlot::shirt,
                                                         BodySlot::pants, BodySlot::hand, BodySlot::back,
                                                         BodySlot::legs};

// Icon knowledge: the IconLookups bits of a key (catalogue keys and the few keys outside
// it that have an icon); icon_none for any other key. `item_icon_key` gives the key whose
// icon is drawn (the key itself, or the key it shares an icon with), "" when it has none.
uint8_t item_icon_lookups(std::string_view key);
std::string_view item_icon_key(std::string_view key);

} // namespace game
