// The world object and the record callbacks in a whole game without a service: access,
// the grid, placement and its refusals, the receiver of placements, the save timer, and
// records that are cut short, damaged or oversized.
#include "planet_game.h"

#include "game/items/inventory_store.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace {

using game::Layer;
using game::PlanetRecord;
using planet_test::PlanetGame;

std::vector<uint8_t> planet_bytes(const PlanetRecord& r) { return game::encode_planet_record(r); }
std::vector<uint8_t> fresh_planet() { return planet_bytes(game::planet_template(game::PlanetTemplate::planet)); }

// The peer messages of one kind the game sent, each as its values' text.
int sent_frames(PlanetGame& g, uint8_t id) {
    // Walks the whole stream from its first byte on every call, so the count covers everything
    // sent since the game began. A caller interested in one action compares the count before and
    // after it.
    int n = 0;
    size_t pos = 0;
    auto& b = g.sockets->bytes;
    // The stream opens with one frame of a different layout, read by its own function with a limit
    // of 256. It is stepped over and never counted, even if its id matches.
    bool special = true;
    while (pos < b.size()) {
        wire::FrameView f;
        const std::span<const uint8_t> rest(b.data() + pos, b.size() - pos);
        const auto st = special ? wire::peek_special_frame(rest, 256, f) : wire::peek_frame(rest, 1u << 21, f);
        // The total is used only for a complete frame. A partial or unreadable frame at the end
        // stops the walk, because there is no known length to step over.
        if (st != wire::FrameStatus::complete) break;
        if (!special && f.id == id) ++n;
        special = false;
        pos += f.total;
    }
    return n;
}

// A value exactly on a grid line belongs to the cell before it: 64 gives 32, and 65 gives 64. Zero
// and below stay at 0, and whatever lies past 2048 stays at 2048, as 9000 shows.
TEST(World, AlignGrid) {
    const std::pair<double, double> cases[] = {{-5, 0}, {0, 0}, {32, 0}, {33, 32}, {64, 32}, {65, 64}, {100, 96},
                                               {2048, 2016}, {2049, 2048}, {9000, 2048}};
    for (auto [v, cell] : cases) EXPECT_EQ(game::align_grid(v), cell) << v;
}

// One world serves all the rows, so each row sets both the owner and the admin flag; a value left
// over from the row before would decide the result.
TEST(World, AccessTruthTable) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::obj_world* w = g.world();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* owner;
        int admin;
        double access;
    };
    const Case cases[] = {
        {"", 0, 1},      // nobody owns it: everyone builds
        {"7", 0, 1},     // the own id
        {"8", 0, 0},     // another player's planet
        {"8", 1, 1},     // another player's planet, temporary access granted
        {"7 ", 0, 0},    // ids compare as exact text
    };
    for (const Case& c : cases) {
        w->planet_owner = c.owner;
        w->admin = c.admin;
        // The world works out access again during a frame from the two fields just set; without
        // the frame the check would see the previous row's answer.
        g.frame();
        EXPECT_EQ(g.ctx->globals.access, c.access) << "owner '" << c.owner << "' admin " << c.admin;
    }
}

TEST(World, TheRecordBuildsTheTilesAndAFixedViewShowsTheSpawn) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    EXPECT_TRUE(g.world()->loaded);
    EXPECT_EQ(g.cell(Layer::block, 25, 22), "obj_block_qq");
    EXPECT_EQ(g.cell(Layer::block, 7, 30), "obj_block_wp");
    EXPECT_EQ(g.cell(Layer::wall, 7, 23), "obj_wall_e0");
    // Nine rows of 48 cells in the block layer, the same in the wall layer, and one more tile: 1 +
    // 432 + 432 = 865.
    EXPECT_EQ(g.tiles(), 1 + 48 * 9 + 48 * 9);
    const rt::View& v = g.game.views[0];
    EXPECT_TRUE(v.enabled);
    // The spawn block is in cell (25, 22), which covers x 800 to 832 and y 704 to 736 at 32 pixels
    // a cell. The four checks ask that this whole square lies within the view.
    EXPECT_LE(v.x, 800);
    EXPECT_GE(v.x + v.w, 832);
    EXPECT_LE(v.y, 704);
    EXPECT_GE(v.y + v.h, 736);
    EXPECT_LE(v.y + v.h, 1024) << "the view stays inside the planet";
    const auto sent = g.chat;
    g.frame(2);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(g.chat.empty());
    EXPECT_EQ(g.chat.back(),
              "Entered planet `2EARTH`1, planet is not owned by anyone, `2access received`1. `6 There are 0`2 People Here");
}

TEST(World, ASaveComesTenFramesAfterTheLastChangeAndNeverWithoutASpawn) {
    PlanetGame g;
    g.play("EARTH", 3, fresh_planet());
    g.frame(5);
    // The spawn block's creation saves the planet 3 frames after it was built.
    ASSERT_TRUE(g.waiting(3));
    // Answers the spawn block's own save first. While that one is open the slot counts as waiting,
    // and the checks on the burst below could not tell the two saves apart.
    ASSERT_TRUE(g.deliver(3, fresh_planet()));
    g.frame(2);
    ASSERT_FALSE(g.waiting(3));
    // Arms the save at frames 0, 3 and 6 and ends the loop at frame 9. Six more frames make 15,
    // past the tenth frame of the first two counts but only nine after the last change, so a count
    // that did not restart would already have opened the slot.
    for (int burst = 0; burst < 3; ++burst) {
        game::world_arm_save(g.game, game::save_after_break);
        g.frame(3);
    }
    g.frame(6);
    EXPECT_FALSE(g.waiting(3)) << "each change restarts the count";
    g.frame(1);
    EXPECT_TRUE(g.waiting(3)) << "one save, ten frames after the last change";
    // A save reads the slot, merges and writes it back, so it has to ask for the lock when it
    // opens the slot.
    EXPECT_TRUE(g.orb().__bdb_cache.at(3).lock_asked);
    // Ends the running save; otherwise the slot would still be waiting at the last check, whatever
    // the missing spawn block does.
    ASSERT_TRUE(g.deliver(3, fresh_planet()));

    // Without its spawn block the planet is never saved.
    g.game.with(g.planets().kinds.spawn, [&](rt::Instance& i) { g.game.instance_destroy(i.id); });
    g.frame();
    game::world_arm_save(g.game, 1);
    g.frame(5);
    EXPECT_FALSE(g.waiting(3));
}

TEST(World, NoSaveBeforeTheSessionIsAnswered) {
    PlanetGame g;
    g.play("EARTH", 3, fresh_planet());
    // Stands for a session request still without its answer. It is set before any frame runs, so
    // it also holds back the save that the spawn block's creation arms.
    g.planets().session_requests = 1;
    game::world_arm_save(g.game, 1);
    g.frame(10);
    EXPECT_FALSE(g.waiting(3)) << "a client saves only once it is in the planet's session";
    // Calls the session callback by hand, as the service would. The save is not armed again here,
    // so the change made while waiting must still lead to a save once the answer is in.
    g.orb().scripts.call(g.planets().scripts.on_planet_session, {});
    g.frame(5);
    EXPECT_TRUE(g.waiting(3));
}

// A save is a merge of three states: the record this client loaded, its own noted changes, and
// what the slot holds when the save opens it. The test gives each side a change the other lacks
// and looks for both in the written record.
TEST(World, ASaveKeepsOwnChangesAndTakesTheOthersFromTheBlock) {
    PlanetGame g;
    const auto base = fresh_planet();
    g.play("EARTH", 2, base);
    // This client's change, as its own messages come back: a block at cell (3, 3), and the
    // Dirt at (0, 23) broken.
    ASSERT_TRUE(game::world_on_place(g.game, PlanetGame::own_id, {rt::Value("96"), rt::Value("96"), rt::Value(102.0)}));
    // The code names the layer and the pixel position: y 736 is row 23, as 736 / 32 = 23.
    game::tile_destroy_by_code(g.game, "block_x0y736");
    // An emptied cell has no tile left to show who changed it, so the removal is noted under the
    // own id. The slot delivered below still has the Dirt in that cell, and the save must write
    // the empty cell over it.
    game::world_note_change(g.game, 0, 736, PlanetGame::own_id);
    g.frame();
    ASSERT_EQ(g.cell(Layer::block, 0, 23), "");
    // Meanwhile another client saved a change this one never heard of.
    PlanetRecord other = game::planet_template(game::PlanetTemplate::planet);
    // A cell takes two characters of a row, so characters 10 and 11 are cell 5. The same rule
    // gives offset 6 for cell 3 in the checks below.
    other.block_rows[5].replace(10, 2, "qx");
    other.owner = "12";
    game::world_arm_save(g.game, 1);
    g.frame(2);
    // The answer runs the save callback, which merges and writes; the written bytes can be read
    // right after it.
    ASSERT_TRUE(g.deliver(2, planet_bytes(other)));
    const auto saved = game::decode_planet_record(g.written(2));
    ASSERT_EQ(saved.status, game::RecordStatus::ok);
    EXPECT_EQ(saved.record.block_rows[3].substr(6, 2), "wf") << "own change kept";
    EXPECT_EQ(saved.record.block_rows[23].substr(0, 2), "??") << "own removal kept";
    EXPECT_EQ(saved.record.block_rows[5].substr(10, 2), "qx") << "the other's change kept";
    EXPECT_EQ(saved.record.owner, "12") << "the other's owner change kept";
    // The merge also changes the local room: the other client's block and owner must arrive here
    // without loading the planet again.
    g.frame();
    EXPECT_EQ(g.cell(Layer::block, 5, 5), "obj_block_qx") << "and now seen in this room";
    EXPECT_EQ(g.world()->planet_owner, "12");
}

TEST(World, AnUnchangedSaveWritesTheSameBytes) {
    PlanetGame g;
    // A record as a room writes it (empty cells "??", full wall rows).
    PlanetRecord rec = game::record_from_layers("", game::layers_from_record(game::planet_template(game::PlanetTemplate::moon)));
    const auto bytes = planet_bytes(rec);
    g.play("LUNA", 5, bytes);
    game::world_arm_save(g.game, 1);
    g.frame(2);
    ASSERT_TRUE(g.deliver(5, bytes));
    const service::OrbBlock& b = g.orb().__bdb_cache.at(5);
    EXPECT_EQ(b.opened, 0) << "the save closed the block";
    // Compares only as many bytes as the record has, since the block's buffer may be longer than
    // what was written into it.
    EXPECT_EQ(std::vector<uint8_t>(b.buffer.bytes.begin(), b.buffer.bytes.begin() + bytes.size()), bytes);
}

TEST(World, LegacyBlockCodesInAWallRowMoveToTheBlockRow) {
    PlanetGame g;
    PlanetRecord rec = game::planet_template(game::PlanetTemplate::planet);
    // Eight filler characters skip cells 0 to 3, so the three codes start at character 8. The row
    // ends after cell 6, shorter than a full row.
    rec.wall_rows[10] = std::string(2 * 4, '?') + "qrdawx";   // cells 4, 5, 6
    g.play("EARTH", 1, planet_bytes(rec));
    EXPECT_EQ(g.cell(Layer::block, 4, 10), "obj_block_qr");
    game::world_arm_save(g.game, 1);
    g.frame(2);
    // The slot still holds the old layout when the save opens it, so the codes have to be moved in
    // the merge as well as in the load. Otherwise the delivered wall row would bring them back.
    ASSERT_TRUE(g.deliver(1, planet_bytes(rec)));
    const auto saved = game::decode_planet_record(g.written(1)).record;
    EXPECT_EQ(saved.block_rows[10].substr(8, 6), "qrdawx");
    EXPECT_EQ(saved.wall_rows[10].substr(8, 6), "??????");
}

// The world belongs to slot 1 while slot 9 answers. Both callbacks have to compare the slot before
// they act, yet still close the block they were handed, or slot 9 would stay open.
TEST(World, ACallbackForAnotherSlotChangesNothing) {
    PlanetGame g;
    g.play("EARTH", 1, fresh_planet());
    const int tiles = g.tiles();
    // The open of an old slot (the planet left through a portal) answers late.
    service::orb_bdb_open(g.orb(), 9, true, rt::Value(static_cast<double>(g.planets().scripts.on_planet_load)));
    // A Mars record is a whole, valid one, so nothing but the slot number can be the reason for
    // leaving the room unchanged.
    ASSERT_TRUE(g.deliver(9, planet_bytes(game::planet_template(game::PlanetTemplate::mars))));
    EXPECT_EQ(g.tiles(), tiles);
    EXPECT_EQ(g.orb().__bdb_cache.at(9).opened, 0) << "closed again";
    service::orb_bdb_open(g.orb(), 9, true, rt::Value(static_cast<double>(g.planets().scripts.on_planet_save)));
    ASSERT_TRUE(g.deliver(9, {}));
    // The slot was delivered empty and reads back as a single byte; a saved record would make it
    // far longer.
    EXPECT_EQ(g.written(9).size(), 1u) << "nothing written into the other slot";
}

TEST(World, DamagedRecordsLoadAsFarAsTheyAreSound) {
    const auto whole = fresh_planet();
    // Cut at every length: no crash; the rows read whole stand, the rest are empty.
    for (size_t cut = 0; cut <= whole.size(); cut += 97) {
        // The first cut is 0, a slot with no bytes at all, and it must load like the others.
        SCOPED_TRACE(cut);
        PlanetGame g;
        g.play("EARTH", 0, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        // The expected tiles come from decoding the same cut bytes, so this loop checks that the
        // world builds exactly what the decoder could read. It does not check by itself how much
        // the decoder should read.
        const auto read = game::decode_planet_record(std::span(whole.data(), cut));
        const game::PlanetLayers expected = game::layers_from_record(read.record);
        // A null kind in the layers is an empty cell and builds no tile.
        int n = 0;
        for (const auto& row : expected.blocks)
            for (auto* k : row) n += k != nullptr;
        for (const auto& row : expected.walls)
            for (auto* k : row) n += k != nullptr;
        EXPECT_EQ(g.tiles(), n);
        EXPECT_TRUE(g.world()->loaded) << "the player still gets a planet";
    }

    // The damage is done to the record before it is encoded, so the bytes are well formed and only
    // the contents are bad. The number is how many of the 48 cells in block row 24 should still
    // hold a tile.
    struct Case {
        const char* what;
        std::function<void(PlanetRecord&)> damage;
        int row24_tiles;
    };
    const Case cases[] = {
        {"a row of foreign bytes", [](PlanetRecord& r) { r.block_rows[24] = std::string("\xff\x01zz<>##") + std::string(200, '\x80'); }, 0},
        {"an oversize row", [](PlanetRecord& r) { r.block_rows[24] = std::string(65535, 'z'); }, 0},
        {"an oversize row of codes", [](PlanetRecord& r) {
             // Adds two characters at a time up to 65000, which makes 32500 valid codes. Only the
             // first 48 have a column to go to, hence 48 tiles and none beyond the planet's edge.
             r.block_rows[24].clear();
             while (r.block_rows[24].size() < 65000) r.block_rows[24] += "qw";
         }, 48},
        {"an oversize owner", [](PlanetRecord& r) { r.owner = std::string(65535, '9'); }, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetRecord rec = game::planet_template(game::PlanetTemplate::planet);
        c.damage(rec);
        PlanetGame g;
        g.play("EARTH", 0, planet_bytes(rec));
        int row24 = 0;
        for (int col = 0; col < 48; ++col) row24 += !g.cell(Layer::block, col, 24).empty();
        EXPECT_EQ(row24, c.row24_tiles);
        // A wrong step over the damaged row would shift what is read after it, and row 25 would be
        // the first to show it.
        EXPECT_EQ(g.cell(Layer::block, 0, 25), "obj_block_qw") << "the next row is untouched";
        EXPECT_EQ(g.cell(Layer::block, 25, 22), "obj_block_qq");
    }

    // A count that claims more than the block holds.
    std::vector<uint8_t> lying = whole;
    // Shortens the record as well as raising the count, so the reader runs out of bytes long
    // before the count is used up. The result must be an empty planet without an owner.
    lying.resize(200);
    lying[0] = 0xFF;
    lying[1] = 0xFF;
    PlanetGame g;
    g.play("EARTH", 0, lying);
    EXPECT_EQ(g.tiles(), 0);
    EXPECT_EQ(g.world()->planet_owner, "");
}

struct Placement {
    const char* what;
    const char* key;
    const char* standing;   // a kind already in the cell (3, 3), or ""
    const char* owner;
    bool sent;
};

// A press on the mouse only asks for a tile: an accepted one sends a peer message and uses up an
// item, a refused one does neither. The tile itself is built by the receiver, tested further down,
// so this test looks at messages and the inventory and not at the room.
TEST(World, PlacementRefusals) {
    const Placement cases[] = {
        {"a block into an empty cell", "obj_block_qw", "", "", true},
        {"a block over a wall", "obj_block_qw", "obj_wall_q0", "", true},
        {"a block over a block", "obj_block_wf", "obj_block_qw", "", false},
        {"a wall over a wall", "obj_wall_r0", "obj_wall_q0", "", false},
        {"a wall over a block", "obj_wall_r0", "obj_block_qw", "", false},
        {"anything over a decoration", "obj_block_qw", "obj_block_qb", "", false},
        {"no access", "obj_block_qw", "", "8", false},
        {"on one's own planet", "obj_block_qw", "", "7", true},
        {"a second lock", "obj_block_qc", "", "", false},
        {"the breaking tool", "break_tool", "", "", false},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        if (*c.standing) game::tile_create(g.game, *game::tile_kind_by_name(c.standing), 96, 96);
        // The lock already present is of another kind and stands far off in cell (20, 10). The
        // refusal therefore holds for the planet as a whole, not just for the clicked cell or the
        // same kind.
        if (std::string(c.key) == "obj_block_qc") game::tile_create(g.game, *game::tile_kind_by_name("obj_block_qj"), 640, 320);
        g.world()->planet_owner = c.owner;
        // Four items, so that one placement leaves three and the switch back to the breaking tool
        // after the last item stays out of this test.
        game::inventory_item_set(g.inventory(), rt::Value(c.key), rt::Value(4.0));
        g.select(c.key);
        // Lets the world take in the new owner and the selected item before the click; access
        // follows the owner only after a frame.
        g.frame();
        // Loading the planet may have sent messages of this kind already, so only the growth after
        // the click counts.
        const int before = sent_frames(g, wire::msg_p2p);
        // The point (100, 110) falls in the cell at (96, 96), the one the standing tile was put
        // into.
        g.game.input.mouse_x = 100;
        g.game.input.mouse_y = 110;
        g.world()->on_mouse_pressed(rt::MouseButton::left);
        g.frame();
        EXPECT_EQ(sent_frames(g, wire::msg_p2p) > before, c.sent);
        const double left = game::inventory_item_get(g.inventory(), rt::Value(c.key));
        EXPECT_EQ(left, c.sent ? 3 : 4);
        if (c.sent) {
            // The flag's name is the cell's x and y joined without a separator, and its value is
            // the name of the player who placed the tile.
            EXPECT_EQ(g.orb().__ini_game.at("flags>9696flag"), rt::Value("tester"));
            // One frame has run since the click armed the timer, so the alarm is already one
            // lower.
            EXPECT_EQ(g.world()->alarm[0], game::save_after_placement - 1);
        }
    }
}

TEST(World, PlacingTheLastItemGoesBackToTheBreakingTool) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::inventory_item_set(g.inventory(), rt::Value("obj_block_qw"), rt::Value(1.0));
    g.select("obj_block_qw");
    g.frame();
    EXPECT_EQ(g.world()->building, 1);
    g.game.input.mouse_x = 65;   // the cell at 64
    g.game.input.mouse_y = 64;   // the cell at 32
    g.world()->on_mouse_pressed(rt::MouseButton::left);
    // No frame runs between the click and these checks: the tool and the building flag must change
    // within the press itself, or a second click in the same frame could place an item that is
    // gone.
    EXPECT_EQ(g.held(), "break_tool");
    EXPECT_EQ(g.world()->building, 0);
    EXPECT_EQ(g.orb().__ini_game.count("flags>6432flag"), 1u);
    EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value("obj_block_qw")), 0);
}

TEST(World, TheReceiverOfPlacementsChecksTheSenderAndTheCell) {
    struct Case {
        const char* what;
        int64_t sender;
        const char* owner;
        std::vector<rt::Value> args;
        bool created;
    };
    const rt::Value dirt(93.0);
    // Values arrive as x and y in text and the kind as a number. The planet is 48 cells wide, so
    // its last column starts at 1504 and 1536 is the first position outside. The cell at (0, 736)
    // already holds the fresh planet's Dirt.
    const Case cases[] = {
        {"anyone on an unowned planet", 99, "", {rt::Value("96"), rt::Value("96"), dirt}, true},
        {"the owner", 99, "99", {rt::Value("96"), rt::Value("96"), dirt}, true},
        {"a forged placement from a player without access", 99, "7", {rt::Value("96"), rt::Value("96"), dirt}, false},
        {"our own, with access", 7, "7", {rt::Value("96"), rt::Value("96"), dirt}, true},
        {"a number of no kind", 7, "", {rt::Value("96"), rt::Value("96"), rt::Value(5.0)}, false},
        {"a fraction of a number", 7, "", {rt::Value("96"), rt::Value("96"), rt::Value(93.5)}, false},
        {"a cell past the planet", 7, "", {rt::Value("1536"), rt::Value("96"), dirt}, false},
        {"a negative cell", 7, "", {rt::Value("-32"), rt::Value("96"), dirt}, false},
        {"a cell that is no number", 7, "", {rt::Value("9x"), rt::Value("96"), dirt}, false},
        {"too few values", 7, "", {rt::Value("96"), rt::Value("96")}, false},
        {"a cell with a solid tile", 7, "", {rt::Value("0"), rt::Value("736"), rt::Value(102.0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        // In the forged case the owner is 7, this client itself, so the local access would allow
        // building. The refusal has to come from comparing the owner with the sender, 99.
        g.world()->planet_owner = c.owner;
        const int tiles = g.tiles();
        EXPECT_EQ(game::world_on_place(g.game, c.sender, c.args), c.created);
        // The returned value and the room must agree: a refusal leaves no tile behind, and an
        // accepted message adds exactly one.
        EXPECT_EQ(g.tiles(), tiles + (c.created ? 1 : 0));
    }
    PlanetGame menu;   // no world: nothing is built
    EXPECT_FALSE(game::world_on_place(menu.game, 7, {rt::Value("96"), rt::Value("96"), dirt}));
}

} // namespace

namespace {

TEST(World, TheEntryLineSaysWhoOwnsThePlanetAndALegacyOwnerMovesIntoTheRecord) {
    // The three wordings differ in where spaces stand around the backtick marks, as in "are 2`2
    // People", "are2`2 People" and "are 2 `2People". They are compared as exact text, so tidying
    // the spacing in the game makes these rows fail.
    struct Case {
        const char* what;
        const char* owner;        // the record's owner
        const char* legacy;       // the game key planet_owner > name, or ""
        double invis;
        std::string line;         // "" for no entry line
    };
    const Case cases[] = {
        {"nobody's", "", "", 0,
         "Entered planet `2EARTH`1, planet is not owned by anyone, `2access received`1. `6 There are 2`2 People Here"},
        {"one's own", "7", "", 0,
         "Entered planet `2EARTH`1, planet is owned by `2tester`1, `2access received`1.   `6There are2`2 People Here"},
        {"another's", "8", "", 0,
         "Entered planet `2EARTH`1, planet is owned by `2Bob`1, `4no access`1. `6 There are 2 `2People Here"},
        {"an owner with no name entry", "9", "", 0,
         "Entered planet `2EARTH`1, planet is owned by `2`1, `4no access`1. `6 There are 2 `2People Here"},
        {"invisible: no line", "", "", 1, ""},
        {"a legacy owner, invisible", "", "8", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        // Names exist for ids 7 and 8 but not for 9, whose line must then show an empty name
        // between the marks.
        g.game_entry("player_username", "7", rt::Value("tester"));
        g.game_entry("player_username", "8", rt::Value("Bob"));
        if (*c.legacy) g.game_entry("planet_owner", "EARTH", rt::Value(c.legacy));
        g.ctx->globals.invis = c.invis;
        // The session id, the table entry and the list are set together. The third value of the
        // entry is the number of people, which is the 2 in the expected lines.
        g.orb().__session_id = 40;
        g.orb().__session[40] = {40, 1, 2, "EARTH"};
        g.orb().__sessionList = {40};
        PlanetRecord rec = game::planet_template(game::PlanetTemplate::planet);
        rec.owner = c.owner;
        // Drops whatever was said before the planet was entered, so a line found later belongs to
        // this entry.
        g.chat.clear();
        g.play("EARTH", 0, planet_bytes(rec));
        g.frame(2);
        const bool has_line = !g.chat.empty() && g.chat.back().starts_with("Entered planet");
        EXPECT_EQ(has_line ? g.chat.back() : "", c.line);
        if (*c.legacy) {
            EXPECT_EQ(g.world()->planet_owner, c.legacy);
            // Once the key is deleted the owner exists only in the world's field until a save
            // writes it, which is why a save has to follow below.
            EXPECT_EQ(g.orb().__ini_game.count("planet_owner>EARTH"), 0u) << "the legacy key is gone";
            EXPECT_NE(std::find(g.chat.begin(), g.chat.end(), "`6Found old owner in previous database, backuping..."),
                      g.chat.end());
            g.frame(game::save_after_legacy_owner);
            EXPECT_TRUE(g.waiting(0)) << "the owner goes into the record";
        }
    }
}

// Runs the same planet with and without the block in row 10. The scores and the flag must survive
// in the first case and go in the second, so clearing them on every entry would fail too.
TEST(World, StaleTeamScoresGoWhenThePlanetHasNoPvpBlock) {
    for (bool pvp : {false, true}) {
        SCOPED_TRACE(pvp);
        PlanetGame g;
        g.game_entry("pvp", "EARTHred", rt::Value(3.0));
        g.game_entry("pvp", "EARTHblue", rt::Value(1.0));
        PlanetRecord rec = game::planet_template(game::PlanetTemplate::planet);
        if (pvp) rec.block_rows[10] = std::string(20, '?') + "pvp";
        g.play("EARTH", 0, planet_bytes(rec));
        // Set after the planet has loaded, as if left over from an earlier match; the frames below
        // must bring it back to 0 when the block is missing.
        g.ctx->globals.pvp = 1;
        g.frame(15);
        EXPECT_EQ(g.orb().__ini_game.count("pvp>EARTHred"), pvp ? 1u : 0u);
        EXPECT_EQ(g.orb().__ini_game.count("pvp>EARTHblue"), pvp ? 1u : 0u);
        EXPECT_EQ(g.ctx->globals.pvp, pvp ? 1 : 0);
    }
}

} // namespace
