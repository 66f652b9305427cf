// The quest boards: the random board's draw, counting, completion and one-time claim (the
// gem reward with both in-memory copies of the balance), and the chains step by step, the
// claim that checks the held count, and a finished chain that a later board starts again.
#include "tests/items/items_fixture.h"

#include "game/items/fuse_station.h"
#include "game/items/quest_boards.h"
#include "game/items/safe_ini_player.h"

#include <gtest/gtest.h>

namespace {

using game::BoardFrame;
using items_test::ItemsGame;

// Drives the random board and the chain boards through create, step, click and frame, then checks
// the boards' fields, the held items and the stored entries. Each test gets its own started game,
// and the tests that loop over cases build a fresh one per case, so nothing held or stored carries
// over. ItemsGame::give sets a held count outright and does not add to it, which the arithmetic in
// the chain tests relies on.
class QuestBoards : public ::testing::Test {
protected:
    // The hook goes in before start, so a balance change reported during start is recorded too.
    // hud sums the deltas while global takes the balance as given, so the two agree only if each
    // delta is right.
    void SetUp() override {
        g.items->hooks.gems_changed = [this](double delta, double balance) {
            hud += delta;
            global = balance;
        };
        g.start();
    }
    double num(std::string_view section, std::string_view key) {
        return g.store->orb_ini_player_read(section, key).to_number();
    }
    bool has(std::string_view section, std::string_view key) { return g.store->orb_ini_player_exists(section, key); }
    ItemsGame g;
    double hud = 0, global = 0;
};

TEST_F(QuestBoards, RandomQuestIsDrawnCountedAndClaimedOnce) {
    game::RandomBoard board;
    board.create(*g.items);
    EXPECT_EQ(board.frame(*g.items), BoardFrame::idle);
    board.click(*g.items);
    ASSERT_GE(board.current, 1);
    ASSERT_LE(board.current, 5);
    EXPECT_EQ(num("quests", "current"), board.current);
    EXPECT_EQ(num("quests", "progress"), 0);
    EXPECT_EQ(board.frame(*g.items), BoardFrame::running);
    // A click while it runs does nothing.
    board.click(*g.items);
    EXPECT_EQ(num("quests", "current"), board.current);

    // Force the fusing quest and count ten fuses.
    g.store->orb_ini_player_write("quests", "current", rt::Value(2));
    // The quest number was written straight into the store, so create runs again to make the board
    // take it up. Progress is still the 0 that the draw left.
    board.create(*g.items);
    EXPECT_EQ(board.text(*g.items), "Fuse 10 \nitems, to get \n1 Planet Lock\n0/10");
    // Twelve passes against a goal of 10 show that counting goes on past the goal. give sets each
    // count to 1, so each pass has just the pair it fuses.
    for (int i = 0; i < 12; ++i) {
        g.give("obj_block_qe", 1);
        g.give("obj_block_wp", 1);
        std::string a = "obj_block_qe", b = "obj_block_wp";
        ASSERT_TRUE(game::fuse_station(*g.items, a, b));
    }
    board.step(*g.items);
    EXPECT_EQ(board.frame(*g.items), BoardFrame::claimable);
    EXPECT_EQ(board.text(*g.items), "Fuse 10 \nitems, to get \n1 Planet Lock\n12/10");   // keeps rising
    board.click(*g.items);
    EXPECT_EQ(g.held("obj_block_qj"), 1);
    EXPECT_EQ(num("quests", "current"), 0);
    EXPECT_FALSE(has("quests", "completed"));
    EXPECT_EQ(board.frame(*g.items), BoardFrame::idle);
    // The next click draws a new quest; it does not pay again.
    board.click(*g.items);
    EXPECT_EQ(g.held("obj_block_qj"), 1);
    EXPECT_GE(board.current, 1);
}

// Each row holds a quest, its goal, and the item and amount it pays; an empty item marks the row
// paid in gems.
TEST_F(QuestBoards, QuestsEachPayTheirRewardWhenAlreadyComplete) {
    const struct {
        int quest;
        double progress;
        const char* item;
        double amount;
    } cases[] = {{1, 1000, "", 1250}, {2, 10, "obj_block_qj", 1}, {3, 1, "obj_wall_a0", 1},
                 {4, 300, "pickaxe", 1},  {5, 1000, "obj_block_qx", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        ItemsGame fresh;
        double hud = 0, global = 0;
        fresh.items->hooks.gems_changed = [&](double d, double b) { hud += d; global = b; };
        fresh.start();
        // Starting from 50 keeps the paid amount and the new balance apart: 50 + 1250 = 1300, so a
        // hook that mixed up delta and balance would show.
        game::safe_ini_player_write(*fresh.store, fresh.game.platform().random, "status", "gems", rt::Value(50));
        fresh.store->orb_ini_player_write("quests", "current", rt::Value(c.quest));
        // One short of the goal, such as 9 of 10 for quest 2, must still read as running.
        fresh.store->orb_ini_player_write("quests", "progress", rt::Value(c.progress - 1));
        game::RandomBoard board;
        board.create(*fresh.items);
        board.step(*fresh.items);
        EXPECT_EQ(board.frame(*fresh.items), BoardFrame::running);
        fresh.store->orb_ini_player_write("quests", "progress", rt::Value(c.progress));
        board.step(*fresh.items);
        EXPECT_EQ(board.frame(*fresh.items), BoardFrame::claimable);
        board.click(*fresh.items);
        const double gems = game::safe_ini_player_read_real(*fresh.store, "status", "gems");
        if (*c.item) {
            EXPECT_EQ(fresh.held(c.item), c.amount);
            EXPECT_EQ(gems, 50);
        } else {
            EXPECT_EQ(gems, 1300);
            EXPECT_EQ(hud, 1250);
            EXPECT_EQ(global, 1300);
        }
        // Only once.
        board.click(*fresh.items);
        // The claim cleared the quest, so the click above draws a new one; neither the item nor
        // the gems may move.
        if (*c.item) {
            EXPECT_EQ(fresh.held(c.item), c.amount);
        }
        EXPECT_EQ(game::safe_ini_player_read_real(*fresh.store, "status", "gems"), gems);
    }
}

TEST_F(QuestBoards, LevelQuestCounterShowsAtMostOne) {
    g.store->orb_ini_player_write("quests", "current", rt::Value(3));
    g.store->orb_ini_player_write("quests", "progress", rt::Value(4));
    game::RandomBoard board;
    board.create(*g.items);
    // Stored progress of 4 is shown as 1/1, whereas the fusing quest shows its surplus as 12/10.
    EXPECT_EQ(board.text(*g.items), "Levelup 1 \ntime, to get \n1 atm\n1/1");
}

TEST_F(QuestBoards, ChainsRunStepByStepAndALaterBoardStartsAFinishedChainAgain) {
    for (const game::QuestChain* chain : {&game::halloween_chain(), &game::winter_chain()}) {
        SCOPED_TRACE(std::string(chain->section));
        ItemsGame fresh;
        fresh.start();
        game::ChainBoard board(*chain);
        board.create(*fresh.items);
        EXPECT_EQ(board.frame(*fresh.items), BoardFrame::idle);
        board.click(*fresh.items);
        EXPECT_EQ(board.current2, 1);
        double asked = 0;
        // current2 counts steps from 1, so step index k is running while current2 is k + 1.
        for (size_t k = 0; k < chain->steps.size(); ++k) {
            const auto& s = chain->steps[k];
            asked += s.goal;
            fresh.give(std::string(chain->item), s.goal - 1);
            board.step(*fresh.items);
            EXPECT_EQ(board.frame(*fresh.items), BoardFrame::running);
            board.click(*fresh.items);   // not complete: nothing
            EXPECT_EQ(board.current2, static_cast<int>(k) + 1);
            // Two above the goal shows that the claim takes just the goal: for the first ghost
            // step, 5 + 2 held leaves 2.
            fresh.give(std::string(chain->item), s.goal + 2);
            board.step(*fresh.items);
            EXPECT_EQ(board.frame(*fresh.items), BoardFrame::claimable);
            board.click(*fresh.items);
            EXPECT_EQ(fresh.held(std::string(chain->item)), 2);
            EXPECT_EQ(fresh.held(std::string(s.reward.item)), s.reward.amount);
            // Cleared so that a later step paying the same item is still compared with its own
            // amount alone.
            fresh.give(std::string(s.reward.item), 0);
        }
        EXPECT_EQ(asked, chain->item == "ghost" ? 215 : 185);
        // A finished chain is stored as one past its last step, while the claiming board's own
        // current2 goes back to 0.
        const double finished = static_cast<double>(chain->steps.size()) + 1;
        EXPECT_EQ(fresh.store->orb_ini_player_read(chain->section, "current2").to_number(), finished);
        EXPECT_EQ(board.frame(*fresh.items), BoardFrame::idle);
        // The board of the last claim ignores clicks.
        fresh.give(std::string(chain->item), 500);
        board.step(*fresh.items);
        board.click(*fresh.items);
        EXPECT_EQ(board.current2, 0);
        EXPECT_EQ(fresh.store->orb_ini_player_read(chain->section, "current2").to_number(), finished);
        // A board made later (the room entered again) shows nothing until its first click
        // starts the chain again at step 1; the restart pays nothing.
        game::ChainBoard later(*chain);
        later.create(*fresh.items);
        later.step(*fresh.items);
        EXPECT_EQ(later.current2, 0);
        EXPECT_EQ(later.frame(*fresh.items), BoardFrame::idle);
        later.click(*fresh.items);
        EXPECT_EQ(later.current2, 1);
        EXPECT_EQ(fresh.store->orb_ini_player_read(chain->section, "current2").to_number(), 1);
        EXPECT_EQ(fresh.store->orb_ini_player_read(chain->section, "progress").to_number(), 0);
        EXPECT_EQ(fresh.held(std::string(chain->item)), 500);
        later.step(*fresh.items);
        EXPECT_EQ(later.frame(*fresh.items), BoardFrame::claimable) << "500 held meet step 1 at once";
    }
}

TEST_F(QuestBoards, ChainClaimChecksTheHeldCountWhenItActs) {
    game::ChainBoard board(game::halloween_chain());
    board.create(*g.items);
    board.click(*g.items);
    g.give("ghost", 5);
    board.step(*g.items);
    ASSERT_EQ(board.frame(*g.items), BoardFrame::claimable);
    // No step runs between this drop and the click, so the click itself has to count again, find 3
    // of 5, pay nothing and return the board to running.
    g.give("ghost", 3);   // given away after completion
    board.click(*g.items);
    EXPECT_EQ(g.held("obj_block_ss"), 0);
    EXPECT_EQ(g.held("ghost"), 3);
    EXPECT_EQ(board.current2, 1);
    EXPECT_EQ(board.frame(*g.items), BoardFrame::running);
    // Held again: the step completes and pays.
    g.give("ghost", 6);
    board.step(*g.items);
    board.click(*g.items);
    EXPECT_EQ(g.held("obj_block_ss"), 3);
    // Six held minus the goal of 5 leaves 1, and the chain moves on to step 2.
    EXPECT_EQ(g.held("ghost"), 1);
    EXPECT_EQ(board.current2, 2);
}

} // namespace
