// Inventory store: slot search (case-blind match, first free slot), counts as text,
// freeing slots with their shadow copies, the drawer's copies, and the full inventory.
#include "game/items/inventory_store.h"

#include "game/items/safe_ini_player.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using game::Inventory;
using game::MemoryPlayerStore;

// Runs the store's free functions on an in-memory player store with all three hooks bound to
// recorders, so a test can compare what was stored, what the drawer was told and what was refused.
// SetUp binds them before each test body, and no game is started.
class InventoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        inv.store = &store;
        inv.hooks.drawer_slot_set = [this](int slot, const std::string& key, double count) {
            drawer[slot] = {key, count};
        };
        inv.hooks.drawer_slot_clear = [this](int slot) { drawer[slot] = {"", 0}; };
        inv.hooks.inventory_full = [this](const std::string& key) { refused.push_back(key); };
    }
    double get(const rt::Value& key) { return game::inventory_item_get(inv, key); }
    void set(const rt::Value& key, const rt::Value& n) { game::inventory_item_set(inv, key, n); }
    // The result is the slot that holds the key, otherwise the first free slot, and 0 when there
    // is neither. A non-zero result therefore does not prove that the key is held.
    int find(const rt::Value& key) { return game::inventory_item_find(inv, key); }
    // This and stored_count read the plain sections straight from the store, so a shadow copy that
    // changes the result of get does not show here.
    std::string stored_key(int slot) { return store.orb_ini_player_read("inventory_item", std::to_string(slot)).to_string(); }
    rt::Value stored_count(int slot) { return store.orb_ini_player_read("inventory_item_count", std::to_string(slot)); }
    void fill_all_slots() {
        // A hundred different keys take one slot each, which uses up every slot the inventory has.
        for (int i = 1; i <= 100; ++i) set("key" + std::to_string(i), 1);
    }

    // Declared before inv, which keeps a pointer to it: members are destroyed in reverse order, so
    // the pointer stays valid for as long as inv lives.
    MemoryPlayerStore store;
    Inventory inv;
    std::map<int, std::pair<std::string, double>> drawer;
    std::vector<std::string> refused;
};

TEST_F(InventoryStore, FirstLoginToolsLandInSlotsOneAndTwo) {
    set("break_tool", 1);
    set("editing_tool", 1);
    EXPECT_EQ(stored_key(1), "break_tool");
    EXPECT_EQ(stored_key(2), "editing_tool");
    EXPECT_EQ(stored_count(1), rt::Value("1"));
    EXPECT_EQ(get("break_tool"), 1);
    EXPECT_EQ(get("editing_tool"), 1);
}

TEST_F(InventoryStore, NewKeyTakesTheFirstFreeSlotHeldKeyKeepsItsSlot) {
    for (int i = 1; i <= 5; ++i) set("item" + std::to_string(i), i);
    set("item3", 0);
    // Slot 3 is free by now, yet the search goes past it to the slot that holds the key. Stopping
    // at the first free slot would store item5 a second time in slot 3.
    EXPECT_EQ(find("item5"), 5);
    set("item5", 9);
    EXPECT_EQ(stored_key(5), "item5");
    EXPECT_EQ(stored_key(3), "");
    set("fresh", 2);
    EXPECT_EQ(stored_key(3), "fresh");
    // With slot 3 taken again, slots 1 to 5 are filled and an unknown key is given slot 6.
    EXPECT_EQ(find("anything_else"), 6);
}

// A held key keeps the case it is stored in: block_index and the wear rules compare keys
// exactly, so "OBJ_BLOCK_QW" stored in place of "obj_block_qw" could no longer be placed.
TEST_F(InventoryStore, KeysMatchIgnoringLetterCaseAndKeepTheStoredCase) {
    set("obj_block_qw", 7);
    EXPECT_EQ(get("OBJ_BLOCK_QW"), 7);
    EXPECT_EQ(find("Obj_Block_Qw"), 1);
    set("OBJ_BLOCK_QW", 4);
    EXPECT_EQ(stored_key(1), "obj_block_qw");
    EXPECT_EQ(drawer[1].first, "obj_block_qw");
    EXPECT_EQ(stored_count(1), rt::Value("4"));
    EXPECT_EQ(get("obj_block_qw"), 4);
    // The whole key must match: a key that merely starts with a held one counts as new and gets
    // the free slot 2.
    EXPECT_EQ(find("obj_block_qw2"), 2);
}

TEST_F(InventoryStore, CountsAreStoredAsDecimalText) {
    // Whole counts are written without decimals or exponent and fractions with two decimals; a
    // count given as text is read as a number first, so " 3 " is stored as "3".
    const struct { rt::Value count; std::string stored; double read_back; } cases[] = {
        {5, "5", 5}, {2.5, "2.50", 2.5}, {rt::Value("12"), "12", 12}, {rt::Value(" 3 "), "3", 3},
        {1, "1", 1}, {1e6, "1000000", 1e6},
    };
    for (const auto& c : cases) {
        set("obj_block_qe", c.count);
        const rt::Value v = stored_count(1);
        ASSERT_TRUE(v.is_string());
        EXPECT_EQ(v.text(), c.stored);
        EXPECT_EQ(get("obj_block_qe"), c.read_back);
    }
}

TEST_F(InventoryStore, StoredCountsThatAreNotPositiveReadAsZero) {
    const struct { const char* text; double expected; } cases[] = {
        {"2.50", 2.5}, {"0", 0}, {"-4", 0}, {"abc", 0}, {"", 0}, {"7", 7},
        // Texts the number reader would take as infinite or undefined are no counts.
        {"inf", 0}, {"INF", 0}, {"infinity", 0}, {"nan", 0}, {"-nan", 0}, {"1e999", 0},
    };
    for (const auto& c : cases) {
        // Key and count are written past inventory_item_set, which would free the slot for a count
        // below one instead of storing such a text.
        store.orb_ini_player_write("inventory_item", "1", "ghost");
        store.orb_ini_player_write("inventory_item_count", "1", c.text);
        EXPECT_EQ(get("ghost"), c.expected) << c.text;
    }
    // The key entry remains, so the slot still matches and only its count is absent.
    store.orb_ini_player_delete("inventory_item_count", "1");
    EXPECT_EQ(get("ghost"), 0);
}

TEST_F(InventoryStore, CountsBelowOneFreeTheSlotWithItsShadowCopies) {
    // The limit is one, not zero: 0.999 frees the slot, and so does a text that is no number.
    const rt::Value below_one[] = {0, -2, 0.5, 0.999, rt::Value("0"), rt::Value("junk")};
    rt::Random r(1);
    for (const auto& n : below_one) {
        set("santahat", 3);
        game::safe_ini_player_write(store, r, "inventory_item_count", "1", 3);   // a stray shadow copy
        drawer.clear();
        set("santahat", n);
        // Reads prefer a shadow copy, so one left behind would still supply a key or count for the
        // freed slot.
        for (const char* section : {"inventory_item", "inventory_item_count", "safe_inventory_item",
                                    "safe_inventory_item_count"})
            EXPECT_FALSE(store.orb_ini_player_exists(section, "1")) << section << " after " << n.to_string();
        EXPECT_EQ(drawer[1], (std::pair<std::string, double>{"", 0}));
        EXPECT_EQ(get("santahat"), 0);
    }
}

TEST_F(InventoryStore, ReadsPreferAShadowCopyOfAnInventoryEntry) {
    set("obj_block_qw", 5);
    // A shadow text is a number, an underscore and the value: "123_9" reads as 9 and wins over the
    // plain 5.
    store.orb_ini_player_write("safe_inventory_item_count", "1", "123_9");
    EXPECT_EQ(get("obj_block_qw"), 9);
    store.orb_ini_player_write("safe_inventory_item", "2", "456_ghost");
    // Slot 2 has no plain entry: the search still sees the shadow key, the free-slot pass does not.
    EXPECT_EQ(find("ghost"), 2);
    EXPECT_EQ(find("new_key"), 2);
}

TEST_F(InventoryStore, TheEmptyKey) {
    EXPECT_EQ(get(""), 0);
    set("", 0);
    EXPECT_TRUE(store.sent().empty());
    set("", 3);
    EXPECT_EQ(stored_key(1), "");
    EXPECT_TRUE(store.orb_ini_player_exists("inventory_item", "1"));
    EXPECT_EQ(get(""), 3);
}

TEST_F(InventoryStore, UnchangedWritesAndFreeingNothingSendNothing) {
    set("ghost", 2);
    store.clear_sent();
    set("ghost", 2);
    set("GHOST", rt::Value("2"));   // the stored case is kept: nothing changed
    EXPECT_TRUE(store.sent().empty());
    set("not_held", 0);
    set("not_held", -5);
    EXPECT_TRUE(store.sent().empty());
    // Slot 1 holds ghost, and setting a key that is not held to zero or less has taken no slot, so
    // 2 is still the first free one.
    EXPECT_EQ(find("not_held"), 2);
}

TEST_F(InventoryStore, DrawerCopyFollowsEverySet) {
    set("obj_block_qj", 12);
    // The hook receives the count as a number, while the store keeps it as text.
    EXPECT_EQ(drawer[1], (std::pair<std::string, double>{"obj_block_qj", 12}));
    set("obj_block_qj", 2.5);
    EXPECT_EQ(drawer[1], (std::pair<std::string, double>{"obj_block_qj", 2.5}));
    set("obj_block_qj", 0);
    EXPECT_EQ(drawer[1], (std::pair<std::string, double>{"", 0}));
    // Without a drawer the store works the same.
    inv.hooks = {};
    set("obj_block_qj", 4);
    EXPECT_EQ(get("obj_block_qj"), 4);
}

TEST_F(InventoryStore, AFullInventoryRefusesANewKindWithANotification) {
    fill_all_slots();
    store.clear_sent();
    // Slots are numbered from 1, so 0 can stand for no slot. A set has to stop on it, or the
    // refused item would be written as an entry of slot 0.
    EXPECT_EQ(find("ghost"), 0);
    EXPECT_EQ(get("ghost"), 0);
    set("ghost", 1);
    EXPECT_EQ(refused, std::vector<std::string>{"ghost"});
    EXPECT_TRUE(store.sent().empty());
    EXPECT_FALSE(store.orb_ini_player_exists("inventory_item", "0"));
    set("ghost", 0);   // nothing to free, nothing to tell
    EXPECT_EQ(refused.size(), 1u);
    // Held kinds still change, and a freed slot takes the next new kind.
    set("key50", 3);
    EXPECT_EQ(get("key50"), 3);
    set("key7", 0);
    set("ghost", 1);
    EXPECT_EQ(stored_key(7), "ghost");
    EXPECT_EQ(refused.size(), 1u);
    // The notification shows a capitalised name, not the raw key; the search for "Ghost" is
    // case-sensitive.
    EXPECT_NE(game::inventory_full_text("ghost").find("Ghost"), std::string::npos);
}

TEST_F(InventoryStore, ExchangeInAFullInventoryFreesTheSlotBeforeTheGift) {
    // Together with obj_block_qj in slot 100 this fills the inventory. Paying 100 of 100 leaves 0
    // and frees that slot, so the gift fits there. With the gift set first, it would find no slot
    // and be refused.
    for (int i = 1; i <= 99; ++i) set("key" + std::to_string(i), 1);
    set("obj_block_qj", 100);
    set("obj_block_qj", get("obj_block_qj") - 100);
    set("obj_block_wr", get("obj_block_wr") + 1);
    EXPECT_EQ(stored_key(100), "obj_block_wr");
    EXPECT_TRUE(refused.empty());
}

TEST_F(InventoryStore, SlotsBeyondTheDrawerCountLikeTheOthers) {
    for (int i = 1; i <= 85; ++i) set("key" + std::to_string(i), i);
    // The drawer's grid ends at slot 80, but keys in higher slots are searched, counted and
    // matched without regard to case in the same way.
    EXPECT_EQ(get("key85"), 85);
    EXPECT_EQ(find("KEY83"), 83);
}

TEST_F(InventoryStore, NumbersAsKeysAndCountsThatAreNotFinite) {
    set(rt::Value(42), 2);
    // A number used as a key is turned into its text, so 42 and "42" name the same item.
    EXPECT_EQ(stored_key(1), "42");
    EXPECT_EQ(get("42"), 2);
    store.clear_sent();
    set("ghost", std::numeric_limits<double>::infinity());
    set("ghost", std::numeric_limits<double>::quiet_NaN());
    // Neither infinity nor NaN compares as less than one, so the rule that frees a slot does not
    // catch them; they have to be turned away separately, before anything is written.
    EXPECT_TRUE(store.sent().empty());
}

TEST_F(InventoryStore, WithoutAStoreNothingHappens) {
    // The store pointer is left unset here: find and get answer 0, and the set has to return
    // without using it.
    Inventory none;
    EXPECT_EQ(game::inventory_item_find(none, "x"), 0);
    EXPECT_EQ(game::inventory_item_get(none, "x"), 0);
    game::inventory_item_set(none, "x", 3);
}

} // namespace
