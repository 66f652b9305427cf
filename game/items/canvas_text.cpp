// game/items/canvas_text.cpp
// Text drawn in its own style (see canvas_text.h).
#include "game/items/canvas_text.h"

namespace game {

void draw_text_styled(rt::Canvas& c, double x, double y, std::string_view text, rt::FontId font,
                      rt::Color colour, rt::HAlign h, rt::VAlign v) {
    // The colour and both alignments are read before the setters below overwrite them. The font is
    // not read, so a caller that next draws in another font must set it again itself.
    const rt::Color was_colour = c.color();
    const rt::HAlign was_h = c.halign();
    const rt::VAlign was_v = c.valign();
    c.set_font(font);
    c.set_color(colour);
    c.set_halign(h);
    c.set_valign(v);
    c.draw_text(x, y, text);
    c.set_color(was_colour);
    c.set_halign(was_h);
    c.set_valign(was_v);
}

} // namespace game
