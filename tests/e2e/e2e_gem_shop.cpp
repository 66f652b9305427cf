// End to end, the gem shop: the real server on loopback with its remote-log listener on,
// and the whole game headless, walking rm_shop, rm_shop_blasts and rm_shop_pets by their
// buttons and pressing every card.
//   - Each card is declined at the question (nothing changes), bought at its price (the
//     balance falls by it and the item or pack arrives), and refused once the gems run out
//     (nothing changes). The second Cape asks nothing.
//   - The five logged cards reach the server's remote log as "Lock Purchase" lines.
//   - The gems taken and the items given are there after the server restarts.
//   - A screenshot of each shop room, checked for its cards and buttons.
#include "../support/e2e_server.h"
#include "e2e_item_rooms.h"
#include "game/items/item_catalogue.h"
#include "game/items/item_rooms_art.h"
#include "game/items/obj_shop.h"
#include "game/items/shop_cards.h"
#include "game/players/core/rlog.h"
#include "runtime/platform.h"
#include "runtime/services.h"

#include <gtest/gtest.h>

using namespace e2e_rooms;

namespace {

const char* kName = "Shopper";
const char* kPassword = "gems-for-all-3";

using e2e_support::split;

// What changed between two inventories: key -> gained count.
std::map<std::string, double> gained(const std::map<std::string, double>& before,
                                     const std::map<std::string, double>& after) {
    std::map<std::string, double> out;
    for (const auto& [key, n] : after) {
        const auto it = before.find(key);
        const double was = it == before.end() ? 0 : it->second;
        if (n != was) out[key] = n - was;
    }
    for (const auto& [key, n] : before)
        if (!after.count(key)) out[key] = -n;
    return out;
}

// The room's screenshot: every card shows its art, white title and price, and an icon;
// the buttons show their face.
void shoot_room(Player& p, const std::string& file, const std::vector<const char*>& buttons) {
    Shot shot(p);
    ASSERT_TRUE(shot.canvas.save_png(screenshot_path(file)));
    for (const game::obj_shop_card* c : cards_here(p)) {
        SCOPED_TRACE(c->card->object);
        const rt::Color art = shot.at(c->x + 12, c->y + 150);
        EXPECT_TRUE(art.b > art.r && art.b > 60) << "card art";
        EXPECT_GT(shot.whites(c->x + 10, c->y + 8, c->x + game::shop_card_w - 10, c->y + 40), 40) << "title";
        EXPECT_GT(shot.whites(c->x + 70, c->y + game::shop_card_h - 44, c->x + 200, c->y + game::shop_card_h - 14), 20)
            << "price";
        EXPECT_GT(shot.whites(c->x + 92, c->y + 48, c->x + game::shop_card_w - 4, c->y + 70), 15) << "first info line";
        EXPECT_GT(shot.colours(c->x + 16, c->y + 52, c->x + 80, c->y + 116), 6) << "icon";
        // Every text stays clear of the card's border, in the game's own fonts; no text
        // pixel reaches the strip inside the right border.
        for (const game::ShopCardText& t : game::shop_card_texts(p.game.text_metrics(), *c)) {
            EXPECT_GE(t.left - 1, c->x + 4) << t.text;
            EXPECT_LE(t.right + 1, c->x + game::shop_card_w - 4) << t.text;
            EXPECT_GT(t.xscale, 0.6) << t.text;
            if (t.text == "Make your own moon") {
                EXPECT_LT(t.xscale, 1) << "drawn narrower to fit";
            }
        }
        EXPECT_EQ(shot.whites(c->x + game::shop_card_w - 8, c->y + 44, c->x + game::shop_card_w - 3, c->y + 140), 0)
            << "text reaches the right border";
    }
    for (const char* b : buttons) {
        const rt::Instance* i = p.game.instance_first(p.game.kinds.find(b));
        ASSERT_NE(i, nullptr) << b;
        const rt::Color face = shot.at(i->x + 8, i->y + 20);
        EXPECT_TRUE(face.b > 120 && face.b > face.g) << b;
    }
}

TEST(E2EGemShop, EveryCardIsDeclinedBoughtAndRefusedAndThePurchasesSurviveARestart) {
    e2e_support::Server server(std::string(kConfig) + "[log]\nremote_port = 0\n");
    ASSERT_GT(server.port(), 0) << server.log_text();
    const int log_port = server.remote_log_port();
    ASSERT_GT(log_port, 0) << server.log_text();
    SaveDir save;
    double all_prices = 0;
    for (const game::ShopCard& c : game::shop_cards()) all_prices += c.cost;

    std::map<std::string, double> kept;
    {
        Player p(server.port(), save.path);
        p.ctx->settings.log_endpoint_host = "http://127.0.0.1:" + std::to_string(log_port);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(register_and_log_in(p, kName, kPassword));
        auto& random = p.game.platform().random;
        random.seed(1234);   // the packs draw from the game's generator
        game::safe_ini_player_write(store(p), random, "status", "gems", rt::Value(all_prices));
        ASSERT_TRUE(go_by_button(p, "obj_shopbutton", p.ctx->rm_shop));
        p.frame();
        shoot_room(p, "shop_main.png", {"obj_blasts", "obj_pets"});

        int bought = 0;
        const auto buy_all_here = [&] {
            for (game::obj_shop_card* c : cards_here(p)) {
                const game::ShopCard& card = *c->card;
                SCOPED_TRACE(card.object);
                EXPECT_EQ(c->price, game::shop_price(card));
                const auto before = inventory(p);
                const double gems_before = gems(p);
                if (card.asks) {
                    const std::string shown = p.notification();
                    dialogs(p).answer("no");
                    press_card(p, *c);
                    EXPECT_EQ(dialogs(p).asked().back().text, "Do you want to buy " + std::string(card.title));
                    EXPECT_EQ(gems(p), gems_before) << "declined";
                    EXPECT_EQ(inventory(p), before) << "declined";
                    EXPECT_EQ(p.notification(), shown) << "declining shows nothing";
                    dialogs(p).answer("yes");
                }
                const size_t asked = dialogs(p).asked().size();
                press_card(p, *c);
                if (!card.asks) {
                    EXPECT_EQ(dialogs(p).asked().size(), asked) << "bought on the press, no question";
                }
                EXPECT_EQ(gems(p), gems_before - card.cost);
                EXPECT_EQ(p.ctx->globals.gems, rt::base64_encode(rt::Value(gems(p)).to_string()));
                EXPECT_EQ(p.notification(), game::shop_bought_text(card));
                const auto got = gained(before, inventory(p));
                switch (card.grant) {
                case game::ShopGrant::single:
                    EXPECT_EQ(got, (std::map<std::string, double>{{std::string(card.item), 1}}));
                    break;
                case game::ShopGrant::set: {
                    std::map<std::string, double> want;
                    for (std::string_view k : card.set_items) want[std::string(k)] = 1;
                    EXPECT_EQ(got, want);
                    break;
                }
                case game::ShopGrant::prehistoric_pack:
                case game::ShopGrant::christmas_pack: {
                    ASSERT_EQ(got.size(), 1u);
                    const auto list = card.grant == game::ShopGrant::prehistoric_pack ? game::prehistoric_pack()
                                                                                      : game::christmas_pack();
                    bool listed = false;
                    for (const game::PackEntry& e : list)
                        if (e.item == got.begin()->first) listed = got.begin()->second == e.amount;
                    EXPECT_TRUE(listed) << got.begin()->first << " +" << got.begin()->second;
                    if (card.grant == game::ShopGrant::christmas_pack) {
                        EXPECT_EQ(dialogs(p).asked().back().text, "You got " + game::item_name(got.begin()->first));
                    }
                    break;
                }
                }
                ++bought;
            }
        };

        const auto walk = [&](const char* button, double w, int room) {
            press_kind(p, button, w, game::shop_nav_h);
            return p.run_until([&] { return p.game.room() == room; }, 60);
        };
        buy_all_here();
        ASSERT_TRUE(walk("obj_blasts", game::shop_nav_w, p.ctx->rm_shop_blasts));
        p.frame();
        shoot_room(p, "shop_blasts.png", {"obj_back"});
        buy_all_here();
        ASSERT_TRUE(walk("obj_back", game::shop_back_w, p.ctx->rm_shop));
        ASSERT_TRUE(walk("obj_pets", game::shop_nav_w, p.ctx->rm_shop_pets));
        p.frame();
        shoot_room(p, "shop_pets.png", {"obj_back"});
        buy_all_here();
        EXPECT_EQ(bought, 18);
        EXPECT_EQ(gems(p), 0) << "every card bought once at its price";

        // With no gems left every card is refused with its price named, and nothing changes.
        const auto refuse_all_here = [&] {
            for (game::obj_shop_card* c : cards_here(p)) {
                SCOPED_TRACE(c->card->object);
                const auto before = inventory(p);
                if (c->card->asks) dialogs(p).answer("yes");
                press_card(p, *c);
                EXPECT_EQ(p.notification(), game::shop_sorry_text(*c->card));
                EXPECT_EQ(gems(p), 0);
                EXPECT_EQ(inventory(p), before);
            }
        };
        refuse_all_here();
        ASSERT_TRUE(walk("obj_back", game::shop_back_w, p.ctx->rm_shop));
        refuse_all_here();
        ASSERT_TRUE(walk("obj_blasts", game::shop_nav_w, p.ctx->rm_shop_blasts));
        refuse_all_here();
        EXPECT_EQ(dialogs(p).pending_answers(), 0u);

        auto* http = dynamic_cast<rt::CurlHttp*>(p.game.platform().http.get());
        ASSERT_NE(http, nullptr);
        http->wait_idle();
        for (int i = 0; i < 10; ++i) p.frame();   // the last writes reach the server
        kept = inventory(p);
        EXPECT_EQ(kept.count("cape") ? kept["cape"] : 0, 2) << "both Cape cards";

        // The five logged cards, each a "Lock Purchase" line with the own name.
        const std::string text = e2e_support::Server::read_file(server.data_dir() / "remote.log");
        const auto lines = split(text, '\n');
        ASSERT_EQ(lines.size(), 5u) << text;
        const std::string game_id = rt::format_number(p.ctx->orb.config.game_id);
        for (const std::string& line : lines) {
            auto fields = split(line, '\t');
            ASSERT_EQ(fields.size(), 5u) << line;
            fields.erase(fields.begin());
            EXPECT_EQ(fields, (std::vector<std::string>{game_id, "Lock Purchase", kName, "Purchase"}));
        }
    }

    server.stop();
    ASSERT_TRUE(server.start());
    Player after(server.port(), save.path);
    ASSERT_TRUE(log_in_again(after, kPassword));
    EXPECT_EQ(gems(after), 0);
    EXPECT_EQ(inventory(after), kept);
}

} // namespace
