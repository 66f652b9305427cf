// game/players/core/game_fonts.h
// The game's font set, by number as the game's drawing passes them: 0 the first font
// (notifications, plain texts), 1 name tags and small labels, 2 the medium font (cover
// plates), 3 speech bubbles, 4 shop titles and prices, 5 the big font of the login screen
// and its buttons, 6 the title of the login screen.
#pragma once

#include "runtime/canvas.h"

namespace rt {
class Game;
}

namespace game {

inline constexpr rt::FontId fnt_main = 0;
inline constexpr rt::FontId fnt_name = 1;
inline constexpr rt::FontId fnt_medium = 2;
inline constexpr rt::FontId fnt_speech = 3;
inline constexpr rt::FontId fnt_shop = 4;
inline constexpr rt::FontId fnt_big = 5;
inline constexpr rt::FontId fnt_title = 6;

// Adds the set to the game's font table in the order above. A table that already holds
// the set (a second registration) is left as it is.
void register_game_fonts(rt::Game& g);

// The font of the set drawn `scale` times as large, for texts drawn at the zoom's scale:
// the scale snaps to halves from 1 to 4, so a zoom opens at most seven sizes of a font.
rt::FontId scaled_font(rt::Game& g, rt::FontId font, double scale);

} // namespace game
