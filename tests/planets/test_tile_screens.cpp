// Screenshots of the play room: every ordinary tile kind placed on a planet, and the
// crack overlay at three stages of progress. Each picture is checked for what it shows.
#include "tile_fixture.h"
#include "../support/screenshot_path.h"

#include <cstdlib>
#include <filesystem>

namespace {

using tile_test::TileGame;

bool near(rt::Color a, rt::Color b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Pixels of the cell at room (x, y) that differ from the cell at room (rx, ry).
int differing(rt::OffscreenCanvas& c, const rt::View& v, double x, double y, double rx, double ry) {
    int n = 0;
    for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx) {
            const int ax = static_cast<int>(x - v.x) + dx, ay = static_cast<int>(y - v.y) + dy;
            const int bx = static_cast<int>(rx - v.x) + dx, by = static_cast<int>(ry - v.y) + dy;
            if (!near(c.pixel(ax, ay), c.pixel(bx, by), 12)) ++n;
        }
    return n;
}

constexpr const char* ordinary[] = {
    "obj_block_qw", "obj_block_db", "obj_block_wf", "obj_block_mw", "obj_block_qr", "obj_block_qt", "obj_block_qy",
    "obj_block_wj", "obj_block_ld", "obj_block_sb", "obj_block_qa", "obj_block_qs", "obj_block_qd", "obj_block_qf",
    "obj_block_qg", "obj_block_wl", "obj_block_rb", "obj_block_qh", "obj_block_qz", "obj_block_qx", "obj_block_qv",
    "obj_block_qb", "obj_block_ss", "obj_block_wt", "obj_wall_q0",  "obj_wall_r0",  "obj_wall_p0",  "obj_block_00",
    "obj_block_qj", "obj_block_sl",
};

TEST(TileScreens, EveryOrdinaryKindPlaced) {
    TileGame g(true);
    g.without_player();
    // Two rows of cells with a free cell after each, inside the fixed view on the spawn.
    std::vector<std::pair<double, double>> at;
    int i = 0;
    for (const char* kind : ordinary) {
        const double x = 256 + 64.0 * (i % 15), y = 352 + 96.0 * (i / 15);
        ASSERT_NE(g.put(kind, x, y), nullptr) << kind;
        at.emplace_back(x, y);
        ++i;
    }
    g.frame(2);
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("tiles_every_ordinary_kind.png")));
    const rt::View& v = g.game.views[0];
    for (size_t k = 0; k < at.size(); ++k) {
        const auto [x, y] = at[k];
        EXPECT_GT(differing(c, v, x, y, x + 32, y), 60) << ordinary[k] << " shows against the sky beside it";
    }
    // The small flag's green square reaches the free cell beside it.
    const auto [fx, fy] = at.back();
    const rt::Color beside = c.pixel(static_cast<int>(fx + 48 - v.x), static_cast<int>(fy + 16 - v.y));
    EXPECT_GT(beside.g, beside.r + 20) << "green over the sky";
}

TEST(TileScreens, CracksAtThreeStages) {
    TileGame g(true);
    g.without_player();
    const double y = 480;
    g.put("obj_block_qw", 192, y);   // untouched, for comparison
    const double progress[] = {0.1, 5.2, 9.6};
    double x = 256;
    for (double p : progress) {
        g.put("obj_block_qw", x, y)->break_progress = p;
        x += 64;
    }
    g.frame(2);
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("tiles_cracks_three_stages.png")));
    const rt::View& v = g.game.views[0];
    int last = 0;
    x = 256;
    for (double p : progress) {
        const int n = differing(c, v, x, y, 192, y);
        EXPECT_GT(n, last) << "the crack of progress " << p << " reaches further";
        last = n;
        x += 64;
    }
    EXPECT_GT(last, 40);
}

} // namespace
