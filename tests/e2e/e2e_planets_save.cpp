// End to end, planets in their data blocks: the real server on loopback and whole games,
// headless.
//   - A planet, a moon and a mars planet are written as their templates, byte for byte.
//   - Create, enter, change, save and load again give the same tiles; a save of an
//     unchanged planet sends only the release of the lock.
//   - Two players building at once, and a change another client saved without the players
//     hearing of it, all end up in the record.
//   - A forged placement from a player without access changes nothing on any client.
//   - A template the server refuses (its blocks are full) is reported as a failed creation,
//     and the name and the slot are free again for everyone.
#include "e2e_planet_player.h"

#include "service/orb_bdb.h"
#include "service/orb_p2p.h"

#include <gtest/gtest.h>

namespace {

using e2e_planets::Player;
using e2e_planets::read_block;
using e2e_planets::run_all;
using e2e_planets::slot_of_planet;
using e2e_support::Server;
using game::Layer;

// The template records as their table gives them, built here by hand.
std::vector<uint8_t> golden(game::PlanetTemplate kind) {
    struct Codes {
        const char *soil_top, *soil, *row30, *row31, *row31_centre, *wall_top, *wall, *wall_bottom;
    };
    const Codes t = kind == game::PlanetTemplate::moon   ? Codes{"me", "mq", "mw", "mw", "bs", "o0", "o0", "o0"}
                    : kind == game::PlanetTemplate::mars ? Codes{"mv", "ma", "mu", "mu", "mb", "m0", "m0", "m0"}
                                                         : Codes{"qw", "qw", "wp", "qe", "qe", "e0", "q0", "w0"};
    const auto row = [](const std::string& fill, const std::string& centre, int cells = 48) {
        std::string s;
        for (int c = 0; c < cells; ++c) s += c == 25 ? centre : fill;
        return s;
    };
    std::vector<std::string> strings(5, "");
    for (int r = 0; r <= 21; ++r) strings.push_back(row("00", "00"));
    strings.push_back(row("00", "qq"));
    strings.push_back(row(t.soil_top, kind == game::PlanetTemplate::planet ? "br" : t.soil_top));
    for (int r = 24; r <= 29; ++r) strings.push_back(row(t.soil, t.soil));
    strings.push_back(row(t.row30, t.row30));
    strings.push_back(row(t.row31, t.row31_centre));
    for (int r = 0; r <= 22; ++r) strings.push_back(row("00", "00", 24));
    strings.push_back(row(t.wall_top, t.wall_top));
    for (int r = 24; r <= 30; ++r) strings.push_back(row(t.wall, t.wall));
    strings.push_back(row(t.wall_bottom, t.wall_bottom));
    std::vector<uint8_t> out;
    for (const auto& s : strings) {
        out.push_back(static_cast<uint8_t>(s.size() & 0xFF));
        out.push_back(static_cast<uint8_t>(s.size() >> 8));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}


std::vector<uint8_t> le32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

TEST(E2EPlanetBlocks, TheThreeTemplatesAreWrittenByteForByte) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "alice");
    ASSERT_TRUE(a.log_in());
    struct Case {
        const char* name;
        const char* blast;
        game::PlanetTemplate kind;
    };
    for (const Case& c : {Case{"terra", "", game::PlanetTemplate::planet}, Case{"luna", "moonblast", game::PlanetTemplate::moon},
                          Case{"ares", "marsblast", game::PlanetTemplate::mars}}) {
        SCOPED_TRACE(c.name);
        if (*c.blast) service::orb_ini_player_write(a.orb(), "status", c.blast, rt::Value(1.0));
        a.clear_notification();
        a.press_planet(c.name);
        ASSERT_TRUE(a.run_until([&] { return a.notification() == game::text_planet_created; }));
        const std::string upper = game::planet_name_upper(c.name);
        EXPECT_EQ(a.planet_button()->hint, game::text_enter_planet);
        if (*c.blast) {
            EXPECT_EQ(service::orb_ini_player_exists(a.orb(), "status", c.blast), 0) << "the blast is used";
        }
        a.frames(3);
        const auto bytes = read_block(server, slot_of_planet(a, upper));
        EXPECT_EQ(bytes.size(), 5178u);
        EXPECT_EQ(bytes, golden(c.kind));
    }
    EXPECT_EQ(slot_of_planet(a, "TERRA"), 0);
    EXPECT_EQ(slot_of_planet(a, "LUNA"), 1);
    EXPECT_EQ(slot_of_planet(a, "ARES"), 2);
}

TEST(E2EPlanetBlocks, ACreationWhoseTemplateTheServerRefusesSaysSoAndFreesTheName) {
    // Room for one template (5178 bytes), not for two.
    Server server("[limits]\nblock_store_limit = 8000\n");
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "Builder"), b(server.port(), "Watcher");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(b.log_in());
    a.press_planet("terra");
    ASSERT_TRUE(a.run_until([&] { return a.notification() == game::text_planet_created; }));
    a.clear_notification();
    a.press_planet("luna");
    ASSERT_TRUE(a.run_until([&] { return a.notification() == game::text_planet_not_created; })) << a.notification();
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return service::orb_ini_game_exists(b.orb(), "planet_bdb_index", rt::Value("LUNA")) == 0 &&
               service::orb_ini_game_exists(b.orb(), "planet_bdb_index", rt::Value("TERRA")) == 1;
    })) << "the other players see the name free again and the first planet kept";
    EXPECT_EQ(service::orb_ini_game_exists(a.orb(), "planet_bdb_index", rt::Value("LUNA")), 0);
    EXPECT_EQ(service::orb_ini_game_exists(a.orb(), "bdb_planet_index", rt::Value(1.0)), 0) << "the slot is free";
    EXPECT_NE(a.planet_button()->hint, game::text_enter_planet) << "nothing to enter";
    EXPECT_NE(server.log_text().find("refused, the blocks would hold more than their limit of 8000 bytes (block_store_limit)"),
              std::string::npos)
        << server.log_text();
}

TEST(E2EPlanetBlocks, SavedTilesComeBackAndAnUnchangedSaveOnlyReleasesTheLock) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "alice");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("kepler"));
    // Change: a block, a wall and a broken piece of ground.
    a.hold("obj_block_wf", 5);
    a.press_world(40, 40);
    a.hold("obj_wall_r0", 5);
    a.press_world(72, 40);
    ASSERT_TRUE(a.run_until([&] { return a.cell(Layer::wall, 2, 1) == "obj_wall_r0"; }));
    ASSERT_TRUE(a.run_until([&] { return a.world()->alarm[0] < 0; })) << "the save timer ran out";
    a.frames(10);
    const game::PlanetLayers seen = game::room_layers(a.game);

    Player b(server.port(), "bob");
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(b.enter("kepler"));
    EXPECT_EQ(game::room_layers(b.game), seen) << "the same tiles in the same cells";
    EXPECT_EQ(b.cell(Layer::block, 1, 1), "obj_block_wf");

    // B saves its unchanged view: the close only releases the lock.
    b.frames(5);
    b.block_writes();
    game::world_arm_save(b.game, 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return !b.orb().__bdb_cache.at(slot_of_planet(b, "KEPLER")).lock_asked && b.world()->alarm[0] < 0; }));
    b.frames(3);
    const auto writes = b.block_writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].payload, le32({slot_of_planet(b, "KEPLER"), -1}));
}

TEST(E2EPlanetBlocks, ChangesOfSeveralClientsAllReachTheRecord) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "alice");
    Player b(server.port(), "bob");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(a.create_and_enter("vega"));
    ASSERT_TRUE(b.enter("vega"));
    const int slot = slot_of_planet(a, "VEGA");

    // Both build in the same frame, and both save at the same time.
    a.hold("obj_block_qw", 3);
    b.hold("obj_block_wf", 3);
    a.press_world(40, 40);
    b.press_world(136, 40);
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return a.cell(Layer::block, 4, 1) == "obj_block_wf" && b.cell(Layer::block, 1, 1) == "obj_block_qw";
    }));

    // Meanwhile a client that is not on the planet writes a change into the record.
    e2e_sess::Player other(server.port(), "TL_outsider");
    ASSERT_TRUE(other.login());
    service::orb_bdb_open(other.o(), slot, true, other.on_block);
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        other.client.frame();
        return !other.opened_blocks.empty();
    }));
    const auto& buf = other.o().__bdb_cache.at(slot).buffer.bytes;
    auto rec = game::decode_planet_record(std::span(buf.data(), buf.size() - 1)).record;
    rec.block_rows[2].replace(2 * 10, 2, "qx");
    const auto bytes = game::encode_planet_record(rec);
    service::orb_bdb_seek(other.o(), slot, 0);
    for (uint8_t byte : bytes) service::orb_bdb_write(other.o(), slot, service::bdb_u8, static_cast<double>(byte));
    service::orb_bdb_close(other.o(), slot);
    ASSERT_TRUE(e2e_sess::round_trip({&other}, other));

    game::world_arm_save(a.game, 1);
    game::world_arm_save(b.game, 1);
    a.frames(1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.world()->alarm[0] < 0 && b.world()->alarm[0] < 0; }));
    a.frames(20);
    b.frames(20);
    EXPECT_EQ(a.cell(Layer::block, 10, 2), "obj_block_qx") << "the saver took in the change it had not heard of";

    Player c(server.port(), "carol");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("vega"));
    EXPECT_EQ(c.cell(Layer::block, 1, 1), "obj_block_qw") << "A's block";
    EXPECT_EQ(c.cell(Layer::block, 4, 1), "obj_block_wf") << "B's block";
    EXPECT_EQ(c.cell(Layer::block, 10, 2), "obj_block_qx") << "the outsider's block";
}

TEST(E2EPlanetBlocks, AForgedPlacementChangesNothingOnAnyClient) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "alice");
    Player b(server.port(), "bob");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(a.create_and_enter("sirius"));
    ASSERT_TRUE(b.enter("sirius"));
    // A owns the planet by a lock it places (an owner change counts only from a lock seen
    // placed): only A builds here.
    const std::string owner = std::to_string(a.id());
    a.hold("obj_block_qj", 1);
    a.press_world(300, 100);   // the cell at (288, 96)
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.world()->planet_owner == owner && b.world()->planet_owner == owner; }));
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));
    EXPECT_EQ(b.ctx->globals.access, 0);

    // B's own press is refused, and a message B forges is refused by every receiver.
    b.hold("obj_block_qw", 3);
    b.press_world(40, 40);
    service::orb_p2p_send(b.orb(), 1, service::p2p_target_session,
                          {rt::Value("64"), rt::Value("64"), rt::Value(93.0)});
    // A's placement after it proves the forged one had its chance to arrive.
    a.hold("obj_block_wf", 3);
    a.press_world(232, 40);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.cell(Layer::block, 7, 1) == "obj_block_wf"; }));
    a.frames(5);
    for (Player* p : {&a, &b}) {
        EXPECT_EQ(p->cell(Layer::block, 1, 1), "");
        EXPECT_EQ(p->cell(Layer::block, 2, 2), "");
    }
    EXPECT_EQ(game::inventory_item_get(b.inventory(), rt::Value("obj_block_qw")), 3) << "B kept its item";
}

} // namespace
