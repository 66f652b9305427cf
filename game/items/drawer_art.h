// game/items/drawer_art.h
// The inventory drawer's code-painted pictures: the panel behind the grid and the button
// column (`spr_inventory`), the selection mark (`spr_selection`), the worn tick
// (`spr_checked`) and the handle (`spr_drag`, two frames, origin at its centre). They are
// drawn on this client only, so they take the next free sprite numbers and are found by name.
#pragma once

#include "runtime/canvas.h"

namespace rt {
class SpriteTable;
}

namespace game {

struct DrawerSprites {
    rt::SpriteId spr_inventory = -1;
    rt::SpriteId spr_selection = -1;
    rt::SpriteId spr_checked = -1;
    rt::SpriteId spr_drag = -1;
};

// Panel size: the grid (512 × 640) with a 32-pixel margin, and the button column to its
// right; its top-left corner is drawn at (posX − 32, posY − 32).
inline constexpr int drawer_panel_width = 720;
inline constexpr int drawer_panel_height = 704;

// Adds the four pictures unless the table has them already; returns their numbers.
DrawerSprites register_drawer_art(rt::SpriteTable& t);
// Their numbers in a table (-1 for a picture it lacks).
DrawerSprites find_drawer_art(const rt::SpriteTable& t);

} // namespace game
