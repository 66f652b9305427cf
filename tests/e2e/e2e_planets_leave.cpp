// End to end, a player who leaves a planet with changes it has not saved: the real server
// on loopback and whole games, headless. A client saves only its own changes, so the
// players who stay take the leaver's over at its presence leave.
//   - A places and breaks, its save kept from writing (another client holds the block's
//     lock), and leaves by a portal, Leave, "/leave" or a lost connection while B stays:
//     after B's save, the record and a third player's load equal B's room.
//   - A saved a block, C broke it, then A left: C's break stands, and A's later, unsaved
//     block is written by both who stay.
//   - Alone on the planet, A leaves by a portal (elsewhere or back into the planet), Leave
//     or "/leave" with changes its save has not written (the lock is held): A stays until
//     the save's answer, which writes them, and then goes; its next load has them.
#include "e2e_planet_player.h"

#include "game/planets/tile_break.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/avatars/obj_other_player.h"
#include "service/orb_sessions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using e2e_planets::hold_player;
using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_planets::settle;
using game::Layer;

const char* const dirt = "obj_block_qw";
constexpr const char* planet = "MERGE";

game::PlanetLayers record_of(Player& p, e2e_support::Server& server) {
    return game::layers_from_record(e2e_planets::stored_record(p, server, planet));
}

bool has_avatar_of(Player& viewer, int64_t player) { return e2e_planets::clicks::avatar_of(viewer, player) != nullptr; }

enum class Way { portal, portal_here, leave_button, leave_command, lost_connection };
const char* way_name(Way w) {
    switch (w) {
    case Way::portal: return "portal";
    case Way::portal_here: return "portal into the same planet";
    case Way::leave_button: return "Leave";
    case Way::leave_command: return "/leave";
    case Way::lost_connection: return "lost connection";
    }
    return "";
}

struct E2EPlanetLeave : e2e_planets::TwoOnOnePlanet {
    E2EPlanetLeave() : TwoOnOnePlanet("leaver", "stayer", "merge", "MERGE") {}

    // Runs the players (and the lock's holder) until `done`.
    bool run(std::initializer_list<Player*> players, const std::function<bool()>& done, int max_frames = 3000) {
        return run_all(players, [&] {
            if (holder) holder->client.frame();
            return done();
        }, max_frames);
    }
    void place(Player& p, std::initializer_list<Player*> all, int col, int row) {
        p.hold(dirt, 5);
        p.press_world(col * 32 + 10, row * 32 + 10);
        ASSERT_TRUE(run(all, [&] {
            for (Player* q : all)
                if (q->cell(Layer::block, col, row) != dirt) return false;
            return true;
        })) << "placed";
    }
    void break_at(Player& p, std::initializer_list<Player*> all, int col, int row) {
        p.select("break_tool");
        game::TileHold h;
        h.x = col * 32 + 16;
        h.y = row * 32 + 16;
        h.player_x = col * 32;
        h.player_y = row * 32;
        h.power = 10;
        ASSERT_NE(game::tiles_hold(p.game, h), nullptr) << "a tile to break";
        ASSERT_TRUE(run(all, [&] {
            for (Player* q : all)
                if (!q->cell(Layer::block, col, row).empty()) return false;
            return true;
        })) << "broken";
    }
    // Another client takes the planet block's lock: every save waits behind it.
    void hold_lock(Player& p) {
        slot = e2e_planets::slot_of_planet(p, planet);
        holder = std::make_unique<e2e_sess::Player>(server.port(), "TL_holder" + std::to_string(++holders));
        ASSERT_TRUE(holder->login());
        service::orb_bdb_open(holder->o(), slot, true, holder->on_block);
        ASSERT_TRUE(run({&a, &b}, [&] { return !holder->opened_blocks.empty(); }));
    }
    void release_lock() {
        service::orb_bdb_close(holder->o(), slot);
        holder->client.frame();
        ASSERT_TRUE(e2e_sess::round_trip({holder.get()}, *holder));
        holder.reset();
    }
    // A goes the given way, as the player does (the portal tile calls planet_enter_saved).
    void take(Way way) {
        switch (way) {
        case Way::portal: ASSERT_EQ(game::planet_enter_saved(a.game, "elsewhere"), 1); break;
        case Way::portal_here: ASSERT_EQ(game::planet_enter_saved(a.game, "merge"), 1); break;
        case Way::leave_button: game::on_option(a.game, "planet", 1); break;
        case Way::leave_command: game::chat_send(*a.ctx, rt::Value("/leave")); break;
        case Way::lost_connection: a.game.platform().sockets->destroy(a.orb().__socket); break;
        }
    }
    // B makes the planet a portal leads to.
    void make_elsewhere() {
        ASSERT_EQ(game::planet_create(b.game, "elsewhere"), 1);
        ASSERT_TRUE(run({&a, &b}, [&] { return a.orb().__ini_game.count("planet_bdb_index>ELSEWHERE") > 0; }));
        ASSERT_TRUE(settle({&a, &b}));
    }
    // After the saves: the record, the rooms of those who stayed and a new player's load agree.
    void expect_record_is_room_of(Player& stayer, const std::string& visitor) {
        const game::PlanetLayers record = record_of(stayer, server);
        EXPECT_EQ(game::room_layers(stayer.game), record) << "the room of who stayed";
        Player v(server.port(), visitor);
        ASSERT_TRUE(v.log_in());
        ASSERT_TRUE(v.enter("merge"));
        EXPECT_EQ(game::room_layers(v.game), record) << "a new player's load";
    }

    std::unique_ptr<e2e_sess::Player> holder;
    int slot = -1, holders = 0;
};

TEST_F(E2EPlanetLeave, ChangesUnsavedByAPlayerWhoLeavesAreSavedByWhoStays) {
    ASSERT_NO_FATAL_FAILURE(make_elsewhere());
    int col = 1;
    for (const Way way : {Way::portal, Way::portal_here, Way::leave_button, Way::leave_command, Way::lost_connection}) {
        SCOPED_TRACE(way_name(way));
        col += 4;
        ASSERT_EQ(a.cell(Layer::block, col, 24), dirt);
        hold_lock(a);
        place(a, {&a, &b}, col, 8);
        break_at(a, {&a, &b}, col, 24);
        const int64_t leaver = a.id();
        const rt::InstanceId world = a.world()->id;
        ASSERT_NO_FATAL_FAILURE(take(way));
        // A lost connection leaves A's game stopped; otherwise A's game runs on, and its
        // old save's answer, when it comes, only closes the block.
        const bool a_runs = way != Way::lost_connection;
        if (way == Way::portal_here) {
            // A stays in the planet's session, and its new world loads the record: A's own
            // save writes its changes first.
            release_lock();
            ASSERT_TRUE(run({&a, &b}, [&] { return a.world() && a.world()->id != world && a.world()->loaded; }));
        } else {
            const auto b_heard = [&] { return !has_avatar_of(b, leaver); };
            ASSERT_TRUE(a_runs ? run({&a, &b}, b_heard) : run({&b}, b_heard)) << "B heard that A left";
            release_lock();
        }
        ASSERT_TRUE(a_runs ? settle({&a, &b}) : settle({&b}));
        const game::PlanetLayers record = record_of(b, server);
        EXPECT_EQ(record.blocks[8][static_cast<size_t>(col)], game::tile_kind_by_name(dirt)) << "A's placement";
        EXPECT_EQ(record.blocks[24][static_cast<size_t>(col)], nullptr) << "A's break";
        expect_record_is_room_of(b, "visitor" + std::to_string(col));
        if (HasFatalFailure() || !a_runs) return;
        // A comes back for the next way (through the portal into the same planet it is back).
        if (way == Way::portal) {
            ASSERT_EQ(game::planet_enter(a.game, "merge"), 1);
            ASSERT_TRUE(run({&a, &b}, [&] { return a.world() && a.world()->loaded && a.planets().session_requests == 0; }));
        } else if (way != Way::portal_here) {
            ASSERT_TRUE(a.enter("merge"));
        }
        ASSERT_TRUE(run({&a, &b}, [&] { return a.game.instance_first(a.game.kinds.find("obj_player")) != nullptr; }));
        hold_player(a, 400, 110);
        ASSERT_TRUE(settle({&a, &b}));
        EXPECT_EQ(game::room_layers(a.game), record_of(a, server)) << "A's new load";
    }
}

TEST_F(E2EPlanetLeave, ACellTheLeaverSavedAndAThirdPlayerChangedKeepsTheThirdPlayersChange) {
    Player c(server.port(), "third");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("merge"));
    ASSERT_TRUE(run({&a, &b, &c}, [&] { return c.game.instance_first(c.game.kinds.find("obj_player")) != nullptr; }));
    hold_player(c, 800, 110);
    ASSERT_TRUE(settle({&a, &b, &c}));

    place(a, {&a, &b, &c}, 6, 8);
    ASSERT_TRUE(settle({&a, &b, &c})) << "A's save";
    ASSERT_EQ(record_of(a, server).blocks[8][6], game::tile_kind_by_name(dirt));
    hold_lock(a);
    break_at(c, {&a, &b, &c}, 6, 8);   // C's change of the cell A saved
    place(a, {&a, &b, &c}, 8, 8);      // and one of A's that nobody saved
    const int64_t leaver = a.id();
    game::chat_send(*a.ctx, rt::Value("/leave"));
    ASSERT_TRUE(run({&a, &b, &c}, [&] { return !has_avatar_of(b, leaver) && !has_avatar_of(c, leaver); }));
    release_lock();
    ASSERT_TRUE(settle({&a, &b, &c}));
    const game::PlanetLayers record = record_of(b, server);
    EXPECT_EQ(record.blocks[8][6], nullptr) << "C's break stands";
    EXPECT_EQ(record.blocks[8][8], game::tile_kind_by_name(dirt)) << "A's unsaved block is saved";
    EXPECT_EQ(game::room_layers(c.game), record) << "C's room";
    expect_record_is_room_of(b, "visitor");
}

TEST_F(E2EPlanetLeave, APlayerAloneWithUnsavedChangesLeavesOnlyOnceTheyAreSaved) {
    ASSERT_NO_FATAL_FAILURE(make_elsewhere());
    const int64_t stayer = b.id();
    game::chat_send(*b.ctx, rt::Value("/leave"));
    service::Orb& o = a.orb();
    ASSERT_TRUE(run({&a, &b}, [&] {
        return !has_avatar_of(a, stayer) && service::orb_session_player_count(o, service::orb_session_current_id(o)) == 1;
    })) << "A is alone";
    const int here = e2e_planets::slot_of_planet(a, planet);
    int col = 1;
    for (const Way way : {Way::portal, Way::portal_here, Way::leave_button, Way::leave_command}) {
        SCOPED_TRACE(way_name(way));
        col += 4;
        hold_lock(a);
        place(a, {&a}, col, 8);
        break_at(a, {&a}, col, 24);
        const rt::InstanceId world = a.world()->id;
        ASSERT_NO_FATAL_FAILURE(take(way));
        const auto gone = [&] { return !a.world() || a.world()->id != world; };
        run({&a}, gone, 30);
        EXPECT_FALSE(gone()) << "A waits for its save";
        release_lock();
        ASSERT_TRUE(run({&a}, gone)) << "A goes once the save is answered";
        ASSERT_TRUE(settle({&a}));
        const game::PlanetLayers record = record_of(a, server);
        EXPECT_EQ(record.blocks[8][static_cast<size_t>(col)], game::tile_kind_by_name(dirt)) << "A's placement";
        EXPECT_EQ(record.blocks[24][static_cast<size_t>(col)], nullptr) << "A's break";
        // Back on the planet: its load is what A left.
        if (way == Way::portal) {
            ASSERT_EQ(game::planet_enter(a.game, "merge"), 1);
        } else if (way != Way::portal_here) {
            ASSERT_TRUE(run({&a}, [&] { return a.game.room() == a.ctx->rm_menu; }));
            a.press_planet("merge");
        }
        ASSERT_TRUE(run({&a}, [&] {
            return a.world() && a.world()->loaded && a.world()->planet_index == here && a.planets().session_requests == 0 &&
                   a.game.instance_first(a.game.kinds.find("obj_player"));
        }));
        hold_player(a, 400, 110);
        ASSERT_TRUE(settle({&a}));
        EXPECT_EQ(game::room_layers(a.game), record_of(a, server)) << "A's load";
        EXPECT_EQ(a.cell(Layer::block, col, 8), dirt);
        EXPECT_EQ(a.cell(Layer::block, col, 24), "");
    }
}

} // namespace
