// runtime/grid.h
// The 32-pixel grid that planets are laid out on: cell of a point, the cell's
// top-left corner, and the instance standing in a cell.
#pragma once

#include "runtime/game.h"

#include <cmath>

namespace rt {

inline constexpr int grid_cell = 32;

// Cell column or row of a room coordinate (a point on an edge belongs to the cell right of / below it).
inline int grid_index(double v) { return static_cast<int>(std::floor(v / grid_cell)); }
// The coordinate snapped down to its cell's edge.
inline double grid_snap(double v) { return std::floor(v / grid_cell) * grid_cell; }
// The instance of the kind whose mask covers the centre of cell (col, row).
inline Instance* instance_at_cell(const Game& g, int col, int row, KindIndex kind) {
    return g.instance_position(col * grid_cell + grid_cell / 2.0, row * grid_cell + grid_cell / 2.0, kind);
}

} // namespace rt
