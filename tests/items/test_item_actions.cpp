// Item actions: the lock exchanges (and their refusals, a full inventory included), wearing
// by the wearables table, the item a trade or fuse slot may take, deleting, and the count a
// player types at a prompt. A count of 0 never buys an exchange, a re-wear or a delete.
#include "tests/items/items_fixture.h"

#include "game/items/item_actions.h"
#include "game/items/safe_ini_player.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using items_test::ItemsGame;

// Google Test builds a new fixture for each test, so every test starts from its own started game
// with nothing held, worn or said. The tests set up counts with give, act through the real on_use,
// on_wear, on_delete and on_slot_select, then read the result back from the store, the chat or the
// drawer. Tables whose rows would spoil each other's counts make a further ItemsGame per row
// instead of using g.
class ItemActions : public ::testing::Test {
protected:
    void SetUp() override { g.start(); }
    void use(const std::string& key) { game::on_use(*g.items, rt::Value(key)); }
    // back() on an empty container is undefined, so a silent chat reads as an empty string.
    std::string last_chat() { return g.chat.empty() ? std::string() : g.chat.back(); }
    // A body slot that is empty, or was never written, reads as an empty string, so tests compare
    // with "" for nothing worn.
    std::string worn(const char* slot) { return game::safe_ini_player_read_string(*g.store, "wearing", slot); }
    ItemsGame g;
};

// One use makes one exchange, at the best rate the held count reaches. 100 planet locks become 1
// crystal lock; 99 miss that rate and pay 10 for 1 ruby lock, leaving 89, not 9 ruby locks and 9
// over; 9 reach neither rate and stay.
TEST_F(ItemActions, UseExchangesLocksByTheHeldCount) {
    const struct {
        const char* name;
        std::map<std::string, double> held;
        std::string used;
        // Lists items that must stay at 0 as well, so a row also fails when the wrong kind of lock
        // is handed out.
        std::map<std::string, double> after;
        std::string line;
    } cases[] = {
        {"100 planet locks make a crystal lock", {{"obj_block_qj", 100}}, "obj_block_qj",
         {{"obj_block_qj", 0}, {"obj_block_wr", 1}, {"obj_block_qc", 0}},
         "You exchanged `2100 Planet locks `1into `21 Crystal lock`1."},
        {"99 make a ruby lock", {{"obj_block_qj", 99}}, "obj_block_qj",
         {{"obj_block_qj", 89}, {"obj_block_qc", 1}, {"obj_block_wr", 0}},
         "You exchanged `210 Planet locks `1into `21 Ruby lock`1."},
        {"9 are not enough", {{"obj_block_qj", 9}}, "obj_block_qj", {{"obj_block_qj", 9}, {"obj_block_qc", 0}},
         "Not enough items to exchange."},
        {"a ruby lock makes 10 planet locks", {{"obj_block_qc", 2}, {"obj_block_qj", 5}}, "obj_block_qc",
         {{"obj_block_qc", 1}, {"obj_block_qj", 15}}, "You exchanged `21 Ruby lock `1into `210 Planet locks`1."},
        {"no ruby lock held gives nothing", {}, "obj_block_qc", {{"obj_block_qc", 0}, {"obj_block_qj", 0}},
         "Not enough items to exchange."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts and chat lines would carry over from row to row in a shared game.
        ItemsGame fresh;
        fresh.start();
        for (const auto& [k, n] : c.held) fresh.give(k, n);
        game::on_use(*fresh.items, rt::Value(c.used));
        for (const auto& [k, n] : c.after) EXPECT_EQ(fresh.held(k), n) << k;
        // Exactly one line per use, refusals included. It is an ASSERT because the next line
        // indexes the chat.
        ASSERT_EQ(fresh.chat.size(), 1u);
        EXPECT_EQ(fresh.chat[0], c.line);
    }
}

// The tool is given first and so sits in slot 1, the ruby lock in slot 2. The drawer has slot 2 in
// hand; when the exchange uses up the lock, the selection must move to slot 1 rather than point at
// an item no longer held.
TEST_F(ItemActions, TheLastRubyLockPutsTheBreakingToolInTheHand) {
    g.give("break_tool", 1);
    g.give("obj_block_qc", 1);
    g.drawer().item = "obj_block_qc";
    g.drawer().selection = 2;
    use("obj_block_qc");
    EXPECT_EQ(g.held("obj_block_qj"), 10);
    EXPECT_EQ(g.drawer().item, "break_tool");
    EXPECT_EQ(g.drawer().selection, 1);
    // The freed slot took the planet locks.
    EXPECT_EQ(g.stored("inventory_item", "2"), "obj_block_qj");
}

// The fillers take slots 1 to 99 and the planet locks the last one, slot 100. Spending all 100
// locks empties that slot, so the crystal lock fits exactly there.
TEST_F(ItemActions, InAFullInventoryAnExchangeNeedsTheSlotItFrees) {
    for (int i = 1; i <= 99; ++i) g.give("filler" + std::to_string(i), 1);
    g.give("obj_block_qj", 100);
    use("obj_block_qj");
    EXPECT_EQ(g.stored("inventory_item", "100"), "obj_block_wr");
    EXPECT_EQ(g.held("obj_block_wr"), 1);
    EXPECT_TRUE(g.refused.empty());

    // 10 of 50 taken leaves the slot taken: the ruby lock has nowhere to go, so nothing is taken.
    g.give("obj_block_wr", 0);
    // give sets a count and does not add to it: the crystal lock has just been set to 0, which
    // frees slot 100 for these 50 planet locks.
    g.give("obj_block_qj", 50);
    // The first exchange left its line in the chat; without clearing it the last check could not
    // show that the refused one says nothing.
    g.chat.clear();
    use("obj_block_qj");
    EXPECT_EQ(g.held("obj_block_qj"), 50);
    EXPECT_EQ(g.held("obj_block_qc"), 0);
    EXPECT_EQ(g.refused, std::vector<std::string>{"obj_block_qc"});
    EXPECT_TRUE(g.chat.empty());
}

TEST_F(ItemActions, UseTogglesClothesInTheirBodySlot) {
    g.give("santahat", 1);
    g.give("police_hat", 1);
    use("santahat");
    EXPECT_EQ(worn("hat"), "santahat");
    EXPECT_TRUE(g.store->orb_ini_player_exists("safe_wearing", "hat")) << "worn items keep a shadow copy";
    use("santahat");
    EXPECT_EQ(worn("hat"), "");
    // The hat goes back on first, so that the next use has something to replace: one slot holds
    // one item, and the new hat needs no separate taking off.
    use("santahat");
    use("police_hat");
    EXPECT_EQ(worn("hat"), "police_hat");
    use("obj_block_qw");   // no row: nothing worn changes
    EXPECT_EQ(worn("hat"), "police_hat");
    EXPECT_EQ(worn("shirt"), "");
}

// on_wear returns 1 when it takes an item off and 0 otherwise. 0 stands both for putting on and
// for refusing, so each call is followed by a look at the body slot.
TEST_F(ItemActions, OnlyAHeldItemIsPutOnButAWornOneAlwaysComesOff) {
    g.give("scarf", 1);
    EXPECT_EQ(game::on_wear(*g.items, rt::Value("scarf")), 0);
    EXPECT_EQ(worn("face"), "scarf");
    g.give("scarf", 0);   // deleted while worn: it stays worn
    EXPECT_EQ(worn("face"), "scarf");
    EXPECT_EQ(game::on_wear(*g.items, rt::Value("scarf")), 1);
    EXPECT_EQ(worn("face"), "");
    // Held 0 times it cannot be worn again.
    EXPECT_EQ(game::on_wear(*g.items, rt::Value("scarf")), 0);
    EXPECT_EQ(worn("face"), "");
}

TEST_F(ItemActions, WearingArmsTheFigureReloadOfTheLocalPlayer) {
    struct Player : rt::Instance {};
    const rt::KindIndex k = g.game.kinds.add<Player>("obj_player");
    rt::Instance* p = g.game.instance_create(0, 0, k);
    ASSERT_NE(p, nullptr);
    use("obj_block_qw");
    // No frame has run since use, so this is the value the call itself left in the alarm.
    EXPECT_EQ(p->alarm[3], 1) << "every key reloads the figure, wearable or not";
}

TEST_F(ItemActions, ASlotTakesNoToolAndNoWornItem) {
    g.give("scarf", 1);
    const struct {
        const char* item;
        bool wear_scarf;
        const char* expected;
    } cases[] = {
        {"break_tool", false, ""}, {"editing_tool", false, ""}, {"scarf", true, ""},
        {"scarf", false, "scarf"}, {"", false, ""},            {"obj_block_qw", false, "obj_block_qw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.wear_scarf ? " (scarf worn)" : ""));
        // All rows share one game, so each sets the face slot anew; otherwise the scarf worn in
        // the third row would still block the fourth, which expects it to be accepted.
        g.store->orb_ini_player_write("wearing", "face", rt::Value(c.wear_scarf ? "scarf" : ""));
        g.drawer().item = c.item;
        EXPECT_EQ(game::on_slot_select(*g.items), c.expected);
    }
}

// The order of the refusals shows in the rows: a tool with count 0 gets the tool message, not the
// one about 0 items. 2.5 of 3 is refused and not rounded down to 2, while the text "4" counts as a
// number and leaves 1 of 5.
TEST_F(ItemActions, DeleteRefusesToolsZeroFractionsAndMoreThanHeld) {
    const struct {
        const char* key;
        double held;
        rt::Value n;
        double after;
        const char* line;
    } cases[] = {
        {"break_tool", 1, 1, 1, "You can not delete this"},
        {"editing_tool", 1, 0, 1, "You can not delete this"},
        {"obj_block_qw", 5, 0, 5, "You can not delete 0 items"},
        {"obj_block_qw", 5, -2, 5, "You can not delete 0 items"},
        {"obj_block_qw", 3, 2.5, 3, "You can not delete 0 items"},
        {"obj_block_qw", 5, 6, 5, "You can not delete more than you have"},
        {"", 0, 1, 0, "You can not delete more than you have"},
        {"obj_block_qw", 5, 3, 2, ""},
        {"obj_block_qw", 5, 5, 0, ""},
        {"obj_block_qw", 5, "4", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.n.to_string());
        ItemsGame fresh;
        fresh.start();
        if (c.held > 0) fresh.give(c.key, c.held);
        game::on_delete(*fresh.items, rt::Value(c.key), c.n);
        EXPECT_EQ(fresh.held(c.key), c.after);
        EXPECT_EQ(fresh.chat.empty() ? "" : fresh.chat.back(), std::string(c.line));
        // Deleting the whole stack must remove the slot's entry, not leave a blank one. The second
        // condition skips the empty key, which was never given and had no slot.
        if (c.after == 0 && c.held > 0) {
            EXPECT_FALSE(fresh.store->orb_ini_player_exists("inventory_item", "1"));
        }
    }
}

TEST_F(ItemActions, AWornItemMayBeDeletedAndStaysWorn) {
    g.give("cape", 2);
    use("cape");
    game::on_delete(*g.items, rt::Value("cape"), rt::Value(2));
    EXPECT_EQ(g.held("cape"), 0);
    EXPECT_EQ(worn("back"), "cape");
}

// Blanks around the number and leading zeros are allowed, but the rest must be digits to the end:
// "3 4" gives 0, not 3. A number too long is capped, so twenty nines give 1e15, while fifteen
// digits still come through exactly.
TEST(TypedCount, OnlyWholeNumbersOfPlainDigitsCount) {
    const struct {
        const char* typed;
        double count;
    } cases[] = {
        {"3", 3},   {" 12 ", 12}, {"0", 0},     {"", 0},     {"abc", 0},  {"-2", 0},    {"2.5", 0},
        {"+3", 0},  {"1e3", 0},   {"3 4", 0},   {"0x10", 0}, {"007", 7},  {"inf", 0},   {"nan", 0},
        {"123456789012345", 123456789012345}, {"99999999999999999999", 1e15},
    };
    for (const auto& c : cases) EXPECT_EQ(game::typed_count(c.typed), c.count) << '"' << c.typed << '"';
}

} // namespace
