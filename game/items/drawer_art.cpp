// game/items/drawer_art.cpp
// The drawer's pictures (see drawer_art.h), painted with the anti-aliased kit the icons use.
#include "game/items/drawer_art.h"

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

namespace game {

namespace {

using paint::Ink;

constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }

// The button faces in panel coordinates: x 560 to 688, y 32 + 96k for 64 pixels.
constexpr double button_x = 32 + 528, button_w = 128, button_h = 64;

void paint_panel(rt::Pixmap& p, int) {
    // Background and outline follow the registered size, but the wells and buttons below use fixed
    // coordinates, so changing drawer_panel_width or drawer_panel_height alone resizes the frame
    // around an unmoved grid.
    const double w = p.width(), h = p.height();
    paint::round_rect(p, 0, 0, w, h, 18, Ink{rgb(44, 52, 86), 0.97}, Ink{rgb(26, 30, 54), 0.97});
    paint::round_rect_outline(p, 0, 0, w, h, 18, 3, Ink{rgb(120, 140, 210), 1});
    // The cell wells of the 8 × 10 grid, 64 pixels apart from (32, 32).
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            // Column 7 starts at x 480 and row 9 at y 608. Each well is inset 2 pixels, leaving 4
            // between neighbours.
            const double x = 32 + 64 * c, y = 32 + 64 * r;
            paint::round_rect(p, x + 2, y + 2, 60, 60, 8, Ink{rgb(18, 22, 40), 0.9}, Ink{rgb(34, 40, 68), 0.9});
            paint::round_rect_outline(p, x + 2, y + 2, 60, 60, 8, 1, Ink{rgb(80, 94, 150), 0.8});
        }
    // Button faces: Use (green), not available yet (grey), Delete (red), not available yet.
    const rt::Color tops[4] = {rgb(90, 200, 110), rgb(110, 116, 134), rgb(220, 90, 80), rgb(110, 116, 134)};
    for (int k = 0; k < 4; ++k) {
        const double y = 32 + 96 * k;
        const rt::Color top = tops[k];
        // Halving each channel darkens the face towards its lower edge, for example (90, 200, 110)
        // to (45, 100, 55).
        const rt::Color bottom = rgb(top.r / 2, top.g / 2, top.b / 2);
        // The shadow sits 3 pixels lower and has to be painted before the face, which would
        // otherwise be darkened by it.
        paint::round_rect_glow(p, button_x, y + 3, button_w, button_h, 12, 5, Ink{rgb(0, 0, 0), 0.5});
        paint::round_rect(p, button_x, y, button_w, button_h, 12, Ink{top, 1}, Ink{bottom, 1});
        paint::round_rect_outline(p, button_x, y, button_w, button_h, 12, 2, Ink{rgb(250, 250, 250), 0.6});
    }
}

void paint_selection(rt::Pixmap& p, int) {
    paint::round_rect(p, 1, 1, 62, 62, 9, Ink{rgb(255, 220, 90), 0.25});
    paint::round_rect_outline(p, 1, 1, 62, 62, 9, 4, Ink{rgb(255, 214, 60), 1});
}

void paint_checked(rt::Pixmap& p, int) {
    // A green badge with a white tick in the cell's top-right corner.
    paint::circle(p, 50, 14, 11, Ink{rgb(20, 60, 20), 0.8});
    paint::circle(p, 50, 14, 9.5, Ink{rgb(70, 200, 80), 1});
    paint::stroke(p, 45, 14, 49, 18, 2.6, Ink{rgb(255, 255, 255), 1});
    // Starts where the first stroke ends, at (49, 18), so that the two join into one tick.
    paint::stroke(p, 49, 18, 56, 9, 2.6, Ink{rgb(255, 255, 255), 1});
}

void paint_handle(rt::Pixmap& p, int frame) {
    // Frame 1 gets the lighter face, any other number the darker one.
    const rt::Color face = frame == 1 ? rgb(120, 140, 210) : rgb(90, 104, 160);
    paint::round_rect_glow(p, 4, 6, 120, 38, 14, 4, Ink{rgb(0, 0, 0), 0.45});
    paint::round_rect(p, 4, 4, 120, 38, 14, Ink{face, 1}, Ink{rgb(face.r / 2, face.g / 2, face.b / 2), 1});
    paint::round_rect_outline(p, 4, 4, 120, 38, 14, 2, Ink{rgb(240, 244, 255), 0.8});
    // The grip lines lie at y 15, 23 and 31 and run from x 44 to 84, centred on the middle of the
    // face at (64, 23).
    for (int k = 0; k < 3; ++k) paint::stroke(p, 44, 15 + 8 * k, 84, 15 + 8 * k, 3, Ink{rgb(235, 240, 255), 0.9});
}

rt::SpriteId add_once(rt::SpriteTable& t, const char* name, int w, int h, int ox, int oy, int frames,
                      void (*painter)(rt::Pixmap&, int)) {
    return t.add_painted(name, w, h, frames, painter, ox, oy);
}

} // namespace

DrawerSprites register_drawer_art(rt::SpriteTable& t) {
    DrawerSprites s;
    s.spr_inventory = add_once(t, "spr_inventory", drawer_panel_width, drawer_panel_height, 0, 0, 1, paint_panel);
    s.spr_selection = add_once(t, "spr_selection", 64, 64, 0, 0, 1, paint_selection);
    s.spr_checked = add_once(t, "spr_checked", 64, 64, 0, 0, 1, paint_checked);
    s.spr_drag = add_once(t, "spr_drag", 128, 48, 64, 24, 2, paint_handle);
    return s;
}

DrawerSprites find_drawer_art(const rt::SpriteTable& t) {
    // The values fill DrawerSprites by position and share one type, so a swapped pair would
    // compile and show the wrong picture. The names must match those registered above.
    return {t.find("spr_inventory"), t.find("spr_selection"), t.find("spr_checked"), t.find("spr_drag")};
}

} // namespace game
