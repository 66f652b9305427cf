// game/planets/tile_art.cpp
// Painters of the interactive tiles' pictures (see tile_art.h).
#include "game/planets/tile_art.h"

#include "game/items/paint_kit.h"
#include "game/planets/planet_art.h"
#include "runtime/sprites.h"

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

// The ATM's tile image, then its screen lit green with a gold coin on it.
void paint_atm_ready(rt::Pixmap& p, const rt::Pixmap* waiting) {
    if (waiting)
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) p.set(x, y, waiting->get(x, y));
    paint::round_rect_glow(p, 7, 5, 18, 11, 2, 3, Ink{make_color_rgb(120, 255, 140), 0.55});
    paint::round_rect(p, 7, 5, 18, 11, 2, Ink{make_color_rgb(40, 210, 90), 1}, Ink{make_color_rgb(10, 140, 50), 1});
    paint::circle(p, 16, 10.5, 4, Ink{make_color_rgb(255, 214, 64), 1});
    paint::ring(p, 16, 10.5, 4, 1, Ink{make_color_rgb(170, 120, 20), 1});
    paint::stroke(p, 16, 8.5, 16, 12.5, 1, Ink{make_color_rgb(170, 120, 20), 1});
}

// A downward arrow with a soft halo, pointing into the portal.
void paint_portal_enter(rt::Pixmap& p) {
    paint::circle(p, 16, 14, 11, Ink{make_color_rgb(180, 120, 255), 0.25});
    const double xs[] = {16, 26, 20, 20, 12, 12, 6}, ys[] = {26, 15, 15, 4, 4, 15, 15};
    paint::polygon(p, xs, ys, 7, Ink{make_color_rgb(250, 236, 120), 1});
    const double hx[] = {16, 22, 19, 19, 16}, hy[] = {22, 16, 16, 6, 6};
    paint::polygon(p, hx, hy, 5, Ink{rt::c_white, 0.5});
}

// A wooden tag with a lighter well in its middle for the item's icon.
void paint_chest_input(rt::Pixmap& p) {
    paint::round_rect(p, 1, 1, 62, 20, 5, Ink{make_color_rgb(176, 122, 66), 1}, Ink{make_color_rgb(122, 78, 38), 1});
    paint::round_rect_outline(p, 1, 1, 62, 20, 5, 1.5, Ink{make_color_rgb(70, 40, 16), 1});
    paint::round_rect(p, 22, 1, 20, 19, 3, Ink{make_color_rgb(250, 232, 196), 0.9});
    const double xs[] = {27, 37, 32}, ys[] = {20, 20, 24};
    paint::polygon(p, xs, ys, 3, Ink{make_color_rgb(122, 78, 38), 1});
}

} // namespace

void register_interactive_tile_sprites(rt::SpriteTable& t) {
    rt::SpriteTable* table = &t;
    const rt::SpriteId waiting = t.find(tile_sprite_name("obj_wall_a0"));
    t.add_painted("spr_atm_ready", 32, 32, 1, [table, waiting](rt::Pixmap& p, int) {
        paint_atm_ready(p, waiting >= 0 ? table->frame_pixels(waiting, 0) : nullptr);
    });
    t.add_painted("spr_portalenter", 32, 32, 1, [](rt::Pixmap& p, int) { paint_portal_enter(p); });
    t.add_painted("spr_chestinput", 64, 24, 1, [](rt::Pixmap& p, int) { paint_chest_input(p); });
}

} // namespace game
