// Pictures of the menu room with its list of busy planets and of a fresh planet, moon and
// mars planet, written to screenshots/ in the build folder; each test also checks what its
// picture shows. And the world list's choice of sessions.
#include "planet_game.h"
#include "../support/screenshot_path.h"

#include "game/players/menus/menu_room.h"
#include "game/players/menus/obj_world_list.h"

#include <filesystem>

namespace {

using planet_test::PlanetGame;

// Pixels in the rectangle brighter than the threshold in every channel.
int bright_pixels(rt::OffscreenCanvas& c, int x0, int y0, int x1, int y1, int threshold = 200) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const rt::Color p = c.pixel(x, y);
            n += p.r > threshold && p.g > threshold && p.b > threshold;
        }
    return n;
}

void list_sessions(service::Orb& o) {
    const service::OrbSessionEntry sessions[] = {
        {1, 1, 4, "EARTH"}, {2, 0, 3, "<Menu>"}, {3, 1, 2, "MOON"}, {4, 1, 2, "EARTH"}, {5, 1, 0, "EMPTY"},
        {6, 1, 1, ""},      {7, 1, 1, "MARS"},   {8, 1, 1, "ZETA"}, {9, 1, 1, "OMEGA"}, {10, 1, 1, "SIXTH"},
    };
    for (const auto& s : sessions) {
        o.__session[s.id] = s;
        o.__sessionList.push_back(s.id);
    }
}

TEST(MenuRoom, TheWorldListTakesTheFirstFiveBusySessionsWithTagsOnceEach) {
    PlanetGame g;
    list_sessions(g.orb());
    g.game.room_goto(g.ctx->rm_menu);
    g.frame();
    auto* list = dynamic_cast<game::obj_world_list*>(g.game.instance_first(g.game.kinds.find("obj_world_list")));
    ASSERT_NE(list, nullptr);
    // The menu's session counts like a planet's; an empty one, an untagged one and a
    // second EARTH do not.
    const char* expected[] = {"EARTH:4", "<Menu>:3", "MOON:2", "MARS:1", "ZETA:1"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list->line(i), expected[i]) << i;
    EXPECT_EQ(list->get("world3"), rt::Value("MOON"));
    EXPECT_EQ(list->get("count1"), rt::Value(4.0));
}

TEST(PlanetScreens, MenuWithTheWorldList) {
    PlanetGame g(true);
    list_sessions(g.orb());
    g.game.room_goto(g.ctx->rm_menu);
    g.frame(3);
    rt::OffscreenCanvas* c = g.canvas();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("menu_world_list.png")));
    namespace L = game::menu_layout;
    // The five lines of the list are drawn in white, one below the other.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(bright_pixels(*c, L::list_x, L::list_y + 30 * i, L::list_x + 120, L::list_y + 30 * i + 24), 20) << i;
    EXPECT_EQ(bright_pixels(*c, L::list_x, L::list_y + 150, L::list_x + 120, L::list_y + 174), 0) << "no sixth line";
    // The planet button's green face, its caption, and a room button.
    const rt::Color face = c->pixel(L::button_x + 20, L::button_y + 20);
    EXPECT_GT(face.g, 150);
    EXPECT_GT(bright_pixels(*c, L::button_x + 40, L::button_y + 10, L::button_x + 216, L::button_y + 50), 30) << "caption";
    const rt::Color room_button = c->pixel(L::room_button_x + 10, L::room_button_y + 20);
    EXPECT_GT(room_button.b, 120);
}

struct Planet {
    const char* file;
    game::PlanetTemplate kind;
    // What the sky at the top of the view looks like.
    bool (*sky)(rt::Color);
};

TEST(PlanetScreens, FreshPlanetMoonAndMars) {
    const Planet planets[] = {
        {"planet_fresh.png", game::PlanetTemplate::planet, [](rt::Color p) { return p.b > 150 && p.b > p.r + 40; }},
        {"planet_moon.png", game::PlanetTemplate::moon, [](rt::Color p) { return p.r + p.g + p.b < 90; }},
        {"planet_mars.png", game::PlanetTemplate::mars, [](rt::Color p) { return p.r > p.b + 30; }},
    };
    for (const Planet& p : planets) {
        SCOPED_TRACE(p.file);
        PlanetGame g(true);
        g.play("NOVA", 0, game::encode_planet_record(game::planet_template(p.kind)));
        g.frame(2);
        rt::OffscreenCanvas* c = g.canvas();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->save_png(test_support::screenshot_path(p.file)));
        const rt::View& v = g.game.views[0];
        // Room point to picture point through view 0 (the player's camera may zoom).
        const auto at = [&](double rx, double ry) {
            return c->pixel(static_cast<int>((rx - v.x) * v.port_w / v.w), static_cast<int>((ry - v.y) * v.port_h / v.h));
        };
        // The sky fills the top of the view.
        EXPECT_TRUE(p.sky(c->pixel(200, 40))) << int(c->pixel(200, 40).r) << "," << int(c->pixel(200, 40).g) << ","
                                              << int(c->pixel(200, 40).b);
        // The ground: the soil rows below the spawn are drawn, and differ from the sky.
        const rt::Color soil = at(600, 800), sky = c->pixel(200, 40);
        EXPECT_GT(std::abs(soil.r - sky.r) + std::abs(soil.g - sky.g) + std::abs(soil.b - sky.b), 60);
        // The player stands on the spawn block; on a planet the bedrock under it differs from the soil.
        const rt::Instance* player = g.game.instance_first(g.game.kinds.find("obj_player"));
        ASSERT_NE(player, nullptr) << "the planet places the local player";
        EXPECT_EQ(player->xstart, 800);
        EXPECT_EQ(player->ystart, 704);
        if (p.kind == game::PlanetTemplate::planet) {
            const rt::Color bedrock = at(816, 752), beside = at(880, 752);
            EXPECT_GT(std::abs(bedrock.r - beside.r) + std::abs(bedrock.g - beside.g) + std::abs(bedrock.b - beside.b), 20);
        }
    }
}

} // namespace
