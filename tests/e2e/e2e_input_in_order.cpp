// End to end, input that goes where it is aimed, with the real server and whole headless
// games driven by scripted input whose events of one frame come all at once, as a fast
// player's do:
//   - a password typed and Continue pressed within one frame logs in;
//   - a press and release within one frame acts on a choice of the options dialog and on
//     a slot of the trade window;
//   - the drawer's handle dragged 500 px in one frame opens the drawer;
//   - the button held over the open drawer breaks no block behind it, and a press on the
//     raised drawer in the menu never reaches the hidden "Enter planet" button.
#include "e2e_login_player.h"
#include "e2e_planet_player.h"
#include "../support/scratch_dir.h"
#include "game/items/gui_press.h"
#include "game/items/obj_inventory.h"
#include "game/players/hud/obj_options.h"
#include "game/players/social/obj_trade.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/menus/obj_button_planet.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/app_runner.h"
#include "runtime/dialogs.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

constexpr const char* kAccounts = "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n";

std::string at(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }

// Plays a script whose frame numbers count from the next frame ("+1 ..."), to its end.
void play(e2e_planets::Player& p, const std::string& relative) {
    std::istringstream in(relative);
    std::string line, absolute;
    int64_t last = p.game.frame_count();
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto space = line.find(' ');
        const int64_t frame = p.game.frame_count() + std::stoll(line.substr(1, space - 1));
        last = std::max(last, frame);
        absolute += "frame " + std::to_string(frame) + line.substr(space) + "\n";
    }
    rt::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(absolute, error)) << error;
    while (p.game.frame_count() <= last + 1) {
        script.apply(p.game);
        p.frame();
    }
}

// One frame: the pointer moves to (x, y) and the left button goes down and up there.
std::string click_in_one_frame(int frame, double x, double y) {
    const std::string f = "+" + std::to_string(frame);
    return f + " mouse " + at(x, y) + "\n" + f + " mouse_down left\n" + f + " mouse_up left\n";
}

TEST(E2EInputInOrder, APasswordTypedAndContinuePressedInOneFrameLogsIn) {
    e2e_support::Server server(kAccounts);
    ASSERT_GT(server.port(), 0) << server.log_text();
    test_support::ScratchDir save("e2e-input");
    {
        e2e_login::Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(e2e_login::register_and_log_in(p, "Quick", "swift-pass-9", "quick@planets.example"));
    }
    // A later start: the name comes back; the password box is clicked, then within one
    // frame the password is typed, the pointer goes to Continue and clicks it.
    e2e_login::Player p(server.port(), save.path);
    ASSERT_TRUE(p.at_login_screen());
    ASSERT_EQ(p.box_text("obj_textbox_username"), "Quick");
    rt::Instance* box = p.game.instance_first(p.game.kinds.find("obj_textbox_password"));
    rt::Instance* button = p.game.instance_first(p.game.kinds.find("obj_button_login"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(button, nullptr);
    p.play("+1 mouse " + at(box->x + 128, box->y + 24) + "\n+2 press left\n" + "+5 type swift-pass-9\n" +
           click_in_one_frame(5, button->x + 128, button->y + 28));
    EXPECT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_menu; }, 600)) << "still at " << p.game.room();
}

struct Planet {
    e2e_support::Server server{kAccounts};
    e2e_planets::Player a{server.port(), "swifty"}, b{server.port(), "steady"};
    bool frames(const std::function<bool()>& done, int n = 3000) { return e2e_planets::run_all({&a, &b}, done, n); }
};

TEST(E2EInputInOrder, APressAndReleaseInOneFrameActsOnAnOptionsChoiceAndATradeSlot) {
    Planet w;
    ASSERT_TRUE(w.a.log_in());
    ASSERT_TRUE(w.b.log_in());
    ASSERT_TRUE(w.a.create_and_enter("QUICKHALL"));
    ASSERT_TRUE(w.b.enter("QUICKHALL"));
    const rt::KindIndex options = w.a.game.kinds.find("obj_options");
    // The options button, then "Cancel", each clicked within one frame.
    play(w.a, click_in_one_frame(1, 80, 80) + "+3 mouse 10 10\n");
    ASSERT_EQ(w.a.game.instance_number(options), 1) << "the click opened the dialog";
    play(w.a, click_in_one_frame(1, 544 + 160, 256 + 197 + 30) + "+3 mouse 10 10\n");
    EXPECT_EQ(w.a.game.instance_number(options), 0) << "the click on Cancel closed it";

    // A trade window, and a click within one frame on its first own slot: the slot asks
    // for the count of the held item and offers it.
    ASSERT_TRUE(w.frames([&] {
        return service::orb_other_exists(w.a.orb(), w.b.id(), "username") == 1 &&
               service::orb_other_exists(w.b.orb(), w.a.id(), "username") == 1;
    }));
    game::chat_send(*w.a.ctx, rt::Value("/trade " + service::orb_self_name(w.b.orb())));
    ASSERT_TRUE(w.frames([&] { return game::trade_window(w.a.game) && game::trade_window(w.b.game); }));
    game::inventory_item_set(w.a.inventory(), rt::Value("obj_block_qw"), rt::Value(7.0));
    w.a.select("obj_block_qw");
    dynamic_cast<rt::ScriptedDialogs&>(*w.a.game.platform().dialogs).answer("3");
    play(w.a, click_in_one_frame(1, 48 + 32, 448 + 32) + "+3 mouse 10 10\n");
    ASSERT_TRUE(w.frames([&] { return game::trade_window(w.a.game)->item[0] == (game::TradeItem{"obj_block_qw", 3}); }));
}

TEST(E2EInputInOrder, TheDrawerKeepsEveryPressThatBeganOnIt) {
    Planet w;
    e2e_planets::Player& p = w.a;
    ASSERT_TRUE(p.log_in());
    game::obj_inventory* d = game::inventory_drawer(p.game);
    ASSERT_NE(d, nullptr);
    // In the menu: the handle dragged 500 px up in one frame takes the drawer with it.
    play(p, "+1 mouse 704 704\n+2 mouse_down left\n+3 mouse 704 204\n+4 mouse 704 90\n+5 mouse_up left\n");
    EXPECT_EQ(d->dragPosY, 90) << "the fast drag opened the drawer";
    EXPECT_FALSE(game::inventory_drawer_lowered(p.game));
    // The raised drawer covers the "Enter planet" button: a click there is the drawer's.
    game::obj_button_planet* enter = p.planet_button();
    ASSERT_NE(enter, nullptr);
    ASSERT_TRUE(game::gui_covers(p.game, enter->x + 64, enter->y + 20));
    p.planet_box()->text = "HIDDEN";
    play(p, "+1 mouse " + at(enter->x + 64, enter->y + 20) + "\n+2 press left\n");
    p.frames(30);
    EXPECT_EQ(p.game.room(), p.ctx->rm_menu) << "no planet was entered through the drawer";

    // On a planet, the drawer raised over the ground: the button held over it for 90
    // frames, pointer still and moving, breaks nothing behind it.
    d->dragPosY = 704;
    ASSERT_TRUE(p.create_and_enter("DRAWERLAND"));
    p.select("break_tool");
    p.frames(20);
    play(p, "+1 mouse 704 704\n+2 mouse_down left\n+3 mouse 704 150\n+4 mouse_up left\n");
    d = game::inventory_drawer(p.game);
    ASSERT_LT(d->dragPosY, 200);
    // The pointer stays near (600, 520), over the raised grid, where a block lies in the
    // player's reach: without the drawer in the way, holding there would break it.
    const rt::View& v = p.game.views[0];
    const double room_x = v.x + 600 * v.w / 1408, room_y = v.y + 520 * v.h / 800;
    const rt::Instance* me = p.game.instance_first(p.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr);
    ASSERT_NE(p.cell(game::Layer::block, static_cast<int>(room_x / 32), static_cast<int>(room_y / 32)), "")
        << "a block behind the drawer at (600, 520)";
    const double cell_x = std::floor(room_x / 32) * 32, cell_y = std::floor(room_y / 32) * 32;
    ASSERT_TRUE(me->x >= cell_x - 96 && me->x <= cell_x + 128 && me->y >= cell_y - 96 && me->y <= cell_y + 128)
        << "in the player's reach";
    ASSERT_TRUE(game::gui_covers(p.game, 600, 520));
    const int before = p.tiles();
    std::string hold = "+1 mouse 600 520\n+2 mouse_down left\n";
    for (int f = 3; f < 93; ++f) hold += "+" + std::to_string(f) + " mouse " + at(596 + f % 8, 516 + f % 8) + "\n";
    hold += "+93 mouse_up left\n";
    play(p, hold);
    p.frames(10);
    EXPECT_EQ(p.tiles(), before) << "no block behind the drawer broke";
    EXPECT_EQ(game::inventory_drawer(p.game)->dragPosY, d->dragPosY) << "the drawer stayed where it was";
}

} // namespace
