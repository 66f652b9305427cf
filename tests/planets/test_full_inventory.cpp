// Every giver at a full inventory: 100 slots of other items, on a planet of the whole game.
// Each row gives in its own way (a shop card, a pack, a fuse station, a random quest's claim,
// a chain step's claim, a lock exchange, /give, /modset, a trade, a dropped stack). None
// finds a slot for what it gives, so gems, held items and quest state stay as they were,
// nothing is granted and the full-inventory notification names the item. The last rows show
// the same givers where a take empties the slot the gift needs.
#include "planet_game.h"

#include "game/items/fuse_station.h"
#include "game/items/quest_boards.h"
#include "game/items/safe_ini_player.h"
#include "game/items/item_actions.h"
#include "game/items/shop_cards.h"
#include "game/planets/item_stack.h"
#include "game/planets/planet_record.h"
#include "game/planets/tile_kinds.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/social/obj_trade.h"
#include "runtime/dialogs.h"
#include "service/orb_others.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using planet_test::PlanetGame;

constexpr double kGems = 20000;
constexpr int64_t kPartner = 42;

struct State {
    std::map<std::string, double> items;
    std::map<std::string, std::string> quests;   // every quest entry as text
    double gems = 0;
    bool operator==(const State&) const = default;
};

State state_of(PlanetGame& g) {
    State s;
    game::PlayerStore& store = *g.inventory().store;
    for (int slot = 1; slot <= game::inventory_slot_count; ++slot) {
        const std::string key = game::safe_ini_player_read_string(store, game::inventory_item_section, std::to_string(slot));
        if (!key.empty()) s.items[key] = game::inventory_item_get(g.inventory(), rt::Value(key));
    }
    for (const char* section : {"quests", "halloweenquests", "winterquests"})
        for (const char* key : {"current", "current2", "progress", "completed"})
            if (store.orb_ini_player_exists(section, key))
                s.quests[std::string(section) + ">" + key] = store.orb_ini_player_read(section, key).to_string();
    s.gems = game::safe_ini_player_read_real(store, "status", "gems");
    return s;
}

// The held items first, then other items until every slot is taken.
void fill(PlanetGame& g, const std::vector<std::pair<std::string, double>>& held) {
    for (const auto& [key, n] : held) game::inventory_item_set(g.inventory(), rt::Value(key), rt::Value(n));
    for (int i = 0; game::inventory_item_find(g.inventory(), rt::Value("not_held")) != 0; ++i)
        game::inventory_item_set(g.inventory(), rt::Value("filler_" + std::to_string(i)), rt::Value(2));
}

void quest(PlanetGame& g, const char* section, const char* key, double v) {
    g.inventory().store->orb_ini_player_write(section, key, rt::Value(v));
}

bool shop(PlanetGame& g, const char* object) {
    const game::ShopCard* card = game::shop_card(object);
    if (card->asks) dynamic_cast<rt::ScriptedDialogs&>(*g.game.platform().dialogs).answer("yes");
    return game::shop_buy(g.ctx->items, *card) == game::ShopResult::bought;
}

// A trade window with a partner who offers one `gift`; the own offer is one of `own`, then
// F6. True when the acceptance went out.
bool trade_accept(PlanetGame& g, const std::string& own, const std::string& gift) {
    service::OrbOtherPlayer& partner = g.orb().__player.add(kPartner);
    partner.name = "TL_Partner";
    partner.publish("username", rt::Value("Partner"));
    g.ctx->social.hooks.trade_open(kPartner);
    g.frame();
    game::obj_trade* t = game::trade_window(g.game);
    if (!t) return false;
    t->item[0] = {own, 1};
    t->partner_offer({{gift, 1}, {}, {}, {}});
    g.game.input.key_down(rt::vk::f1 + 5);
    g.frame();
    g.game.input.key_up(rt::vk::f1 + 5);
    g.frame();
    return t->accepted == 1;
}

// A stack of 5 Dirt blocks at (96, 96); true when the player touching it claims it.
bool touch_stack(PlanetGame& g) {
    g.game_entry("drop", "EARTHobj_wall_qwd9696", rt::Value(5));
    g.put_player(400, 110);
    game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_qwd"), 96, 96);
    g.frame();
    auto* s = dynamic_cast<game::obj_item_stack*>(g.game.instance_first(g.game.kinds.find("obj_wall_qwd")));
    if (!s) return false;
    g.put_player(100, 110);
    g.frame(3);
    return s->claimed;
}

struct Row {
    const char* giver;
    std::vector<std::pair<std::string, double>> held;   // besides the filler
    std::string refused;   // the item named by the notification; "" for any
    std::function<bool(PlanetGame&)> give;   // true when it granted
    std::function<void(PlanetGame&)> before = [](PlanetGame&) {};
};

TEST(FullInventory, EveryGiverTakesNothingGrantsNothingAndTellsThePlayer) {
    const Row rows[] = {
        {"shop card: Moon Blast", {}, "moonblast", [](PlanetGame& g) { return shop(g, "obj_shop_moonblast"); }},
        {"shop card: Land lock", {}, "obj_block_qj", [](PlanetGame& g) { return shop(g, "obj_shop_planet_lock"); }},
        {"shop set: Race Pack", {{"running_shoes", 1}}, "running_pants",
         [](PlanetGame& g) { return shop(g, "obj_shop_racepack"); }},
        {"pack: Christmas Pack", {}, "", [](PlanetGame& g) { return shop(g, "obj_shop_christmaspack"); }},
        {"pack: Prehistoric Pack", {}, "", [](PlanetGame& g) { return shop(g, "obj_shop_prehistoric_pack"); }},
        {"fuse station", {{"obj_block_qe", 2}, {"obj_block_wp", 2}}, "obj_block_qt",
         [](PlanetGame& g) {
             std::string a = "obj_block_qe", b = "obj_block_wp";
             return game::fuse_station(g.ctx->items, a, b);
         }},
        {"random quest: claim of quest 2", {}, "obj_block_qj",
         [](PlanetGame& g) {
             game::RandomBoard board;
             board.create(g.ctx->items);
             board.step(g.ctx->items);
             board.click(g.ctx->items);
             return board.current == 0;
         },
         [](PlanetGame& g) {
             quest(g, "quests", "current", 2);
             quest(g, "quests", "progress", 12);
             quest(g, "quests", "completed", 1);
         }},
        {"chain step: Halloween step 1", {{"ghost", 6}}, "obj_block_ss",
         [](PlanetGame& g) {
             game::ChainBoard board(game::halloween_chain());
             board.create(g.ctx->items);
             board.step(g.ctx->items);
             board.click(g.ctx->items);
             return board.current2 != 1;
         },
         [](PlanetGame& g) {
             quest(g, "halloweenquests", "current2", 1);
             quest(g, "halloweenquests", "completed", 1);   // as a board saw 6 ghosts held
         }},
        {"lock exchange: a Ruby lock", {{"obj_block_qc", 2}}, "obj_block_qj",
         [](PlanetGame& g) {
             game::on_use(g.ctx->items, rt::Value("obj_block_qc"));
             return game::inventory_item_get(g.inventory(), rt::Value("obj_block_qj")) > 0;
         }},
        {"/give", {}, "pickaxe",
         [](PlanetGame& g) {
             game::chat_send(*g.ctx, rt::Value("/give pickaxe"));
             return game::inventory_item_get(g.inventory(), rt::Value("pickaxe")) > 0;
         },
         [](PlanetGame& g) {
             g.orb().__self_admininfo = 1;
             g.ctx->settings.privileged_moderators = {"tester"};
         }},
        {"/modset", {{"police_shirt", 1}, {"police_pants", 1}, {"police_shoes", 1}}, "police_hat",
         [](PlanetGame& g) {
             game::chat_send(*g.ctx, rt::Value("/modset"));
             return game::inventory_item_get(g.inventory(), rt::Value("police_hat")) > 0;
         },
         [](PlanetGame& g) { g.orb().__self_admininfo = 1; }},
        {"trade: the partner's offer", {{"cape", 2}}, "santahat",
         [](PlanetGame& g) { return trade_accept(g, "cape", "santahat"); }},
        {"pick-up of a stack", {}, "obj_block_qw", [](PlanetGame& g) { return touch_stack(g); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.giver);
        PlanetGame g;
        g.play("EARTH", 0, game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet)));
        game::safe_ini_player_write(*g.inventory().store, g.game.platform().random, "status", "gems", rt::Value(kGems));
        r.before(g);
        fill(g, r.held);
        const State before = state_of(g);
        ASSERT_EQ(before.items.size(), 100u);
        g.notes.clear();
        EXPECT_FALSE(r.give(g)) << "granted";
        g.frame(2);
        EXPECT_EQ(state_of(g), before);
        ASSERT_FALSE(g.notes.empty()) << "the player is told";
        if (!r.refused.empty()) {
            EXPECT_EQ(g.notes.front(), game::inventory_full_text(r.refused));
        } else {
            EXPECT_TRUE(g.notes.front().starts_with("`4Your inventory is full!")) << g.notes.front();
        }
    }
}

// Where the take empties the slot the gift needs, the same givers go ahead.
TEST(FullInventory, AGiftTakesTheSlotItsTakeEmpties) {
    struct Fit {
        const char* giver;
        std::vector<std::pair<std::string, double>> held;
        std::function<void(PlanetGame&)> act;
        std::string got;
        double count;
    };
    const Fit fits[] = {
        {"fuse station: the last of both inputs", {{"obj_block_qe", 1}, {"obj_block_wp", 1}},
         [](PlanetGame& g) {
             std::string a = "obj_block_qe", b = "obj_block_wp";
             EXPECT_TRUE(game::fuse_station(g.ctx->items, a, b));
         },
         "obj_block_qt", 1},
        {"chain step: exactly the goal", {{"ghost", 5}},
         [](PlanetGame& g) {
             quest(g, "halloweenquests", "current2", 1);
             game::ChainBoard board(game::halloween_chain());
             board.create(g.ctx->items);
             board.step(g.ctx->items);
             board.click(g.ctx->items);
             EXPECT_EQ(board.current2, 2);
         },
         "obj_block_ss", 3},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.giver);
        PlanetGame g;
        fill(g, f.held);
        f.act(g);
        EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value(f.got)), f.count);
        EXPECT_TRUE(g.notes.empty() || !g.notes.back().starts_with("`4Your inventory is full!"));
    }
}

} // namespace
