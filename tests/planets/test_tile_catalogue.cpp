// Every tile kind of the table on one sheet, with the moon's and mars' walls, the Dirt
// block's two looks and the stacks with their counts, each cell compared with the kind's own art (its item's icon, or
// its painted look where no icon shows it), composited over the same sky drawn without
// any tile; and the moon and mars planets dug open to their walls.
#include "tile_fixture.h"
#include "../support/screenshot_path.h"

#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/planets/tile_kinds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

using tile_test::TileGame;

// Premultiplied colour with its coverage, 0..1.
struct Px {
    double r = 0, g = 0, b = 0, a = 0;
};
using Art = std::vector<Px>;   // a 32 × 32 cell, row by row
constexpr int cell = 32;

// The source square (first, side in source pixels) area-averaged into the n-pixel square
// at (ox, oy) of a cell.
void resample_into(Art& out, const rt::Pixmap& src, double first, double side, int ox, int oy, int n) {
    const double step = side / n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Px sum;
            double count = 0;
            for (int sy = static_cast<int>(first + y * step); sy < std::ceil(first + (y + 1) * step); ++sy)
                for (int sx = static_cast<int>(first + x * step); sx < std::ceil(first + (x + 1) * step); ++sx) {
                    const uint32_t p = src.get(sx, sy);
                    const double a = (p >> 24) / 255.0;
                    sum.r += (p & 0xFF) * a;
                    sum.g += ((p >> 8) & 0xFF) * a;
                    sum.b += ((p >> 16) & 0xFF) * a;
                    sum.a += a;
                    count += 1;
                }
            const int cx = ox + x, cy = oy + y;
            if (count == 0 || cx < 0 || cy < 0 || cx >= cell || cy >= cell) continue;
            out[static_cast<size_t>(cy) * cell + cx] = {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
        }
}

const rt::Pixmap* icon_of(rt::Game& g, std::string_view key) {
    const std::string icon_key(game::item_icon_key(key));
    const rt::SpriteId s = icon_key.empty() ? -1 : g.sprites.find(game::item_icon_sprite_name(icon_key));
    return s >= 0 ? g.sprites.frame_pixels(s, 0) : nullptr;
}

// What each stack on the ground shows: the held block's icon at half size.
const std::map<std::string, std::string, std::less<>> stack_blocks = {
    {"obj_wall_qwd", "obj_block_qw"}, {"obj_wall_qed", "obj_block_qe"}, {"obj_wall_qtd", "obj_block_qt"},
    {"obj_wall_qyd", "obj_block_qy"}, {"obj_wall_qud", "obj_block_qu"}, {"obj_wall_mud", "obj_block_mu"},
};

// The kind's own art as a cell picture, from the art sources rather than the tile sprite:
// null when the kind has none.
std::optional<Art> own_art(rt::Game& g, std::string_view kind, int frame = 0) {
    Art art(static_cast<size_t>(cell) * cell);
    const auto square = [&](const rt::Pixmap& src) {
        resample_into(art, src, src.width() * 6.0 / 64, src.width() * 52.0 / 64, 0, 0, cell);
    };
    rt::Pixmap look(game::item_icon_pixels, game::item_icon_pixels);
    if (game::paint_tile_look(kind, frame, look)) {
        square(look);
        return art;
    }
    if (frame != 0) return std::nullopt;
    if (const auto it = stack_blocks.find(kind); it != stack_blocks.end()) {
        const rt::Pixmap* icon = icon_of(g, it->second);
        if (!icon) return std::nullopt;
        resample_into(art, *icon, 0, icon->width(), 8, 8, 16);
        return art;
    }
    if (kind == "obj_wall_qrdd") {   // a Wood block lying on the ground
        const rt::Pixmap* icon = icon_of(g, "obj_block_qr");
        if (!icon) return std::nullopt;
        resample_into(art, *icon, 0, icon->width(), 7, 10, 18);
        return art;
    }
    if (kind == "obj_bloc") {   // the Dirt block at half size, half a cell up
        const rt::Pixmap* icon = icon_of(g, "obj_block_qw");
        if (!icon) return std::nullopt;
        resample_into(art, *icon, icon->width() * 6.0 / 64, icon->width() * 52.0 / 64, 8, 8, 16);
        return art;
    }
    const rt::Pixmap* icon = icon_of(g, kind);
    if (!icon) return std::nullopt;
    square(*icon);
    return art;
}

// The canvas's pixels at one moment.
struct Shot {
    explicit Shot(const rt::OffscreenCanvas& c, int w = 1408, int h = 800) : w(w), h(h), px(static_cast<size_t>(w) * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = c.pixel(x, y);
    }
    rt::Color pixel(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? rt::Color{} : px[static_cast<size_t>(y) * w + x];
    }
    int w, h;
    std::vector<rt::Color> px;
};

// Kinds drawn with more than their image by their own rules: the least share of their
// art that still shows as drawn, a veil that they draw over it, and the side of the
// patches compared (the stacks stretch their block's whole icon to half a cell as they
// draw, so only patch means can match an area-averaged reference).
struct DrawnMore {
    double least_share = 0.9;
    rt::Color veil{};
    double veil_alpha = 0;
    int patch = 1;
};
DrawnMore drawn_more(std::string_view kind) {
    constexpr DrawnMore stretched{0.7, {}, 0, 4};
    static const std::map<std::string, DrawnMore, std::less<>> kinds = {
        {"obj_block_wo", {0.4}},   // the buzzsaw turns about its centre, over its shadow
        {"obj_wall_a0", {0.6}},    // the ATM lights its screen while its payout is ready
        {"obj_block_sl", {0.9, rt::make_color_rgb(0, 255, 0), 0.3}},   // the small flag's area
        {"obj_bloc", {0.75}},      // its 1 overlaps the picture's corner
        {"obj_wall_qwd", stretched}, {"obj_wall_qed", stretched}, {"obj_wall_qtd", stretched},
        {"obj_wall_qyd", stretched}, {"obj_wall_mud", stretched},
    };
    const auto it = kinds.find(kind);
    return it == kinds.end() ? DrawnMore{} : it->second;
}

// How a drawn cell compares with art composited over the sky: the share of the art's
// solid patches drawn within a small tolerance of their mean, and whether the drawn cell
// is one flat colour there.
struct Match {
    double same = 0;
    double dominant = 0;   // share of the most frequent (coarsely quantised) colour
    int solid = 0;         // solid pixels of the art
};
Match compare(const Shot& drawn, const Shot& sky, int vx, int vy, const Art& art, const DrawnMore& more = {}) {
    Match m;
    std::map<int, int> colours;
    int same = 0, patches = 0;
    const double k = more.veil_alpha;
    const int side = more.patch;
    for (int py = 0; py < cell; py += side)
        for (int px = 0; px < cell; px += side) {
            double er = 0, eg = 0, eb = 0, dr = 0, dg = 0, db = 0, alpha = 0;
            for (int y = py; y < py + side; ++y)
                for (int x = px; x < px + side; ++x) {
                    const Px& p = art[static_cast<size_t>(y) * cell + x];
                    const rt::Color d = drawn.pixel(vx + x, vy + y), s = sky.pixel(vx + x, vy + y);
                    er += (p.r + (1 - p.a) * s.r) * (1 - k) + more.veil.r * k;
                    eg += (p.g + (1 - p.a) * s.g) * (1 - k) + more.veil.g * k;
                    eb += (p.b + (1 - p.a) * s.b) * (1 - k) + more.veil.b * k;
                    dr += d.r, dg += d.g, db += d.b;
                    alpha += p.a;
                    if (p.a >= 0.5) {
                        ++colours[(d.r / 16) * 256 + (d.g / 16) * 16 + d.b / 16];
                        ++m.solid;
                    }
                }
            const double n = side * side;
            if (alpha / n < 0.5) continue;
            same += (std::abs(dr - er) + std::abs(dg - eg) + std::abs(db - eb)) / n <= 30;
            ++patches;
        }
    if (patches == 0 || m.solid == 0) return m;
    int top = 0;
    for (const auto& [c, count] : colours) top = std::max(top, count);
    m.same = static_cast<double>(same) / patches;
    m.dominant = static_cast<double>(top) / m.solid;
    return m;
}

// The game with every tile removed and the HUD gone: the sky alone behind what a test puts.
void clear_sheet(TileGame& g) {
    g.without_player();
    const game::PlanetContext& p = *game::find_planets(g.game);
    g.game.with(p.kinds.par_building, [&](rt::Instance& i) { g.game.instance_destroy(i.id); });
    for (const char* hud : {"obj_gui", "obj_inventory", "obj_notification", "obj_chat"})
        g.game.with(g.game.kinds.find(hud), [](rt::Instance& i) { i.visible = false; });
    g.frame();
}

TEST(TileCatalogue, EveryKindAndBothTemplatesWallsAreDrawnAsTheirOwnArt) {
    TileGame g(true);
    clear_sheet(g);
    // The spawn block stands where the templates put it, and the view is centred on it.
    ASSERT_NE(g.put("obj_block_qq", 800, 704), nullptr);
    g.frame();
    const rt::View& v = g.game.views[0];
    const double ox = std::ceil(v.x / 32) * 32, oy = std::ceil(v.y / 32) * 32;
    struct Placed {
        std::string kind;
        double x, y;   // room position
        int frame = 0;
        bool counted = false;   // a stack with its count over its picture
    };
    std::vector<Placed> placed = {{"obj_block_qq", 800, 704}};
    std::vector<std::string> kinds;
    for (const game::TileKind& k : game::tile_kinds())
        if (k.name != "obj_block_qq") kinds.emplace_back(k.name);
    kinds.emplace_back("obj_bloc");
    int i = 0;
    for (const std::string& kind : kinds) {
        const double x = ox + 32 + 64.0 * (i % 21), y = oy + 64 + 96.0 * (i / 21);
        ++i;
        if (kind == "obj_bloc")   // it draws half a cell above its position
            ASSERT_NE(g.game.instance_create(x, y + 16, g.game.kinds.find("obj_bloc")), nullptr);
        else
            ASSERT_NE(g.put(kind, x, y), nullptr) << kind;
        placed.push_back({kind, x, y});
    }
    // The templates' walls as they stand dug open: four by two of the moon's and of mars'.
    const double wall_y = oy + 64 + 96.0 * 6 + 32;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r) {
            for (const auto& [kind, x0] : {std::pair{"obj_wall_o0", ox + 32}, std::pair{"obj_wall_m0", ox + 224}}) {
                const double x = x0 + 32 * c, y = wall_y + 32 * r;
                ASSERT_NE(g.put(kind, x, y), nullptr);
                placed.push_back({kind, x, y});
            }
        }
    // The Dirt block's two looks: in the open, and under a solid tile (a Stone block, and
    // another Dirt block).
    const double dirt_x = ox + 416;
    ASSERT_NE(g.put("obj_block_qe", dirt_x, wall_y - 32), nullptr);
    for (int r = 0; r < 2; ++r) {
        ASSERT_NE(g.put("obj_block_qw", dirt_x, wall_y + 32 * r), nullptr);
        placed.push_back({"obj_block_qw", dirt_x, wall_y + 32 * r, 1});
    }
    ASSERT_NE(g.put("obj_block_qw", dirt_x + 64, wall_y + 32), nullptr);
    placed.push_back({"obj_block_qw", dirt_x + 64, wall_y + 32, 0});
    // A door is no solid tile: the Dirt block under it keeps the open look.
    ASSERT_NE(g.put("obj_block_qz", dirt_x + 128, wall_y), nullptr);
    ASSERT_NE(g.put("obj_block_qw", dirt_x + 128, wall_y + 32), nullptr);
    placed.push_back({"obj_block_qw", dirt_x + 128, wall_y + 32, 0});
    // The stacks once more with their counts, as dropped items lie.
    const double counted_x = ox + 672;
    int n = 0;
    for (const char* stack : {"obj_wall_qwd", "obj_wall_qed", "obj_wall_qtd", "obj_wall_qyd", "obj_wall_qrdd", "obj_wall_mud"}) {
        const double x = counted_x + 64 * n++;
        const std::string entry = stack == std::string("obj_wall_qrdd") ? "obj_wall_qrd" : stack;
        g.game_entry("drop", "EARTH" + entry + std::to_string(static_cast<int>(x)) + std::to_string(static_cast<int>(wall_y)),
                     rt::Value(static_cast<double>(3 << n)));
        ASSERT_NE(g.put(stack, x, wall_y), nullptr);
        placed.push_back({stack, x, wall_y, 0, true});
    }
    g.frame(2);
    rt::OffscreenCanvas& drawn = *g.canvas();
    ASSERT_TRUE(drawn.save_png(test_support::screenshot_path("tiles_every_kind_of_the_catalogue.png")));
    const Shot shown(drawn);

    // The same sky and view without a tile drawn: every tile stays (the sky and the view
    // follow the tiles present) but hidden.
    g.game.with(game::find_planets(g.game)->kinds.par_building, [](rt::Instance& t) { t.visible = false; });
    g.game.with(g.game.kinds.find("obj_bloc"), [](rt::Instance& t) { t.visible = false; });
    g.frame(2);
    const Shot sky(*g.canvas());

    std::set<std::string> seen;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.kind + " frame " + std::to_string(p.frame));
        const std::optional<Art> art = own_art(g.game, p.kind, p.frame);
        ASSERT_TRUE(art.has_value()) << "the kind has art of its own";
        const int vx = static_cast<int>(p.x - v.x), vy = static_cast<int>(p.y - v.y);
        const DrawnMore more = drawn_more(p.kind);
        const Match m = compare(shown, sky, vx, vy, *art, more);
        EXPECT_GT(m.solid, 40) << "its art has a body";
        if (p.counted) {
            // The count's white digits stand over the picture, which still shows around them.
            int white = 0;
            for (int y = 8; y < 30; ++y)
                for (int x = 8; x < 32; ++x) {
                    const rt::Color c = shown.pixel(vx + x, vy + y);
                    white += c.r > 235 && c.g > 235 && c.b > 235;
                }
            EXPECT_GT(white, 12) << "the count is drawn";
            continue;   // the picture itself is checked on the sheet's copy without a count
        }
        EXPECT_GE(m.same, more.least_share) << "drawn as its own art";
        EXPECT_LT(m.dominant, 0.9) << "not one flat colour";
        seen.insert(p.kind);
    }
    EXPECT_EQ(seen.size(), game::tile_kind_count + 1) << "every kind of the table and obj_bloc";
    // The two looks of the Dirt block differ.
    const std::optional<Art> open = own_art(g.game, "obj_block_qw", 0), buried = own_art(g.game, "obj_block_qw", 1);
    ASSERT_TRUE(open && buried);
    EXPECT_LT(compare(shown, sky, static_cast<int>(dirt_x - v.x), static_cast<int>(wall_y - v.y), *open).same, 0.5)
        << "the Dirt block under the Stone block does not show the open look";
}

// The share of a cell's 4 × 4 patches, drawn through a zoomed view (which smooths), whose
// mean colour is the mean of the art's own patch.
double zoomed_share(rt::OffscreenCanvas& c, const rt::View& v, double rx, double ry, const Art& art) {
    constexpr int patch = 4;
    const double kx = v.port_w / v.w, ky = v.port_h / v.h;
    int same = 0, n = 0;
    for (int py = 0; py < cell; py += patch)
        for (int px = 0; px < cell; px += patch) {
            double ar = 0, ag = 0, ab = 0, dr = 0, dg = 0, db = 0;
            for (int y = py; y < py + patch; ++y)
                for (int x = px; x < px + patch; ++x) {
                    const Px& p = art[static_cast<size_t>(y) * cell + x];
                    ar += p.r, ag += p.g, ab += p.b;
                }
            // The screen pixels whose centres fall inside the patch, a pixel in from its edges.
            const int x0 = static_cast<int>(std::ceil((rx + px - v.x) * kx + 1));
            const int x1 = static_cast<int>(std::floor((rx + px + patch - v.x) * kx - 1));
            const int y0 = static_cast<int>(std::ceil((ry + py - v.y) * ky + 1));
            const int y1 = static_cast<int>(std::floor((ry + py + patch - v.y) * ky - 1));
            int m = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const rt::Color d = c.pixel(x, y);
                    dr += d.r, dg += d.g, db += d.b;
                    ++m;
                }
            if (m == 0) continue;
            constexpr double k = patch * patch;
            same += std::abs(dr / m - ar / k) + std::abs(dg / m - ag / k) + std::abs(db / m - ab / k) <= 40;
            ++n;
        }
    return n == 0 ? 0 : static_cast<double>(same) / n;
}

// The moon and mars dug open around the spawn: a pit under the surface with a pillar
// left under the spawn block, its walls showing where the ground was, and the pillar
// (frame 1 soil under a solid tile) and the unbroken ground drawn around it.
TEST(TileCatalogue, TheMoonAndMarsDugOpenShowTheirBackWalls) {
    const struct {
        const char* file;
        game::PlanetTemplate kind;
        const char* wall;
    } planets[] = {
        {"planet_moon_dug_open.png", game::PlanetTemplate::moon, "obj_wall_o0"},
        {"planet_mars_dug_open.png", game::PlanetTemplate::mars, "obj_wall_m0"},
    };
    for (const auto& p : planets) {
        SCOPED_TRACE(p.file);
        planet_test::PlanetGame g(true);
        g.play("NOVA", 0, game::encode_planet_record(game::planet_template(p.kind)));
        const game::PlanetContext& ctx = *game::find_planets(g.game);
        // Rows 23 to 26 (y 736 to 832) of columns 19 to 31, but column 25 under the spawn,
        // and a ledge at the pit's right end.
        std::vector<std::pair<double, double>> dug;
        g.game.with(ctx.kinds.par_block, [&](rt::Instance& t) {
            const int col = static_cast<int>(t.x / 32), row = static_cast<int>(t.y / 32);
            if (col < 19 || col > 31 || row < 23 || row > 26 || col == 25 || (col > 28 && row == 26)) return;
            dug.emplace_back(t.x, t.y);
            g.game.instance_destroy(t.id);
        });
        ASSERT_GT(dug.size(), 40u);
        g.frame(60);   // the camera's zoom has come to rest
        rt::OffscreenCanvas& c = *g.canvas();
        ASSERT_TRUE(c.save_png(test_support::screenshot_path(p.file)));
        const rt::View& v = g.game.views[0];
        const std::optional<Art> wall = own_art(g.game, p.wall);
        ASSERT_TRUE(wall.has_value());
        int shown = 0;
        for (const auto& [x, y] : dug) {
            const double sx = (x - v.x) * v.port_w / v.w, sy = (y - v.y) * v.port_h / v.h;
            if (sx < 0 || sy < 0 || sx > v.port_w - 60 || sy > v.port_h - 120) continue;   // clear of the HUD's bottom
            EXPECT_GE(zoomed_share(c, v, x, y, *wall), 0.8) << "the wall shows at " << x << "," << y;
            ++shown;
        }
        EXPECT_GT(shown, 20) << "the pit is in view";
    }
}

}   // namespace
