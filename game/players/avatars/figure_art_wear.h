// game/players/avatars/figure_art_wear.h
// The painters of the wear sprites (figure_art_wear.cpp), private to the figure art.
#pragma once

#include "game/players/avatars/wear_rules.h"
#include "runtime/sprites.h"

#include <string_view>

namespace game::figure_art {

// Canvas of the body and wear sprites and where the figure's (0, 0) lies in it.
inline constexpr int canvas_size = 48, canvas_ox = 8, canvas_oy = 12;
// Held items: the canvas and the shoulder point the hand turns about.
inline constexpr int held_size = 32, held_ox = 16, held_oy = 6;
// The bare hand sprite and its shoulder point.
inline constexpr int hand_w = 8, hand_h = 12, hand_ox = 4, hand_oy = 2;

// Paints frame `frame` of the wear sprite that shows `item` on `part`, facing right, into
// a cleared pixmap of the part's canvas. Returns false for an item it has no look for.
bool paint_wear(std::string_view item, WearPart part, int frame, rt::Pixmap& p);

} // namespace game::figure_art
