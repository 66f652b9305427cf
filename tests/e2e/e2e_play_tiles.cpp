// End to end, the tiles that shape play, with the real server on loopback and whole
// headless games on one planet:
//   - a Red Block Seed that A placed ripens on both clients 150 s of the service clock
//     later (each client's clock moved on by the test), and A's ripe break removes it and
//     its entry everywhere;
//   - a buzzsaw that B placed takes 15 health a frame from A's player only, A respawns at
//     the spawn block on the third frame, and B sees A's health fall;
//   - A touches a checkpoint B placed: A respawns there, B at the spawn block;
//   - A's PvP block starts both team scores at 0, and A's death in the red team gives
//     blue 50 and red -10 as both clients see them;
//   - A runs a race from the start flag to the end flag: both see the finish line;
//   - team doors, a ladder and a space sky that A placed (A of no team, level with the
//     ladder) are in A's save: a later visitor loads them and sees the space sky;
//   - a snowglobe's snow ends for A on every way off the planet: a portal, a kick and a
//     lost connection.
#include "e2e_planet_player.h"

#include "game/planets/obj_background.h"
#include "game/planets/tile_break.h"
#include "game/planets/tile_seed.h"
#include "game/planets/tile_store_keys.h"
#include "game/players/chat/obj_chat.h"
#include "runtime/particles.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_support::Server;
using game::Layer;

constexpr double ground_y = 704;   // standing on the template's dirt

rt::Instance* me(Player& p) { return p.game.instance_first(p.game.kinds.find("obj_player")); }

// The player put at a point, drawn and physics position alike.
void put(Player& p, double x, double y) {
    rt::Instance* i = me(p);
    ASSERT_NE(i, nullptr) << "the local player stands on the planet";
    i->x = x;
    i->y = y;
    i->set("target_x", rt::Value(x));
    i->set("target_y", rt::Value(y));
    i->set("vsp", rt::Value(0.0));
}

// The platform's clock moved on by a shift the test chooses: the service clock follows it.
class ShiftedClock final : public rt::Clock {
public:
    explicit ShiftedClock(std::unique_ptr<rt::Clock> inner) : inner_(std::move(inner)) {}
    int64_t micros() const override { return inner_->micros() + shift_us; }
    int64_t unix_seconds() const override { return inner_->unix_seconds() + shift_us / 1000000; }
    int64_t shift_us = 0;

private:
    std::unique_ptr<rt::Clock> inner_;
};
ShiftedClock* shift_clock(Player& p) {
    auto& clock = p.game.platform().clock;
    auto shifted = std::make_unique<ShiftedClock>(std::move(clock));
    ShiftedClock* s = shifted.get();
    clock = std::move(shifted);
    return s;
}

size_t particles(Player& p) {
    size_t n = 0;
    p.game.particles.for_each([&n](const rt::ParticleSystem& s) { n += s.count(); });
    return n;
}

// Two players on one planet, both standing on it.
struct E2EPlayTiles : ::testing::Test {
    Server server;
    Player a{server.port(), "alice"}, b{server.port(), "bob"};
    void SetUp() override {
        ASSERT_GT(server.port(), 0) << "the server did not start";
        ASSERT_TRUE(a.log_in());
        ASSERT_TRUE(a.create_and_enter("playground"));
        ASSERT_TRUE(b.log_in());
        ASSERT_TRUE(b.enter("playground"));
        ASSERT_TRUE(run_all({&a, &b}, [&] {
            return a.planets().session_requests == 0 && b.planets().session_requests == 0 && me(a) && me(b);
        }));
    }
    // `who` places one of the item on the cell at (x, y); true once both clients have it.
    bool place(Player& who, const std::string& key, double x, double y) {
        who.hold(key, 1);
        who.press_world(x + 10, y + 10);
        const auto has = [&](Player& p) {
            bool found = false;
            p.game.with(p.game.kinds.find(key), [&](rt::Instance& i) {
                if (std::floor(i.x / 32) * 32 == x && std::floor(i.y / 32) * 32 == y) found = true;
            });
            return found;
        };
        return run_all({&a, &b}, [&] { return has(a) && has(b); });
    }
};

TEST_F(E2EPlayTiles, ABuzzsawHurtsOnlyThePlayerTouchingItFrameByFrame) {
    ASSERT_TRUE(place(b, "obj_block_wo", 320, ground_y));
    put(b, 1200, ground_y);
    const rt::KindIndex avatar = b.game.kinds.find("obj_other_player");
    double lowest_seen = 30;
    const auto b_watches = [&] {
        b.frame();
        b.game.with(avatar, [&](rt::Instance& i) { lowest_seen = std::min(lowest_seen, i.get("player_health").to_number()); });
    };
    put(a, 293, ground_y);   // the saw's square reaches 4 px left of its cell
    const double expected[] = {15, 0, 30};
    for (double health : expected) {
        a.frame();
        EXPECT_EQ(me(a)->get("player_health").to_number(), health);
        b_watches();
    }
    EXPECT_EQ(me(a)->get("target_x").to_number(), 800) << "respawned at the spawn block on the third frame";
    EXPECT_EQ(me(b)->get("player_health").to_number(), 30) << "B's own player is untouched";
    for (int i = 0; i < 30; ++i) {
        a.frame();
        b_watches();
    }
    EXPECT_LT(lowest_seen, 30) << "B sees A's health fall through the published variables";
}

TEST_F(E2EPlayTiles, ARedBlockSeedRipensAfter150SecondsOfTheServiceClockOnEveryClient) {
    ShiftedClock* clock_a = shift_clock(a);
    ShiftedClock* clock_b = shift_clock(b);
    // Each client's service time is its own estimate of the server's clock, so each clock is
    // moved to put its own estimate at the moment asked for.
    const auto advance_to = [&](double service_time) {
        clock_a->shift_us += static_cast<int64_t>((service_time - service::orb_time(a.orb())) * 1e6);
        clock_b->shift_us += static_cast<int64_t>((service_time - service::orb_time(b.orb())) * 1e6);
    };
    const double placed = service::orb_time(a.orb());
    ASSERT_TRUE(place(a, "obj_block_sr", 320, ground_y));
    const std::string key = "seeds>PLAYGROUNDS320704";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.orb().__ini_game.count(key) && b.orb().__ini_game.count(key); }));
    const auto seed = [](Player& p) {
        return dynamic_cast<game::obj_seed*>(p.game.instance_first(p.game.kinds.find("obj_block_sr")));
    };
    ASSERT_TRUE(seed(a) && seed(b));
    EXPECT_NEAR(seed(a)->time, placed + 150, 2);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return seed(a)->time == seed(b)->time; })) << "one ripe time on both clients";
    const double ripe_at = seed(a)->time;

    // Just before the ripe second: still growing, a second left on the bubble.
    advance_to(ripe_at - 0.5);
    a.frame();
    b.frame();
    for (Player* p : {&a, &b}) {
        const double now = service::orb_time(p->orb());
        EXPECT_FALSE(seed(*p)->ripe());
        EXPECT_EQ(game::clock_bubble(seed(*p)->time, now, game::text_punch_to_harvest), "1");
    }
    advance_to(ripe_at + 0.1);
    a.frame();
    b.frame();
    for (Player* p : {&a, &b}) {
        EXPECT_TRUE(seed(*p)->ripe());
        EXPECT_EQ(game::clock_bubble(seed(*p)->time, service::orb_time(p->orb()), game::text_punch_to_harvest),
                  "Punch to Harvest");
    }

    // A breaks it ripe: the common rewards, and the entry and the seed go everywhere.
    put(a, 320, ground_y);
    a.select("break_tool");
    const auto broken = [](Player& p) { return p.orb().__ini_player.count("status>blocks_broken") ? 1 : 0; };
    ASSERT_EQ(broken(a), 0);
    game::TileHold h;
    h.x = 336;
    h.y = 720;
    h.player_x = 320;
    h.player_y = ground_y;
    h.power = 10;
    ASSERT_EQ(game::tiles_hold(a.game, h), seed(a));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return !seed(a) && !seed(b); })) << "removed on both clients";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return !a.orb().__ini_game.count(key) && !b.orb().__ini_game.count(key); }));
    EXPECT_EQ(broken(a), 1) << "a ripe seed gives its reward";
}

TEST_F(E2EPlayTiles, ACheckpointBeatsTheSpawnForThePlayerWhoTouchedIt) {
    ASSERT_TRUE(place(b, "obj_block_wy", 320, ground_y));
    put(a, 320, ground_y);
    a.frames(2);
    EXPECT_EQ(a.world()->checkpoint, "deco_x320y704");
    EXPECT_EQ(b.world()->checkpoint, "") << "each client keeps its own checkpoint";
    for (Player* p : {&a, &b}) {
        put(*p, 1200, ground_y);
        me(*p)->set("player_health", rt::Value(-1.0));
        p->frame();
    }
    EXPECT_EQ(me(a)->get("target_x").to_number(), 320) << "A respawns at the checkpoint";
    EXPECT_EQ(me(a)->get("player_health").to_number(), 30);
    EXPECT_EQ(me(b)->get("target_x").to_number(), 800) << "B at the spawn block";
}

TEST_F(E2EPlayTiles, APvpBlockStartsTheScoresAndAPvpDeathScoresForTheOtherTeamEverywhere) {
    ASSERT_TRUE(place(a, "obj_block_pvp", 320, 480));
    const std::string red = "pvp>PLAYGROUNDred", blue = "pvp>PLAYGROUNDblue";
    const auto score = [](Player& p, const std::string& key) {
        auto it = p.orb().__ini_game.find(key);
        return it == p.orb().__ini_game.end() ? rt::Value("") : it->second;
    };
    ASSERT_TRUE(run_all({&a, &b}, [&] { return score(a, blue) == rt::Value(0.0) && score(b, red) == rt::Value(0.0); }))
        << "both scores start at 0, seen by both";
    EXPECT_EQ(a.ctx->globals.pvp, 1);
    EXPECT_EQ(b.ctx->globals.pvp, 1);
    run_all({&a, &b}, [] { return false; }, 30);
    EXPECT_EQ(a.ctx->globals.pvp, 1) << "the world's check finds the block and keeps the mode";

    // A, of the red team, dies: red loses 10 and blue gains 50, on every client.
    me(a)->set("team", rt::Value("red"));
    put(a, 1200, ground_y);
    me(a)->set("player_health", rt::Value(-1.0));
    a.frame();
    EXPECT_EQ(me(a)->get("player_health").to_number(), 30);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return score(b, red) == rt::Value(-10.0) && score(b, blue) == rt::Value(50.0); }))
        << "B sees the scores of A's death";
}

TEST_F(E2EPlayTiles, ARaceFinishIsAnnouncedToEveryoneWithTheTimeOfDay) {
    ASSERT_TRUE(place(a, "obj_block_wu", 320, ground_y));
    ASSERT_TRUE(place(a, "obj_block_wi", 512, ground_y));
    put(a, 512, ground_y);
    run_all({&a, &b}, [] { return false; }, 20);
    const std::regex line("`2" + service::orb_self_name(a.orb()) + R"(`1 has finished at `2(\d{1,2}):(\d{1,2})`1!)");
    // The chat panel's history, where the lines that come back are shown.
    const auto history = [](Player& p) {
        auto* chat = dynamic_cast<game::obj_chat*>(p.game.instance_first(p.game.kinds.find("obj_chat")));
        return chat ? std::vector<std::string>(chat->messages.begin(), chat->messages.end()) : std::vector<std::string>{};
    };
    const auto finished = [&](Player& p) {
        for (const std::string& l : history(p))
            if (std::regex_match(l, line)) return true;
        return false;
    };
    EXPECT_FALSE(finished(a)) << "the end flag without a start sends nothing";
    put(a, 320, ground_y);
    a.frames(2);
    EXPECT_EQ(a.world()->race, 1);
    EXPECT_EQ(b.world()->race, 0) << "each client keeps its own race";
    put(a, 512, ground_y);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return finished(a) && finished(b); })) << "both see the finish line";
    EXPECT_EQ(a.world()->race, 0);
    // The minute and second of the finish, without leading zeros.
    for (const std::string& l : history(a)) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        EXPECT_TRUE(m[1].str() == "0" || m[1].str()[0] != '0');
        EXPECT_TRUE(m[2].str() == "0" || m[2].str()[0] != '0');
        EXPECT_LT(std::stoi(m[1].str()), 60);
        EXPECT_LT(std::stoi(m[2].str()), 60);
    }
}

TEST_F(E2EPlayTiles, TeamDoorsALadderAndTheSpaceSkySurviveASaveByAPlayerOfNoTeam) {
    ASSERT_EQ(me(a)->get("team").to_string(), "");
    ASSERT_TRUE(place(a, "obj_block_pb", 320, ground_y));
    ASSERT_TRUE(place(a, "obj_block_pr", 384, ground_y));
    ASSERT_TRUE(place(a, "obj_block_wx", 448, ground_y));
    ASSERT_TRUE(place(a, "obj_block_bs", 512, ground_y));
    put(a, 448, ground_y);   // level with the ladder: it has no shape for A now
    a.frame();
    rt::Instance* ladder = a.game.instance_first(a.game.kinds.find("obj_block_wx"));
    ASSERT_NE(ladder, nullptr);
    EXPECT_FALSE(ladder->mask_contains(464, 730)) << "A is level with it";
    rt::Instance* door = a.game.instance_first(a.game.kinds.find("obj_block_pb"));
    EXPECT_FALSE(door->mask_contains(336, 720)) << "a door has no shape for a player of no team";
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));

    Player c(server.port(), "visitor");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("playground"));
    EXPECT_EQ(c.cell(Layer::block, 10, 22), "obj_block_pb");
    EXPECT_EQ(c.cell(Layer::block, 12, 22), "obj_block_pr");
    EXPECT_EQ(c.cell(Layer::block, 14, 22), "obj_block_wx");
    EXPECT_EQ(c.cell(Layer::block, 16, 22), "obj_block_bs");
    c.frames(2);
    auto* sky = dynamic_cast<game::obj_background*>(c.game.instance_first(c.game.kinds.find("obj_background")));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->background, "space");
}

TEST_F(E2EPlayTiles, TheSnowglobesSnowEndsOnEveryWayOffThePlanet) {
    ASSERT_TRUE(place(a, "obj_block_sg", 320, 480));
    const auto snowing = [&] { return run_all({&a}, [&] { return particles(a) > 0; }, 60); };
    ASSERT_TRUE(snowing());
    // A's save of its globe, before A goes: a world that ends takes its unsaved changes along.
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));

    // A portal: entering another planet (B made it) from the play room.
    ASSERT_EQ(game::planet_create(b.game, "elsewhere"), 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.orb().__ini_game.count("planet_bdb_index>ELSEWHERE") > 0; }));
    ASSERT_EQ(game::planet_enter(a.game, "elsewhere"), 1);
    a.frame();
    EXPECT_EQ(particles(a), 0u) << "through a portal";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.world() && a.world()->loaded && a.planets().session_requests == 0; }));
    EXPECT_EQ(particles(a), 0u) << "no snow on the other planet";

    // Back, then kicked by B.
    ASSERT_EQ(game::planet_enter(a.game, "playground"), 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.world() && a.world()->loaded && me(a) && a.planets().session_requests == 0; }));
    ASSERT_TRUE(snowing());
    service::orb_p2p_send(b.orb(), 22, service::p2p_target_session,
                          {rt::Value(service::orb_self_name(b.orb())), rt::Value(service::orb_self_name(a.orb()))});
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.game.room() == a.ctx->rm_menu; })) << "A is kicked out";
    EXPECT_EQ(particles(a), 0u) << "after a kick";

    // Back (B, who stayed, saved the planet once A had gone), then the connection is lost.
    ASSERT_TRUE(e2e_planets::enter_among(a, "playground", {&b}));
    ASSERT_TRUE(snowing());
    server.kill();
    ASSERT_TRUE(a.run_until([&] { return a.game.room() != a.ctx->rm_play; }, 600)) << "the loss ends the planet";
    EXPECT_EQ(particles(a), 0u) << "after a lost connection";
}

} // namespace
