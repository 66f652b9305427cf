// The app runner: command line, the scripted-input format, and N headless frames of
// a small game on the off-screen canvas.
#include "runtime/app_runner.h"
#include "runtime/dialogs.h"
#include "tests/support/one_instance_room.h"

#include <gtest/gtest.h>

namespace {

// Covers the way from the command line to finished frames: arguments become options, script text
// becomes timed events and dialog answers, and a runner plays such events into a small game. Mover
// turns the input into a position and a collected text, which the test reads back after a fixed
// number of frames along with canvas pixels. The prompt tests at the end work on a real window
// canvas; they queue their SDL events before calling the dialog, because the call returns just the
// finished answer.
TEST(AppOptions, ParsesTheCommandLine) {
    const char* argv[] = {"planets", "--server", "127.0.0.1:25500", "--save-dir", "/tmp/x", "--headless",
                          "--frames", "30", "--input", "in.txt", "--screenshot", "out.png", "--seed", "7",
                          "--window-slot", "1"};
    rt::AppOptions o;
    std::string msg;
    // The count of 16 includes the program name and has to follow argv when words are added. All
    // 16 words are expected in parameters afterwards, even those already understood as options.
    ASSERT_TRUE(rt::parse_app_options(16, argv, o, msg)) << msg;
    EXPECT_EQ(o.window_slot, 1);
    EXPECT_EQ(o.server_host, "127.0.0.1");
    EXPECT_EQ(o.server_port, 25500);
    EXPECT_EQ(o.save_dir, "/tmp/x");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.input_file, "in.txt");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_TRUE(o.has_seed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.parameters.size(), 16u);
}

TEST(AppOptions, RejectsBadArguments) {
    // The port rows lie on both sides of the valid range: 0 is too low and 70000 is above 65535. A
    // lone "--frames" has no value to read.
    const std::vector<std::vector<const char*>> bad = {
        {"planets", "--server", "nohost"}, {"planets", "--server", "h:0"}, {"planets", "--server", "h:70000"},
        {"planets", "--frames", "-1"}, {"planets", "--frames"}, {"planets", "--bogus"}, {"planets", "--seed", "x"},
        {"planets", "--window-slot", "-1"}, {"planets", "--window-slot", "x"},
    };
    for (const auto& args : bad) {
        rt::AppOptions o;
        std::string msg;
        EXPECT_FALSE(rt::parse_app_options(static_cast<int>(args.size()), args.data(), o, msg)) << args.back();
        EXPECT_FALSE(msg.empty());
    }
}

TEST(InputScript, ParsesEveryCommand) {
    rt::InputScript s;
    std::string err;
    // The lines are out of frame order on purpose, and one ends in \r\n, which must not spoil the
    // key number before it.
    ASSERT_TRUE(s.parse("# a comment\n"
                        "frame 3 key 13\n"
                        "frame 1 type hello world\n"
                        "frame 2 mouse 300 200.5\n"
                        "frame 2 press left\n"
                        "frame 4 wheel down\n"
                        "frame 5 key_down 16\r\n"
                        "dialog yes\n"
                        "dialog Blue sign\n",
                        err))
        << err;
    const auto& e = s.events();
    // Six frame lines make eight events: key and press give two each, the other four one each. The
    // comment and the dialog lines add none.
    ASSERT_EQ(e.size(), 8u);
    // Events come out sorted by frame, so the second frame line is first here. Within frame 2 the
    // mouse move stays ahead of the press, as written.
    EXPECT_EQ(e[0].frame, 1);
    EXPECT_EQ(e[0].text, "hello world");
    EXPECT_EQ(e[1].type, rt::InputScript::Event::Type::mouse);
    EXPECT_EQ(e[1].y, 200.5);
    EXPECT_EQ(s.dialog_answers(), (std::vector<std::string>{"yes", "Blue sign"}));
    // key and press expand to a down and an up one frame later.
    int ups = 0;
    // Key 13 goes down in frame 3 and up in frame 4. The plain key_down in frame 5 brings no
    // release of its own.
    for (const auto& ev : e) ups += ev.type == rt::InputScript::Event::Type::key_up && ev.frame == 4;
    EXPECT_EQ(ups, 1);
}

TEST(InputScript, ReportsTheFirstBadLine) {
    struct Row { const char* text; const char* want; };
    const Row rows[] = {
        {"frame x key 13", "line 1:"}, {"\nframe 0 key 13", "line 2:"}, {"frame 1 key 999", "line 1:"},
        {"frame 1 press sideways", "line 1:"}, {"frame 1 jump", "line 1:"}, {"hello", "line 1:"},
        {"frame 1 mouse 1", "line 1:"},
    };
    for (const auto& r : rows) {
        rt::InputScript s;
        std::string err;
        EXPECT_FALSE(s.parse(r.text, err)) << r.text;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the wording after it free.
        EXPECT_EQ(err.rfind(r.want, 0), 0u) << err;
    }
}

// A tiny game: a title text and a code-painted sprite that follows scripted keys.
struct Mover : rt::Instance {
    std::string typed;
    void on_step() override {
        if (game->input.keyboard_check(rt::vk::right)) x += 4;
        // The text is taken and cleared together, so that the next step does not add it again.
        if (!game->input.keyboard_string.empty()) {
            typed += game->input.keyboard_string;
            game->input.keyboard_string.clear();
        }
    }
    void on_draw_gui(rt::Canvas& c) override {
        c.set_color(rt::c_white);
        c.draw_text(20, 20, "Runner");
    }
};

TEST(HeadlessRunner, RunsScriptedFramesAndDraws) {
    rt::Game g;
    rt::SpriteInfo s;
    s.name = "spr_mover";
    s.width = s.height = 24;
    s.painter = [](rt::Pixmap& p, int) { p.fill_circle(12, 12, 11, rt::Pixmap::rgba(rt::c_orange)); };
    const auto spr = g.sprites.add(s);
    rt::KindInfo k;
    k.name = "obj_mover";
    k.sprite = spr;
    k.make = [] { return std::make_unique<Mover>(); };
    const auto kind = g.kinds.add(k);
    rt::RoomInfo r;
    r.background = rt::make_color_rgb(10, 20, 30);
    r.instances = {{kind, 100, 300}};
    g.rooms.add(r);
    rt::InputScript script;
    std::string err;
    ASSERT_TRUE(script.parse("frame 2 key_down 39\nframe 6 key_up 39\nframe 3 type abc\n", err)) << err;
    rt::HeadlessRunner runner(g, 1408, 800);
    runner.set_script(script);
    EXPECT_EQ(runner.run(10), 10);
    auto* m = dynamic_cast<Mover*>(g.instance_first(kind));
    ASSERT_NE(m, nullptr);
    // The release in frame 6 arrives before that frame's step, so four steps of 4 move the sprite
    // from 100 to 116.
    EXPECT_EQ(m->x, 100 + 4 * 4) << "right held in frames 2 to 5";
    EXPECT_EQ(m->typed, "abc");
    // The disc is centred 12 pixels into the sprite: 300 + 12 = 312 down, and as far across from
    // x.
    EXPECT_EQ(runner.canvas().pixel(int(m->x) + 12, 312), rt::c_orange);
    EXPECT_EQ(runner.canvas().pixel(5, 5), rt::make_color_rgb(10, 20, 30));
    g.background_colour = rt::c_navy;   // changed at run time
    runner.run(1);
    EXPECT_EQ(runner.canvas().pixel(5, 5), rt::c_navy);
    // The restart is a request: the next frame still draws the old state, and the one after it
    // takes the background from the RoomInfo again.
    g.room_restart();
    runner.run(1);
    EXPECT_EQ(runner.canvas().pixel(5, 5), rt::c_navy) << "the change shows until the room is entered again";
    runner.run(1);
    EXPECT_EQ(runner.canvas().pixel(5, 5), rt::make_color_rgb(10, 20, 30));
    // A disc of radius 11 covers about 380 pixels, so more than 400 needs the title as well, and
    // that needs a font.
    if (g.fonts.ttf(-1)) {
        EXPECT_GT(runner.canvas().count_pixels_not(rt::make_color_rgb(10, 20, 30)), 400);
    }
}

TEST(HeadlessRunner, StopsWhenTheGameEnds) {
    struct Ender : rt::Instance {
        void on_step() override {
            // The count reads 2 during the third step. The frame that ends the game is still
            // counted, so run returns 3.
            if (game->frame_count() == 2) game->game_end();
        }
    };
    rt::Game g;
    test_support::add_one_instance_room<Ender>(g, "obj_ender");
    rt::HeadlessRunner runner(g, 64, 64);
    EXPECT_EQ(runner.run(50), 3);
}

} // namespace

#include "runtime/window_dialogs.h"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace {

// The in-window prompt, driven by SDL events under the dummy video driver.
class WindowPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before SDL starts its video part. Where no window can be
        // opened the tests are skipped, not failed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        std::string error;
        canvas = rt::WindowCanvas::open("test", 320, 200, &g.sprites, &g.fonts, error);
        if (!canvas) GTEST_SKIP() << error;
        SDL_StartTextInput();
        // Opening the window queues events of its own; they are dropped so that the prompt sees
        // just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The window canvas must go before the video subsystem it was opened on.
        canvas.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    static void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed buffer of 32 bytes, so longer text is cut off.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    // Declared before the canvas, which gets pointers to its sprite and font tables, so the game
    // outlives it.
    rt::Game g;
    std::unique_ptr<rt::WindowCanvas> canvas;
};

TEST_F(WindowPrompt, TypedTextAndEnterAnswer) {
    rt::WindowDialogs d(*canvas, g);
    type("Blue");
    type(" #sign");    // "#" cannot be typed
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    // Typing appends to the default: "old " becomes "old Blue", then "old Blue sign" without the
    // "#", and the backspace takes the "n".
    EXPECT_EQ(d.get_string("Edit sign text", "old "), "old Blue sig");
}

TEST_F(WindowPrompt, EscapeCancelsToTheDefaultAndNumbersFilterTheirInput) {
    rt::WindowDialogs d(*canvas, g);
    type("abc");
    key(SDLK_ESCAPE);
    EXPECT_EQ(d.get_string("Edit portal text", "kept"), "kept");
    key(SDLK_BACKSPACE);   // removes the default "0"
    // The x is dropped while the digits around it stay, so the field reads 12.
    type("1x2");
    key(SDLK_RETURN);
    EXPECT_EQ(d.get_integer("How many do you want to delete", 0), 12);
}

} // namespace
