// game/players/avatars/figure_art.h
// The code-painted figures: the ten body sprites of each of the five skins and the wear
// sprites at their fixed numbers (125 .. 336, and 457 the blank sprite), which avatars
// receive as numbers and so must mean the same on every client.
//
// Geometry, in figure coordinates (the figure's drawn position is (0, 0)): the figure
// stands in the 32 × 32 box below and right of it, the head in rows 0-15, the body in
// rows 14-26, the legs in rows 24-31, the hands hang from (8, 19) and (23, 19). Every
// body and wear sprite is 48 × 48 with its origin at (8, 12), so hats, wings and rides can
// reach past the box; hands and held items have their origin at the shoulder, so that a
// turned hand swings the item it holds. Back sprites and heads have three frames: on the
// ground, rising, falling.
#pragma once

#include "runtime/canvas.h"

#include <string>
#include <string_view>

namespace rt {
class SpriteTable;
}

namespace game {

enum SkinNumber : int { skin_brown = 1, skin_default = 2, skin_white = 3, skin_invisible = 4, skin_ghost = 5 };

// The body sprites of one skin, [0] facing left, [1] facing right.
struct SkinSprites {
    rt::SpriteId head[2] = {-1, -1}, body[2] = {-1, -1}, hand[2] = {-1, -1}, leg1[2] = {-1, -1},
                 leg2[2] = {-1, -1};
};

// "spr_player_head_left", "spr_brown_player_leg_1_right", ...: part is head, body, hand,
// leg_1 or leg_2; side 0 left, 1 right. "" for a skin outside 1 to 5.
std::string skin_sprite_name(int skin, std::string_view part, int side);

// The sprite obj_player is drawn and collides with; avatars get it from the service client
// and take their click area from it.
inline constexpr std::string_view spr_player_mask_name = "spr_player_mask";

// Adds the body sprites of the five skins, the player mask, every wear sprite at its
// number and the blank sprite (when the table has none). Sprites already there by name
// are kept, so a second call changes nothing.
void register_figure_sprites(rt::SpriteTable& sprites);

// The body sprites of a skin (-1 where the table lacks one; a skin outside 1 to 5 has none).
SkinSprites find_skin_sprites(const rt::SpriteTable& sprites, int skin);

// The item key and body part a wear sprite number shows ("" for a number that is not one).
struct WearSpriteInfo {
    std::string_view item;
    int part = -1;      // a WearPart
    int side = 1;       // 0 painted facing left, 1 facing right
};
WearSpriteInfo wear_sprite_info(rt::SpriteId number);

} // namespace game
