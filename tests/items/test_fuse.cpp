// The fuse recipes and the fuse of a station: the ordered pairs (first match wins, the
// reverse pair only where its own row exists), the rows mended to catalogue keys, and a
// fuse that reads the counts when the button is pressed, empties used-up slots and counts
// towards the fusing quest.
#include "tests/items/items_fixture.h"

#include "game/items/fuse_recipes.h"
#include "game/items/fuse_station.h"
#include "game/items/item_catalogue.h"
#include "game/items/quest_progress.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

using items_test::ItemsGame;

TEST(FuseRecipes, TableIsWellFormedAndNamesOnlyKnownItems) {
    const auto rows = game::fuse_recipes();
    ASSERT_EQ(rows.size(), 86u);
    std::set<std::pair<std::string_view, std::string_view>> pairs;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " + " + std::string(r.second));
        EXPECT_TRUE(pairs.emplace(r.first, r.second).second) << "pair has two rows";
        EXPECT_NE(r.first, r.second);
        EXPECT_NE(r.result, r.first);
        EXPECT_NE(r.result, r.second);
        EXPECT_TRUE(game::item_known(r.first));
        EXPECT_TRUE(game::item_known(r.second));
        EXPECT_TRUE(game::item_known(r.result)) << r.result;
        EXPECT_EQ(game::on_fuse(r.first, r.second), r.result);
    }
}

TEST(FuseRecipes, PairsFuseOnlyInTheirOwnOrder) {
    const struct {
        const char *first, *second, *result;
    } cases[] = {
        {"obj_block_qe", "obj_block_wp", "obj_block_qt"},
        {"obj_block_wp", "obj_block_qe", "obj_block_wf"},
        {"obj_block_sd", "obj_block_sw", "obj_block_sr"},
        {"obj_block_sw", "obj_block_sd", ""},
        {"obj_block_qt", "obj_block_wp", "fireshirt"},
        {"obj_block_qe", "obj_block_qw", "obj_block_qo"},
        {"obj_block_qw", "obj_block_qe", "obj_block_qy"},
        {"obj_block_qx", "obj_block_qh", "obj_wall_c0"},     // mended: the Chest
        {"obj_wall_dd", "obj_block_qw", "obj_wall_dc"},      // mended: Trunk and dirt, a Stump
        {"OBJ_BLOCK_QE", "obj_block_wp", ""},                // letter case counts
        {"obj_block_qe", "", ""},
        {"", "", ""},
        {"obj_block_qe", "obj_block_qe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::on_fuse(c.first, c.second), c.result) << c.first << " + " << c.second;
    EXPECT_EQ(game::on_fuse(rt::Value(5), rt::Value("obj_block_qe")), "");
}

class Fuse : public ::testing::Test {
protected:
    void SetUp() override {
        g.items->hooks.notify = [this](const std::string& t) { notes.push_back(t); };
        g.start();
    }
    ItemsGame g;
    std::vector<std::string> notes;
};

TEST_F(Fuse, FusesOneOfEachAndEmptiesTheUsedUpSlot) {
    g.give("obj_block_qe", 1);
    g.give("obj_block_wp", 3);
    std::string a = "obj_block_qe", b = "obj_block_wp";
    EXPECT_TRUE(game::fuse_station(*g.items, a, b));
    EXPECT_EQ(g.held("obj_block_qe"), 0);
    EXPECT_EQ(g.held("obj_block_wp"), 2);
    EXPECT_EQ(g.held("obj_block_qt"), 1);
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "obj_block_wp");
    EXPECT_EQ(notes, std::vector<std::string>{"Item fused."});
    // The first slot is empty now: a second press does nothing.
    EXPECT_FALSE(game::fuse_station(*g.items, a, b));
    EXPECT_EQ(g.held("obj_block_wp"), 2);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(Fuse, CountsAreReadWhenTheButtonIsPressed) {
    // Both slots filled while the items were held; one was given away since.
    g.give("obj_block_qe", 2);
    g.give("obj_block_wp", 1);
    std::string a = "obj_block_qe", b = "obj_block_wp";
    g.give("obj_block_wp", 0);
    EXPECT_FALSE(game::fuse_station(*g.items, a, b));
    EXPECT_EQ(g.held("obj_block_qe"), 2);
    EXPECT_EQ(g.held("obj_block_qt"), 0);
    EXPECT_EQ(a, "obj_block_qe");   // the slots stay as they were
    EXPECT_EQ(b, "obj_block_wp");
    EXPECT_TRUE(notes.empty());
    // A pair that is no recipe does nothing either, whatever is held.
    g.give("obj_block_sw", 1);
    g.give("obj_block_sd", 1);
    std::string c = "obj_block_sw", d = "obj_block_sd";
    EXPECT_FALSE(game::fuse_station(*g.items, c, d));
    EXPECT_EQ(g.held("obj_block_sw"), 1);
    EXPECT_TRUE(notes.empty());
}

TEST_F(Fuse, CountsTowardsTheFusingQuestOnly) {
    const struct {
        const char* name;
        double current;   // 0: the key is absent
        double progress_after;
    } cases[] = {{"fusing quest running", 2, 5}, {"another quest running", 4, 4}, {"no quest", 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemsGame fresh;
        fresh.start();
        if (c.current > 0) fresh.store->orb_ini_player_write("quests", "current", rt::Value(c.current));
        fresh.store->orb_ini_player_write("quests", "progress", rt::Value(4));
        fresh.give("obj_block_qw", 2);
        fresh.give("obj_block_qe", 2);
        std::string a = "obj_block_qw", b = "obj_block_qe";
        ASSERT_TRUE(game::fuse_station(*fresh.items, a, b));
        EXPECT_EQ(fresh.held("obj_block_qy"), 1);
        EXPECT_EQ(fresh.store->orb_ini_player_read("quests", "progress"), rt::Value(c.progress_after));
    }
}

} // namespace
