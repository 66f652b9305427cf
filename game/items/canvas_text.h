// game/items/canvas_text.h
// One text drawn in its own font, colour and alignment without leaving them behind: the
// captions of buttons, boards and fields in every layer of the game.
#pragma once

#include "runtime/canvas.h"

#include <string_view>

namespace game {

// Draws text at (x, y) in the font, colour and alignment, then puts the canvas's colour
// and alignment back (the font stays set).
void draw_text_styled(rt::Canvas& c, double x, double y, std::string_view text, rt::FontId font,
                      rt::Color colour, rt::HAlign h, rt::VAlign v);

} // namespace game
