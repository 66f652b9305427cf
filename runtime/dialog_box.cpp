// runtime/dialog_box.cpp
#include "runtime/dialog_box.h"

#include "runtime/color.h"

#include <algorithm>

namespace rt {

namespace {

// Places a modal dialog on the screen, finds the button under a point and paints the dialog over
// what the canvas already holds. DialogBox::layout has to run first, and again when the kind, text
// or screen size changes, because it fills in the positions and the button list that button_at and
// draw_dialog_box read. A hovered button is recognised by its address, so it must point into the
// same box's list, and a new layout makes older pointers stale.
constexpr double box_w = 640, pad = 32, field_h = 44, button_w = 168, button_h = 56, gap = 24;

} // namespace

void DialogBox::layout(const TextMetrics& m, FontId font, int screen_w, int screen_h) {
    // Taking at least one line height keeps room for a line when the text measures shorter.
    const double text_h = std::max(m.line_height(font), m.string_height(font, text, -1, box_w - 2 * pad));
    w = box_w;
    // With 20 pixels of text a message is 32 + 20 + 24 + 56 + 32 = 164 high; a prompt adds 44 + 24
    // and comes to 232.
    h = pad + text_h + gap + (kind == Kind::prompt ? field_h + gap : 0) + button_h + pad;
    x = (screen_w - w) / 2;
    y = (screen_h - h) / 2;
    text_top = y + pad;
    field_y = text_top + text_h + gap;
    buttons.clear();
    switch (kind) {
    case Kind::message: buttons = {{"OK", 0, 0, 0, 0, true}}; break;
    case Kind::question: buttons = {{"Yes", 0, 0, 0, 0, true}, {"No", 0, 0, 0, 0, false}}; break;
    case Kind::prompt: buttons = {{"OK", 0, 0, 0, 0, true}, {"Cancel", 0, 0, 0, 0, false}}; break;
    }
    // Two buttons take 2 * 168 + 24 = 360, so the row starts (640 - 360) / 2 = 140 from the box's
    // left edge. Each kind has a button, so size() - 1 does not wrap.
    const double row_w = buttons.size() * button_w + (buttons.size() - 1) * gap;
    double bx = x + (w - row_w) / 2;
    for (auto& b : buttons) {
        b.x = bx;
        b.y = y + h - pad - button_h;
        b.w = button_w;
        b.h = button_h;
        bx += button_w + gap;
    }
}

// Returns null between and outside the buttons. The pointer holds until the button list changes.
const DialogButton* DialogBox::button_at(double px, double py) const {
    for (const auto& b : buttons)
        if (b.contains(px, py)) return &b;
    return nullptr;
}

void draw_dialog_box(Canvas& c, const TextMetrics& m, FontId font, const DialogBox& d, const DialogButton* hovered) {
    // The canvas state changed below is saved here and put back at the end, so the caller's
    // drawing goes on as before.
    const Color colour = c.color();
    const double alpha = c.alpha();
    const FontId font_before = c.font();
    const HAlign ha = c.halign();
    const VAlign va = c.valign();
    // The game's picture, dimmed.
    c.set_alpha(0.55);
    c.set_color(c_black);
    c.draw_rectangle(0, 0, c.width(), c.height(), false);
    // The box: a soft shadow, the panel, its rim.
    c.set_alpha(0.35);
    c.draw_roundrect_ext(d.x + 4, d.y + 8, d.x + d.w + 4, d.y + d.h + 8, 18, 18, false);
    c.set_alpha(1);
    c.set_color(make_color_rgb(34, 46, 98));
    c.draw_roundrect_ext(d.x, d.y, d.x + d.w, d.y + d.h, 18, 18, false);
    c.set_color(make_color_rgb(120, 140, 230));
    c.draw_roundrect_ext(d.x, d.y, d.x + d.w, d.y + d.h, 18, 18, true);
    c.draw_roundrect_ext(d.x + 1, d.y + 1, d.x + d.w - 1, d.y + d.h - 1, 17, 17, true);
    // The text, centred, wrapped to the box.
    c.set_font(font);
    c.set_color(c_white);
    c.set_halign(HAlign::center);
    c.set_valign(VAlign::top);
    c.draw_text_ext_transformed(d.x + d.w / 2, d.text_top, d.text, -1, d.w - 2 * pad, 1, 1, 0);
    // A prompt's field, showing the end of a value longer than itself.
    if (d.kind == DialogBox::Kind::prompt) {
        const double fx = d.x + pad, fw = d.w - 2 * pad;
        c.set_color(make_color_rgb(12, 16, 40));
        c.draw_roundrect_ext(fx, d.field_y, fx + fw, d.field_y + field_h, 8, 8, false);
        c.set_color(make_color_rgb(86, 200, 255));
        c.draw_roundrect_ext(fx, d.field_y, fx + fw, d.field_y + field_h, 8, 8, true);
        const std::string shown = d.value + (d.caret ? "|" : "");
        // The field is 576 wide and keeps 24 for margins, so a 600 wide text gives 600 - 552 = 48
        // and is drawn 48 further left, leaving its end and the caret in sight.
        const double over = std::max(0.0, m.string_width(font, shown) - (fw - 24));
        c.set_halign(HAlign::left);
        c.set_valign(VAlign::middle);
        c.set_color(c_white);
        // The shifted text would otherwise run out over the field's left edge.
        c.push_clip(static_cast<int>(fx + 4), static_cast<int>(d.field_y), static_cast<int>(fw - 8),
                    static_cast<int>(field_h));
        c.draw_text(fx + 12 - over, d.field_y + field_h / 2, shown);
        c.pop_clip();
    }
    // The buttons: the accepting one green, the others blue; the one under the pointer lit.
    c.set_halign(HAlign::center);
    c.set_valign(VAlign::middle);
    for (const auto& b : d.buttons) {
        const bool lit = hovered == &b;
        const Color face = b.accept ? (lit ? make_color_rgb(90, 200, 100) : make_color_rgb(60, 168, 76))
                                    : (lit ? make_color_rgb(110, 140, 236) : make_color_rgb(74, 100, 196));
        c.set_color(c_black);
        c.set_alpha(0.3);
        c.draw_roundrect_ext(b.x, b.y + 4, b.x + b.w, b.y + b.h + 4, 12, 12, false);
        c.set_alpha(1);
        c.set_color(face);
        c.draw_roundrect_ext(b.x, b.y, b.x + b.w, b.y + b.h, 12, 12, false);
        c.set_color(make_color_rgb(230, 240, 255));
        c.draw_roundrect_ext(b.x, b.y, b.x + b.w, b.y + b.h, 12, 12, true);
        c.set_color(c_white);
        c.draw_text(b.x + b.w / 2, b.y + b.h / 2, b.caption);
    }
    c.set_color(colour);
    c.set_alpha(alpha);
    c.set_font(font_before);
    c.set_halign(ha);
    c.set_valign(va);
}

} // namespace rt
