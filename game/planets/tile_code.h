// game/planets/tile_code.h
// The tile code: the text that names one tile in peer messages and store keys, the
// kind's group prefix, then "x", the tile's x in pixels, "y" and its y, in decimal, as
// block_x64y736. The position is the top-left corner of the tile's cell, or the cell's
// centre for a kind that stands there (the buzzsaw).
#pragma once

#include "game/planets/tile_kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The code for a prefix and a position; "" for TilePrefix::none. A negative coordinate
// (an item stack read two cells left of cell 0 or 1) is written with its minus sign,
// as the game writes any number.
std::string tile_code(TilePrefix prefix, int x, int y);

// The code of a tile of `kind` standing on the cell whose top-left corner is (cell_x,
// cell_y); "" for a kind without a tile code.
std::string tile_code_at_cell(const TileKind& kind, int cell_x, int cell_y);

struct ParsedTileCode {
    TilePrefix prefix = TilePrefix::none;
    int x = 0;
    int y = 0;
    bool operator==(const ParsedTileCode&) const = default;
};

// Reads a code back. Text from peers is taken only in the exact form that tile_code
// writes: a known prefix, then "x", a decimal whole number without leading zeros or "+",
// "y" and another; each number at most 7 digits. Anything else gives nothing.
std::optional<ParsedTileCode> parse_tile_code(std::string_view text);

} // namespace game
