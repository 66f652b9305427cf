// The play room's HUD: the zoom limits, the on-screen keys and the arrow keys driving the
// same moves as A, D and W, the options and chat buttons, the three-choice dialog, the
// pan camera and the music objects; and a screenshot of the play room with the HUD.
#include "game/planets/obj_background.h"
#include "game/players/hud/obj_gui.h"
#include "game/players/hud/obj_options.h"
#include "play_fixture.h"
#include "runtime/recording_canvas.h"
#include "runtime/services.h"

#include <filesystem>

namespace {

using play_test::PlayGame;
using play_test::floor_room;

class stub final : public rt::Instance {};

// The play room holds the HUD; another room gets one made.
game::obj_gui* add_gui(PlayGame& g) {
    const rt::KindIndex k = g.game.kinds.find("obj_gui");
    if (auto* gui = dynamic_cast<game::obj_gui*>(g.game.instance_first(k))) return gui;
    return g.game.instance_create_as<game::obj_gui>(0, 0, k);
}

void touch(PlayGame& g, double gx, double gy) {
    g.game.input.mouse_move(gx, gy);
    g.game.input.mouse_down(rt::MouseButton::left);
}
void lift(PlayGame& g) { g.game.input.mouse_up(rt::MouseButton::left); }

TEST(Hud, ZoomStopsAt340By170AndAt1420By710) {
    PlayGame g(floor_room(), false, true);
    game::obj_gui* gui = add_gui(g);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->target_zoom_w, 800);
    EXPECT_EQ(gui->target_zoom_h, 400);
    touch(g, 1300, 190);   // zoom in, held
    g.frame(60);
    EXPECT_EQ(gui->target_zoom_w, 340);
    EXPECT_EQ(gui->target_zoom_h, 170);
    EXPECT_NEAR(g.game.views[0].w, 340, 1) << "the view moves 20% of the way each step";
    lift(g);
    g.frame();
    touch(g, 1300, 290);   // zoom out, held
    g.frame(80);
    EXPECT_EQ(gui->target_zoom_w, 1420);
    EXPECT_EQ(gui->target_zoom_h, 710);
    lift(g);
    g.frame();
}

// The HUD's tile shadows are drawn before the sky, which covers the view at every zoom:
// none is drawn under it, and all the ones in view when there is no sky.
TEST(Hud, ShadowsAreDrawnOnlyWhereTheSkyLeavesThemInView) {
    PlayGame g(floor_room(), false, true);
    game::obj_gui* gui = add_gui(g);
    g.spawn(10, 20);
    g.frame(30);
    auto* sky = dynamic_cast<game::obj_background*>(g.game.instance_first(g.game.kinds.find("obj_background")));
    ASSERT_NE(sky, nullptr);
    rt::RecordingCanvas rec;
    g.game.set_canvas(&rec);
    rt::View& v = g.game.views[0];
    // The view's size, the camera keeping the player (and the floor) in view at its left.
    const auto shadows = [&](double w, double h) {
        gui->target_zoom_w = v.w = w;
        gui->target_zoom_h = v.h = h;
        g.frame();
        EXPECT_EQ(v.x, 0);
        rec.reset();
        g.game.frame();
        std::vector<double> xs;
        for (const rt::DrawCall* d : rec.of(rt::DrawCall::Op::sprite))
            if (d->color == rt::c_black && d->alpha == 0.5) xs.push_back(d->args[0]);
        return xs;
    };
    EXPECT_TRUE(shadows(800, 400).empty()) << "the sky hides them all";
    EXPECT_TRUE(shadows(1420, 710).empty()) << "the sky covers the widest view too";
    sky->visible = false;
    // The floor's 48 tiles, of which the first 25 are (partly) in a view 800 wide.
    EXPECT_EQ(shadows(800, 400).size(), 25u);
    g.game.set_canvas(nullptr);
}

TEST(Hud, OnScreenKeysAndArrowsDriveTheSameMovesAsTheKeyboard) {
    PlayGame g(floor_room(), false, true);
    add_gui(g);
    game::obj_player* p = g.spawn(10, 20);
    g.frame(40);
    ASSERT_EQ(p->target_y, 608);
    struct Case {
        const char* what;
        std::function<void()> press, release;
        double hsp;
    };
    const Case cases[] = {
        {"D key on screen", [&] { touch(g, 192 + 64, 640 + 64); }, [&] { lift(g); }, 8},
        {"A key on screen", [&] { touch(g, 32 + 64, 640 + 64); }, [&] { lift(g); }, -8},
        {"right arrow", [&] { g.hold(rt::vk::right); }, [&] { g.let_go(rt::vk::right); }, 8},
        {"left arrow", [&] { g.hold(rt::vk::left); }, [&] { g.let_go(rt::vk::left); }, -8},
        {"D on the keyboard", [&] { g.hold('D'); }, [&] { g.let_go('D'); }, 8},
    };
    for (const Case& c : cases) {
        const double x0 = p->target_x;
        c.press();
        g.frame(3);
        EXPECT_EQ(p->hsp, c.hsp) << c.what;
        EXPECT_EQ(p->target_x, x0 + 3 * c.hsp) << c.what;
        c.release();
        g.frame();
        EXPECT_EQ(p->hsp, 0) << c.what;
    }
    // W on screen and the up arrow jump like W.
    for (int way = 0; way < 2; ++way) {
        if (way == 0) touch(g, 1248 + 64, 640 + 64);
        else g.hold(rt::vk::up);
        g.frame();
        EXPECT_EQ(p->vsp, -15) << (way == 0 ? "W on screen" : "up arrow");
        if (way == 0) lift(g);
        else g.let_go(rt::vk::up);
        g.frame(40);
        EXPECT_EQ(p->target_y, 608);
    }
}

TEST(Hud, OptionsButtonOpensOneDialogWhoseButtonsAnswer) {
    PlayGame g(floor_room(), false, true);
    add_gui(g);
    g.ctx->globals.planet_name = "MYPLANET";
    std::vector<std::pair<std::string, int>> answers;
    g.ctx->hooks.on_option = [&](const std::string& name, int choice) {
        answers.emplace_back(name, choice);
        return true;
    };
    touch(g, 64, 64);
    g.frame();
    lift(g);
    g.frame();
    const rt::KindIndex kind = g.game.kinds.find("obj_options");
    ASSERT_EQ(g.game.instance_number(kind), 1);
    auto* d = dynamic_cast<game::obj_options*>(g.game.instance_first(kind));
    EXPECT_EQ(d->name, "planet");
    EXPECT_EQ(d->title, "MYPLANET");
    EXPECT_EQ(d->opt1, "Leave");
    EXPECT_EQ(d->opt2, "Respawn");
    EXPECT_EQ(d->opt3, "Cancel");
    const size_t keys_with_dialog = g.game.input.virtual_keys().size();
    touch(g, 64, 64);   // a second press keeps the one dialog
    g.frame();
    lift(g);
    g.frame();
    EXPECT_EQ(g.game.instance_number(kind), 1);
    touch(g, 544 + 16 + 100, 256 + 129 + 30);   // the second choice
    g.frame();
    lift(g);
    g.frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<std::string, int>{"planet", 2}));
    EXPECT_EQ(g.game.instance_number(kind), 0);
    EXPECT_EQ(g.game.input.virtual_keys().size(), keys_with_dialog - 3) << "the dialog's keys go with it";
}

TEST(Hud, ChatButtonArmsTheChatPanelAndButtonsActOnlyInThePlayRoom) {
    PlayGame g(floor_room(), false, true);
    add_gui(g);
    rt::KindIndex chat = g.game.kinds.find("obj_chat");
    if (chat == rt::kind_none) chat = g.game.kinds.add<stub>("obj_chat");
    // rm_play places its own panel; a stand-in only where the game has none.
    rt::Instance* panel = g.game.instance_first(chat);
    if (!panel) panel = g.game.instance_create(0, 0, chat);
    panel->persistent = true;
    touch(g, 1280, 64);
    g.frame();
    EXPECT_EQ(panel->alarm[0], 1);
    lift(g);
    g.frame(3);
    // In another room the HUD's buttons do nothing.
    auto* gui = dynamic_cast<game::obj_gui*>(g.game.instance_first(g.game.kinds.find("obj_gui")));
    gui->persistent = true;
    g.game.room_goto(g.test_room);
    g.frame(2);
    touch(g, 64, 64);
    g.frame();
    lift(g);
    g.frame();
    EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_options")), 0);
}

TEST(Hud, LeavingThePlayRoomTakesTheOnScreenKeysAlong) {
    PlayGame g(floor_room(), false, true);
    add_gui(g);
    g.frame();
    const size_t with_hud = g.game.input.virtual_keys().size();
    EXPECT_GE(with_hud, 4u);
    g.game.room_goto(g.test_room);
    g.frame(2);
    EXPECT_EQ(g.game.input.virtual_keys().size(), with_hud - 4);
    g.game.room_goto(g.ctx->rm_play);
    g.frame(2);
    EXPECT_EQ(g.game.input.virtual_keys().size(), with_hud) << "a new HUD, the same four keys, not eight";
}

TEST(Hud, PanMovesTheViewAgainstTheDragWithinTheRoom) {
    PlayGame g(floor_room());
    rt::View& v = g.game.views[0];
    v.enabled = true;
    v.w = 800;
    v.h = 400;
    v.x = 300;
    v.y = 300;
    g.game.instance_create(0, 0, g.game.kinds.find("obj_pan"));
    touch(g, 700, 400);
    g.frame();
    g.game.input.mouse_move(600, 350);
    g.frame();
    EXPECT_EQ(v.x, 400);
    EXPECT_EQ(v.y, 350);
    g.game.input.mouse_move(1400, 1400);
    g.frame();
    EXPECT_EQ(v.x, 0) << "kept within the room";
    EXPECT_EQ(v.y, 0);
    lift(g);
    g.frame();
    g.game.input.mouse_move(0, 0);
    g.frame();
    EXPECT_EQ(v.x, 0) << "released: no more panning";
}

TEST(Hud, MusicObjectsPlayAndStopWithTheirRoom) {
    PlayGame g(floor_room());
    auto* sound = dynamic_cast<rt::SilentSound*>(g.game.platform().sound.get());
    ASSERT_NE(sound, nullptr);
    g.game.instance_create(0, 0, g.game.kinds.find("obj_music"));
    g.game.instance_create(0, 0, g.game.kinds.find("obj_music2"));
    ASSERT_FALSE(sound->played.empty());
    EXPECT_EQ(sound->played.back(), "snd_christmas");
    g.game.room_goto(g.ctx->rm_play);
    g.frame(2);
    EXPECT_NE(std::find(sound->stopped.begin(), sound->stopped.end(), "snd_christmas"), sound->stopped.end());
    EXPECT_NE(std::find(sound->stopped.begin(), sound->stopped.end(), "snd_spook"), sound->stopped.end());
}

TEST(Hud, ScreenshotOfThePlayRoomWithTheHud) {
    PlayGame g(floor_room(), true, true);
    g.ctx->orb.__ini_player["status>gems"] = rt::Value("1234");
    add_gui(g);
    g.spawn(20, 20);
    g.frame(40);
    rt::OffscreenCanvas* c = g.canvas();
    ASSERT_NE(c, nullptr);
    std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
    ASSERT_TRUE(c->save_png(std::string(PLANETS_SCREENSHOT_DIR) + "/play_hud.png"));
    // The key faces are drawn where the on-screen keys act: a bluish face, lighter than the sky.
    const rt::Color key = c->pixel(32 + 20, 640 + 64);
    EXPECT_GT(key.b, key.r);
    const rt::Color sky = c->pixel(700, 20);
    EXPECT_NE(key.r, sky.r);
    // The gem icon's green, inside the gem as painted (the table's first spr_gem, 16 px).
    const rt::Color gem = c->pixel(48 + 8, 188 + 8);
    EXPECT_GT(gem.g, gem.r + 60);
    // The view is zoomed to 800 × 400 around the figure, so the floor's tiles (32 px) show
    // 1.76 times larger: the floor's top edge lies below the middle, where the figure stands.
    EXPECT_NEAR(g.game.views[0].w, 800, 1);
    int floor_rows = 0;
    for (int y = 400; y < 800; ++y) {
        const rt::Color px = c->pixel(704, y);
        floor_rows += px.r > 100 && px.g > 60 && px.g < 110 && px.b < 80;
    }
    EXPECT_GT(floor_rows, 40) << "a zoomed tile is taller than 32 px";
}

} // namespace
