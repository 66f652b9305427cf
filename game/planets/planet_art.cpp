// game/planets/planet_art.cpp
// Painters of the play room's sprites (see planet_art.h).
#include "game/planets/planet_art.h"

#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/items/paint_kit.h"
#include "game/planets/tile_kinds.h"
#include "runtime/sprites.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

constexpr int cell = 32;

void add(rt::SpriteTable& t, const std::string& name, int w, int h, int frames,
         std::function<void(rt::Pixmap&, int)> painter) {
    t.add_painted(name, w, h, frames, std::move(painter));
}

// The icon's block square spans units 6 to 58 of its 64-unit design grid; the tile takes
// that square so neighbouring tiles meet edge to edge.
constexpr double icon_square_first = 6.0 / 64.0, icon_square_size = 52.0 / 64.0;

// Area-averaged resampling of the source square (`first`, `side` in source pixels) into
// the n-pixel square at (ox, oy), premultiplied so transparent parts do not darken edges.
void resample(rt::Pixmap& out, const rt::Pixmap& src, double first, double side, int ox, int oy, int n) {
    const double step = side / n;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double r = 0, g = 0, b = 0, a = 0, count = 0;
            const double x0 = first + x * step, y0 = first + y * step;
            for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y0 + step)); ++sy)
                for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x0 + step)); ++sx) {
                    const uint32_t p = src.get(sx, sy);
                    const double pa = (p >> 24) / 255.0;
                    r += (p & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += ((p >> 16) & 0xFF) * pa;
                    a += pa;
                    count += 1;
                }
            if (a <= 0 || count <= 0) continue;
            const auto ch = [&](double v) { return static_cast<uint8_t>(std::clamp(v / a, 0.0, 255.0)); };
            paint::blend(out, ox + x, oy + y, Ink{make_color_rgb(ch(r), ch(g), ch(b)), 1}, std::clamp(a / count, 0.0, 1.0));
        }
    }
}

// A tile from a picture in the icons' layout: its block square fills the cell.
void paint_from_icon(rt::Pixmap& out, const rt::Pixmap& icon) {
    resample(out, icon, icon.width() * icon_square_first, icon.width() * icon_square_size, 0, 0, cell);
}

// The stacks on the ground show the held block's icon at half size where they draw it,
// bobbing (the count beside it is the stack's own drawing).
constexpr std::pair<std::string_view, std::string_view> stack_pictures[] = {
    {"obj_wall_qwd", "obj_block_qw"}, {"obj_wall_qed", "obj_block_qe"}, {"obj_wall_qtd", "obj_block_qt"},
    {"obj_wall_qyd", "obj_block_qy"}, {"obj_wall_qud", "obj_block_qu"}, {"obj_wall_mud", "obj_block_mu"},
};
constexpr int stack_icon_at = 8, stack_icon_side = 16;

// The Wood block stack lies still: a small Wood block on the ground with its shadow.
void paint_wood_stack(rt::Pixmap& p, const rt::Pixmap* wood) {
    paint::fill_shape(
        p, 4, 24, 28, 31, [](double x, double y) { return (std::hypot((x - 16) / 10, (y - 28) / 2.5) - 1) * 2.5; },
        [](double, double) { return Ink{make_color_rgb(0, 0, 0), 0.3}; });
    if (wood) resample(p, *wood, 0, wood->width(), 7, 10, 18);
}

void paint_grid(rt::Pixmap& p) {
    const int side = build_grid_cells * cell;
    const rt::Color line = make_color_rgb(255, 255, 255);
    for (int i = 0; i <= build_grid_cells; ++i) {
        const int at = std::min(i * cell, side - 1);
        for (int k = 0; k < side; ++k) {
            paint::blend(p, at, k, Ink{line, 0.35}, 1);
            if (k != at) paint::blend(p, k, at, Ink{line, 0.35}, 1);
        }
    }
}

// The flash: a ring that widens and fades over its frames.
void paint_placed(rt::Pixmap& p, int frame) {
    const double t = (frame + 1) / 6.0;
    paint::round_rect_outline(p, 16 - 16 * t + 1, 16 - 16 * t + 1, 32 * t - 2, 32 * t - 2, 4, 2.5,
                              Ink{rt::c_white, 1 - 0.7 * t});
}

// The skies share one painter: a vertical gradient, stars where the sky is dark, and a
// low sun or horizon glow.
struct SkyLook {
    rt::Color top, bottom;
    double stars;     // share of pixels that get a star
    rt::Color glow;
    double glow_alpha;
};

void paint_sky(rt::Pixmap& p, const SkyLook& look) {
    p.gradient_rect(0, 0, p.width(), p.height(), look.top, look.bottom);
    uint32_t s = 12345u;
    const auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    };
    const int stars = static_cast<int>(p.width() * p.height() * look.stars);
    for (int i = 0; i < stars; ++i) {
        const double x = next() * p.width(), y = next() * p.height() * 0.8, a = 0.3 + 0.7 * next();
        paint::circle(p, x, y, 0.6 + next() * 0.9, Ink{rt::c_white, a});
    }
    if (look.glow_alpha > 0) paint::circle(p, p.width() * 0.78, p.height() * 0.22, 70, Ink{look.glow, look.glow_alpha});
}

} // namespace

std::string tile_sprite_name(std::string_view kind_name) {
    std::string s(kind_name);
    if (const auto at = s.find("obj"); at != std::string::npos) s.replace(at, 3, "spr");
    return s;
}

void register_planet_sprites(rt::SpriteTable& t) {
    register_item_icons(t);
    rt::SpriteTable* table = &t;
    const auto icon_pixels = [table](std::string_view key) -> const rt::Pixmap* {
        const std::string icon_key(item_icon_key(key));
        const rt::SpriteId icon = icon_key.empty() ? -1 : table->find(item_icon_sprite_name(icon_key));
        return icon >= 0 ? table->frame_pixels(icon, 0) : nullptr;
    };
    const auto from_look = [](rt::Pixmap& p, std::string_view kind, int frame) {
        rt::Pixmap look(item_icon_pixels, item_icon_pixels);
        if (paint_tile_look(kind, frame, look)) paint_from_icon(p, look);
    };
    for (const TileKind& k : tile_kinds()) {
        const std::string name(k.name);
        rt::Pixmap probe(item_icon_pixels, item_icon_pixels);
        const int frames = paint_tile_look(name, 1, probe) ? 2 : 1;
        add(t, tile_sprite_name(name), cell, cell, frames, [=](rt::Pixmap& p, int frame) {
            if (frame > 0) return from_look(p, name, frame);
            for (const auto& [stack, block] : stack_pictures)
                if (stack == name) {
                    if (const rt::Pixmap* src = icon_pixels(block))
                        resample(p, *src, 0, src->width(), stack_icon_at, stack_icon_at, stack_icon_side);
                    return;
                }
            if (name == "obj_wall_qrdd") return paint_wood_stack(p, icon_pixels("obj_block_qr"));
            if (const rt::Pixmap* src = icon_pixels(name)) return paint_from_icon(p, *src);
            from_look(p, name, 0);
        });
    }
    // The Wood block stack's own image, drawn at its cell's corner.
    add(t, "spr_wall_qrd", cell, cell, 1, [=](rt::Pixmap& p, int) { paint_wood_stack(p, icon_pixels("obj_block_qr")); });
    add(t, "spr_block", cell, cell, 1, [](rt::Pixmap& p, int) { p.fill(rt::Pixmap::rgba(rt::c_white)); });
    add(t, "spr_none", 1, 1, 1, [](rt::Pixmap&, int) {});
    add(t, "spr_grid", build_grid_cells * cell, build_grid_cells * cell, 1, [](rt::Pixmap& p, int) { paint_grid(p); });
    add(t, "spr_placed", cell, cell, 6, paint_placed);
    add(t, "spr_gem", 16, 16, 1, [](rt::Pixmap& p, int) {
        const double xs[] = {8, 15, 8, 1}, ys[] = {1, 6, 15, 6};
        paint::polygon(p, xs, ys, 4, Ink{make_color_rgb(80, 220, 255), 1});
        const double hx[] = {8, 12, 8, 4}, hy[] = {2, 6, 9, 6};
        paint::polygon(p, hx, hy, 4, Ink{rt::c_white, 0.45});
    });
    add(t, "spr_ghost", 32, 32, 1, [](rt::Pixmap& p, int) {
        paint::round_rect(p, 4, 2, 24, 28, 12, Ink{rt::c_white, 0.85});
        paint::circle(p, 12, 12, 2.5, Ink{make_color_rgb(30, 30, 60), 1});
        paint::circle(p, 20, 12, 2.5, Ink{make_color_rgb(30, 30, 60), 1});
    });
    add(t, "sprite270", sky_width, sky_height, 1, [](rt::Pixmap& p, int) {
        paint_sky(p, {make_color_rgb(84, 150, 226), make_color_rgb(186, 222, 248), 0, make_color_rgb(255, 244, 200), 0.8});
    });
    add(t, "spr_night", sky_width, sky_height, 1, [](rt::Pixmap& p, int) {
        paint_sky(p, {make_color_rgb(8, 12, 36), make_color_rgb(34, 44, 92), 0.0006, make_color_rgb(236, 236, 220), 0.9});
    });
    add(t, "spr_background_default", sky_width, sky_height, 1, [](rt::Pixmap& p, int) {
        paint_sky(p, {make_color_rgb(2, 2, 8), make_color_rgb(14, 10, 30), 0.0012, make_color_rgb(120, 140, 255), 0.12});
    });
    add(t, "spr_mars", sky_width, sky_height, 1, [](rt::Pixmap& p, int) {
        paint_sky(p, {make_color_rgb(96, 36, 24), make_color_rgb(222, 132, 84), 0.0002, make_color_rgb(255, 220, 180), 0.5});
    });
}

} // namespace game
