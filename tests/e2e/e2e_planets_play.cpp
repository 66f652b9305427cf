// End to end, the first playable slice: the real server on loopback and whole games,
// headless. A player logs in, creates a planet from the menu and enters it; a second
// player on the planet sees the first one's placement within a few frames; both save,
// and a third player loads the planet and sees it.
#include "e2e_planet_player.h"

#include <gtest/gtest.h>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_support::Server;
using game::Layer;

TEST(E2EPlanets, APlanetIsCreatedEnteredBuiltOnTogetherAndLoadedByAThird) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "alice");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("earth"));
    EXPECT_EQ(a.ctx->globals.planet_name, "EARTH");
    EXPECT_EQ(a.game.room(), a.ctx->rm_play);
    EXPECT_EQ(a.cell(Layer::block, 25, 22), "obj_block_qq") << "the spawn block";
    EXPECT_EQ(a.cell(Layer::block, 25, 23), "obj_block_br");
    EXPECT_EQ(a.cell(Layer::block, 0, 23), "obj_block_qw");
    EXPECT_EQ(a.cell(Layer::block, 0, 31), "obj_block_qe");
    EXPECT_EQ(a.cell(Layer::wall, 0, 24), "obj_wall_q0");
    EXPECT_EQ(a.cell(Layer::block, 3, 3), "");

    Player b(server.port(), "bob");
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(b.enter("Earth")) << "a name in another letter case enters the same planet";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.planets().session_requests == 0 && b.planets().session_requests == 0; }));

    a.hold("obj_block_qw", 3);
    EXPECT_EQ(a.world()->building, 1) << "a placeable item shows the build grid";
    EXPECT_EQ(a.ctx->globals.access, 1) << "nobody owns the planet";
    a.press_world(100, 100);   // the cell at (96, 96)
    EXPECT_EQ(game::inventory_item_get(a.inventory(), rt::Value("obj_block_qw")), 2);
    int frames = 0;
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        ++frames;
        return b.cell(Layer::block, 3, 3) == "obj_block_qw";
    })) << "B sees A's block";
    EXPECT_LT(frames, 60) << "within a few frames";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.cell(Layer::block, 3, 3) == "obj_block_qw"; })) << "the echo builds it on A too";
    EXPECT_EQ(game::inventory_item_get(a.inventory(), rt::Value("obj_block_qw")), 2);

    // Both save; then a third player loads the planet and sees the block.
    a.frames(1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.world()->alarm[0] < 0 && b.world()->alarm[0] < 0; }));
    b.world()->alarm[0] = 1;
    ASSERT_TRUE(e2e_planets::settle({&a, &b})) << "both saves written and their locks released";
    Player c(server.port(), "carol");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("EARTH"));
    EXPECT_EQ(c.cell(Layer::block, 3, 3), "obj_block_qw");
    EXPECT_EQ(c.cell(Layer::block, 25, 22), "obj_block_qq");
}

} // namespace
