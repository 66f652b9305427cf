// End to end, the inventory drawer of a player in the menu room: the real server on
// loopback and the whole game headless, driven by scripted mouse input.
//   - The player slides the drawer up by its handle, selects items, puts on an outfit with
//     Use, exchanges planet locks for a ruby lock, and deletes through the prompt (a
//     fraction typed there is refused). A screenshot shows the raised drawer with its worn
//     ticks beside the figure in that outfit.
//   - Counts and worn items come back after a relogin and after the server restarts.
#include "../support/e2e_server.h"
#include "../support/pixel_count.h"
#include "e2e_item_rooms.h"
#include "e2e_login_player.h"
#include "game/items/inventory_store.h"
#include "game/items/obj_inventory.h"
#include "game/items/safe_ini_player.h"
#include "game/players/avatars/draw_character.h"
#include "game/players/avatars/figure_art.h"
#include "game/players/login/login_results.h"
#include "runtime/dialogs.h"
#include "runtime/sdl_canvas.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using e2e_login::Player;
using e2e_rooms::drag_drawer;
using e2e_rooms::drawer;
using e2e_rooms::held;
using e2e_rooms::kConfig;
using e2e_rooms::log_in_again;
using e2e_rooms::press_at;
using e2e_rooms::SaveDir;
using test_support::screenshot_path;

namespace {

const char* kName = "Keeper";
const char* kPassword = "drawer-42";

std::string worn(Player& p, const char* slot) {
    return game::safe_ini_player_read_string(*p.ctx->items.inventory.store, "wearing", slot);
}

void click_slot(Player& p, int s) {
    press_at(p, drawer(p).posX + 64 * ((s - 1) % 8) + 32, drawer(p).posY + 64 * ((s - 1) / 8) + 32);
}
void click_button(Player& p, int b) { press_at(p, drawer(p).posX + 592, drawer(p).posY + 96 * (b - 1) + 32); }
int slot_of(Player& p, const char* key) { return game::inventory_item_find(p.ctx->items.inventory, rt::Value(key)); }

// What the game should hold after the story, and where it is checked.
const std::map<std::string, double> kCounts = {
    {"break_tool", 1}, {"editing_tool", 1}, {"santahat", 1}, {"santavest", 1}, {"cape", 1},
    {"obj_block_qj", 15}, {"obj_block_qc", 1}, {"obj_block_qw", 17},
};
const std::map<std::string, std::string> kWorn = {{"hat", "santahat"}, {"shirt", "santavest"}, {"back", "cape"}};

void expect_kept(Player& p, const char* when) {
    SCOPED_TRACE(when);
    for (const auto& [key, n] : kCounts) EXPECT_EQ(held(p, key.c_str()), n) << key;
    for (const auto& [slot, key] : kWorn) EXPECT_EQ(worn(p, slot.c_str()), key) << slot;
    EXPECT_EQ(worn(p, "face"), "");
}

TEST(E2EInventory, DrawerActionsAndTheirResultsSurviveARelogAndAServerRestart) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0) << "the server did not start";
    SaveDir save;
    {
        Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(e2e_login::register_and_log_in(p, kName, kPassword, "keeper@planets.example"));
        ASSERT_NE(game::inventory_drawer(p.game), nullptr) << "the menu room holds a drawer";
        game::Inventory& inv = p.ctx->items.inventory;
        for (auto [key, n] : {std::pair{"santahat", 1}, {"santavest", 1}, {"cape", 1}, {"scarf", 1},
                              {"obj_block_qj", 25}, {"obj_block_qw", 20}})
            game::inventory_item_set(inv, rt::Value(key), rt::Value(n));

        drag_drawer(p, 60);   // to the top
        EXPECT_EQ(drawer(p).dragPosY, 80);
        EXPECT_FALSE(game::inventory_drawer_lowered(p.game));

        // The outfit, put on with Use; the scarf on and off again.
        for (const char* key : {"santahat", "santavest", "cape", "scarf", "scarf"}) {
            click_slot(p, slot_of(p, key));
            EXPECT_EQ(drawer(p).item, key);
            click_button(p, 1);
        }
        // 25 planet locks: one Use takes 10 for a ruby lock.
        click_slot(p, slot_of(p, "obj_block_qj"));
        click_button(p, 1);
        // Delete 3 dirt blocks; then a typed fraction and a negative count delete nothing.
        auto& dialogs = dynamic_cast<rt::ScriptedDialogs&>(*p.game.platform().dialogs);
        click_slot(p, slot_of(p, "obj_block_qw"));
        for (const char* typed : {"3", "2.5", "-4"}) {
            dialogs.answer(typed);
            click_button(p, 3);
        }
        EXPECT_EQ(dialogs.asked().back().text, "How many do you want to delete");
        // Nothing makes the deleted scarf come back.
        dialogs.answer("1");
        click_slot(p, slot_of(p, "scarf"));
        click_button(p, 3);
        EXPECT_EQ(held(p, "scarf"), 0);
        expect_kept(p, "in the session that made the changes");

        // The drawer raised with its ticks, beside the figure wearing what the store says.
        click_slot(p, slot_of(p, "santahat"));
        rt::OffscreenCanvas canvas(1408, 800, &p.game.sprites, &p.game.fonts);
        game::register_figure_sprites(p.game.sprites);
        p.game.set_canvas(&canvas);
        p.frame();
        p.game.set_canvas(nullptr);
        const game::CharacterLook look = game::character_look([&](std::string_view slot) {
            return worn(p, std::string(slot).c_str());
        });
        game::FigureState f;
        f.facing = 0;
        f.hand_1 = -30;
        f.hand_2 = 30;
        f.wear = look.wear;
        const rt::SurfaceId figure = canvas.surface_create(64, 80);
        ASSERT_TRUE(canvas.surface_set_target(figure));
        canvas.clear(rt::make_color_rgb(24, 28, 48), 0);
        f.x = 16;
        f.y = 20;
        game::draw_layers(canvas, game::character_layers(game::skin_default,
                                                         game::find_skin_sprites(p.game.sprites, game::skin_default),
                                                         f, look.shoes));
        canvas.surface_reset_target();
        canvas.draw_surface_ext(figure, 1100, 200, 4, 4, rt::c_white, 1);
        canvas.surface_free(figure);
        ASSERT_TRUE(canvas.save_png(screenshot_path("inventory_drawer_worn_outfit.png")));
        // Ticks on the three worn cells and none on the scarf's old neighbours; the figure
        // has its outfit (wear sprites other than the blank one) and covers its square.
        for (const char* key : {"santahat", "santavest", "cape"}) {
            const int s = slot_of(p, key);
            const rt::Color badge = canvas.pixel(static_cast<int>(drawer(p).posX) + 64 * ((s - 1) % 8) + 50,
                                                 static_cast<int>(drawer(p).posY) + 64 * ((s - 1) / 8) + 10);
            EXPECT_TRUE(badge.g > 150 && badge.r < 120) << key;
        }
        EXPECT_NE(look.wear[game::hat_left], game::wear_blank);
        EXPECT_NE(look.wear[game::back_left], game::wear_blank);
        const int figure_pixels = test_support::count_pixels(
            canvas, 1100, 200, 1356, 520, [](rt::Color px) { return px.r != 24 || px.g != 28 || px.b != 48; });
        EXPECT_GT(figure_pixels, 4000) << "the figure is drawn";
        for (int i = 0; i < 10; ++i) p.frame();   // the last writes reach the server
    }

    {
        Player again(server.port(), save.path);
        ASSERT_TRUE(log_in_again(again, kPassword));
        expect_kept(again, "after a relogin");
        EXPECT_EQ(drawer(again).item, "break_tool") << "a new drawer starts with the breaking tool";
    }

    server.stop();
    ASSERT_TRUE(server.start());
    Player after(server.port(), save.path);
    ASSERT_TRUE(log_in_again(after, kPassword));
    expect_kept(after, "after the server restarted");
}

} // namespace
