// End to end, two players changing one planet around each other's saves: the real server
// on loopback and whole games, headless.
//   - Co-op: A places and saves, B breaks and saves: the block is gone for good, and B
//     had one reward. Mirror: A breaks, B places the same kind there: it stands.
//   - A table of places, breaks, drops and pick-ups by A and B around each other's saves
//     (waited for, or still in flight): the record ends equal to both rooms and to what a
//     third player loads.
//   - A portal to the planet itself, and a leave and re-enter, at every frame around a
//     save's request and answer: the record is never emptied and keeps its owner.
//   - A forged or racing placement onto a decoration, a door, a ladder or the spawn is
//     refused on every client; a drop refused on its way back gives its items back.
#include "e2e_planet_player.h"

#include "game/planets/item_stack.h"
#include "game/planets/tile_break.h"
#include "service/orb_p2p.h"

#include <gtest/gtest.h>

namespace {

using e2e_planets::hold_player;
using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_planets::settle;
using game::Layer;

const char* const dirt = "obj_block_qw";
const char* const dirt_stack = "obj_wall_qwd";
constexpr double home_y = 110;   // the players stand above row 3, far from the cells changed

double status(Player& p, const std::string& key) {
    auto it = p.orb().__ini_player.find("status>" + key);
    return it == p.orb().__ini_player.end() ? 0 : it->second.to_number();
}
double held(Player& p, const char* key) { return game::inventory_item_get(p.inventory(), rt::Value(key)); }

using e2e_planets::stored_record;

struct E2EPlanetMerge : e2e_planets::TwoOnOnePlanet {
    E2EPlanetMerge() : TwoOnOnePlanet("builder", "breaker", "merge", "MERGE") {}
    static constexpr const char* name = "MERGE";

    void home(Player& p) { hold_player(p, &p == &a ? 400 : 600, home_y); }
    bool both(const std::function<bool(Player&)>& f) {
        return run_all({&a, &b}, [&] { return f(a) && f(b); });
    }

    void place(Player& p, const char* key, int col, int row) {
        p.hold(key, 5);
        p.press_world(col * 32 + 10, row * 32 + 10);
        ASSERT_TRUE(both([&](Player& q) { return q.cell(key_layer(key), col, row) == key; })) << key << " placed";
    }
    void break_at(Player& p, int col, int row) {
        p.select("break_tool");
        const Layer layer = a.cell(Layer::block, col, row).empty() ? Layer::wall : Layer::block;
        game::TileHold h;
        h.x = col * 32 + 16;
        h.y = row * 32 + 16;
        h.player_x = col * 32;
        h.player_y = row * 32;
        h.power = 10;
        ASSERT_NE(game::tiles_hold(p.game, h), nullptr) << "a tile to break";
        ASSERT_TRUE(both([&](Player& q) { return q.cell(layer, col, row).empty(); })) << "broken";
    }
    void drop(Player& p, int col, int row) {
        game::inventory_item_set(p.inventory(), rt::Value(dirt), rt::Value(held(p, dirt) + 3));
        hold_player(p, col * 32 + 16, row * 32 + 16);
        game::on_drop(p.game, p.ctx->items, rt::Value(dirt), rt::Value(3));
        ASSERT_TRUE(both([&](Player& q) { return q.cell(Layer::wall, col, row) == dirt_stack; })) << "dropped";
        home(p);
        // A frame of each stack's own with no player on it, so that it may be picked up.
        run_all({&a, &b}, [] { return false; }, 2);
    }
    void pick_up(Player& p, int col, int row) {
        hold_player(p, col * 32 + 16, row * 32 + 16);
        ASSERT_TRUE(both([&](Player& q) { return q.cell(Layer::wall, col, row).empty(); })) << "picked up";
        home(p);
        p.frames(2);
    }
    // A save asked now; `wait` runs until it is closed, else it is left in flight.
    void save(Player& p, bool wait) {
        game::world_arm_save(p.game, 1);
        if (!wait) {
            p.frames(2);
            return;
        }
        ASSERT_TRUE(run_all({&a, &b}, [&] { return p.saves_done(); }));
        run_all({&a, &b}, [] { return false; }, 5);   // the closing write is sent
    }
    static Layer key_layer(const char* key) { return std::string_view(key).starts_with("obj_wall") ? Layer::wall : Layer::block; }

    // After every save: the record, both rooms and a third player's load are the same.
    void expect_all_equal(const std::string& visitor) {
        ASSERT_TRUE(settle({&a, &b}));
        const game::PlanetLayers record = game::layers_from_record(stored_record(a, server, name));
        EXPECT_EQ(game::room_layers(a.game), record) << "A's room";
        EXPECT_EQ(game::room_layers(b.game), record) << "B's room";
        Player c(server.port(), visitor);
        ASSERT_TRUE(c.log_in());
        ASSERT_TRUE(c.enter("merge"));
        EXPECT_EQ(game::room_layers(c.game), record) << "a third player's load";
    }
};

TEST_F(E2EPlanetMerge, CoOpABlockPlacedAndSavedThenBrokenAndSavedIsGoneForGood) {
    ASSERT_TRUE(settle({&a, &b})) << "B's last save is older than A's block";
    place(a, dirt, 6, 8);
    save(a, true);
    EXPECT_EQ(game::layers_from_record(stored_record(a, server, name)).blocks[8][6]->name, dirt);
    const double broken = status(b, "blocks_broken"), dirt_held = held(b, dirt);
    break_at(b, 6, 8);
    save(b, true);
    ASSERT_TRUE(settle({&a, &b}));
    run_all({&a, &b}, [] { return false; }, 30);
    EXPECT_EQ(b.cell(Layer::block, 6, 8), "") << "the block never comes back to B";
    EXPECT_EQ(game::layers_from_record(stored_record(a, server, name)).blocks[8][6], nullptr);
    EXPECT_EQ(status(b, "blocks_broken"), broken + 1) << "one reward";
    EXPECT_EQ(held(b, dirt), dirt_held + 1);
    expect_all_equal("carol");
}

TEST_F(E2EPlanetMerge, MirrorABlockPlacedWhereAnotherWasBrokenStands) {
    for (const bool a_saves_first : {true, false}) {
        SCOPED_TRACE(a_saves_first ? "A saves first" : "B saves first");
        const int col = a_saves_first ? 3 : 5;
        ASSERT_EQ(a.cell(Layer::block, col, 24), dirt);
        break_at(a, col, 24);
        place(b, dirt, col, 24);
        save(a_saves_first ? a : b, true);
        save(a_saves_first ? b : a, true);
        ASSERT_TRUE(settle({&a, &b}));
        EXPECT_EQ(game::layers_from_record(stored_record(a, server, name)).blocks[24][col]->name, dirt);
        EXPECT_EQ(a.cell(Layer::block, col, 24), dirt);
    }
    expect_all_equal("carol");
}

// Each case changes its own cell; S is a save waited for, s one left in flight.
TEST_F(E2EPlanetMerge, EveryInterleavingOfChangesAndSavesEndsWithTheRecordEqualToTheRooms) {
    enum Op { place_dirt, place_wall, break_block, break_wall, drop_dirt, pick_up_stack, save_wait, save_in_flight };
    struct Step {
        char who;
        Op op;
    };
    struct Case {
        const char* what;
        int row;   // 8: a cell of the air; 24: the ground
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"A places, A saves, B breaks, B saves", 8, {{'a', place_dirt}, {'a', save_wait}, {'b', break_block}, {'b', save_wait}}},
        {"A places, B breaks, A saves, B saves", 8, {{'a', place_dirt}, {'b', break_block}, {'a', save_wait}, {'b', save_wait}}},
        {"A places, B breaks, B saves, A saves", 8, {{'a', place_dirt}, {'b', break_block}, {'b', save_wait}, {'a', save_wait}}},
        {"A places, A's save in flight, B breaks", 8, {{'a', place_dirt}, {'a', save_in_flight}, {'b', break_block}}},
        {"A places, B breaks, A places again, B saves, A saves", 8,
         {{'a', place_dirt}, {'b', break_block}, {'a', place_dirt}, {'b', save_wait}, {'a', save_wait}}},
        {"A breaks, B places, A saves, B saves", 24, {{'a', break_block}, {'b', place_dirt}, {'a', save_wait}, {'b', save_wait}}},
        {"A breaks, B's save in flight, B places, A saves", 24,
         {{'a', break_block}, {'b', save_in_flight}, {'b', place_dirt}, {'a', save_wait}}},
        {"A breaks, A saves, B places, A saves", 24, {{'a', break_block}, {'a', save_wait}, {'b', place_dirt}, {'a', save_wait}}},
        {"A drops, A saves, B picks up, B saves", 8, {{'a', drop_dirt}, {'a', save_wait}, {'b', pick_up_stack}, {'b', save_wait}}},
        {"A drops, B picks up, A saves, B saves", 8, {{'a', drop_dirt}, {'b', pick_up_stack}, {'a', save_wait}, {'b', save_wait}}},
        {"A drops, B picks up, B saves, A saves", 8, {{'a', drop_dirt}, {'b', pick_up_stack}, {'b', save_wait}, {'a', save_wait}}},
        {"A drops, B picks up, A drops again, B saves", 8,
         {{'a', drop_dirt}, {'b', pick_up_stack}, {'a', drop_dirt}, {'b', save_wait}}},
        {"A places a wall, B a block over it, A saves, B breaks the block, A saves", 8,
         {{'a', place_wall}, {'b', place_dirt}, {'a', save_wait}, {'b', break_block}, {'a', save_wait}}},
        {"A places a wall, B breaks it, A's save in flight, B saves", 8,
         {{'a', place_wall}, {'b', break_wall}, {'a', save_in_flight}, {'b', save_wait}}},
    };
    int col = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        col += 2;
        ASSERT_LT(col, 47);
        for (const Step& s : c.steps) {
            Player& p = s.who == 'a' ? a : b;
            switch (s.op) {
            case place_dirt: place(p, dirt, col, c.row); break;
            case place_wall: place(p, "obj_wall_r0", col, c.row); break;
            case break_block:
            case break_wall: break_at(p, col, c.row); break;
            case drop_dirt: drop(p, col, c.row); break;
            case pick_up_stack: pick_up(p, col, c.row); break;
            case save_wait: save(p, true); break;
            case save_in_flight: save(p, false); break;
            }
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(settle({&a, &b}));
        const game::PlanetLayers record = game::layers_from_record(stored_record(a, server, name));
        EXPECT_EQ(record.blocks[static_cast<size_t>(c.row)][static_cast<size_t>(col)],
                  game::room_layers(a.game).blocks[static_cast<size_t>(c.row)][static_cast<size_t>(col)]);
        EXPECT_EQ(game::room_layers(a.game), record) << "A's room";
        EXPECT_EQ(game::room_layers(b.game), record) << "B's room";
    }
    expect_all_equal("carol");
}

// The cells a record stores, and its owner.
struct Stored {
    size_t cells = 0;
    std::string owner;
};
Stored stored(const game::PlanetRecord& rec) {
    const game::PlanetLayers l = game::layers_from_record(rec);
    Stored s{0, rec.owner};
    for (size_t r = 0; r < game::planet_rows; ++r)
        for (size_t c = 0; c < game::planet_columns; ++c) s.cells += (l.blocks[r][c] != nullptr) + (l.walls[r][c] != nullptr);
    return s;
}

TEST(E2EPlanetSaveAnswers, APortalOrALeaveAtEveryFrameAroundASaveNeverEmptiesTheRecordNorChangesItsOwner) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "owner");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("orbit"));
    // A lock of its own makes A the owner.
    const std::string owner = std::to_string(a.id());
    a.hold("obj_block_qj", 1);
    a.press_world(300, 100);   // the cell at (288, 96)
    ASSERT_TRUE(a.run_until([&] { return a.world()->planet_owner == owner; }));
    ASSERT_TRUE(settle({&a}));
    const Stored at_start = stored(stored_record(a, server, "ORBIT"));
    ASSERT_EQ(at_start.owner, owner);
    ASSERT_GT(at_start.cells, 800u);

    // How many frames a save takes from its timer to its answer here, now.
    const int slot = e2e_planets::slot_of_planet(a, "ORBIT");
    const auto asked = [&] {
        const auto it = a.orb().__bdb_cache.find(slot);
        return it != a.orb().__bdb_cache.end() && it->second.requested > 0;
    };
    int answer_frames = 0;
    game::world_arm_save(a.game, 1);
    ASSERT_TRUE(a.run_until(asked, 30));
    while (asked() && answer_frames < 600) {
        a.frame();
        ++answer_frames;
    }
    ASSERT_TRUE(settle({&a}));

    const auto expect_record_kept = [&] {
        ASSERT_TRUE(a.run_until([&] { return a.world() && a.world()->loaded && a.planets().session_requests == 0; }));
        ASSERT_TRUE(settle({&a}));
        const game::PlanetRecord rec = stored_record(a, server, "ORBIT");
        const Stored now = stored(rec);
        EXPECT_EQ(now.owner, owner);
        EXPECT_GE(now.cells, at_start.cells);
        EXPECT_EQ(game::room_layers(a.game), game::layers_from_record(rec)) << "the new world loaded the record";
        EXPECT_EQ(a.world()->planet_owner, owner);
    };
    int change = 0;
    const auto change_and_save = [&] {
        a.hold("obj_block_wf", 5);
        ++change;
        a.press_world(32 * (2 + change % 44) + 10, 32 * (4 + change / 44) + 10);   // a change for the save to write
        game::world_arm_save(a.game, 1);
    };
    // The portal or the leave k frames after the save's timer ran out.
    for (const bool portal : {true, false}) {
        for (int k = 0; k <= answer_frames + 3; ++k) {
            SCOPED_TRACE((portal ? "portal, frame " : "leave and re-enter, frame ") + std::to_string(k));
            change_and_save();
            a.frames(k);
            if (portal) {
                ASSERT_EQ(game::planet_enter(a.game, "orbit"), 1);
            } else {
                game::planet_leave(a.game);
                ASSERT_TRUE(a.run_until([&] { return a.game.room() == a.ctx->rm_menu; }));
                ASSERT_TRUE(a.enter("orbit"));
            }
            expect_record_kept();
        }
    }
    // The answer j frames after the portal or the re-entry: another client holds the
    // block's lock while the save waits for it, and lets it go then.
    for (const bool portal : {true, false}) {
        for (int j = 0; j <= 6; ++j) {
            SCOPED_TRACE((portal ? "portal, answer at frame " : "re-entry, answer at frame ") + std::to_string(j));
            e2e_sess::Player holder(server.port(), "TL_holder" + std::to_string(portal) + std::to_string(j));
            ASSERT_TRUE(holder.login());
            service::orb_bdb_open(holder.o(), slot, true, holder.on_block);
            ASSERT_TRUE(a.run_until([&] {
                holder.client.frame();
                return !holder.opened_blocks.empty();
            }));
            change_and_save();
            ASSERT_TRUE(a.run_until(asked, 30));
            ASSERT_TRUE(e2e_sess::round_trip({&holder}, holder));
            a.frames(2);   // the save's request waits at the service
            if (portal) {
                ASSERT_EQ(game::planet_enter(a.game, "orbit"), 1);
            } else {
                game::planet_leave(a.game);
                ASSERT_TRUE(a.run_until([&] { return a.game.room() == a.ctx->rm_menu; }));
                a.press_planet("orbit");
            }
            a.frames(j);
            service::orb_bdb_close(holder.o(), slot);
            holder.client.frame();
            expect_record_kept();
        }
    }
}

// A cell of a decoration, a door, a ladder or the spawn takes no other tile, whether the
// placement is forged (sent past the placer's own check) or races another in one frame.
TEST_F(E2EPlanetMerge, APlacementOntoADecorationADoorALadderOrTheSpawnIsRefusedOnEveryClient) {
    struct Target {
        const char* kind;
        int col;
    };
    const Target targets[] = {{"obj_block_qv", 4}, {"obj_block_pb", 6}, {"obj_block_pr", 8}, {"obj_block_wx", 10}};
    for (const Target& t : targets) place(a, t.kind, t.col, 8);
    ASSERT_EQ(a.cell(Layer::block, 25, 22), "obj_block_qq") << "the spawn";
    const auto forge = [&](int col, int row, double tile) {
        service::orb_p2p_send(b.orb(), 1, service::p2p_target_session,
                              {rt::Value(std::to_string(col * 32)), rt::Value(std::to_string(row * 32)), rt::Value(tile)});
    };
    for (const Target& t : targets) {
        forge(t.col, 8, 93);    // a Dirt block
        forge(t.col, 8, 189);   // a Red background
    }
    forge(25, 22, 93);
    forge(25, 22, 189);
    // A placement of A's after them proves they came back first.
    place(a, dirt, 12, 8);
    const auto tiles_in = [](Player& p, int col, int row) {
        int n = 0;
        p.game.with(p.planets().kinds.par_building, [&](rt::Instance& i) {
            if (std::floor(i.x / 32) == col && std::floor(i.y / 32) == row) ++n;
        });
        return n;
    };
    for (Player* p : {&a, &b}) {
        for (const Target& t : targets) {
            SCOPED_TRACE(t.kind);
            EXPECT_EQ(p->cell(Layer::block, t.col, 8), t.kind);
            EXPECT_EQ(p->cell(Layer::wall, t.col, 8), "");
            EXPECT_EQ(tiles_in(*p, t.col, 8), 1);
        }
        EXPECT_EQ(tiles_in(*p, 25, 22), 1) << "the spawn alone";
    }

    // A race: a decoration and a block pressed on one cell in the same frame. Whichever
    // the service relays first stands, alone, on both clients.
    for (int col : {14, 16, 18}) {
        SCOPED_TRACE(col);
        a.hold("obj_block_qv", 3);
        b.hold(dirt, 3);
        a.press_world(col * 32 + 10, 8 * 32 + 10);
        b.press_world(col * 32 + 10, 8 * 32 + 10);
        ASSERT_TRUE(both([&](Player& q) { return tiles_in(q, col, 8) > 0; }));
        run_all({&a, &b}, [] { return false; }, 10);
        EXPECT_EQ(tiles_in(a, col, 8), 1);
        EXPECT_EQ(tiles_in(b, col, 8), 1);
        EXPECT_EQ(a.cell(Layer::block, col, 8), b.cell(Layer::block, col, 8));
    }
    expect_all_equal("carol");
}

TEST_F(E2EPlanetMerge, ADropRefusedOnItsWayBackGivesItsItemsBack) {
    const int col = 9, row = 8;
    const std::string entry = "drop>MERGEobj_wall_qwd" + std::to_string(col * 32) + std::to_string(row * 32);
    // B's wall reaches the service first; A drops on the cell before it has heard of it.
    b.hold("obj_wall_r0", 3);
    b.press_world(col * 32 + 10, row * 32 + 10);
    ASSERT_TRUE(b.run_until([&] { return b.cell(Layer::wall, col, row) == "obj_wall_r0"; }));
    game::inventory_item_set(a.inventory(), rt::Value(dirt), rt::Value(10));
    hold_player(a, col * 32 + 16, row * 32 + 16);
    EXPECT_EQ(a.cell(Layer::wall, col, row), "") << "A has not heard of the wall";
    game::on_drop(a.game, a.ctx->items, rt::Value(dirt), rt::Value(4));
    EXPECT_EQ(held(a, dirt), 6);
    ASSERT_TRUE(both([&](Player& q) { return q.cell(Layer::wall, col, row) == "obj_wall_r0"; }));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return held(a, dirt) == 10; })) << "the items come back";
    EXPECT_TRUE(run_all({&a, &b}, [&] { return !a.orb().__ini_game.contains(entry) && !b.orb().__ini_game.contains(entry); }))
        << "no count entry is left";
    for (Player* p : {&a, &b})
        EXPECT_EQ(p->game.instance_first(p->game.kinds.find(dirt_stack)), nullptr) << "no stack on any client";
    home(a);
    expect_all_equal("carol");
}

} // namespace
