// game/items/item_fonts.h
// The fonts the item rooms draw in, by the numbers of the game's font set (registered by
// game/players, which checks at compile time that its numbers are these).
#pragma once

#include "runtime/canvas.h"

namespace game::item_fonts {

inline constexpr rt::FontId name_labels = 1;   // fnt_name: the shop cards' info lines
inline constexpr rt::FontId shop = 4;          // fnt_shop: card titles, prices, shop buttons
inline constexpr rt::FontId big = 5;           // fnt_big: the boards and the Fuse buttons

} // namespace game::item_fonts
