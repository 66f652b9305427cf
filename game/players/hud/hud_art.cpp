// game/players/hud/hud_art.cpp
#include "game/players/hud/hud_art.h"

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

#include <cmath>
#include <functional>

namespace game {

using paint::Ink;

namespace {

constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }
constexpr rt::Color white = rgb(255, 255, 255);

// The table takes over the painter by move and gets the frame count beside it. Painters receive
// the frame index as their second argument.
void add(rt::SpriteTable& t, const char* name, int w, int h, int frames, std::function<void(rt::Pixmap&, int)> painter) {
    t.add_painted(name, w, h, frames, std::move(painter));
}

// A round translucent key face, as touch controls are drawn over the play field.
void key_face(rt::Pixmap& p, rt::Color top, rt::Color bottom, double alpha = 0.72) {
    // The corner radius grows with the sprite, 28.16 on a 128 wide key and 14.08 on a 64 wide one.
    // The shadow starts 4 pixels lower than the face and has to be painted before it.
    const double w = p.width(), h = p.height();
    paint::round_rect_glow(p, 4, 8, w - 8, h - 10, w * 0.22, 5, Ink{rt::c_black, 0.3});
    paint::round_rect(p, 4, 4, w - 8, h - 10, w * 0.22, Ink{top, alpha}, Ink{bottom, alpha});
    paint::round_rect_outline(p, 4, 4, w - 8, h - 10, w * 0.22, 3, Ink{white, 0.45});
}

// An arrow in the key: direction 0 left, 1 right, 2 up.
void paint_arrow_key(rt::Pixmap& p, int direction) {
    key_face(p, rgb(70, 90, 150), rgb(36, 48, 96));
    // Fixed pixels for a 128 square, unlike the face, which scales. For the left arrow the tip is
    // at x 32 and the base at x 80, from y 32 to 92.
    const double c = 62, s = 30;
    double xs[3], ys[3];
    if (direction == 0) { xs[0] = c - s; ys[0] = c; xs[1] = c + s * 0.6; ys[1] = c - s; xs[2] = c + s * 0.6; ys[2] = c + s; }
    else if (direction == 1) { xs[0] = c + s; ys[0] = c; xs[1] = c - s * 0.6; ys[1] = c - s; xs[2] = c - s * 0.6; ys[2] = c + s; }
    else { xs[0] = c; ys[0] = c - s; xs[1] = c - s; ys[1] = c + s * 0.6; xs[2] = c + s; ys[2] = c + s * 0.6; }
    paint::polygon(p, xs, ys, 3, Ink{white, 0.92});
}

void paint_chat_button(rt::Pixmap& p, int frame) {
    if (frame == 1) key_face(p, rgb(90, 200, 110), rgb(40, 150, 70), 0.9);
    else key_face(p, rgb(90, 120, 230), rgb(50, 70, 180), 0.9);
    paint::round_rect(p, 22, 24, 52, 36, 12, Ink{white, 1});
    // The bubble's tail starts at y 58, two pixels above the bubble's lower edge at 60, so no gap
    // shows between them.
    const double tx[3] = {32, 46, 28}, ty[3] = {58, 58, 72};
    paint::polygon(p, tx, ty, 3, Ink{white, 1});
    // Dots at x 36, 48 and 60, centred in the bubble, which spans 22 to 74.
    for (int i = 0; i < 3; ++i) paint::circle(p, 36 + i * 12, 42, 4, Ink{rgb(60, 80, 170), 1});
}

void paint_options_button(rt::Pixmap& p, int) {
    key_face(p, rgb(250, 176, 60), rgb(220, 120, 30), 0.9);
    // A cog: a ring with teeth.
    for (int i = 0; i < 8; ++i) {
        // One tooth every 45 degrees: i = 2 points straight down, from (48, 62) to (48, 70).
        const double a = i * 3.14159265 / 4;
        paint::stroke(p, 48 + 16 * std::cos(a), 46 + 16 * std::sin(a), 48 + 24 * std::cos(a), 46 + 24 * std::sin(a), 9,
                      Ink{white, 1});
    }
    // Shares the centre (48, 46) with the teeth, so the two move together.
    paint::ring(p, 48, 46, 14, 8, Ink{white, 1});
}

void paint_gem(rt::Pixmap& p, int) {
    const double xs[6] = {16, 32, 48, 56, 32, 8}, ys[6] = {8, 4, 8, 22, 58, 22};
    // The whole outline goes first, then the light upper facet and the dark lower left one over
    // it. The facets reuse the outline's corners, so their edges meet.
    paint::polygon(p, xs, ys, 6, Ink{rgb(60, 210, 140), 1});
    const double ax[4] = {16, 32, 48, 32}, ay[4] = {8, 4, 8, 22};
    paint::polygon(p, ax, ay, 4, Ink{rgb(150, 250, 200), 1});
    const double bx[3] = {8, 32, 32}, by[3] = {22, 22, 58};
    paint::polygon(p, bx, by, 3, Ink{rgb(30, 160, 100), 1});
}

void paint_zoom(rt::Pixmap& p, bool in) {
    key_face(p, rgb(70, 90, 150), rgb(36, 48, 96), 0.85);
    paint::ring(p, 28, 28, 13, 5, Ink{white, 1});
    paint::stroke(p, 38, 38, 50, 50, 7, Ink{white, 1});
    // Both bars are 14 long and cross at the lens centre (28, 28): this one alone is the minus,
    // the next turns it into a plus.
    paint::stroke(p, 21, 28, 35, 28, 4, Ink{white, 1});
    if (in) paint::stroke(p, 28, 21, 28, 35, 4, Ink{white, 1});
}

// The button rows start at y 61, 129 and 197, the last ending at 257 of 272.
// obj_options::on_create repeats these numbers for its virtual keys and on_draw_gui centres the
// choices on them, so a change here has to be made there too.
void paint_dialog(rt::Pixmap& p, int) {
    const double w = p.width(), h = p.height();
    paint::round_rect_glow(p, 4, 8, w - 8, h - 10, 22, 6, Ink{rt::c_black, 0.45});
    paint::round_rect(p, 4, 4, w - 8, h - 10, 22, Ink{rgb(40, 52, 104), 0.97}, Ink{rgb(24, 32, 70), 0.97});
    paint::round_rect_outline(p, 4, 4, w - 8, h - 10, 22, 2, Ink{rgb(110, 130, 220), 1});
    // The three choices' buttons, where the dialog's virtual keys lie.
    for (int i = 0; i < 3; ++i)
        paint::round_rect(p, 16, 61 + i * 68, 288, 60, 14, Ink{rgb(90, 120, 230), 1}, Ink{rgb(50, 70, 180), 1});
}

} // namespace

// The HUD finds these sprites by name when drawing, and their sizes equal its press rectangles:
// 128 for the keys, 96 for the options and chat buttons, 64 for the zoom buttons.
void register_hud_sprites(rt::SpriteTable& t) {
    add(t, "spr_key_left", 128, 128, 1, [](rt::Pixmap& p, int) { paint_arrow_key(p, 0); });
    add(t, "spr_key_right", 128, 128, 1, [](rt::Pixmap& p, int) { paint_arrow_key(p, 1); });
    add(t, "spr_key_up", 128, 128, 1, [](rt::Pixmap& p, int) { paint_arrow_key(p, 2); });
    add(t, "spr_chat_button", 96, 96, 2, paint_chat_button);
    add(t, "spr_options_button", 96, 96, 1, paint_options_button);
    add(t, "spr_gem", 64, 64, 1, paint_gem);
    add(t, "spr_zoom_in", 64, 64, 1, [](rt::Pixmap& p, int) { paint_zoom(p, true); });
    add(t, "spr_zoom_out", 64, 64, 1, [](rt::Pixmap& p, int) { paint_zoom(p, false); });
    add(t, "spr_options_dialog", 320, 272, 1, paint_dialog);
}

} // namespace game
