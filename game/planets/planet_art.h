// game/planets/planet_art.h
// The code-painted sprites of the play room: every tile kind's image (`spr_block_qw` for
// `obj_block_qw`, the kind's item icon cut to its square and resampled to the 32-pixel
// cell, so a tile looks like the item that places it; kinds without an icon take their
// look from paint_tile_look, and the stacks on the ground show the held block's icon at
// half size; `spr_block_qw` has a second frame, the Dirt block under a solid tile), the
// Wood block stack's image `spr_wall_qrd`, the tiles' collision shape
// `spr_block`, the build grid `spr_grid`, the empty sprite `spr_none`, the placement flash
// `spr_placed` and the four skies (`sprite270` day, `spr_night`, `spr_background_default`
// space, `spr_mars`).
#pragma once

#include "runtime/canvas.h"

#include <string>
#include <string_view>

namespace rt {
class SpriteTable;
}

namespace game {

inline constexpr int build_grid_cells = 6;   // the build grid: 6 × 6 cells around the player
inline constexpr int sky_width = 1408, sky_height = 800;

// The image name of a tile kind: its object name with the first "obj" as "spr".
std::string tile_sprite_name(std::string_view kind_name);

// Adds the sprites (and the item icons they are cut from); sprites already there by
// name are kept.
void register_planet_sprites(rt::SpriteTable& sprites);

} // namespace game
