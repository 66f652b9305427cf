// End to end, tiles on a planet shared by several whole games against the real server:
// a break removes the tile on every client and is saved; two removals in one frame both
// happen; a lock makes its placer the owner everywhere, survives a save and a reload,
// refuses a forged owner change on every client and frees the planet when broken; a
// placed spawn block is the only one on every client.
#include "e2e_planet_player.h"

#include "game/planets/tile_break.h"

#include <gtest/gtest.h>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_support::Server;
using game::Layer;

// The local player's step with the button held on the cell at (x, y), standing on it.
game::obj_tile* hold_on(Player& p, double x, double y, double power) {
    game::TileHold h;
    h.x = x + 16;
    h.y = y + 16;
    h.player_x = x;
    h.player_y = y;
    h.power = power;
    return game::tiles_hold(p.game, h);
}

double status(Player& p, const std::string& key) {
    auto it = p.orb().__ini_player.find("status>" + key);
    return it == p.orb().__ini_player.end() ? 0 : it->second.to_number();
}

struct Planet {
    Server server;
    Player a{server.port(), "alice"};
    Player b{server.port(), "bob"};
    bool start() {
        if (!a.log_in() || !a.create_and_enter("tiles")) return false;
        if (!b.log_in() || !b.enter("tiles")) return false;
        a.select("break_tool");
        b.select("break_tool");
        return run_all({&a, &b}, [&] { return a.planets().session_requests == 0 && b.planets().session_requests == 0; });
    }
};

TEST(E2ETiles, ABreakRemovesTheTileOnEveryClientAndIsSaved) {
    Planet p;
    ASSERT_TRUE(p.start());
    Player& a = p.a;
    Player& b = p.b;
    ASSERT_EQ(b.cell(Layer::block, 0, 23), "obj_block_qw");
    const double before = status(a, "blocks_broken");
    // Power 0.25: 23 held frames.
    int frames = 0;
    game::obj_tile* t = nullptr;
    while (frames < 40) {
        t = hold_on(a, 0, 736, 0.25);
        ++frames;
        a.frame();
        b.frame();
        if (!t || t->broken) break;
    }
    EXPECT_EQ(frames, 23);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.cell(Layer::block, 0, 23).empty() && b.cell(Layer::block, 0, 23).empty(); }))
        << "gone on both clients";
    EXPECT_EQ(status(a, "blocks_broken"), before + 1);
    EXPECT_EQ(status(b, "blocks_broken"), 0) << "the rewards are the breaker's";

    // Two removals in one frame: both go on the other client.
    service::orb_p2p_send(a.orb(), game::p2p_tile_removed, service::p2p_target_session, {rt::Value("block_x32y736")});
    service::orb_p2p_send(a.orb(), game::p2p_tile_removed, service::p2p_target_session, {rt::Value("block_x64y736")});
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.cell(Layer::block, 1, 23).empty() && b.cell(Layer::block, 2, 23).empty(); }));
    EXPECT_EQ(b.cell(Layer::block, 3, 23), "obj_block_qw");

    // The breaker's save follows; a third player loads the planet without those tiles.
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));
    Player c(p.server.port(), "carol");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("tiles"));
    EXPECT_EQ(c.cell(Layer::block, 0, 23), "");
    EXPECT_EQ(c.cell(Layer::block, 3, 23), "obj_block_qw");
}

// The local player's own step: the left button held with the pointer on a dirt block
// beside the spawn breaks it in 23 frames at the ordinary power, on both clients.
TEST(E2ETiles, TheLocalPlayerBreaksWithTheHeldButton) {
    Planet p;
    ASSERT_TRUE(p.start());
    Player& a = p.a;
    Player& b = p.b;
    rt::Instance* me = a.game.instance_first(a.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.ctx->globals.weapon_power == 0.25; }));
    const double tx = 768, ty = 736;   // left of the spawn's bedrock
    ASSERT_EQ(b.cell(Layer::block, 24, 23), "obj_block_qw");
    a.game.input.mouse_down(rt::MouseButton::left);
    int frames = 0;
    while (!a.cell(Layer::block, 24, 23).empty() && frames < 120) {
        // The pointer stays on the block's centre whatever the camera does.
        const rt::View& v = a.game.views[0];
        a.game.input.mouse_move((tx + 16 - v.x) * a.game.window_width / v.w, (ty + 16 - v.y) * a.game.window_height / v.h);
        a.frame();
        b.frame();
        ++frames;
    }
    a.game.input.mouse_up(rt::MouseButton::left);
    EXPECT_LE(frames, 30) << "23 held frames, then the removal's echo";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.cell(Layer::block, 24, 23).empty(); }));
    EXPECT_EQ(status(a, "blocks_broken"), 1);
    EXPECT_EQ(b.cell(Layer::block, 25, 23), "obj_block_br") << "the bedrock is left for the privileged";
}

TEST(E2ETiles, ALockOwnsThePlanetEverywhereSurvivesReloadAndRefusesForgeries) {
    Planet p;
    ASSERT_TRUE(p.start());
    Player& a = p.a;
    Player& b = p.b;
    const std::string a_id = std::to_string(a.id());
    a.hold("obj_block_qj", 1);
    a.press_world(100, 100);   // the cell at (96, 96)
    EXPECT_EQ(a.world()->planet_owner, a_id);
    EXPECT_EQ(a.ctx->globals.allowed, 0) << "the placer's building waits 90 frames";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.world()->planet_owner == a_id && b.cell(Layer::block, 3, 3) == "obj_block_qj"; }))
        << "A owns the planet on B";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.ctx->globals.access == 0; }));

    // B forges owner changes: to itself, and to nobody. Neither client takes them.
    service::orb_p2p_send(b.orb(), 4, service::p2p_target_session, {rt::Value(std::to_string(b.id()))});
    service::orb_p2p_send(b.orb(), 4, service::p2p_target_session, {rt::Value("")});
    service::orb_p2p_send(b.orb(), game::p2p_tile_removed, service::p2p_target_session, {rt::Value("block_x96y96")});
    for (int i = 0; i < 40; ++i) {
        a.frame();
        b.frame();
    }
    EXPECT_EQ(a.world()->planet_owner, a_id);
    EXPECT_EQ(b.world()->planet_owner, a_id);
    EXPECT_EQ(a.cell(Layer::block, 3, 3), "obj_block_qj") << "a removal from a player without access is refused";
    // B cannot break it either.
    EXPECT_EQ(hold_on(b, 96, 96, 10), nullptr);

    // Saved and loaded again by a third player: the owner is still A.
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));
    {
        Player c(p.server.port(), "carol");
        ASSERT_TRUE(c.log_in());
        ASSERT_TRUE(c.enter("tiles"));
        EXPECT_EQ(c.world()->planet_owner, a_id);
        EXPECT_EQ(c.cell(Layer::block, 3, 3), "obj_block_qj");
    }

    // A breaks the lock: the planet is free on every client, and A has the lock back.
    ASSERT_NE(hold_on(a, 96, 96, 10), nullptr);
    EXPECT_EQ(a.world()->planet_owner, "");
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.world()->planet_owner.empty() && b.cell(Layer::block, 3, 3).empty(); }));
    EXPECT_EQ(game::inventory_item_get(a.inventory(), rt::Value("obj_block_qj")), 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.ctx->globals.access == 1; }));
}

TEST(E2ETiles, APlacedSpawnBlockIsTheOnlyOneOnEveryClient) {
    Planet p;
    ASSERT_TRUE(p.start());
    Player& a = p.a;
    Player& b = p.b;
    a.hold("obj_block_qq", 1);
    a.press_world(164, 100);   // the cell at (160, 96)
    const auto one_spawn_at = [](Player& q) {
        const auto& k = q.planets().kinds;
        const rt::Instance* s = q.game.instance_first(k.spawn);
        return q.game.instance_number(k.spawn) == 1 && s && s->x == 160 && s->y == 96 &&
               q.game.instance_number(k.bedrock_under_spawn) == 0;
    };
    ASSERT_TRUE(run_all({&a, &b}, [&] { return one_spawn_at(a) && one_spawn_at(b); }));
}

} // namespace
