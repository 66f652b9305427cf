// Breaking with the held button in a whole game without a service: frames to break by
// power in the game's double arithmetic, the checks that refuse a frame, the first touch,
// the reset timer, the cover rule, tiles that share a cell or a code, removals, gems,
// the spawn block and its bedrock.
#include "tile_fixture.h"

#include "game/planets/obj_gem.h"
#include "game/planets/tile_special.h"

namespace {

using tile_test::TileGame;

constexpr double cx = 64, cy = 160;   // a free cell above the ground of the fresh planet

TEST(TileBreak, FramesToBreakByPower) {
    struct Case {
        double power;
        int frames;
    };
    const Case cases[] = {{0, 50}, {0.25, 23}, {0.5, 15}, {1, 9}, {10, 1}};
    TileGame g;
    double x = cx;
    for (const Case& c : cases) {
        game::obj_tile* t = g.put("obj_block_qw", x, cy);
        ASSERT_NE(t, nullptr);
        double expected = 0.1;
        for (int i = 1; i < c.frames; ++i) {
            ASSERT_EQ(g.hold(x, cy, c.power), t);
            expected += 0.2 + c.power;
            ASSERT_EQ(t->broken, 0) << "power " << c.power << " frame " << i;
        }
        if (c.frames > 1) {
            EXPECT_EQ(t->break_progress, expected) << "power " << c.power;
        }
        EXPECT_LE(t->break_progress, 10);
        g.hold(x, cy, c.power);
        EXPECT_EQ(t->broken, 1) << "power " << c.power << " breaks on frame " << c.frames;
        x += 64;
    }
}

TEST(TileBreak, PowerQuarterStandsAtTenMinusAnUlpAfterTwentyTwoFrames) {
    TileGame g;
    game::obj_tile* t = g.put("obj_block_qw", cx, cy);
    for (int i = 0; i < 22; ++i) g.hold(cx, cy, 0.25);
    EXPECT_EQ(t->break_progress, 9.999999999999998);
    EXPECT_EQ(t->broken, 0);
    g.hold(cx, cy, 0.25);
    EXPECT_EQ(t->broken, 1);
}

TEST(TileBreak, TheReachBoxHasItsEdgesIn) {
    struct Case {
        double dx, dy;
        bool takes;
    };
    const Case cases[] = {{-96, -96, true}, {128, 128, true}, {-96, 128, true}, {0, 0, true},
                          {-97, 0, false},  {129, 0, false},  {0, -97, false},  {0, 129, false}};
    TileGame g;
    game::obj_tile* t = g.put("obj_block_qw", cx + 128, cy);
    for (const Case& c : cases) {
        t->break_progress = 0;
        const bool took = g.hold_from(t->x, t->y, t->x + c.dx, t->y + c.dy) == t;
        EXPECT_EQ(took, c.takes) << c.dx << "," << c.dy;
        EXPECT_EQ(t->break_progress > 0, c.takes) << "a refused frame leaves no mark";
    }
}

TEST(TileBreak, DragAccessAndBrokenRefusalsLeaveNoMark) {
    TileGame g;
    game::obj_tile* t = g.put("obj_block_db", cx, cy);
    g.ctx->items.drag = 1;   // the drawer sets it on each frame its handle is held
    EXPECT_EQ(g.hold(cx, cy), nullptr);
    EXPECT_EQ(t->break_progress, 0);

    g.world()->planet_owner = "99";
    g.frame();
    EXPECT_EQ(g.ctx->globals.access, 0);
    EXPECT_EQ(g.hold(cx, cy), nullptr);
    EXPECT_EQ(t->break_progress, 0);
    g.world()->planet_owner = "";
    g.frame();

    t->broken = 1;
    EXPECT_EQ(g.hold(cx, cy), nullptr);
    EXPECT_EQ(t->break_progress, 0);
    t->broken = 0;
    EXPECT_EQ(g.hold(cx, cy), t);
}

TEST(TileBreak, TouchingAnotherTileClearsTheFirstAndOtherItemsOnlyMark) {
    TileGame g;
    game::obj_tile* a = g.put("obj_block_qw", cx, cy);
    game::obj_tile* b = g.put("obj_block_qw", cx + 32, cy);
    for (int i = 0; i < 12; ++i) g.hold(cx, cy);
    EXPECT_GT(a->break_progress, 5);
    g.hold(cx + 32, cy);
    EXPECT_EQ(a->break_progress, 0);
    EXPECT_DOUBLE_EQ(b->break_progress, 0.55);
    g.hold(cx, cy);
    EXPECT_DOUBLE_EQ(a->break_progress, 0.55) << "back to A starts again from the first touch";
    EXPECT_EQ(b->break_progress, 0);

    // Another item marks the first crack and starts no reset timer.
    game::obj_tile* c = g.put("obj_block_qw", cx + 64, cy);
    g.select("obj_block_qw");
    g.hold(cx + 64, cy);
    EXPECT_EQ(c->break_progress, 0.1);
    EXPECT_EQ(c->alarm[0], -1);
    EXPECT_EQ(a->break_progress, 0);
    g.hold(cx + 64, cy);
    EXPECT_EQ(c->break_progress, 0.1);
}

TEST(TileBreak, TheResetTimerClearsProgressAndBrokenAfter360Frames) {
    TileGame g;
    game::obj_tile* t = g.put("obj_block_qw", cx, cy);
    for (int i = 0; i < 5; ++i) g.hold(cx, cy);
    t->broken = 1;   // a removal that never came back
    g.frame(game::break_reset_frames - 3);
    EXPECT_GT(t->break_progress, 0);
    g.frame(3);
    EXPECT_EQ(t->break_progress, 0);
    EXPECT_EQ(t->broken, 0);
}

TEST(TileBreak, ACoveredWallWaitsForTheBlockInFront) {
    TileGame g;
    game::obj_tile* wall = g.put("obj_wall_q0", cx, cy);
    game::obj_tile* block = g.put("obj_block_qw", cx, cy);
    EXPECT_EQ(g.hold(cx, cy, 10), block);
    EXPECT_EQ(wall->break_progress, 0);
    game::tile_destroy_by_code(g.game, block->code);
    g.frame();
    EXPECT_EQ(g.at("obj_block_qw", cx, cy), nullptr);
    EXPECT_EQ(g.hold(cx, cy), wall);
    EXPECT_GT(wall->break_progress, 0);
}

// A block and an uncovered wall in one cell (the ATM carries "block_"): the front one
// takes the frames, so the two never clear each other's progress, and the removal of the
// shared code takes only the front one; then the back one breaks.
TEST(TileBreak, TilesSharingACellBreakFrontFirstAndOneRemovalTakesOne) {
    TileGame g;
    game::obj_tile* atm = g.put("obj_wall_a0", cx, cy);
    game::obj_tile* block = g.put("obj_block_qw", cx, cy);
    ASSERT_EQ(atm->code, block->code);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(g.hold(cx, cy), block);
    EXPECT_EQ(atm->break_progress, 0);
    g.hold(cx, cy);
    EXPECT_EQ(block->broken, 1);
    const std::string code = block->code;
    game::tile_destroy_by_code(g.game, code);
    g.frame(4);
    EXPECT_EQ(g.at("obj_block_qw", cx, cy), nullptr);
    ASSERT_EQ(g.at("obj_wall_a0", cx, cy), atm) << "the ATM behind stays";
    EXPECT_EQ(g.hold(cx, cy, 10), atm);
    EXPECT_EQ(atm->broken, 1);
}

// Kinds of the two layers with one prefix: a chest ("wall_") before a background, a
// portal ("deco_") behind a bed. The back one cannot be broken while the front stands,
// and a removal by the shared code takes the front one only.
TEST(TileBreak, PrefixCollisionsAcrossLayersRemoveOnlyTheFrontTile) {
    TileGame g;
    struct Pair {
        const char* back;
        const char* front;
    };
    const Pair pairs[] = {{"obj_wall_q0", "obj_wall_c0"}, {"obj_wall_f0", "obj_block_qv"}};
    double x = cx;
    for (const Pair& p : pairs) {
        game::obj_tile* back = g.put(p.back, x, cy);
        game::obj_tile* front = g.put(p.front, x, cy);
        ASSERT_EQ(back->code, front->code) << p.front;
        back->break_progress = 0;
        EXPECT_EQ(g.hold(x, cy), front) << p.front;
        EXPECT_EQ(back->break_progress, 0);
        game::tile_destroy_by_code(g.game, front->code);
        g.frame(4);
        EXPECT_EQ(g.at(p.front, x, cy), nullptr) << p.front;
        EXPECT_NE(g.at(p.back, x, cy), nullptr) << p.back << " stays";
        x += 64;
    }
}

TEST(TileBreak, TwoRemovalsInOneFrameRemoveBothAndLeaveGems) {
    TileGame g;
    const rt::KindIndex gem = g.gem_kind();
    g.game.platform().random.seed(14);
    std::vector<std::string> codes;
    for (int i = 0; i < 6; ++i) codes.push_back(g.put("obj_block_qx", cx + 32 * i, cy)->code);
    game::obj_tile* bed = g.put("obj_block_qv", cx, cy + 64);
    codes.push_back(bed->code);
    for (const auto& c : codes) game::tile_destroy_by_code(g.game, c);
    g.frame();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.at("obj_block_qx", cx + 32 * i, cy), nullptr);
    EXPECT_EQ(g.at("obj_block_qv", cx, cy + 64), nullptr);
    const int gems = g.game.instance_number(gem);
    EXPECT_GT(gems, 0);
    EXPECT_LE(gems, 6 * 15) << "gold leaves 0 to 15, a bed none";
    g.game.with(gem, [&](rt::Instance& i) {
        EXPECT_GE(i.y, cy);
        EXPECT_LE(i.y, cy + 16 + game::gem_bob_depth) << "nothing near the bed";
    });
}

TEST(TileBreak, SpawnAndItsBedrockOnlyForPrivilegedNames) {
    TileGame g;
    rt::Instance* spawn = g.game.instance_first(g.planets().kinds.spawn);
    rt::Instance* rock = g.game.instance_first(g.planets().kinds.bedrock_under_spawn);
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(rock, nullptr);
    auto* s = dynamic_cast<game::obj_tile*>(spawn);
    auto* b = dynamic_cast<game::obj_tile*>(rock);
    // Nobody is privileged while the lists are empty; the editing tool does nothing either.
    EXPECT_EQ(g.hold(s->x, s->y, 10), nullptr);
    EXPECT_EQ(s->break_progress, 0);
    g.select("editing_tool");
    EXPECT_EQ(g.hold(b->x, b->y, 10, true), nullptr);
    EXPECT_EQ(b->break_progress, 0);
    EXPECT_TRUE(g.dialogs().asked().empty());

    g.planets().hooks.is_privileged = [](const std::string& name) { return name == "tester"; };
    g.planets().hooks.own_username = [] { return std::string("tester"); };
    g.select("break_tool");
    g.player_entry("status", "level", rt::Value(50.0));
    EXPECT_EQ(g.hold(s->x, s->y, 10), s);
    EXPECT_EQ(s->broken, 1);
    EXPECT_EQ(g.count("obj_block_qq"), 1) << "one spawn block back";
    EXPECT_EQ(g.hold(b->x, b->y, 10), b);
    EXPECT_EQ(b->broken, 1);
    EXPECT_EQ(g.status("blocks_broken"), 2);
    EXPECT_EQ(g.draws.asked.size(), 4u) << "two rewards: experience and the snowball each, no item for the bedrock";
}

TEST(TileBreak, APlacedSpawnReplacesTheOldOneOnEveryClient) {
    TileGame g;
    ASSERT_EQ(g.game.instance_number(g.planets().kinds.spawn), 1);
    // Another player's placement arrives (nobody owns the planet, so the sender may build).
    ASSERT_TRUE(game::world_on_place(g.game, 42, {rt::Value("320"), rt::Value("160"), rt::Value(91.0)}));
    g.frame(2);
    EXPECT_EQ(g.game.instance_number(g.planets().kinds.spawn), 1);
    EXPECT_EQ(g.game.instance_number(g.planets().kinds.bedrock_under_spawn), 0);
    EXPECT_EQ(g.game.instance_first(g.planets().kinds.spawn)->x, 320);
}

} // namespace
