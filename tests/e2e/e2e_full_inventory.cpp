// End to end, a full inventory (100 slots of other items) against the real server: every
// card of the three shop rooms and a fuse station are pressed. Each is refused with the
// full-inventory notification; no gem is taken, no input used up, nothing granted, and a
// new login reads the same gems and items back from the server.
#include "../support/e2e_server.h"
#include "e2e_item_rooms.h"
#include "game/items/obj_fuse_room.h"
#include "game/items/shop_cards.h"

#include <gtest/gtest.h>

using namespace e2e_rooms;

namespace {

const char* kName = "Hoarder";
const char* kPassword = "full-to-the-brim-5";

// The first item of a card that finds no room (the packs draw theirs, so any full text will do).
bool told_full(Player& p, const game::ShopCard& card) {
    const std::string shown = p.notification();
    if (card.grant == game::ShopGrant::single) return shown == game::inventory_full_text(card.item);
    if (card.grant == game::ShopGrant::set) return shown == game::inventory_full_text(card.set_items.front());
    return shown.starts_with("`4Your inventory is full!");
}

TEST(E2EFullInventory, ShopCardsAndAFuseStationTakeNothingAndTheServerKeepsItSo) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0) << server.log_text();
    SaveDir save;
    constexpr double kGems = 50000;
    std::map<std::string, double> before;
    {
        Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(register_and_log_in(p, kName, kPassword));
        game::safe_ini_player_write(store(p), p.game.platform().random, "status", "gems", rt::Value(kGems));
        // The two tools, the two fuse inputs, and 96 other items fill every slot.
        give(p, "obj_block_qe", 2);
        give(p, "obj_block_wp", 2);
        for (int i = 0; game::inventory_item_find(p.ctx->items.inventory, rt::Value("nothing_here")) != 0; ++i)
            give(p, "filler_" + std::to_string(i), 3);
        before = inventory(p);
        ASSERT_EQ(before.size(), 100u);

        ASSERT_TRUE(go_by_button(p, "obj_shopbutton", p.ctx->rm_shop));
        p.frame();
        int pressed = 0;
        const auto press_all_here = [&] {
            for (game::obj_shop_card* c : cards_here(p)) {
                SCOPED_TRACE(c->card->object);
                p.clear_notification();
                if (c->card->asks) dialogs(p).answer("yes");
                press_card(p, *c);
                EXPECT_TRUE(told_full(p, *c->card)) << p.notification();
                EXPECT_EQ(gems(p), kGems);
                EXPECT_EQ(inventory(p), before);
                ++pressed;
            }
        };
        const auto walk = [&](const char* button, double w, int room) {
            press_kind(p, button, w, game::shop_nav_h);
            return p.run_until([&] { return p.game.room() == room; }, 60);
        };
        press_all_here();
        ASSERT_TRUE(walk("obj_blasts", game::shop_nav_w, p.ctx->rm_shop_blasts));
        p.frame();
        press_all_here();
        ASSERT_TRUE(walk("obj_back", game::shop_back_w, p.ctx->rm_shop));
        ASSERT_TRUE(walk("obj_pets", game::shop_nav_w, p.ctx->rm_shop_pets));
        p.frame();
        press_all_here();
        EXPECT_EQ(pressed, 18);

        // Fuse station 1: qe and wp would fuse into qt, which finds no slot.
        p.game.room_goto(p.ctx->rm_menu);
        p.frame();
        ASSERT_TRUE(go_by_button(p, "obj_fusebutton", p.ctx->rm_fuse));
        p.frame();
        drag_drawer(p, 80);
        select_in_drawer(p, "obj_block_qe");
        press_kind(p, "obj_slot_1", 92, 92);
        select_in_drawer(p, "obj_block_wp");
        press_kind(p, "obj_slot_2", 92, 92);
        p.clear_notification();
        press_kind(p, "obj_button_fuse", 200, 40);
        EXPECT_EQ(p.notification(), game::inventory_full_text("obj_block_qt"));
        EXPECT_EQ(inventory(p), before);
        EXPECT_EQ(game::fuse_slot(p.game, 1)->item, "obj_block_qe") << "the slots keep their items";
        for (int i = 0; i < 40; ++i) p.frame();
    }

    Player again(server.port(), save.path);
    ASSERT_TRUE(log_in_again(again, kPassword));
    EXPECT_EQ(gems(again), kGems);
    EXPECT_EQ(inventory(again), before);
}

} // namespace
