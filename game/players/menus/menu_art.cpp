// game/players/menus/menu_art.cpp
// Painters of the menu room's sprites (see menu_art.h).
#include "game/players/menus/menu_art.h"

#include "game/players/menus/menu_room.h"
#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

#include <algorithm>

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

// Paints the menu's sprites by code: register_menu_sprites hands the sprite table a painter for
// each name, and the painters build their pictures from layered shapes, later ones covering
// earlier ones. The positions come from menu_layout, which also places the room's instances, so
// the painted cards stay lined up with the boxes and lists over them.
void add(rt::SpriteTable& t, const char* name, int w, int h, int frames, std::function<void(rt::Pixmap&, int)> painter) {
    t.add_painted(name, w, h, frames, std::move(painter));
}

void card(rt::Pixmap& p, double x, double y, double w, double h) {
    // The order matters: the dark glow lies under the fill, and the outline goes last so that the
    // fill doesn't cover it.
    paint::round_rect_glow(p, x, y, w, h, 28, 12, Ink{rt::c_black, 0.35});
    paint::round_rect(p, x, y, w, h, 28, Ink{make_color_rgb(22, 30, 70), 0.9}, Ink{make_color_rgb(14, 20, 50), 0.9});
    paint::round_rect_outline(p, x, y, w, h, 28, 1.5, Ink{make_color_rgb(70, 88, 160), 0.9});
}

void paint_form(const rt::SpriteTable& t, rt::Pixmap& p) {
    namespace L = menu_layout;
    // Copies only the part both pictures share, so neither is read or written outside its size. If
    // the backdrop is not found, the cards are painted without a sky.
    if (const rt::Pixmap* sky = t.frame_pixels(t.find("spr_login_backdrop"), 0))
        for (int y = 0; y < std::min(p.height(), sky->height()); ++y)
            for (int x = 0; x < std::min(p.width(), sky->width()); ++x) p.set(x, y, sky->get(x, y));
    card(p, L::card_x, L::card_y, L::card_w, L::card_h);
    // A small ringed planet above the planet box.
    const double cx = L::card_x + L::card_w / 2, cy = L::card_y + 80;
    paint::circle(p, cx, cy, 40, Ink{make_color_rgb(64, 170, 120), 1});
    paint::circle(p, cx - 12, cy - 12, 18, Ink{make_color_rgb(120, 220, 160), 0.35});
    paint::ring(p, cx, cy, 58, 3, Ink{make_color_rgb(200, 220, 255), 0.6});
    // The panel behind the list of busy planets.
    card(p, L::list_x - 24, L::list_y - 24, 300, 30 * 5 + 48);
}

void paint_room_button(rt::Pixmap& p, int frame) {
    const double w = menu_layout::room_button_w, h = menu_layout::room_button_h;
    const rt::Color top = frame == 1 ? make_color_rgb(96, 120, 220) : make_color_rgb(70, 92, 190);
    const rt::Color bottom = frame == 1 ? make_color_rgb(60, 80, 180) : make_color_rgb(44, 62, 150);
    // The dark base sits 4 pixels lower than the face painted next, so at height 56 it shows as a
    // strip from 50 to 54, like the button's thickness.
    paint::round_rect(p, 2, 6, w - 4, h - 8, 12, Ink{make_color_rgb(24, 32, 90), 1});
    paint::round_rect(p, 2, 2, w - 4, h - 8, 12, Ink{top, 1}, Ink{bottom, 1});
    paint::round_rect(p, 10, 5, w - 20, 2, 1, Ink{rt::c_white, 0.18});
}

} // namespace

void register_menu_sprites(rt::SpriteTable& t) {
    // The form's painter keeps this pointer to look up the sky, so the table must stay at the same
    // address for as long as the painter may run.
    const rt::SpriteTable* table = &t;
    add(t, "spr_form_planets", 1408, 800, 1, [table](rt::Pixmap& p, int) { paint_form(*table, p); });
    add(t, "spr_room_button", menu_layout::room_button_w, menu_layout::room_button_h, 2, paint_room_button);
}

} // namespace game
