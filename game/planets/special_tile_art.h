// game/planets/special_tile_art.h
// The shapes and origins of the tile kinds whose collision shape is not their cell:
//   spr_block_wo        the buzzsaw's image, its origin at its centre (it turns about it)
//                       and its painted pixels its shape;
//   spr_block_wx        the ladder's image; as a shape only its foothold, rows 20 to 31;
//   spr_block_wxmasked  the ladder's shape for a player level with it or below: none;
//   spr_shape_none      a shape that nothing meets (a team door for a player of another team).
// The images themselves are the tile images of planet_art; this only adjusts them.
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

// The ladder's foothold: the rows of its cell that stop a player above it. The ladder
// turns solid while the player's origin lies 12 px or more above its top, that is while
// the player's feet (origin + 32) reach at most 20 px into the cell, so a foothold below
// row 20 never closes around a player who climbs past it.
inline constexpr int ladder_foothold_top = 20;

// After register_planet_sprites.
void register_special_tile_sprites(rt::SpriteTable& sprites);

} // namespace game
