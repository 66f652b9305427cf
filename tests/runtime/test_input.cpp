// Input: held / pressed / released per frame, key mapping, the typed-character
// buffer, mouse buttons and wheel, virtual keys.
#include "runtime/input.h"

#include <gtest/gtest.h>

namespace {

using rt::Input;
namespace vk = rt::vk;

struct KeyState { bool held, pressed, released; };
KeyState state(const Input& in, int k) {
    return {in.keyboard_check(k), in.keyboard_check_pressed(k), in.keyboard_check_released(k)};
}

TEST(Input, PressedAndReleasedLastOneFrame) {
    Input in;
    struct Step { void (*feed)(Input&); KeyState want; };
    const Step steps[] = {
        {[](Input& i) { i.key_down(vk::enter); }, {true, true, false}},
        {[](Input&) {}, {true, false, false}},
        {[](Input& i) { i.key_down(vk::enter); }, {true, false, false}},   // OS auto-repeat is no new press
        {[](Input& i) { i.key_up(vk::enter); }, {false, false, true}},
        {[](Input&) {}, {false, false, false}},
        // Down and up between two frames: the press is seen in one frame, held, and the
        // release in the next, so code that reads the held state sees it too.
        {[](Input& i) { i.key_down(vk::enter); i.key_up(vk::enter); }, {true, true, false}},
        {[](Input&) {}, {false, false, true}},
        {[](Input&) {}, {false, false, false}},
    };
    int n = 0;
    for (const auto& s : steps) {
        s.feed(in);
        in.begin_frame();
        const KeyState got = state(in, vk::enter);
        EXPECT_EQ(got.held, s.want.held) << "step " << n;
        EXPECT_EQ(got.pressed, s.want.pressed) << "step " << n;
        EXPECT_EQ(got.released, s.want.released) << "step " << n;
        ++n;
    }
}

TEST(Input, AnyKeyAndNoKey) {
    Input in;
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check(vk::nokey));
    EXPECT_FALSE(in.keyboard_check(vk::anykey));
    in.key_down('A');
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check(vk::anykey));
    EXPECT_TRUE(in.keyboard_check_pressed(vk::anykey));
    EXPECT_FALSE(in.keyboard_check(vk::nokey));
    EXPECT_EQ(in.keyboard_key, 'A');
    EXPECT_EQ(in.keyboard_lastkey, 'A');
    // Out-of-range codes are ignored, never read out of bounds.
    in.key_down(100000);
    in.key_down(-5);
    in.begin_frame();
    EXPECT_FALSE(in.keyboard_check(100000));
    EXPECT_FALSE(in.keyboard_check(-5));
}

TEST(Input, KeyMappingCountsAPressAsTheMappedKey) {
    Input in;
    in.keyboard_set_map('W', vk::up);
    in.keyboard_set_map('A', vk::left);
    struct Row { int pressed; int seen; int not_seen; };
    const Row rows[] = {{'W', vk::up, 'W'}, {'A', vk::left, 'A'}, {'D', 'D', vk::right}};
    for (const auto& r : rows) {
        in.key_down(r.pressed);
        in.begin_frame();
        EXPECT_TRUE(in.keyboard_check_pressed(r.seen)) << r.pressed;
        EXPECT_FALSE(in.keyboard_check(r.not_seen)) << r.pressed;
        in.key_up(r.pressed);
        in.begin_frame();
        EXPECT_FALSE(in.keyboard_check(r.seen)) << "the release reaches the mapped key too";
    }
    in.keyboard_unset_map();
    in.key_down('W');
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check('W'));
    EXPECT_FALSE(in.keyboard_check(vk::up));
}

TEST(Input, TypedCharacterBuffer) {
    Input in;
    in.type_text("he");
    in.type_text("llo");
    EXPECT_EQ(in.keyboard_string, "hello");
    EXPECT_EQ(in.keyboard_lastchar, "o");
    in.key_down(vk::backspace);   // Backspace trims the buffer as typing does
    EXPECT_EQ(in.keyboard_string, "hell");
    in.begin_frame();
    in.key_up(vk::backspace);
    in.type_text("ö");
    in.begin_frame();
    in.key_down(vk::backspace);   // a whole UTF-8 character goes
    EXPECT_EQ(in.keyboard_string, "hell");
    in.type_text("é");
    EXPECT_EQ(in.keyboard_lastchar, "é");
    in.keyboard_string.clear();   // the consumer empties it
    in.begin_frame();
    EXPECT_EQ(in.keyboard_string, "");
    // The buffer is bounded and keeps the latest text.
    for (int i = 0; i < 300; ++i) in.type_text("abcd");
    EXPECT_LE(in.keyboard_string.size(), 1024u);
    EXPECT_EQ(in.keyboard_string.substr(in.keyboard_string.size() - 4), "abcd");
}

TEST(Input, MouseButtonsAndWheel) {
    Input in;
    in.mouse_down(rt::MouseButton::right);
    in.wheel(1);
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_pressed(rt::MouseButton::right));
    EXPECT_TRUE(in.mouse_check_button(rt::MouseButton::right));
    EXPECT_FALSE(in.mouse_check_button(rt::MouseButton::left));
    EXPECT_TRUE(in.mouse_wheel_up());
    in.mouse_up(rt::MouseButton::right);
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_released(rt::MouseButton::right));
    EXPECT_FALSE(in.mouse_wheel_up());
    in.wheel(-1);
    in.begin_frame();
    EXPECT_TRUE(in.mouse_wheel_down());
}

TEST(Input, VirtualKeysActAsKeysWhileHeldDown) {
    Input in;
    const int jump = in.virtual_key_add(100, 600, 80, 80, vk::up);
    in.virtual_key_add(300, 600, 80, 80, vk::right);
    struct Step { double x, y; bool down; bool up_held, up_pressed, up_released, right_held; };
    const Step steps[] = {
        {50, 50, true, false, false, false, false},      // pressing elsewhere
        {120, 620, true, true, true, false, false},      // slides onto the jump key
        {179.9, 679.9, true, true, false, false, false}, // still inside (the far edges are outside)
        {180, 620, true, false, false, true, false},     // onto its right edge: outside
        {320, 620, true, false, false, false, true},     // the other key
        {320, 620, false, false, false, false, false},   // let go
    };
    int n = 0;
    for (const auto& s : steps) {
        in.gui_mouse_x = s.x;
        in.gui_mouse_y = s.y;
        if (s.down) in.mouse_down(rt::MouseButton::left);
        else in.mouse_up(rt::MouseButton::left);
        in.begin_frame();
        EXPECT_EQ(in.keyboard_check(vk::up), s.up_held) << "step " << n;
        EXPECT_EQ(in.keyboard_check_pressed(vk::up), s.up_pressed) << "step " << n;
        EXPECT_EQ(in.keyboard_check_released(vk::up), s.up_released) << "step " << n;
        EXPECT_EQ(in.keyboard_check(vk::right), s.right_held) << "step " << n;
        ++n;
    }
    in.virtual_key_delete(jump);
    EXPECT_EQ(in.virtual_keys().size(), 1u);
    in.gui_mouse_x = 120;
    in.gui_mouse_y = 620;
    in.mouse_down(rt::MouseButton::left);
    in.begin_frame();
    EXPECT_FALSE(in.keyboard_check(vk::up));
}

TEST(Input, VirtualKeyAndRealKeyTogetherAreOnePress) {
    Input in;
    in.virtual_key_add(0, 0, 10, 10, vk::left);
    in.key_down(vk::left);
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check_pressed(vk::left));
    in.gui_mouse_x = in.gui_mouse_y = 5;
    in.mouse_down(rt::MouseButton::left);
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check(vk::left));
    EXPECT_FALSE(in.keyboard_check_pressed(vk::left)) << "already held by the keyboard";
}

TEST(Input, ClearForgetsHeldKeys) {
    Input in;
    in.key_down(vk::shift);
    in.mouse_down(rt::MouseButton::left);
    in.begin_frame();
    in.clear();
    EXPECT_FALSE(in.keyboard_check(vk::shift));
    EXPECT_FALSE(in.mouse_check_button(rt::MouseButton::left));
    in.begin_frame();
    EXPECT_FALSE(in.keyboard_check(vk::shift));
}

} // namespace

// Events between two frames are seen in their order, each frame a slice that does not
// undo itself: a second change of a key or button, a click after typing, and typing or
// a move after a click wait for the next frame.
TEST(Input, EventsOfOneFrameAreSeenInOrder) {
    using rt::MouseButton;
    Input in;
    // A click within one frame: pressed and held first, released the next frame.
    in.mouse_move(10, 20);
    in.mouse_down(MouseButton::left);
    in.mouse_move(500, 500);
    in.mouse_up(MouseButton::left);
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_pressed(MouseButton::left));
    EXPECT_TRUE(in.mouse_check_button(MouseButton::left));
    EXPECT_EQ(in.window_mouse_x, 10) << "the press acts where it happened";
    EXPECT_EQ(in.waiting_events(), 2u) << "the move and the release wait";
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_released(MouseButton::left));
    EXPECT_FALSE(in.mouse_check_button(MouseButton::left));
    EXPECT_EQ(in.window_mouse_x, 500);

    // Typing, then a click, then more typing: the text is there before the click, the
    // later text after it.
    in.type_text("pass");
    in.mouse_down(MouseButton::left);
    in.mouse_up(MouseButton::left);
    in.type_text("x");
    EXPECT_EQ(in.keyboard_string, "pass");
    EXPECT_EQ(in.waiting_events(), 3u);
    in.begin_frame();
    EXPECT_FALSE(in.mouse_check_button_pressed(MouseButton::left));
    EXPECT_EQ(in.keyboard_string, "pass");
    in.keyboard_string.clear();
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_pressed(MouseButton::left));
    in.begin_frame();
    EXPECT_TRUE(in.mouse_check_button_released(MouseButton::left));
    EXPECT_EQ(in.keyboard_string, "") << "typed after the click: still waiting";
    in.begin_frame();
    EXPECT_EQ(in.keyboard_string, "x");

    // Two quick taps of one key: two presses in two frames, none lost.
    int presses = 0;
    in.key_down('A');
    in.key_up('A');
    in.key_down('A');
    in.key_up('A');
    for (int f = 0; f < 6; ++f) {
        in.begin_frame();
        presses += in.keyboard_check_pressed('A') ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(in.keyboard_check('A'));

    // Events that arrive while others wait queue behind them, and each frame takes the
    // oldest first.
    in.mouse_down(MouseButton::left);
    in.mouse_move(1, 1);
    in.begin_frame();
    in.mouse_move(2, 2);
    in.mouse_up(MouseButton::left);
    in.begin_frame();
    EXPECT_EQ(in.window_mouse_x, 2);
    EXPECT_TRUE(in.mouse_check_button_released(MouseButton::left));

    // The wheel and other keys join the frame being gathered.
    in.key_down(vk::shift);
    in.key_down('B');
    in.wheel(1);
    in.begin_frame();
    EXPECT_TRUE(in.keyboard_check_pressed('B'));
    EXPECT_TRUE(in.mouse_wheel_up());
    in.clear();
    EXPECT_EQ(in.waiting_events(), 0u);
}
