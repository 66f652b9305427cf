// The tiles that shape play, on a loaded planet without a service: hazards hurting the
// local player frame by frame, the buzzsaw at its cell's centre, the ladder's shape by the
// player's height (and a column climbed), team doors by team, the checkpoint, the race
// flags and their line, the PvP block and the scores of a PvP death, the snowglobe, the
// seeds on a manual clock, every kind's break rewards, placements on shapeless cells, and
// the pictures: the night and space skies and a planet with every special tile.
#include "tile_fixture.h"
#include "../support/screenshot_path.h"

#include "game/planets/obj_background.h"
#include "game/planets/special_tile_art.h"
#include "game/planets/tile_hazard.h"
#include "game/planets/tile_race.h"
#include "game/planets/tile_seed.h"
#include "game/planets/tile_snowglobe.h"
#include "game/players/avatars/obj_player.h"
#include "runtime/particles.h"
#include "service/orb_time.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using tile_test::TileGame;

constexpr int key_d = 'D', key_w = 'W';
// The template's ground: dirt from row 23 (y 736), so a player standing on it has y 704.
constexpr double ground_y = 704;
constexpr double spawn_x = 800, spawn_y = 704;

game::obj_player* me(TileGame& g) {
    return dynamic_cast<game::obj_player*>(g.game.instance_first(g.game.kinds.find("obj_player")));
}

// The player put at a point, drawn and physics position alike, at rest.
void stand(TileGame& g, double x, double y) {
    game::obj_player* p = me(g);
    ASSERT_NE(p, nullptr);
    p->x = p->target_x = x;
    p->y = p->target_y = y;
    p->hsp = p->vsp = 0;
}

// Whether the bytes sent so far hold the text.
bool sent_text(TileGame& g, const std::string& text) {
    const auto& b = g.sockets->bytes;
    return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

size_t particles(rt::Game& game) {
    size_t n = 0;
    game.particles.for_each([&n](const rt::ParticleSystem& s) { n += s.count(); });
    return n;
}

TEST(Hazards, TakeHealthOnEveryFrameOfContactUnlessNoClip) {
    struct Case {
        const char* name;
        const char* kind;
        double dx;       // the player's x less the hazard's cell x, standing on the ground beside it
        double noclip;
        double health[3];
    };
    // The saw's square reaches 20 px from the centre, 4 px left of the cell; the player's
    // shape starts 8 px right of its x. Lava's box is the cell grown by one pixel.
    const Case cases[] = {
        {"saw: the square's edge", "obj_block_wo", -27, 0, {15, 0, 30}},
        {"saw: a pixel short of it", "obj_block_wo", -28, 0, {30, 30, 30}},
        {"saw in no-clip", "obj_block_wo", -27, 1, {30, 30, 30}},
        {"lava: the grown edge", "obj_block_wp", -24, 0, {29, 28, 27}},
        {"lava: a pixel short of it", "obj_block_wp", -25, 0, {30, 30, 30}},
        {"lava in no-clip", "obj_block_wp", -24, 1, {30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileGame g;
        const double cell_x = 320;
        ASSERT_NE(g.put(c.kind, cell_x, ground_y), nullptr);
        g.ctx->globals.noclip = c.noclip;
        stand(g, cell_x + c.dx, ground_y);
        for (int f = 0; f < 3; ++f) {
            g.frame();
            EXPECT_EQ(me(g)->player_health, c.health[f]) << "frame " << f + 1;
        }
        if (c.health[2] == 30 && c.health[1] == 0) {
            // Below 0 on the third frame, the player respawned on it at the spawn block.
            EXPECT_EQ(me(g)->target_x, spawn_x);
            EXPECT_EQ(me(g)->target_y, spawn_y);
        } else {
            EXPECT_EQ(me(g)->target_x, cell_x + c.dx) << "no respawn";
        }
    }
}

TEST(Hazards, TheBuzzsawStandsAtItsCellCentreAndTurns) {
    TileGame g;
    g.without_player();
    game::obj_tile* saw = g.put("obj_block_wo", 330, 470);
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(saw->x, 336);
    EXPECT_EQ(saw->y, 496);
    EXPECT_EQ(saw->code, "block_x336y496");
    EXPECT_EQ(g.cell(game::Layer::block, 10, 15), "obj_block_wo") << "saved by its cell";
    // The saw is its own shape: its centre is on it, the cell's corner is not.
    EXPECT_TRUE(saw->mask_contains(336, 496));
    EXPECT_FALSE(saw->mask_contains(320.5, 480.5));
    g.frame(3);
    const double a = saw->image_angle;
    g.frame(2);
    EXPECT_EQ(saw->image_angle - a, game::buzzsaw_turn) << "3 degrees every 2 frames";
    g.frame(30);
    EXPECT_EQ(saw->image_angle - a, 16 * game::buzzsaw_turn) << "45 degrees a second";
    // The held button on the centre breaks it, and its removal takes it.
    g.hold(320, 480, 10);
    EXPECT_EQ(saw->broken, 1);
    game::tile_destroy_by_code(g.game, "block_x336y496");
    g.frame();
    EXPECT_EQ(g.at("obj_block_wo", 336, 496), nullptr);
}

TEST(Ladder, ItsShapeFollowsThePlayersHeight) {
    struct Case {
        const char* name;
        double dy;   // the player's y less the ladder's
        bool solid;
    };
    const Case cases[] = {
        {"standing on top", -32, true}, {"12 px above", -12, true}, {"11 px above", -11, false},
        {"level", 0, false},           {"below", 64, false},
    };
    TileGame g;
    game::obj_tile* ladder = g.put("obj_block_wx", 320, 480);
    ASSERT_NE(ladder, nullptr);
    g.ctx->globals.noclip = 1;   // the player stays where it is put
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand(g, 400, 480 + c.dy);
        g.frame();
        const char* want = c.solid ? "spr_block_wx" : "spr_block_wxmasked";
        EXPECT_EQ(ladder->mask_index, g.game.sprites.find(want));
        EXPECT_EQ(ladder->mask_contains(330, 505), c.solid) << "the foothold";
        EXPECT_FALSE(ladder->mask_contains(330, 490)) << "above the foothold is open";
        // The button takes it anywhere on its cell, whatever its shape.
        EXPECT_TRUE(ladder->under_point(321, 481));
    }
}

TEST(Ladder, APlayerWalksIntoAColumnAndClimbsItByJumping) {
    TileGame g;
    // Five ladders from the ground up, at column 10.
    for (int r = 0; r < 5; ++r) ASSERT_NE(g.put("obj_block_wx", 320, ground_y - 32 * r), nullptr);
    stand(g, 240, ground_y);
    g.game.input.key_down(key_d);
    g.frame(12);
    g.game.input.key_up(key_d);
    g.frame();
    EXPECT_GT(me(g)->target_x, 320) << "level with the ladders, the player walks in";
    EXPECT_EQ(me(g)->target_y, ground_y);
    for (int jump = 0; jump < 6; ++jump) {
        g.game.input.key_down(key_w);
        g.frame(40);
        g.game.input.key_up(key_w);
        g.frame(2);
    }
    g.frame(20);
    // On the top ladder's foothold: feet at its y + 20.
    const double top = ground_y - 32 * 4;
    EXPECT_EQ(me(g)->target_y, top + game::ladder_foothold_top - 32);
    EXPECT_EQ(me(g)->vsp, 0);
}

TEST(TeamDoors, OnlyTheDoorsTeamMeetsAndBreaksIt) {
    struct Case {
        const char* door;
        const char* team;
        bool shape;
    };
    const Case cases[] = {
        {"obj_block_pb", "", false},   {"obj_block_pb", "blue", true}, {"obj_block_pb", "red", false},
        {"obj_block_pr", "", false},   {"obj_block_pr", "red", true},  {"obj_block_pr", "blue", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.door) + " for team '" + c.team + "'");
        TileGame g;
        g.ctx->globals.noclip = 1;
        stand(g, 320, 480);
        me(g)->team = c.team;
        game::obj_tile* door = g.put(c.door, 352, 480);
        ASSERT_NE(door, nullptr);
        g.frame();
        EXPECT_EQ(door->mask_contains(368, 496), c.shape);
        const game::obj_tile* took = g.hold(352, 480, 10);
        EXPECT_EQ(took == door, c.shape) << "the held button reaches it only with its shape";
        EXPECT_EQ(g.cell(game::Layer::block, 11, 15), c.door) << "stored by its cell either way";
    }
}

TEST(Checkpoint, TheLastOneTouchedBeatsTheSpawnEvenOnceBroken) {
    TileGame g;
    ASSERT_NE(g.put("obj_block_wy", 320, ground_y), nullptr);
    ASSERT_NE(g.put("obj_block_wy", 480, ground_y), nullptr);
    const auto respawn_at = [&g](double& x, double& y) {
        stand(g, 1200, ground_y);
        me(g)->player_health = -1;
        g.frame();
        x = me(g)->target_x;
        y = me(g)->target_y;
    };
    double x = 0, y = 0;
    respawn_at(x, y);
    EXPECT_EQ(x, spawn_x) << "no checkpoint yet: the spawn block";
    stand(g, 320, ground_y);
    g.frame();
    EXPECT_EQ(g.world()->checkpoint, "deco_x320y704");
    stand(g, 480, ground_y);
    g.frame();
    EXPECT_EQ(g.world()->checkpoint, "deco_x480y704");
    respawn_at(x, y);
    EXPECT_EQ(x, 480) << "the last one touched";
    EXPECT_EQ(y, ground_y);
    g.game.instance_destroy(g.at("obj_block_wy", 480, ground_y)->id);
    g.frame();
    respawn_at(x, y);
    EXPECT_EQ(x, 480) << "breaking it keeps the point";
}

TEST(Race, TheEndFlagAnnouncesTheFinishTimeOfDayOnlyAfterAStart) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    TileGame g;
    auto clock = std::make_unique<rt::ManualClock>();
    // 2023-11-14 14:05:09 UTC.
    clock->set_unix(1699970709);
    g.game.platform().clock = std::move(clock);
    ASSERT_NE(g.put("obj_block_wu", 320, ground_y), nullptr);
    ASSERT_NE(g.put("obj_block_wi", 480, ground_y), nullptr);
    const std::string line = "`2tester`1 has finished at `25:9`1!";
    EXPECT_EQ(game::race_finish_line("tester", 5, 9), line);

    stand(g, 480, ground_y);
    g.frame(3);
    EXPECT_EQ(g.world()->race, 0);
    EXPECT_FALSE(sent_text(g, "has finished")) << "the end flag alone sends nothing";
    stand(g, 320, ground_y);
    g.frame(2);
    EXPECT_EQ(g.world()->race, 1);
    stand(g, 480, ground_y);
    g.frame(3);
    EXPECT_EQ(g.world()->race, 0);
    EXPECT_TRUE(sent_text(g, line)) << "minute 5 and second 9, without leading zeros";
}

TEST(Pvp, TheBlockWritesTheScoresOnceAndADeathScoresForTheOtherTeam) {
    TileGame g;
    const std::string red = "pvp>EARTHred", blue = "pvp>EARTHblue";
    ASSERT_NE(g.put("obj_block_pvp", 320, 480), nullptr);
    EXPECT_EQ(g.ctx->globals.pvp, 1);
    EXPECT_EQ(g.orb().__ini_game.count(blue), 0u);
    g.frame(6);
    ASSERT_EQ(g.orb().__ini_game.count(blue), 1u);
    EXPECT_EQ(g.orb().__ini_game[blue].to_number(), 0);
    EXPECT_EQ(g.orb().__ini_game[red].to_number(), 0);
    // A second block finds the scores there and leaves them.
    g.orb().__ini_game[blue] = rt::Value(70.0);
    ASSERT_NE(g.put("obj_block_pvp", 384, 480), nullptr);
    g.frame(6);
    EXPECT_EQ(g.orb().__ini_game[blue].to_number(), 70);

    // A red player dies: red loses 10, blue gains 50, and the respawn is at the nearest
    // red gravestone.
    ASSERT_NE(g.put("obj_wall_pr", 1280, 640), nullptr);
    ASSERT_NE(g.put("obj_wall_pr", 256, 640), nullptr);
    g.chat.clear();
    stand(g, 1200, ground_y);
    me(g)->team = "red";
    me(g)->player_health = -1;
    g.frame();
    EXPECT_EQ(g.orb().__ini_game[red].to_number(), -10);
    EXPECT_EQ(g.orb().__ini_game[blue].to_number(), 120);
    EXPECT_EQ(g.chat, (std::vector<std::string>{"`3 Blue has Scored 50 Points", "`5 Red has lost 10 Points"}));
    EXPECT_EQ(me(g)->target_x, 1280);
    EXPECT_EQ(me(g)->target_y, 640);
    // A player of no team scores nothing.
    me(g)->team = "";
    me(g)->player_health = -1;
    g.frame();
    EXPECT_EQ(g.orb().__ini_game[red].to_number(), -10);
}

TEST(Snowglobe, SnowsUntilToldToStopAndEndsWithTheRoom) {
    TileGame g;
    auto* globe = dynamic_cast<game::obj_snowglobe*>(g.put("obj_block_sg", 320, 480));
    ASSERT_NE(globe, nullptr);
    g.frame(10);
    rt::ParticleSystem* own = g.game.particles.get(globe->partSnowSystem);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->count(), 10u * game::snowglobe_stream) << "5 flakes a frame";
    globe->set("destroy", rt::Value(1.0));
    g.frame(10);
    const size_t after_stop = own->count();
    EXPECT_EQ(after_stop, 50u) << "no new flakes once told to stop";
    g.frame(game::snowglobe_flake_life);
    EXPECT_EQ(own->count(), 0u) << "the flakes in the air live out their life";

    // A second globe: leaving by the planet's options ends every flake with the room.
    ASSERT_NE(g.put("obj_block_sg", 384, 480), nullptr);
    g.frame(10);
    EXPECT_GT(particles(g.game), 0u);
    game::on_option(g.game, "planet", 1);
    g.frame(2);
    EXPECT_EQ(particles(g.game), 0u);
}

// The service clock at a chosen second: a manual clock in place of the system's.
rt::ManualClock* manual_clock(TileGame& g) {
    auto clock = std::make_unique<rt::ManualClock>();
    rt::ManualClock* c = clock.get();
    g.game.platform().clock = std::move(clock);
    return c;
}
void clock_at(TileGame& g, rt::ManualClock& c, double seconds) {
    const double now = service::orb_time(g.orb());
    c.advance_us(static_cast<int64_t>(std::llround((seconds - now) * 1e6)));
}

TEST(Seeds, RipenOnTheServiceClockAndTheBubbleAgreesWithTheRipeTest) {
    struct Case {
        const char* kind;
        double grow;
    };
    for (const Case& k : {Case{"obj_block_sd", 30}, Case{"obj_block_sw", 30}, Case{"obj_block_sr", 150}}) {
        SCOPED_TRACE(k.kind);
        TileGame g(true);
        rt::ManualClock& clock = *manual_clock(g);
        clock_at(g, clock, 1000);
        std::string bubble;
        g.planets().hooks.draw_speech = [&](rt::Canvas&, double, double, const std::string& text) { bubble = text; };
        auto* seed = dynamic_cast<game::obj_seed*>(g.put(k.kind, 320, ground_y));
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(g.orb().__ini_game["seeds>EARTHS320704"].to_number(), 1000 + k.grow);
        stand(g, 320, ground_y);
        // Whole seconds left, rounded up, until the very second it is ripe.
        struct Step {
            double at;
            const char* bubble;
        };
        const std::string grow_text = rt::Value(k.grow).to_string();
        const std::string one_less = rt::Value(k.grow - 1).to_string();
        const Step steps[] = {
            {1000, grow_text.c_str()}, {1000.5, grow_text.c_str()}, {1001, one_less.c_str()},
            {1000 + k.grow - 0.25, "1"}, {1000 + k.grow, "Punch to Harvest"}, {1000 + k.grow + 5, "Punch to Harvest"},
        };
        for (const Step& st : steps) {
            clock_at(g, clock, st.at);
            bubble.clear();
            g.frame();
            EXPECT_EQ(bubble, st.bubble) << "at " << st.at;
            EXPECT_EQ(seed->ripe(), std::string(st.bubble) == "Punch to Harvest") << "at " << st.at;
        }
        // Off the seed, no bubble.
        stand(g, 600, ground_y);
        bubble.clear();
        g.frame();
        EXPECT_EQ(bubble, "");
    }
}

TEST(Seeds, TheFirstCreationFixesTheRipeTimeAndTheGrowingSeedsFollowTheEntry) {
    TileGame g;
    rt::ManualClock& clock = *manual_clock(g);
    clock_at(g, clock, 500);
    // A ripe time left on the cell by a seed removed some other way is taken over.
    g.game_entry("seeds", "EARTHS320704", rt::Value(420.0));
    auto* old = dynamic_cast<game::obj_seed*>(g.put("obj_block_sr", 320, ground_y));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->time, 420);
    EXPECT_TRUE(old->ripe());
    // Another client's change of the entry reaches the Wood Seed but not the Dirt Seed.
    auto* wood = dynamic_cast<game::obj_seed*>(g.put("obj_block_sw", 384, ground_y));
    auto* dirt = dynamic_cast<game::obj_seed*>(g.put("obj_block_sd", 448, ground_y));
    g.game_entry("seeds", "EARTHS384704", rt::Value(900.0));
    g.game_entry("seeds", "EARTHS448704", rt::Value(900.0));
    g.frame();
    EXPECT_EQ(wood->time, 900);
    EXPECT_EQ(dirt->time, 530) << "the Dirt Seed keeps the time it read at creation";

    // Another player's placement: its placer writes the entry, this client takes it.
    ASSERT_TRUE(game::world_on_place(g.game, 99, {rt::Value("512"), rt::Value("704"), rt::Value(200.0)}));
    EXPECT_EQ(g.orb().__ini_game.count("seeds>EARTHS512704"), 0u) << "no second entry from this client's clock";
    auto* placed = dynamic_cast<game::obj_seed*>(g.at("obj_block_sd", 512, ground_y));
    ASSERT_NE(placed, nullptr);
    g.frame();
    g.game_entry("seeds", "EARTHS512704", rt::Value(531.0));
    g.frame();
    EXPECT_EQ(placed->time, 531) << "the placer's entry, once it arrives";
    g.game_entry("seeds", "EARTHS512704", rt::Value(999.0));
    g.frame();
    EXPECT_EQ(placed->time, 531) << "and then kept, as every Dirt Seed keeps it";
}

TEST(Seeds, ABreakHarvestsOnlyWhenRipeAndDeletesTheEntry) {
    struct Case {
        const char* name;
        const char* kind;
        bool ripe;
        double glass, seeds, broken;   // glass blocks and seeds received, blocks_broken counted
    };
    // The draws take the low end of each range: 3 glass blocks, and a seed on 1 of 1..7.
    const Case cases[] = {
        {"ripe Dirt Seed: its harvest", "obj_block_sd", true, 3, 1, 1},
        {"unripe Dirt Seed: nothing", "obj_block_sd", false, 0, 0, 0},
        {"ripe Red Block Seed: the common rewards, no item", "obj_block_sr", true, 0, 0, 1},
        {"unripe Wood Seed: nothing", "obj_block_sw", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileGame g;
        rt::ManualClock& clock = *manual_clock(g);
        clock_at(g, clock, 1000);
        ASSERT_NE(g.put(c.kind, 320, ground_y), nullptr);
        clock_at(g, clock, c.ripe ? 1200 : 1010);
        const double broken = g.status("blocks_broken");
        g.hold(320, ground_y, 10);
        EXPECT_EQ(g.count("obj_block_wf"), c.glass);
        EXPECT_EQ(g.count(c.kind), c.seeds);
        EXPECT_EQ(g.status("blocks_broken") - broken, c.broken);
        EXPECT_EQ(g.orb().__ini_game.count("seeds>EARTHS320704"), 0u) << "the entry goes with the break";
        EXPECT_EQ(g.world()->alarm[0], game::save_after_break - 1) << "the save timer is armed";
    }
}

TEST(PlayTiles, EachKindsBreakRewardsItemAndGems) {
    struct Case {
        const char* kind;
        int zero, total;   // reward odds: `zero` of `total` draws give nothing, the rest one
        bool item;         // a reward gives the kind back
        int gems;          // the most gem pick-ups its removal leaves
        const char* team;  // the team the player needs to reach it
    };
    const Case cases[] = {
        {"obj_block_pvp", 0, 1, true, 0, ""}, {"obj_block_wy", 2, 5, true, 0, ""},  {"obj_block_wu", 2, 5, true, 0, ""},
        {"obj_block_wi", 2, 5, true, 0, ""},  {"obj_block_pb", 2, 5, true, 0, "blue"}, {"obj_block_pr", 2, 5, true, 0, "red"},
        {"obj_block_wx", 1, 8, false, 0, ""}, {"obj_block_da", 1, 8, true, 0, ""},  {"obj_block_wo", 2, 5, true, 0, ""},
        {"obj_block_wp", 0, 1, true, 0, ""},  {"obj_block_bg", 0, 1, true, 0, ""},  {"obj_block_mb", 0, 1, true, 0, ""},
        {"obj_block_sg", 0, 1, true, 0, ""},  {"obj_block_mg", 0, 1, true, 1, ""},
    };
    for (const Case& c : cases) {
        for (const bool rewarded : {true, false}) {
            if (!rewarded && c.zero == 0) continue;
            SCOPED_TRACE(std::string(c.kind) + (rewarded ? ", one reward" : ", none"));
            TileGame g;
            const rt::KindIndex gem = g.gem_kind();
            me(g)->team = c.team;
            game::obj_tile* t = g.put(c.kind, 320, 480);
            ASSERT_NE(t, nullptr);
            g.frame();
            const std::string code = t->code;
            const rt::InstanceId id = t->id;
            const double broken = g.status("blocks_broken");
            // The reward draw comes first: the first value of the range that gives one, or 0.
            if (c.zero < c.total && c.total > 1) g.draws.values = {rewarded ? c.zero : 0};
            g.hold(320, 480, 10);
            ASSERT_EQ(t->broken, 1) << "broken at once with power 10";
            EXPECT_EQ(g.count(c.kind), rewarded && c.item ? 1 : 0);
            EXPECT_EQ(g.status("blocks_broken") - broken, rewarded ? 1 : 0) << "no reward grants nothing at all";
            game::tile_destroy_by_code(g.game, code);
            g.frame();
            EXPECT_EQ(g.game.instance_find(id), nullptr) << "its removal takes it";
            EXPECT_LE(g.game.instance_number(gem), c.gems);
        }
    }
}

TEST(PlayTiles, APlacementNeverPutsASecondTileOnACellWhoseTileHasNoShapeHere) {
    TileGame g;
    g.ctx->globals.noclip = 1;
    stand(g, 400, 480);   // level with the ladder, and of no team
    ASSERT_NE(g.put("obj_block_wx", 320, 480), nullptr);
    ASSERT_NE(g.put("obj_block_pb", 352, 480), nullptr);
    g.frame();
    ASSERT_FALSE(g.at("obj_block_wx", 320, 480)->mask_contains(336, 496)) << "no shape for this player";
    struct Case {
        double x;
        bool arriving;   // another player's placement arriving is created (the press's own refusals)
        bool pressed;    // this player's own press places
    };
    for (const Case& c : {Case{320, false, false}, Case{352, false, false}, Case{384, true, true}}) {
        SCOPED_TRACE(c.x);
        const std::vector<rt::Value> args = {rt::Value(rt::Value(c.x).to_string()), rt::Value("480"), rt::Value(93.0)};
        EXPECT_EQ(game::world_on_place(g.game, 99, args), c.arriving);
        if (c.arriving) g.game.instance_destroy(g.at("obj_block_qw", c.x, 480)->id);
        game::inventory_item_set(g.inventory(), rt::Value("obj_block_qw"), rt::Value(4.0));
        g.select("obj_block_qw");
        g.frame();
        g.game.input.mouse_x = c.x + 10;
        g.game.input.mouse_y = 490;
        g.world()->on_mouse_pressed(rt::MouseButton::left);
        EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value("obj_block_qw")), c.pressed ? 3 : 4);
    }
}

TEST(PlayTileScreens, NightAndSpaceSkies) {
    struct Sky {
        const char* file;
        const char* tile;
        const char* name;
        bool (*looks)(rt::Color top);
    };
    const Sky skies[] = {
        {"sky_night.png", "obj_block_bg", "night", [](rt::Color p) { return p.b > p.r + 15 && p.r + p.g + p.b < 200; }},
        {"sky_space.png", "obj_block_bs", "space", [](rt::Color p) { return p.r + p.g + p.b < 60; }},
    };
    for (const Sky& s : skies) {
        SCOPED_TRACE(s.file);
        TileGame g(true);
        g.without_player();
        ASSERT_NE(g.put(s.tile, 320, 640), nullptr);
        g.frame(2);
        auto* sky = dynamic_cast<game::obj_background*>(g.game.instance_first(g.game.kinds.find("obj_background")));
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->background, s.name);
        rt::OffscreenCanvas& c = *g.canvas();
        ASSERT_TRUE(c.save_png(test_support::screenshot_path(s.file)));
        // A dark sky between the HUD's panels, with stars: bright points in the dark.
        int dark = 0, stars = 0, seen = 0;
        for (int y = 150; y < 400; y += 2)
            for (int x = 300; x < 1000; x += 2) {
                const rt::Color p = c.pixel(x, y);
                ++seen;
                if (s.looks(p)) ++dark;
                if (p.r > 150 && p.g > 150 && p.b > 150) ++stars;
            }
        EXPECT_GT(dark, seen * 95 / 100) << "the sky is " << s.name;
        EXPECT_GT(stars, 5) << "stars";
        // The night has its moon high on the right; space only a faint glow there.
        const rt::Color moon = c.pixel(1098, 176);
        EXPECT_EQ(moon.r > 180, std::string(s.name) == "night");
        // The ground below stays drawn over the sky.
        const rt::View& v = g.game.views[0];
        const rt::Color soil = c.pixel(static_cast<int>(600 - v.x), static_cast<int>(800 - v.y));
        EXPECT_FALSE(s.looks(soil));
    }
}

// Every special tile on one planet: the interactive tiles, the play tiles and the sky
// and snow tiles (with a Mars Backdrop the sky is mars'), each cell drawn against the
// sky beside it, a ripe seed with its ripe image over it, and snow falling.
TEST(PlayTileScreens, APlanetWithEverySpecialTile) {
    constexpr const char* special[] = {
        "obj_block_qk", "obj_block_ql", "obj_wall_f0",  "obj_wall_ge",  "obj_block_wz", "obj_wall_c0",
        "obj_wall_a0",  "obj_block_sd", "obj_block_sw", "obj_block_sr", "obj_block_pvp", "obj_block_wy",
        "obj_block_wu", "obj_block_wi", "obj_block_pb", "obj_block_pr", "obj_block_wx", "obj_block_da",
        "obj_block_wo", "obj_block_wp", "obj_block_bg", "obj_block_bs", "obj_block_mb", "obj_block_sg",
        "obj_block_mg",
    };
    TileGame g(true);
    g.without_player();
    rt::ManualClock& clock = *manual_clock(g);
    clock_at(g, clock, 1000);
    // The Wood Seed was planted long ago: it is ripe.
    g.game_entry("seeds", "EARTHS" + std::to_string(256 + 64 * 8) + "480", rt::Value(900.0));
    std::vector<std::pair<double, double>> at;
    int i = 0;
    for (const char* kind : special) {
        // Two rows clear of the HUD's panels.
        const double x = 256 + 64.0 * (i % 13), y = 480 + 128.0 * (i / 13);
        ASSERT_NE(g.put(kind, x, y), nullptr) << kind;
        at.emplace_back(x, y);
        ++i;
    }
    // Long enough for the first flakes to fall into the view (about 0.05 px per frame per frame).
    g.frame(150);
    auto* sky = dynamic_cast<game::obj_background*>(g.game.instance_first(g.game.kinds.find("obj_background")));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->background, "mars") << "the Mars Backdrop wins over the night and space tiles";
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("planet_every_special_tile.png")));
    const rt::View& v = g.game.views[0];
    const auto pixel = [&](double rx, double ry) { return c.pixel(static_cast<int>(rx - v.x), static_cast<int>(ry - v.y)); };
    int n = 0;
    for (size_t k = 0; k < at.size(); ++k) {
        const auto [x, y] = at[k];
        // Against the cell to its right, which only the sky (and falling snow) covers.
        int differ = 0;
        for (int dy = 2; dy < 30; dy += 2)
            for (int dx = 2; dx < 30; dx += 2) {
                const rt::Color a = pixel(x + dx, y + dy), b = pixel(x + 32 + dx, y + dy);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 36) ++differ;
            }
        EXPECT_GT(differ, 40) << special[k] << " shows against the sky beside it";
        ++n;
    }
    EXPECT_EQ(n, 25);
    // The ripe Wood Seed carries the Wood block's image over its cell; the growing Dirt
    // Seed beside it does not.
    const auto [wx, wy] = at[8];
    const auto [dx, dy] = at[7];
    const rt::Color ripe = pixel(wx + 16, wy + 4), growing = pixel(dx + 16, dy + 4);
    EXPECT_GT(std::abs(ripe.r - growing.r) + std::abs(ripe.g - growing.g) + std::abs(ripe.b - growing.b), 30);
    // Snow falls over the planet: white flakes in the mars sky (which has little blue)
    // between the HUD's panels and the tiles.
    int flakes = 0;
    for (double y = 384; y < 464; ++y)
        for (double x = 300 + v.x; x < 1000 + v.x; ++x) {
            const rt::Color p = pixel(x, y);
            if (p.g > 200 && p.b > 200) ++flakes;
        }
    EXPECT_GT(flakes, 10);
}

} // namespace
