// game/planets/planet_rows.h
// The row codec on the room's side: the rows of the tiles standing in the room, and the
// tiles of rows read from a record. A tile is written by the cell it stands in (its
// top-left corner), whatever its shape; of two kinds of one layer in one cell the one
// earlier in the layer's writer order is written.
#pragma once

#include "game/planets/planet_record.h"

#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

// The tiles of the room, by layer and cell, as the row writers see them.
PlanetLayers room_layers(rt::Game& g);

// The block row or wall row of the room at pixel row y.
std::string blocks_save(rt::Game& g, int y);
std::string walls_save(rt::Game& g, int y);
// Creates the tiles of one block row or wall row at pixel row y.
void blocks_load(rt::Game& g, int y, std::string_view row);
void walls_load(rt::Game& g, int y, std::string_view row);

// Creates the tiles of both layers (block rows first, as the reader reads them).
void create_layers(rt::Game& g, const PlanetLayers& layers);

} // namespace game
