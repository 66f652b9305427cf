// The break, build, editing and level rules in a whole game without a service: the
// reward odds of every ordinary kind by enumerating the draw, the special rows (gold,
// sign, locks, the seed harvest), placement with its lock ownership, the level-up, and
// the sign and portal texts through the editing tool's prompt.
#include "tile_fixture.h"

#include "game/items/item_catalogue.h"
#include "game/players/chat/on_p2p.h"
#include "runtime/platform.h"
#include "service/orb_stores.h"

namespace {

using tile_test::Draws;
using tile_test::TileGame;

constexpr double cx = 64, cy = 160;

TEST(TileRules, RewardOddsOfTheOrdinaryKindsByEnumeration) {
    struct Case {
        const char* kind;
        int zero, one, two;
    };
    const Case cases[] = {
        {"obj_block_qw", 0, 1, 0},  {"obj_block_db", 0, 1, 0},   {"obj_block_wf", 0, 1, 0},  {"obj_block_mw", 0, 1, 0},
        {"obj_block_qr", 0, 1, 0},  {"obj_block_qt", 2, 8, 0},   {"obj_block_qy", 3, 7, 0},  {"obj_block_wj", 3, 10, 0},
        {"obj_block_ld", 2, 6, 2},  {"obj_block_sb", 1, 6, 3},   {"obj_block_qa", 0, 3, 12}, {"obj_block_qs", 4, 10, 0},
        {"obj_block_qd", 3, 10, 0}, {"obj_block_qf", 3, 9, 0},   {"obj_block_qg", 4, 9, 0},  {"obj_block_wl", 1, 22, 0},
        {"obj_block_rb", 2, 22, 3}, {"obj_block_qh", 3, 8, 0},   {"obj_block_qz", 0, 3, 7},  {"obj_block_qx", 3, 2, 0},
        {"obj_block_qv", 2, 3, 0},  {"obj_block_qb", 0, 2, 3},   {"obj_block_ss", 0, 1, 0},  {"obj_block_wt", 1, 7, 0},
        {"obj_wall_q0", 0, 1, 0},   {"obj_wall_r0", 1, 4, 0},    {"obj_wall_p0", 1, 4, 0},   {"obj_block_qq", 0, 1, 0},
        {"obj_block_br", 0, 1, 0},  {"obj_block_qj", 0, 1, 0},   {"obj_block_sl", 0, 1, 0},
    };
    TileGame g;
    double x = 0;
    for (const Case& c : cases) {
        game::obj_tile* t = g.put(c.kind, x, 0);
        ASSERT_NE(t, nullptr) << c.kind;
        x += 32;
        const int total = c.zero + c.one + c.two;
        int seen[3] = {0, 0, 0};
        bool fixed = c.zero == total || c.one == total || c.two == total;
        for (int r = 0; r < total; ++r) {
            Draws d;
            d.values = {r};
            const int n = t->break_rewards(d.fn());
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 2);
            ++seen[n];
            EXPECT_EQ(d.asked.empty(), fixed) << c.kind << ": a fixed count draws nothing";
            if (!d.asked.empty()) {
                EXPECT_EQ(d.asked[0], (std::pair<int64_t, int64_t>(0, total - 1))) << c.kind;
            }
            if (fixed) break;
        }
        if (fixed) {
            EXPECT_EQ(seen[c.one == total ? 1 : c.two == total ? 2 : 0], 1) << c.kind;
            continue;
        }
        EXPECT_EQ(seen[0], c.zero) << c.kind;
        EXPECT_EQ(seen[1], c.one) << c.kind;
        EXPECT_EQ(seen[2], c.two) << c.kind;
    }
    // The gems each ordinary kind leaves at most.
    const std::pair<const char*, int> gems[] = {{"obj_block_qx", 15}, {"obj_block_wl", 5}, {"obj_block_qv", 0},
                                                {"obj_block_qb", 0},  {"obj_block_ss", 0}, {"obj_block_wt", 0},
                                                {"obj_wall_p0", 3},   {"obj_block_wf", 1}, {"obj_block_qq", 0}};
    for (auto [kind, most] : gems) EXPECT_EQ(game::tile_kind_by_name(kind)->gem_max, most) << kind;
}

// One break of a kind with the queued draws, power 10 so the first frame breaks it.
void break_with(TileGame& g, const std::string& kind, std::deque<int64_t> draws, double x = cx) {
    g.draws.values = std::move(draws);
    g.draws.asked.clear();
    ASSERT_NE(g.put(kind, x, cy), nullptr) << kind;
    g.hold(x, cy, 10);
}

TEST(TileRules, CandyWithTwoRewardsGoldGivesTwoAndZeroRewardsGiveNothing) {
    TileGame g;
    g.player_entry("status", "level", rt::Value(50.0));
    // Candy: draw 8 of 0..9 is two rewards; each is experience, the count, one candy and a
    // snowball chance (the first wins with 3).
    break_with(g, "obj_block_ld", {8, 5, 3, 6, 1});
    EXPECT_EQ(g.status("blocks_broken"), 2);
    EXPECT_EQ(g.count("obj_block_ld"), 2);
    EXPECT_EQ(g.count("snowball"), 1);
    EXPECT_EQ(g.status("xp"), 11);
    const std::vector<std::pair<int64_t, int64_t>> asked = {{0, 9}, {0, 25}, {1, 70}, {0, 25}, {1, 70}};
    EXPECT_EQ(g.draws.asked, asked);

    // Gold: draw 3 of 0..4 is one reward, which gives two gold blocks.
    break_with(g, "obj_block_qx", {3, 0, 1}, cx + 32);
    EXPECT_EQ(g.count("obj_block_qx"), 2);
    EXPECT_EQ(g.status("blocks_broken"), 3);

    // A red block drawn 0 of 0..9: no reward at all, yet it is broken and its removal sent.
    break_with(g, "obj_block_qt", {0}, cx + 64);
    game::obj_tile* red = g.at("obj_block_qt", cx + 64, cy);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->broken, 1);
    EXPECT_EQ(g.status("blocks_broken"), 3);
    EXPECT_EQ(g.count("obj_block_qt"), 0);
    EXPECT_EQ(g.draws.asked.size(), 1u);
    EXPECT_EQ(g.world()->alarm[0], game::save_after_break - 1) << "the save follows 10 frames after the break";

    // The Moon Rock's bonus: 1234 of 1..2999 adds a Golden Moon Rock.
    break_with(g, "obj_block_mw", {1234, 0, 1}, cx + 96);
    EXPECT_EQ(g.count("obj_block_mg"), 1);
    EXPECT_EQ(g.count("obj_block_mw"), 1);
}

TEST(TileRules, SignBreakDeletesItsTextAndLocksGiveThemselvesBack) {
    TileGame g;
    g.player_entry("status", "level", rt::Value(50.0));
    game::obj_tile* sign = g.put("obj_block_qk", cx, cy);
    const std::string key = "EARTH" + sign->code;
    EXPECT_EQ(key, "EARTHdeco_x64y160");
    g.game_entry("sign_text", key, rt::Value("hello"));
    g.hold(cx, cy, 10);
    EXPECT_EQ(service::orb_ini_game_exists(g.orb(), "sign_text", rt::Value(key)), 0);
    EXPECT_EQ(g.count("obj_block_qk"), 0);
    EXPECT_EQ(g.status("blocks_broken"), 1);

    // Each lock: the owner is cleared and the lock comes back.
    for (const char* lock : {"obj_block_qj", "obj_block_qc", "obj_block_wr"}) {
        g.world()->planet_owner = std::to_string(planet_test::PlanetGame::own_id);
        break_with(g, lock, {}, cx + 64);
        EXPECT_EQ(g.world()->planet_owner, "") << lock;
        EXPECT_EQ(g.count(lock), 1) << lock;
        game::tile_destroy_by_code(g.game, g.at(lock, cx + 64, cy)->code);
        g.frame(2);
    }
}

TEST(TileRules, TheRowsOfTheHarvestAndOfNumbersWithoutOne) {
    TileGame g;
    g.player_entry("status", "level", rt::Value(50.0));
    Draws d;
    // Dirt Seed harvest: 3 to 7 glass blocks, a seed back on 1 of 1..7.
    d.values = {0, 7, 1, 1};
    game::on_break(g.game, game::tile_dirt_seed_harvest, "seed_x0y0", d.fn());
    EXPECT_EQ(g.count("obj_block_wf"), 7);
    EXPECT_EQ(g.count("obj_block_sd"), 1);
    d.values = {0, 3, 2, 1};
    game::on_break(g.game, game::tile_dirt_seed_harvest, "seed_x0y0", d.fn());
    EXPECT_EQ(g.count("obj_block_wf"), 10);
    EXPECT_EQ(g.count("obj_block_sd"), 1);
    // Numbers without a row give the count and the draws but no item.
    for (int tile : {90, 92, 150, 174, 186, 199, 201, 202, 205, 212}) {
        const double before = g.status("blocks_broken");
        d.values = {};
        d.asked.clear();
        game::on_break(g.game, tile, "block_x0y0", d.fn());
        EXPECT_EQ(g.status("blocks_broken"), before + 1) << tile;
        EXPECT_EQ(d.asked.size(), 2u) << tile;
    }
    EXPECT_EQ(g.count("obj_block_sl"), 0);
    EXPECT_EQ(g.count("obj_block_00"), 0);
    // An ordinary row gives its own item; the ATM's row the ATM.
    game::on_break(g.game, 132, "block_x0y0", d.fn());
    EXPECT_EQ(g.count("obj_wall_a0"), 1);
    // The quest of breaking counts while it runs.
    g.player_entry("quests", "current", rt::Value(1.0));
    g.player_entry("quests", "progress", rt::Value(4.0));
    game::on_break(g.game, 93, "block_x0y0", d.fn());
    EXPECT_EQ(g.orb().__ini_player["quests>progress"].to_number(), 5);
}

TEST(TileRules, LevelUpOnlyAboveLevelTimesHundred) {
    struct Case {
        double level, xp;
        int64_t gain;
        double level_after, xp_after;
        bool atm;
    };
    const Case cases[] = {
        {2, 190, 11, 3, 0, true},    // 201 > 200: level 3, the rest not carried over
        {2, 190, 10, 2, 200, false}, // 200 is not above 200
        {0, 0, 0, 0, 0, false},      // level 0 needs a gain of at least 1
        {0, 0, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        TileGame g;
        g.player_entry("status", "level", rt::Value(c.level));
        g.player_entry("status", "xp", rt::Value(c.xp));
        g.player_entry("quests", "current", rt::Value(3.0));
        Draws d;
        d.values = {c.gain};
        game::on_level(g.game, 25, d.fn());
        EXPECT_EQ(d.asked.at(0), (std::pair<int64_t, int64_t>(0, 25)));
        EXPECT_EQ(g.status("level"), c.level_after) << c.level << "/" << c.xp << "+" << c.gain;
        EXPECT_EQ(g.status("xp"), c.xp_after);
        EXPECT_EQ(g.count("obj_wall_a0"), c.atm ? 1 : 0);
        if (c.atm) {
            ASSERT_FALSE(g.chat.empty());
            EXPECT_EQ(g.chat.back(), "tester `1has reached level `2" + rt::Value(c.level_after).to_string() + "`1!");
            EXPECT_EQ(rt::base64_decode(g.ctx->globals.level), rt::Value(c.level_after).to_string());
            EXPECT_EQ(g.orb().__ini_player["quests>progress"].to_number(), 1);
            EXPECT_EQ(g.orb().__ini_player["safe_status>level"].to_string().substr(4), rt::Value(c.level_after).to_string());
        }
    }
}

TEST(TileRules, PlacingALockMakesThePlacerOwnerAndLocksOutBuilding) {
    TileGame g;
    g.player_entry("status", "level", rt::Value(50.0));
    Draws d;
    game::on_build(g.game, "obj_block_qw", d.fn());
    EXPECT_EQ(g.status("blocks_placed"), 1);
    EXPECT_EQ(g.world()->planet_owner, "");
    EXPECT_EQ(g.ctx->globals.allowed, 1);
    g.player_entry("quests", "current", rt::Value(4.0));
    game::on_build(g.game, "obj_block_qj", d.fn());
    EXPECT_EQ(g.status("blocks_placed"), 2);
    EXPECT_EQ(g.world()->planet_owner, "7");
    EXPECT_EQ(g.ctx->globals.allowed, 0);
    EXPECT_EQ(g.orb().__ini_player["quests>progress"].to_number(), 1);
    // The owner is kept where only the locker (or a moderator) may change it.
    EXPECT_EQ(g.orb().__ini_game["planet_lock_owner>" + g.ctx->globals.planet_name].to_string(), "7");
}

TEST(TileRules, AnOwnerChangeIsAcceptedOnlyFromASenderWithAccessForItself) {
    TileGame g;
    const auto on_p2p = [&](int kind, int64_t sender, std::vector<rt::Value> args) {
        game::on_p2p(*g.ctx, kind, sender, 0, args);
    };
    g.world()->planet_owner = "7";
    on_p2p(4, 99, {rt::Value("99")});   // a player without access claims the planet
    EXPECT_EQ(g.world()->planet_owner, "7");
    on_p2p(4, 99, {rt::Value("")});     // or frees it
    EXPECT_EQ(g.world()->planet_owner, "7");
    g.world()->planet_owner = "";
    on_p2p(4, 42, {rt::Value("55")});   // someone else's id
    EXPECT_EQ(g.world()->planet_owner, "");
    on_p2p(4, 42, {rt::Value("42")});   // no lock was seen placed
    EXPECT_EQ(g.world()->planet_owner, "");
    const double lock = game::block_index("obj_block_qj");
    on_p2p(1, 42, {rt::Value("64"), rt::Value("96"), rt::Value(lock)});
    on_p2p(4, 42, {rt::Value("42")});   // a lock placed by 42 on an unowned planet
    EXPECT_EQ(g.world()->planet_owner, "42");
    on_p2p(4, 42, {rt::Value("")});     // no lock was seen broken
    EXPECT_EQ(g.world()->planet_owner, "42");
    on_p2p(2, 42, {rt::Value("block_x64y96")});
    on_p2p(4, 42, {rt::Value("")});     // and broken by its owner
    EXPECT_EQ(g.world()->planet_owner, "");
}

TEST(TileRules, TextFilters) {
    const std::pair<std::string, std::string> portal[] = {
        {"Moon base-2!", "Moonbase2"}, {"abcdefghijKLMNOPQRST", "abcdefghij"}, {"", ""}, {"ü-ö 1", "1"}};
    for (const auto& [typed, kept] : portal) EXPECT_EQ(game::portal_text_filter(typed), kept) << typed;
    std::string e70, e64;
    for (int i = 0; i < 70; ++i) e70 += "\xC3\xA9";   // é
    for (int i = 0; i < 64; ++i) e64 += "\xC3\xA9";
    const std::pair<std::string, std::string> sign[] = {
        {std::string(70, 'a'), std::string(64, 'a')},
        {e70, e64},
        {std::string(63, 'a') + "\xE2\x82\xAC" + "b", std::string(63, 'a') + "\xE2\x82\xAC"},   // € kept whole
        {"short", "short"},
    };
    for (const auto& [typed, kept] : sign) EXPECT_EQ(game::sign_text_cut(typed), kept) << typed.size();
}

TEST(TileRules, TheEditingToolEditsOnThePressThroughThePrompt) {
    TileGame g;
    g.select("editing_tool");
    struct Case {
        const char* kind;
        const char* section;
        const char* caption;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"obj_wall_f0", "portal_text", "Edit portal text", "Moon base-2!", "Moonbase2"},
        {"obj_wall_ge", "gingerbread", "Edit portal text", "Candy Land", "CandyLand"},
        {"obj_block_qk", "sign_text", "Edit sign text", "Hello there!", "Hello there!"},
    };
    double x = cx;
    for (const Case& c : cases) {
        game::obj_tile* t = g.put(c.kind, x, cy);
        const std::string key = "EARTH" + t->code;
        g.game_entry(c.section, key, rt::Value("old"));
        g.dialogs().answer(c.typed);
        const size_t asked = g.dialogs().asked().size();
        g.hold(x, cy, 0.25, true);
        ASSERT_EQ(g.dialogs().asked().size(), asked + 1) << c.kind;
        EXPECT_EQ(g.dialogs().asked().back().text, c.caption);
        EXPECT_EQ(g.dialogs().asked().back().def, "old");
        EXPECT_EQ(service::orb_ini_game_read(g.orb(), c.section, rt::Value(key)).to_string(), c.stored);
        g.hold(x, cy, 0.25, false);
        EXPECT_EQ(g.dialogs().asked().size(), asked + 1) << "held frames after the press ask nothing";
        x += 32;
    }
    // Other kinds have nothing to edit.
    g.put("obj_block_qw", x, cy);
    const size_t asked = g.dialogs().asked().size();
    g.hold(x, cy, 0.25, true);
    EXPECT_EQ(g.dialogs().asked().size(), asked);
}

} // namespace
