// The save's merge by the journal of cell changes: what each author's cell writes, what
// the room takes from the block, and what the journal keeps for the next save.
#include "game/planets/planet_journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
using game::CellAuthor;

const game::TileKind* kind(const char* name) { return name ? game::tile_kind_by_name(name) : nullptr; }

TEST(PlanetJournal, EachAuthorsCellMergesByItsRule) {
    struct Case {
        const char* what;
        CellAuthor author;
        const char* room;
        const char* block;     // the block's current content
        const char* written;   // what the save writes
        bool adopted;          // the room takes the block's content
        CellAuthor after;
    };
    const Case cases[] = {
        {"own placement", CellAuthor::own, "obj_block_qw", nullptr, "obj_block_qw", false, CellAuthor::none},
        {"own break over a peer's saved block", CellAuthor::own, nullptr, "obj_block_qw", nullptr, false, CellAuthor::none},
        {"own re-placement of another kind", CellAuthor::own, "obj_block_wf", "obj_block_qw", "obj_block_wf", false,
         CellAuthor::none},
        {"peer change not saved yet", CellAuthor::peer, nullptr, "obj_block_qw", "obj_block_qw", false, CellAuthor::peer},
        {"peer change saved", CellAuthor::peer, "obj_block_qw", "obj_block_qw", "obj_block_qw", false, CellAuthor::none},
        {"a change saved unheard of", CellAuthor::none, nullptr, "obj_block_qx", "obj_block_qx", true, CellAuthor::none},
        {"untouched", CellAuthor::none, "obj_block_qw", "obj_block_qw", "obj_block_qw", false, CellAuthor::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::PlanetJournal j;
        game::PlanetLayers room, block;
        j.note(5 * 32 + 7, 9 * 32 + 31, c.author);   // any pixel of cell (5, 9)
        room.blocks[9][5] = kind(c.room);
        block.blocks[9][5] = kind(c.block);
        room.walls[2][2] = block.walls[2][2] = kind("obj_wall_q0");
        const game::JournalMerge m = game::merge_own_changes(j, room, "", block, "");
        EXPECT_EQ(m.record.blocks[9][5], kind(c.written));
        EXPECT_EQ(m.record.walls[2][2], kind("obj_wall_q0")) << "other cells are the block's";
        const std::vector<game::CellIndex> adopted = c.adopted ? std::vector<game::CellIndex>{{9, 5}} : std::vector<game::CellIndex>{};
        EXPECT_EQ(m.adopt, adopted);
        EXPECT_EQ(j.cells[9][5], c.after);
        EXPECT_FALSE(j.has_own()) << "a save forgets its own changes";
    }
}

TEST(PlanetJournal, TheOwnerMergesAsACellDoes) {
    struct Case {
        CellAuthor author;
        const char *room, *block, *written;
        bool adopted;
    };
    for (const Case& c : {Case{CellAuthor::own, "7", "", "7", false}, Case{CellAuthor::own, "", "7", "", false},
                          Case{CellAuthor::peer, "9", "7", "7", false}, Case{CellAuthor::none, "", "7", "7", true},
                          Case{CellAuthor::none, "7", "7", "7", false}}) {
        game::PlanetJournal j;
        j.owner = c.author;
        const game::JournalMerge m = game::merge_own_changes(j, {}, c.room, {}, c.block);
        EXPECT_EQ(m.owner, c.written);
        EXPECT_EQ(m.adopt_owner, c.adopted);
    }
}

// A peer that leaves hands over the cells and the owner it changed last, and nothing a
// later change took from it, nor another peer's, nor a change heard before the load (0).
TEST(PlanetJournal, ALeaversLastChangesBecomeOwnAndNothingElse) {
    constexpr int64_t leaver = 7, other = 9;
    game::PlanetJournal j;
    const auto at = [](int col) { return col * 32.0 + 3; };
    j.note(at(1), 40, CellAuthor::peer, leaver);
    j.note(at(2), 40, CellAuthor::peer, leaver);
    j.note(at(2), 40, CellAuthor::peer, other);   // a later change owns the cell
    j.note(at(3), 40, CellAuthor::peer, other);
    j.note(at(4), 40, CellAuthor::peer, leaver);
    j.note(at(4), 40, CellAuthor::own);
    j.note(at(5), 40, CellAuthor::peer, 0);
    j.note_owner(CellAuthor::peer, leaver);
    EXPECT_FALSE(j.adopt_peer(0));
    ASSERT_TRUE(j.adopt_peer(leaver));
    const CellAuthor expected[] = {CellAuthor::none, CellAuthor::own, CellAuthor::peer, CellAuthor::peer,
                                   CellAuthor::own, CellAuthor::peer};
    for (size_t c = 0; c < 6; ++c) EXPECT_EQ(j.cells[1][c], expected[c]) << "cell " << c;
    EXPECT_EQ(j.owner, CellAuthor::own);
    EXPECT_FALSE(j.adopt_peer(leaver)) << "nothing is left to hand over";

    // The adopted cell is written by the save as an own change; the other peer's is not.
    game::PlanetLayers room, block;
    room.blocks[1][1] = room.blocks[1][3] = kind("obj_block_qw");
    const game::JournalMerge m = game::merge_own_changes(j, room, "7", block, "");
    EXPECT_EQ(m.record.blocks[1][1], kind("obj_block_qw"));
    EXPECT_EQ(m.record.blocks[1][3], nullptr);
    EXPECT_EQ(m.owner, "7");
    EXPECT_TRUE(j.adopt_peer(other)) << "the other peer's cells are still its own";
}

TEST(PlanetJournal, ANoteOutsideThePlanetChangesNothing) {
    game::PlanetJournal j;
    for (double x : {-1.0, 48.0 * 32, std::nan("")}) j.note(x, 10, CellAuthor::own);
    j.note(10, 32.0 * 32, CellAuthor::own);
    EXPECT_FALSE(j.has_own());
    j.note(47 * 32 + 31, 31 * 32 + 31, CellAuthor::own);
    EXPECT_EQ(j.cells[31][47], CellAuthor::own);
}

} // namespace
