// The gem shop's cards: each one bought with exactly its price, refused one gem short, and
// declined at the question; the card that asks nothing; the log line of the five logged
// cards; packs that draw the same under the same seed, with the Christmas Pack's message.
#include "tests/items/items_fixture.h"

#include "game/items/item_catalogue.h"
#include "game/items/safe_ini_player.h"
#include "game/items/shop_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using items_test::ItemsGame;

// Buys shop cards in a started game and records what comes back through the hooks: notifications,
// log lines and both in-memory copies of the gem balance. A test sets the gems, queues the answer
// to the question through buy, and then compares the result, the stored balance, the recorded
// hooks and the whole inventory. The hooks go in before start so nothing it reports is missed, and
// the fixed name ann makes the log line predictable.
struct ShopGame : ItemsGame {
    ShopGame() {
        items->hooks.notify = [this](const std::string& t) { notes.push_back(t); };
        items->hooks.rlog = [this](std::string_view log, std::string_view user, std::string_view data) {
            logs.push_back(std::string(log) + "|" + std::string(user) + "|" + std::string(data));
        };
        items->hooks.self_name = [] { return std::string("ann"); };
        items->hooks.gems_changed = [this](double delta, double balance) {
            hud += delta;
            global = balance;
        };
        start();
    }
    // Writes through the wrapper so the plain entry and its shadow copy agree, then sets hud and
    // global to the same sum, so that later deltas are counted from it.
    void set_gems(double n) {
        game::safe_ini_player_write(*store, game.platform().random, "status", "gems", rt::Value(n));
        hud = global = n;
    }
    double gems() { return game::safe_ini_player_read_real(*store, "status", "gems"); }
    // The answer is queued before the purchase because shop_buy asks while it runs; null queues
    // nothing, for a card that asks nothing. object must name a listed card, as the lookup result
    // is dereferenced.
    game::ShopResult buy(std::string_view object, const char* answer) {
        if (answer) dialogs().answer(answer);
        return game::shop_buy(*items, *game::shop_card(object));
    }
    // Every held key and count of the 100 slots.
    std::map<std::string, double> held_all() {
        // Keyed by item, so two inventories compare equal whichever slots they use.
        std::map<std::string, double> out;
        for (int s = 1; s <= 100; ++s) {
            const std::string key = stored("inventory_item", std::to_string(s));
            if (!key.empty()) out[key] = held(key);
        }
        return out;
    }
    std::vector<std::string> notes, logs;
    double hud = 0, global = 0;
};

TEST(Shop, CardTableMatchesTheShop) {
    const auto cards = game::shop_cards();
    ASSERT_EQ(cards.size(), 18u);
    const auto* door = game::shop_card("obj_shop_planetdoor");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(game::shop_info(*door), "Move the entrance\r\nto where ever \r\nyou want!");
    EXPECT_EQ(game::shop_price(*door), "3500");
    // A backtick and a 2 come directly before the price, so the digits 23500 are that 2 and then
    // 3500.
    EXPECT_EQ(game::shop_bought_text(*door), "Bought `2Access Door `1 for `23500 `1gems.");
    EXPECT_EQ(game::shop_sorry_text(*door), "Sorry, you can't afford this item, it costs `23500 `1gems.");
    EXPECT_EQ(game::shop_question(*door), "Do you want to buy Access Door");
    for (const auto& c : cards) {
        SCOPED_TRACE(std::string(c.object));
        if (!c.item.empty()) {
            EXPECT_TRUE(game::item_known(c.item)) << c.item;
        }
        for (auto k : c.set_items) EXPECT_TRUE(game::item_known(k)) << k;
    }
    for (const auto& e : game::christmas_pack()) EXPECT_TRUE(game::item_known(e.item)) << e.item;
    for (const auto& e : game::prehistoric_pack()) EXPECT_TRUE(game::item_known(e.item)) << e.item;
    EXPECT_EQ(game::christmas_pack().size(), 21u);
    EXPECT_EQ(game::prehistoric_pack().size(), 8u);
}

TEST(Shop, EveryCardBuysAtItsPriceAndIsRefusedOneGemShort) {
    for (const auto& card : game::shop_cards()) {
        SCOPED_TRACE(std::string(card.object));
        const char* yes = card.asks ? "yes" : nullptr;
        {
            // One gem short: the sorry notification, nothing taken or given.
            ShopGame g;
            g.set_gems(card.cost - 1);
            const auto before = g.held_all();
            EXPECT_EQ(g.buy(card.object, yes), game::ShopResult::too_few_gems);
            EXPECT_EQ(g.gems(), card.cost - 1);
            EXPECT_EQ(g.held_all(), before);
            EXPECT_EQ(g.notes, std::vector<std::string>{game::shop_sorry_text(card)});
            EXPECT_TRUE(g.logs.empty());
        }
        {
            // Answering no: nothing at all.
            ShopGame g;
            g.set_gems(card.cost);
            // The decline comes first in the same game: it costs nothing, so the purchase after it
            // still has the exact price to spend.
            if (card.asks) {
                EXPECT_EQ(g.buy(card.object, "no"), game::ShopResult::declined);
                EXPECT_EQ(g.gems(), card.cost);
                EXPECT_TRUE(g.notes.empty());
                EXPECT_TRUE(g.held_all().empty());
            }
            // Exactly the price: bought, 0 left, both copies in step, the items given.
            g.notes.clear();
            EXPECT_EQ(g.buy(card.object, yes), game::ShopResult::bought);
            EXPECT_EQ(g.gems(), 0);
            // set_gems put the price in both copies, so a delta of minus the price and a balance
            // of 0 bring both to 0.
            EXPECT_EQ(g.hud, 0);
            EXPECT_EQ(g.global, 0);
            EXPECT_EQ(g.notes, std::vector<std::string>{game::shop_bought_text(card)});
            const auto got = g.held_all();
            switch (card.grant) {
            case game::ShopGrant::single: EXPECT_EQ(got, (std::map<std::string, double>{{std::string(card.item), 1}})); break;
            case game::ShopGrant::set:
                EXPECT_EQ(got.size(), 4u);
                for (auto k : card.set_items) EXPECT_EQ(g.held(std::string(k)), 1) << k;
                break;
            // Other grants must leave one entry, whichever it is; the amounts in the packs are
            // checked by the seeded draw test.
            default: EXPECT_EQ(got.size(), 1u); break;
            }
            // Matched by kind and text, since other dialogs may be shown too, such as the
            // Christmas Pack's message.
            const bool question_asked = std::ranges::any_of(g.dialogs().asked(), [&](const auto& a) {
                return a.kind == rt::ScriptedDialogs::Kind::question && a.text == game::shop_question(card);
            });
            EXPECT_EQ(question_asked, card.asks);
            // One line at most: the declined press above must not have logged.
            EXPECT_EQ(g.logs, card.logged ? std::vector<std::string>{"Lock Purchase|ann|Purchase"}
                                          : std::vector<std::string>{});
        }
    }
}

TEST(Shop, TheSecondCapeCostsTenThousandOnOnePress) {
    ShopGame g;
    g.set_gems(25000);
    EXPECT_EQ(g.buy("obj_shop_basicwings", nullptr), game::ShopResult::bought);
    EXPECT_EQ(g.gems(), 15000);
    EXPECT_EQ(g.held("cape"), 1);
    EXPECT_TRUE(g.dialogs().asked().empty());
}

// The entries a run of pack purchases gives under one seed, a frame apart on a manual
// clock (the Christmas Pack reseeds from the clock).
std::vector<std::map<std::string, double>> pack_draws(std::string_view card, uint64_t seed) {
    ShopGame g;
    auto clock = std::make_unique<rt::ManualClock>();
    // The platform takes ownership of the clock, so this raw pointer is kept to advance it and is
    // valid while g lives.
    rt::ManualClock* frames = clock.get();
    g.game.platform().clock = std::move(clock);
    g.game.platform().random.seed(seed);
    std::vector<std::map<std::string, double>> out;
    for (int i = 0; i < 12; ++i) {
        // Without a moving clock the Christmas Pack would reseed alike each time and could give
        // one entry twelve times.
        frames->advance_us(16'667);
        // set_gems also draws from the seeded random for the shadow copy's prefix, so adding or
        // moving calls here can change what a pack draws.
        g.set_gems(2000);
        // Emptied so that held_all below shows this purchase alone. The loop walks a copy, so
        // clearing slots does not disturb it.
        for (const auto& [key, n] : g.held_all()) g.give(key, 0);
        EXPECT_EQ(g.buy(card, "yes"), game::ShopResult::bought);
        out.push_back(g.held_all());
    }
    return out;
}

TEST(Shop, PacksDrawTheSameUnderTheSameSeedAndGiveTheListedAmount) {
    for (std::string_view card : {"obj_shop_prehistoric_pack", "obj_shop_christmaspack"}) {
        SCOPED_TRACE(std::string(card));
        const auto pack = card == "obj_shop_christmaspack" ? game::christmas_pack() : game::prehistoric_pack();
        const auto a = pack_draws(card, 7), b = pack_draws(card, 7);
        EXPECT_EQ(a, b);
        std::set<std::string> seen;
        for (const auto& got : a) {
            ASSERT_EQ(got.size(), 1u);
            const auto& [key, n] = *got.begin();
            seen.insert(key);
            const auto it = std::ranges::find_if(pack, [&](const auto& e) { return e.item == key; });
            ASSERT_NE(it, pack.end()) << key;
            EXPECT_EQ(n, it->amount) << key;
        }
        EXPECT_GT(seen.size(), 1u) << "twelve draws all gave one entry";
    }
}

TEST(Shop, TheChristmasPackNamesItsPrizeByTitle) {
    ShopGame g;
    g.set_gems(2000);
    EXPECT_EQ(g.buy("obj_shop_christmaspack", "yes"), game::ShopResult::bought);
    const auto got = g.held_all();
    ASSERT_EQ(got.size(), 1u);
    const auto& asked = g.dialogs().asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().kind, rt::ScriptedDialogs::Kind::message);
    // The prize is random, so its name is looked up from the one held key; the message must come
    // last, after the question.
    EXPECT_EQ(asked.back().text, "You got " + game::item_name(got.begin()->first));
}

} // namespace
