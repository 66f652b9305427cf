// A trade's deal on one inventory: which counts a slot takes, when the items may move (held
// as many times as offered, room for new kinds), the move itself, how two sides' deals are
// compared, and the values and log text that leave the game.
#include "game/players/social/trade_deal.h"

#include "game/items/inventory_store.h"
#include "game/items/player_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>

namespace {

using game::TradeCheck;
using game::TradeDeal;
using game::TradeItem;

// Pads the list with default items to game::trade_slots entries, so a case writes out just the
// slots that matter. A list longer than that would be cut short by the same resize.
std::vector<TradeItem> slots(std::vector<TradeItem> items) {
    items.resize(game::trade_slots);
    return items;
}

// A memory store with an inventory on top. store must stay declared before inv, because inv takes
// its address when the members are initialised in that order. Each entry of held is written
// through inventory_item_set, so the tests start from an inventory filled by the game's own code.
struct Pack {
    game::MemoryPlayerStore store;
    game::Inventory inv{&store, {}};
    explicit Pack(const std::map<std::string, double>& held) {
        for (const auto& [key, n] : held) game::inventory_item_set(inv, rt::Value(key), rt::Value(n));
    }
    double get(const std::string& key) const { return game::inventory_item_get(inv, rt::Value(key)); }
};

// The answer is an optional: 0 of 5 is a valid count of 0.0, while 6 of 5, 2.5 of 5 and NaN give
// nullopt. Infinity is tried against 1e300 held, so even a huge stock must not let it through.
TEST(TradeDeal, ASlotTakesZeroOrAWholeCountUpToWhatIsHeld) {
    const struct {
        double answer, held;
        std::optional<double> count;
    } cases[] = {
        {0, 5, 0.0},          {3, 5, 3.0},           {5, 5, 5.0},           {6, 5, std::nullopt},
        {2.5, 5, std::nullopt}, {-1, 5, std::nullopt}, {-0.5, 5, std::nullopt}, {1, 0, std::nullopt},
        {0.5, 5, std::nullopt}, {std::numeric_limits<double>::quiet_NaN(), 5, std::nullopt},
        {std::numeric_limits<double>::infinity(), 1e300, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(game::trade_count_answer(c.answer, c.held), c.count) << c.answer << " of " << c.held;
}

// Each case runs trade_check on a fresh Pack and, if it passes, trade_exchange on the same one. In
// the plain swap 10 blocks less 4 leave 6, one cape arrives and the 2 pickaxes stay. In the
// two-slot case 3 + 3 = 6 is more than the 5 held, although either slot alone would pass.
TEST(TradeDeal, ItemsMoveOnlyWhenHeldAndWhenNewKindsFindRoom) {
    const struct {
        const char* what;
        std::map<std::string, double> held;
        TradeDeal deal;
        TradeCheck check;
        std::map<std::string, double> after;   // when the check passed
    } cases[] = {
        {"a plain swap", {{"pickaxe", 2}, {"obj_block_qw", 10}},
         {slots({{"obj_block_qw", 4}}), slots({{"cape", 1}})}, TradeCheck::ok,
         {{"obj_block_qw", 6}, {"cape", 1}, {"pickaxe", 2}}},
        {"everything given frees the slot", {{"obj_block_qw", 4}},
         {slots({{"obj_block_qw", 4}}), slots({{"cape", 1}, {"pickaxe", 3}})}, TradeCheck::ok,
         {{"obj_block_qw", 0}, {"cape", 1}, {"pickaxe", 3}}},
        {"fewer held than offered", {{"obj_block_qw", 3}}, {slots({{"obj_block_qw", 4}}), slots({})},
         TradeCheck::short_of_items, {}},
        {"one key in two slots counts twice", {{"obj_block_qw", 5}},
         {slots({{"obj_block_qw", 3}, {"OBJ_BLOCK_QW", 3}}), slots({})}, TradeCheck::short_of_items, {}},
        {"letter case names the same item", {{"Pickaxe", 2}}, {slots({{"pickaxe", 2}}), slots({{"Cape", 1}})},
         TradeCheck::ok, {{"pickaxe", 0}, {"cape", 1}}},
        {"a gift to a held kind needs no slot", {{"cape", 1}}, {slots({}), slots({{"cape", 2}})}, TradeCheck::ok,
         {{"cape", 3}}},
        {"nothing for nothing", {}, {slots({}), slots({})}, TradeCheck::ok, {}},
    };
    for (const auto& c : cases) {
        Pack p(c.held);
        EXPECT_EQ(game::trade_check(p.inv, c.deal), c.check) << c.what;
        // A refused deal has an empty after map and is not exchanged.
        if (c.check != TradeCheck::ok) continue;
        game::trade_exchange(p.inv, c.deal);
        // An item given away completely is read back as 0, so it can be listed in after like the
        // others.
        for (const auto& [key, n] : c.after) EXPECT_EQ(p.get(key), n) << c.what << ": " << key;
    }
}

TEST(TradeDeal, AFullInventoryTakesNewKindsOnlyIntoSlotsItGivesUp) {
    std::map<std::string, double> full;
    // Distinct keys make each entry take its own slot. Two of each are held, so giving one keeps
    // the slot and giving both frees it.
    for (int i = 1; i <= game::inventory_slot_count; ++i) full["obj_block_k" + std::to_string(i)] = 2;
    Pack p(full);
    const TradeDeal keeps_all{slots({{"obj_block_k1", 1}}), slots({{"cape", 1}})};
    EXPECT_EQ(game::trade_check(p.inv, keeps_all), TradeCheck::no_room);
    const TradeDeal gives_one_up{slots({{"obj_block_k1", 2}}), slots({{"cape", 1}})};
    EXPECT_EQ(game::trade_check(p.inv, gives_one_up), TradeCheck::ok);
    // One slot is freed but two new kinds arrive, so the second finds no place.
    const TradeDeal two_new{slots({{"obj_block_k1", 2}}), slots({{"cape", 1}, {"pickaxe", 1}})};
    EXPECT_EQ(game::trade_check(p.inv, two_new), TradeCheck::no_room);
    // The three checks above ran on this same pack, so the exchange also relies on trade_check
    // leaving the inventory as it was.
    game::trade_exchange(p.inv, gives_one_up);
    EXPECT_EQ(p.get("cape"), 1);
    EXPECT_EQ(p.get("obj_block_k1"), 0);
}

// A deal is written as gives, then gets, so the other side's matching deal is the same pair turned
// round. With b2 one side expects 2 capes and the other gives 3, which must not match.
TEST(TradeDeal, TwoSidesMatchWhenEachGivesWhatTheOtherGets) {
    const auto a = slots({{"pickaxe", 1}}), b = slots({{"cape", 2}}), b2 = slots({{"cape", 3}});
    EXPECT_TRUE(game::trade_deals_match({a, b}, {b, a}));
    EXPECT_FALSE(game::trade_deals_match({a, b}, {b2, a})) << "the other changed its offer since";
    EXPECT_FALSE(game::trade_deals_match({a, b}, {a, b})) << "the same side twice";
}

TEST(TradeDeal, ValuesAndLogTextKeepTheSlotOrder) {
    const TradeDeal d{slots({{"pickaxe", 2}, {"", 0}, {"cape", 1}}), slots({{"obj_block_qw", 40}})};
    const std::vector<rt::Value> offer = game::trade_offer_values(d.gives);
    // A key and a count for each of four slots make 8 values. The empty second slot keeps its
    // place, so the cape of the third slot is at index 2 * 2 = 4.
    ASSERT_EQ(offer.size(), 8u);
    EXPECT_EQ(offer[0], rt::Value("pickaxe"));
    EXPECT_EQ(offer[1], rt::Value(2.0));
    EXPECT_EQ(offer[4], rt::Value("cape"));
    const auto accept = game::trade_deal_values(game::trade_action_accept, d, 1234, true);
    // One action, 8 values given, 8 values got, the flag and the ticket make 19. The first key got
    // is therefore at 1 + 8 = 9.
    ASSERT_EQ(accept.size(), 19u);
    EXPECT_EQ(accept[0], rt::Value(2.0));
    EXPECT_EQ(accept[9], rt::Value("obj_block_qw"));
    EXPECT_EQ(accept[10], rt::Value(40.0));
    EXPECT_EQ(accept[17], rt::Value(1.0));
    EXPECT_EQ(accept[18], rt::Value(1234.0)) << "the ticket of the acceptance";
    const auto exchanged = game::trade_deal_values(game::trade_action_exchanged, d, 1234);
    // Called without the last argument, the list has no flag, and the ticket moves up from index
    // 18 to 17.
    ASSERT_EQ(exchanged.size(), 18u);
    EXPECT_EQ(exchanged[17], rt::Value(1234.0));
    // Each slot is its key directly followed by its count, so an empty slot reads "0". Three
    // spaces part the slots and four part the two sides.
    EXPECT_EQ(game::trade_log_text(d), "pickaxe2   0   cape1   0    obj_block_qw40   0   0   0");
}

} // namespace
