// A screenshot of the interactive tiles on a planet, the local player standing on the
// sign: its bubble, the portals, the dice, a display block and a chest showing their
// items, a waiting and a ready ATM; and the player on a portal, which shows its destination
// and the way in. The pictures are checked for what they show.
#include "tile_fixture.h"
#include "../support/screenshot_path.h"

#include "game/planets/tile_atm.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using tile_test::TileGame;

bool near(rt::Color a, rt::Color b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Maps room points to canvas pixels through the view.
struct Shot {
    rt::OffscreenCanvas& c;
    rt::View v;
    rt::Color at(double x, double y) const {
        return c.pixel(static_cast<int>((x - v.x) * c.width() / v.w), static_cast<int>((y - v.y) * c.height() / v.h));
    }
    // Sample points of the 32-pixel square at room (x, y) that differ from those of (rx, ry).
    int differing(double x, double y, double rx, double ry) const {
        int n = 0;
        for (int dy = 0; dy < 32; dy += 2)
            for (int dx = 0; dx < 32; dx += 2)
                if (!near(at(x + dx, y + dy), at(rx + dx, ry + dy), 12)) ++n;
        return n;
    }
};

TEST(TileScreens, TheInteractiveTilesWithThePlayerOnTheSign) {
    TileGame g(true);
    rt::Instance* me = g.game.instance_first(g.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr);
    const double y = 576, sign_x = 512;
    me->x = sign_x;
    me->y = y;
    me->set("target_x", rt::Value(sign_x));
    me->set("target_y", rt::Value(y));
    g.ctx->globals.noclip = 1;

    g.game_entry("sign_text", "EARTHdeco_x512y576", rt::Value("`2Welcome `1to Earth!"));
    g.game_entry("itembox", "0_640_576", rt::Value("obj_block_qe"));
    g.game_entry("chest", "0_704_576", rt::Value("obj_block_qt"));
    g.game_entry("chestamount", "0_704_576", rt::Value(12.0));
    g.game_entry("time", "MA==768576", rt::Value(0.0));   // long ready
    struct Put {
        const char* kind;
        double x;
    };
    const Put tiles[] = {{"obj_block_qk", sign_x}, {"obj_block_ql", 576}, {"obj_block_wz", 640}, {"obj_wall_c0", 704},
                         {"obj_wall_a0", 768},     {"obj_wall_a0", 832},  {"obj_wall_f0", 384},  {"obj_wall_ge", 448}};
    for (const Put& t : tiles) ASSERT_NE(g.put(t.kind, t.x, y), nullptr) << t.kind;
    g.frame(3);
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("tiles_interactive.png")));
    const Shot s{c, g.game.views[0]};

    // Every tile shows against the sky two cells above it.
    for (const Put& t : tiles) EXPECT_GT(s.differing(t.x, y, t.x, y - 96), 60) << t.kind << " at " << t.x;
    // The ready ATM and the waiting one look different.
    EXPECT_GT(s.differing(768, y, 832, y), 10) << "ready against waiting";
    // The display block shows its item (Stone over the block's face): its centre differs
    // from an empty display block's.
    ASSERT_NE(g.put("obj_block_wz", 896, y), nullptr);
    g.frame(2);
    const Shot s2{*g.canvas(), g.game.views[0]};
    EXPECT_GT(s2.differing(640, y, 896, y), 30) << "the display block's item";
    // The chest's count in dark green.
    bool green = false;
    for (int dy = 4; dy < 20 && !green; ++dy)
        for (int dx = 8; dx < 24 && !green; ++dx) {
            const rt::Color p = s2.at(704 + dx, y + dy);
            green = p.g > 90 && p.g < 160 && p.r < 40 && p.b < 40;
        }
    EXPECT_TRUE(green) << "the chest's count";
    // The sign's bubble above the player: the area changes when the text is gone (the
    // player's name label stays).
    const auto bubble_area = [&] {
        std::vector<rt::Color> px;
        const Shot now{*g.canvas(), g.game.views[0]};
        for (int dy = -44; dy < -16; dy += 2)
            for (int dx = -48; dx < 80; dx += 2) px.push_back(now.at(sign_x + dx, y + dy));
        return px;
    };
    const std::vector<rt::Color> with_text = bubble_area();
    g.game_entry("sign_text", "EARTHdeco_x512y576", rt::Value(""));
    g.frame(2);
    const std::vector<rt::Color> without = bubble_area();
    int changed = 0;
    for (size_t i = 0; i < with_text.size(); ++i) changed += near(with_text[i], without[i], 12) ? 0 : 1;
    EXPECT_GT(changed, 100) << "the sign's speech bubble";
}

TEST(TileScreens, ThePlayerOnAPortalSeesItsDestinationAndTheWayIn) {
    TileGame g(true);
    rt::Instance* me = g.game.instance_first(g.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr);
    const double y = 576, x = 512;
    // Half on the portal, so the way-in mark beside the player shows.
    me->x = x + 22;
    me->y = y;
    me->set("target_x", rt::Value(x + 22));
    me->set("target_y", rt::Value(y));
    g.ctx->globals.noclip = 1;
    ASSERT_NE(g.put("obj_wall_f0", x, y), nullptr);
    g.frame(3);
    // Above the player's name label: only the bubble draws there.
    const auto bubble_area = [&] {
        std::vector<rt::Color> px;
        const Shot now{*g.canvas(), g.game.views[0]};
        for (int dy = -44; dy < -22; dy += 2)
            for (int dx = -48; dx < 80; dx += 2) px.push_back(now.at(x + dx, y + dy));
        return px;
    };
    // The arrow's yellow (the player's skin is pinker: more blue).
    const auto arrow = [&] {
        const Shot now{*g.canvas(), g.game.views[0]};
        int n = 0;
        for (int dy = -8; dy < 24; ++dy)
            for (int dx = 0; dx < 32; ++dx) {
                const rt::Color p = now.at(x + dx, y + dy);
                n += p.r > 225 && p.g > 210 && p.b > 80 && p.b < 160 ? 1 : 0;
            }
        return n;
    };
    const auto changed = [](const std::vector<rt::Color>& a, const std::vector<rt::Color>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += near(a[i], b[i], 12) ? 0 : 1;
        return n;
    };
    const std::vector<rt::Color> bare = bubble_area();
    g.game_entry("portal_text", "EARTHdeco_x512y576", rt::Value("Moonbase"));
    g.frame(2);
    ASSERT_TRUE(g.canvas()->save_png(test_support::screenshot_path("tiles_portal_destination.png")));
    EXPECT_GT(changed(bare, bubble_area()), 60) << "the destination's bubble";
    EXPECT_GT(arrow(), 20) << "spr_portalenter";
    // With the editing tool in hand neither shows.
    g.select("editing_tool");
    g.frame(2);
    EXPECT_LT(changed(bare, bubble_area()), 10);
    EXPECT_LT(arrow(), 5);
}

} // namespace
