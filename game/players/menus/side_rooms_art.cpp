// game/players/menus/side_rooms_art.cpp
// Painters of the side rooms' sprites (see side_rooms_art.h).
#include "game/players/menus/side_rooms_art.h"

#include "game/items/paint_kit.h"
#include "game/players/menus/side_rooms.h"
#include "runtime/sprites.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

// Paints the sprites of the side rooms in code, with painters that registration ties to sprite
// names. The two room forms copy the login backdrop and then lay translucent cards over it, at
// places taken from side_layout, so the art follows the positions of the instances. The button,
// spinner and creature are drawn from fixed shapes on their own small frames.
void card(rt::Pixmap& p, double x, double y, double w, double h) {
    paint::round_rect_glow(p, x, y, w, h, 28, 12, Ink{rt::c_black, 0.35});
    paint::round_rect(p, x, y, w, h, 28, Ink{make_color_rgb(22, 30, 70), 0.9}, Ink{make_color_rgb(14, 20, 50), 0.9});
    paint::round_rect_outline(p, x, y, w, h, 28, 1.5, Ink{make_color_rgb(70, 88, 160), 0.9});
}

// Without the login sprite the pixmap stays as it was. Copying stops at the smaller width and
// height, so neither image is accessed outside its bounds.
void backdrop(const rt::SpriteTable& t, rt::Pixmap& p) {
    if (const rt::Pixmap* sky = t.frame_pixels(t.find("spr_login_backdrop"), 0))
        for (int y = 0; y < std::min(p.height(), sky->height()); ++y)
            for (int x = 0; x < std::min(p.width(), sky->width()); ++x) p.set(x, y, sky->get(x, y));
}

void paint_friends(const rt::SpriteTable& t, rt::Pixmap& p) {
    namespace S = side_layout;
    // The backdrop comes first because it overwrites pixels; painted later, it would cover the
    // card and the stripes.
    backdrop(t, p);
    card(p, S::friends_x - 8, S::friends_y, S::friends_w, S::friends_h);
    // Faint stripes under every other row make the 25 rows easy to follow.
    for (int row = 1; row < 25; row += 2)
        paint::round_rect(p, S::friends_x + 4, S::friends_y + 48 + 16.0 * row, S::friends_w - 32, 16, 3,
                          Ink{make_color_rgb(60, 80, 150), 0.25});
}

void paint_info(const rt::SpriteTable& t, rt::Pixmap& p) {
    namespace S = side_layout;
    // The plate reaches 24 pixels beyond the button on each side: for a button of 280 by 72 at
    // 1000, 300 it is 328 by 120 at 976, 276.
    backdrop(t, p);
    // A plate behind the advert button.
    card(p, S::advert_x - 24, S::advert_y - 24, S::advert_w + 48, S::advert_h + 48);
}

void paint_advert_button(rt::Pixmap& p, int frame) {
    const double w = side_layout::advert_w, h = side_layout::advert_h;
    const rt::Color top = frame == 1 ? make_color_rgb(255, 200, 80) : make_color_rgb(240, 170, 40);
    const rt::Color bottom = frame == 1 ? make_color_rgb(230, 150, 30) : make_color_rgb(200, 120, 20);
    // The dark shape sits 6 pixels lower than the face painted over it. At height 72 the face ends
    // at y 64 and the dark shape at 70, which leaves a visible lower edge.
    paint::round_rect(p, 2, 8, w - 4, h - 10, 16, Ink{make_color_rgb(110, 60, 10), 1});
    paint::round_rect(p, 2, 2, w - 4, h - 10, 16, Ink{top, 1}, Ink{bottom, 1});
    // A play triangle at the left.
    const double xs[] = {24, 24, 50}, ys[] = {18, 48, 33};
    paint::polygon(p, xs, ys, 3, Ink{rt::c_white, 0.95});
}

void paint_loading(rt::Pixmap& p, int) {
    // A ring with a bright head, so its turning is visible.
    paint::ring(p, 32, 32, 24, 6, Ink{rt::c_white, 0.25});
    // The twelve dots cover half the ring, from 0 to 165 degrees, and grow from opacity 0.4 to
    // 0.95. Subtracting the sine makes the angle run anticlockwise on screen, where y points down.
    for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265358979 / 12;
        paint::circle(p, 32 + 24 * std::cos(a), 32 - 24 * std::sin(a), 3.5, Ink{rt::c_white, 0.4 + 0.05 * i});
    }
}

// The creature: a small green walker with an eye and two feet.
void paint_rexxie(rt::Pixmap& p, int frame) {
    // On frame 1 the feet move 3 pixels towards each other, from x 12 and 28 to 15 and 25.
    const double step = frame == 1 ? 3 : 0;
    paint::round_rect(p, 8, 10, 32, 26, 10, Ink{make_color_rgb(70, 170, 80), 1}, Ink{make_color_rgb(40, 120, 60), 1});
    paint::round_rect(p, 12 + step, 34, 8, 12, 3, Ink{make_color_rgb(40, 110, 50), 1});
    paint::round_rect(p, 28 - step, 34, 8, 12, 3, Ink{make_color_rgb(40, 110, 50), 1});
    paint::circle(p, 30, 18, 4, Ink{rt::c_white, 1});
    paint::circle(p, 31, 18, 2, Ink{rt::c_black, 1});
}

} // namespace

void register_side_room_sprites(rt::SpriteTable& t) {
    // The form painters keep this pointer to find the backdrop, so the table must stay at the same
    // address for as long as they can run.
    const rt::SpriteTable* table = &t;
    t.add_painted("spr_form_friends", 1408, 800, 1, [table](rt::Pixmap& p, int) { paint_friends(*table, p); });
    t.add_painted("spr_form_info", 1408, 800, 1, [table](rt::Pixmap& p, int) { paint_info(*table, p); });
    t.add_painted("spr_advert_button", side_layout::advert_w, side_layout::advert_h, 2, paint_advert_button);
    t.add_painted("spr_darken", 16, 16, 1, [](rt::Pixmap& p, int) { p.fill(rt::Pixmap::rgba(rt::c_black, 160)); });
    // The closing 32, 32 matches the centre of the ring that paint_loading draws, the middle of
    // the 64 pixel frame.
    t.add_painted("spr_loading", 64, 64, 1, paint_loading, 32, 32);
    t.add_painted("spr_rexxie", 48, 48, 2, paint_rexxie);
}

} // namespace game
