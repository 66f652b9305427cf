// game/planets/tile_interactive.h
// What the interactive tiles share (the sign, dice, portals, display block, chest and
// ATM): the test whether the local player stands on a tile, the planet's slot, a store
// entry read as text, and their registration.
#pragma once

#include "game/planets/obj_tile.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Whether the local player's shape overlaps the tile's cell.
bool local_player_on(const obj_tile& t);
// The data-block slot of the planet being played (`planet_index` of the world); none
// without a world or while its slot is unknown.
std::optional<int> planet_slot(rt::Game& g);
// A game-store entry of this client's mirror as text, "" when missing.
std::string game_entry_text(rt::Game& g, std::string_view section, const std::string& key);
bool game_entry_exists(rt::Game& g, std::string_view section, const std::string& key);

// Binds the interactive tiles' classes to their kinds and adds their pictures; after
// register_tile_kinds.
void register_interactive_tiles(rt::Game& g);

} // namespace game
