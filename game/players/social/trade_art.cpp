// game/players/social/trade_art.cpp
#include "game/players/social/trade_art.h"

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

namespace game {

using paint::Ink;

namespace {

constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }

// Later shapes cover earlier ones, so the glow comes first, then the body, its outline, the cells
// and the button.
void paint_panel(rt::Pixmap& p, int frame) {
    const double w = p.width(), h = p.height();
    paint::round_rect_glow(p, 4, 8, w - 8, h - 10, 20, 6, Ink{rt::c_black, 0.45});
    paint::round_rect(p, 4, 4, w - 8, h - 10, 20, Ink{rgb(40, 52, 104), 0.96}, Ink{rgb(24, 32, 70), 0.96});
    paint::round_rect_outline(p, 4, 4, w - 8, h - 10, 20, 2, Ink{rgb(110, 130, 220), 1});
    // Each cell is drawn 2 pixels inside its 64-pixel field: the last one (i = 3) starts at x =
    // 226 and ends at 286, within the field from 224 to 288.
    for (int i = 0; i < 4; ++i)
        paint::round_rect(p, 32 + 64 * i + 2, 66, 60, 60, 8, Ink{rgb(16, 22, 52), 1}, Ink{rgb(30, 40, 84), 1});
    if (frame == 0)
        paint::round_rect(p, 32, 136, 256, 64, 16, Ink{rgb(230, 90, 80), 1}, Ink{rgb(170, 40, 40), 1});
    else
        paint::round_rect(p, 32, 136, 256, 64, 16, Ink{rgb(90, 210, 110), 1}, Ink{rgb(40, 150, 70), 1});
}

} // namespace

void register_trade_sprites(rt::SpriteTable& t) {
    // A repeated call stops here, since the name is already in the table and a second entry would
    // duplicate it.
    if (t.find("spr_trade_panel") >= 0) return;
    rt::SpriteInfo s;
    s.name = "spr_trade_panel";
    s.width = 320;
    s.height = 224;
    s.frames = 2;
    s.painter = paint_panel;
    t.add(std::move(s));
}

} // namespace game
