// tests/layout/test_wle_textbox.cpp
// Text box editing, one table: each row sets up a window of three chained text boxes
// (a, b, c; box a at (0, 0)-(400, 40), 8 pixels a character), runs a script of
// frames with keys, typed text and the mouse, and checks box a's text and caret, the
// "keypress" events of a, the focused box and the boxes that raised "submit".
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_textbox.h"
#include "wle_frame_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wle;

namespace {

// The constructor lays the window out once, so that the boxes have positions before a script
// clicks on them. Carets are 1-based: 1 stands before the first character and length + 1 after the
// last, so 4 is the end of "abc".
struct Boxes : FrameEngine {
    ElementId root, a, b, c;
    Boxes() {
        root = load("tb: { width: 400; height: 40; }",
                    "<canvas name[root]><textbox name[a] style[tb] /><textbox name[b] style[tb] />"
                    "<textbox name[c] style[tb] /></canvas>");
        a = find(root, "a");
        b = find(root, "b");
        c = find(root, "c");
        // This frame may raise events of its own. Clearing the list after it means that a row
        // counts only what its script caused.
        frame(root);
        events.clear();
    }
    // Writes the slots directly instead of going through the keyboard. Without s2, or with a
    // negative one, both ends fall on s1 and there is a caret but no selection. The ends are
    // stored in the order given, so set("hello", 4, 2) is a reversed selection. Box a also takes
    // the focus, so a row that needs another focus must set it after this call.
    void set(const char* text, int s1, int s2 = -1) {
        wle_put(e, a, slot::text, text);
        wle_put(e, a, slot::select1, s1);
        wle_put(e, a, slot::select2, s2 < 0 ? s1 : s2);
        wle_focus(e, a);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) frame(root);
    }
    // The whole string arrives in a single frame, which is why the rows expect one "keypress" for
    // "a b" and not one for each character.
    void type(const std::string& s) {
        input.type_text(s);
        frames();
    }
    // Press and release each get a frame of their own. Two taps are therefore two separate
    // presses, while a key left down across frames is a hold and falls under key repeat.
    void tap(int key) {
        input.key_down(key);
        frames();
        input.key_up(key);
        frames();
    }
    // The height of 20 is the middle of box a. The button is still down on return, so moving the
    // pointer and running more frames makes a drag until release() is called.
    void press_at(double x) {
        point(x, 20);
        input.mouse_down(rt::MouseButton::left);
        frames();
    }
    void release() {
        input.mouse_up(rt::MouseButton::left);
        frames();
    }
    // Any element other than the three boxes, and the -1 that stands for no focus, becomes "-".
    const char* name_of(ElementId el) const {
        return el == a ? "a" : el == b ? "b" : el == c ? "c" : "-";
    }
};

// The expected state after the script. The text, s1, s2 and keypresses belong to box a alone, even
// when the script works in another box. The submits list holds box names in the order the events
// were raised.
struct Case {
    const char* what;
    std::function<void(Boxes&)> script;
    std::string text;
    int s1, s2;
    int keypresses;
    const char* focus;
    std::vector<std::string> submits;
};

const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";  // 36 characters

// Backspace held for n steps from the end of the alphabet.
Case held_backspace(int steps, int removed) {
    // The caret starts at 37, behind the 36th character, and each removal takes one character and
    // raises one "keypress". For 24 steps and 2 removals the text keeps 34 characters and both
    // ends stand at 35. The key is never released, so the first of the steps is the press itself.
    return {"Backspace held", [steps](Boxes& t) {
                t.set(alphabet.c_str(), 37);
                t.input.key_down(8);
                t.frames(steps);
            },
            alphabet.substr(0, 36 - removed), 37 - removed, 37 - removed, removed, "a", {}};
}

}  // namespace

TEST(WleTextbox, EditTable) {
    // Key codes as the scripted input takes them. Lambdas that use one need the [=] capture.
    const int bs = 8, tab = 9, enter = 13, shift = 16, left = 37, right = 39, del = 46;
    const std::vector<Case> cases = {
        // Typing, and what each kind of box keeps of it.
        {"plain box drops spaces", [](Boxes& t) { t.set("", 1); t.type("a b"); }, "ab", 3, 3, 1, "a", {}},
        {"allow-spaces keeps them", [](Boxes& t) { t.set("", 1); wle_put(t.e, t.a, slot::allow_spaces, 1); t.type("a b"); },
         "a b", 4, 4, 1, "a", {}},
        {"password keeps spaces", [](Boxes& t) { t.set("", 1); wle_put(t.e, t.a, slot::password, 1); t.type("a b"); },
         "a b", 4, 4, 1, "a", {}},
        {"plain box drops #", [](Boxes& t) { t.set("", 1); t.type("#1"); }, "1", 2, 2, 1, "a", {}},
        {"password keeps #", [](Boxes& t) { t.set("", 1); wle_put(t.e, t.a, slot::password, 1); t.type("#1"); },
         "#1", 3, 3, 1, "a", {}},
        {"only spaces typed: no change", [](Boxes& t) { t.set("ab", 3); t.type("  "); }, "ab", 3, 3, 0, "a", {}},
        {"typing replaces the selection", [](Boxes& t) { t.set("hello", 2, 4); t.type("X"); }, "hXlo", 3, 3, 1, "a", {}},
        {"typing at a caret past the end", [](Boxes& t) { t.set("abc", 99); t.type("x"); }, "abcx", 5, 5, 1, "a", {}},
        {"two-byte characters count once", [](Boxes& t) { t.set("\xC3\xA4\xC3\xB6", 2); t.type("x"); },
         "\xC3\xA4x\xC3\xB6", 3, 3, 1, "a", {}},
        {"limit cuts at the end", [](Boxes& t) { wle_put(t.e, t.a, slot::length_limit, 5); t.set("abcd", 5); t.type("xyz"); },
         "abcdx", 6, 6, 1, "a", {}},
        {"limit cuts the tail", [](Boxes& t) { wle_put(t.e, t.a, slot::length_limit, 5); t.set("abcd", 1); t.type("xyz"); },
         "xyzab", 4, 4, 1, "a", {}},
        // Backspace and Delete.
        {"Backspace removes the selection", [=](Boxes& t) { t.set("hello", 2, 4); t.tap(bs); }, "hlo", 2, 2, 1, "a", {}},
        {"Delete removes the selection", [=](Boxes& t) { t.set("hello", 2, 4); t.tap(del); }, "hlo", 2, 2, 1, "a", {}},
        {"reversed selection too", [=](Boxes& t) { t.set("hello", 4, 2); t.tap(bs); }, "hlo", 2, 2, 1, "a", {}},
        {"Backspace at the end", [=](Boxes& t) { t.set("abc", 4); t.tap(bs); }, "ab", 3, 3, 1, "a", {}},
        {"Delete after the caret", [=](Boxes& t) { t.set("abc", 2); t.tap(del); }, "ac", 2, 2, 1, "a", {}},
        {"Delete twice", [=](Boxes& t) { t.set("abc", 2); t.tap(del); t.tap(del); }, "a", 2, 2, 2, "a", {}},
        {"Backspace at 1 removes nothing", [=](Boxes& t) { t.set("abc", 1); t.tap(bs); }, "abc", 1, 1, 0, "a", {}},
        {"Delete at the end removes nothing", [=](Boxes& t) { t.set("abc", 4); t.tap(del); }, "abc", 4, 4, 0, "a", {}},
        // Key repeat: at once, nothing for 22 steps, in the 24th, then every third.
        held_backspace(1, 1), held_backspace(23, 1), held_backspace(24, 2), held_backspace(26, 2),
        held_backspace(27, 3), held_backspace(30, 4),
        // Caret and selection by the arrows.
        {"Shift+Left twice selects", [=](Boxes& t) { t.set("abcdef", 4); t.input.key_down(shift); t.tap(left); t.tap(left); },
         "abcdef", 2, 4, 0, "a", {}},
        {"then Left alone", [=](Boxes& t) {
             // The two shifted taps move the lower end from 4 to 2 and leave the upper end at 4.
             // Left without Shift then drops the selection and goes one further than its lower
             // end, to 1, rather than stopping at 2.
             t.set("abcdef", 4); t.input.key_down(shift); t.tap(left); t.tap(left); t.input.key_up(shift); t.tap(left); },
         "abcdef", 1, 1, 0, "a", {}},
        {"Shift+Right widens the top", [=](Boxes& t) { t.set("abcdef", 2, 4); t.input.key_down(shift); t.tap(right); },
         "abcdef", 2, 5, 0, "a", {}},
        {"Right alone goes past the selection", [=](Boxes& t) { t.set("abcdef", 2, 4); t.tap(right); }, "abcdef", 5, 5, 0, "a", {}},
        {"Right stops at the end", [=](Boxes& t) { t.set("ab", 3); t.tap(right); }, "ab", 3, 3, 0, "a", {}},
        {"Left stops at 1", [=](Boxes& t) { t.set("ab", 1); t.tap(left); }, "ab", 1, 1, 0, "a", {}},
        // The mouse: text "abcdef" is drawn from x 176 to 224 in box a.
        {"press left of the text", [](Boxes& t) { t.set("abcdef", 3); t.press_at(100); t.release(); }, "abcdef", 1, 1, 0, "a", {}},
        {"press right of the text", [](Boxes& t) { t.set("abcdef", 3); t.press_at(390); t.release(); }, "abcdef", 7, 7, 0, "a", {}},
        {"drag selects", [](Boxes& t) { t.set("abcdef", 3); t.press_at(180); t.point(204, 20); t.frames(); t.release(); },
         "abcdef", 1, 4, 0, "a", {}},
        {"release orders the ends", [](Boxes& t) { t.set("abcdef", 3); t.press_at(204); t.point(180, 20); t.frames(); t.release(); },
         "abcdef", 1, 4, 0, "a", {}},
        {"press focuses, the held button selects from the old caret", [](Boxes& t) {
             // The focus is taken away first, so the press has to give it back. In that first
             // frame the caret must stay at 2. Only the next frame, with the button still held,
             // moves the other end to 4.
             t.set("abcdef", 2); t.e.__focus_item = -1; t.press_at(204);
             EXPECT_EQ(t.e.__focus_item, t.a); EXPECT_EQ(t.n(t.a, slot::select2), 2);
             t.frames(); t.release(); },
         "abcdef", 2, 4, 0, "a", {}},
        // The on-screen keyboard's Backspace and typing with no focus.
        {"simulated Backspace", [](Boxes& t) { t.set("abc", 4); t.e.__tb_simulate_back = 1; t.frames();
             // The request must be used up by the one frame that carries it out, or the next frame
             // would remove another character.
             EXPECT_EQ(t.e.__tb_simulate_back, 0); },
         "ab", 3, 3, 1, "a", {}},
        {"simulated Backspace waits for a focus", [](Boxes& t) {
             // Three frames without a focus leave the flag set. The first frame after box a is
             // focused removes the "c" and raises the single "keypress".
             t.set("abc", 4); t.e.__focus_item = -1; t.e.__tb_simulate_back = 1; t.frames(3);
             EXPECT_EQ(t.e.__tb_simulate_back, 1); wle_focus(t.e, t.a); t.frames(); },
         "ab", 3, 3, 1, "a", {}},
        {"typed with no focus waits", [](Boxes& t) {
             // The typed text stays in keyboard_string across both frames. Once box a has the
             // focus it goes in at caret 2, between "a" and "b", and the caret ends behind it at
             // 4.
             t.set("abc", 2); t.e.__focus_item = -1; t.input.type_text("xy"); t.frames(2);
             EXPECT_EQ(t.input.keyboard_string, "xy"); wle_focus(t.e, t.a); t.frames(); },
         "axybc", 4, 4, 1, "a", {}},
        // The Tab and Enter chain.
        {"Enter moves one box", [=](Boxes& t) { t.set("", 1); t.tap(enter); }, "", 1, 1, 0, "b", {}},
        {"Enter passes hidden boxes", [=](Boxes& t) { t.set("", 1); wle_put(t.e, t.b, slot::alpha, 0); t.tap(enter); },
         "", 1, 1, 0, "c", {}},
        {"Enter with only hidden boxes after submits", [=](Boxes& t) {
             // With b and c invisible there is no box left to move to, so Enter acts as in the
             // last box: a raises "submit" and keeps the focus.
             t.set("", 1); wle_put(t.e, t.b, slot::alpha, 0); wle_put(t.e, t.c, slot::alpha, 0); t.tap(enter); },
         "", 1, 1, 0, "a", {"a"}},
        {"Enter in the last box submits", [=](Boxes& t) { t.set("", 1); wle_focus(t.e, t.c); t.tap(enter); },
         "", 1, 1, 0, "c", {"c"}},
        {"Tab moves one box however long it is held", [=](Boxes& t) {
             // Five frames with the key down must not carry the focus on to c, unlike Backspace,
             // which repeats while it is held.
             t.set("", 1); t.input.key_down(tab); t.frames(5); t.input.key_up(tab); t.frames(); },
         "", 1, 1, 0, "b", {}},
        {"Tab in the last box submits and wraps", [=](Boxes& t) { t.set("", 1); wle_focus(t.e, t.c); t.tap(tab); },
         "", 1, 1, 0, "a", {"c"}},
    };
    // Each row gets a new engine, because scripts change focus, limits, flags and held keys that
    // would otherwise leak into the next row. The trace adds the row's name to a failure.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Boxes t;
        k.script(t);
        EXPECT_EQ(wle_slot(t.e, t.a, slot::text).to_string(), k.text);
        EXPECT_EQ(t.n(t.a, slot::select1), k.s1);
        EXPECT_EQ(t.n(t.a, slot::select2), k.s2);
        EXPECT_EQ(t.count(t.a, "keypress"), k.keypresses);
        EXPECT_STREQ(t.name_of(t.e.__focus_item), k.focus);
        std::vector<std::string> submits;
        // Looks at the events of all elements, not just box a. A box that submitted twice would
        // appear twice and fail the comparison.
        for (const auto& [el, ev] : t.events)
            if (ev == "submit") submits.push_back(t.name_of(el));
        EXPECT_EQ(submits, k.submits);
    }
}

// Calls the search directly, without a frame or a mouse press, so the rows show the caret for a
// given x on its own.
TEST(WleTextbox, CaretSearchOfAPasswordBoxCountsStars) {
    Boxes t;
    wle_put(t.e, t.a, slot::text, "ab");
    wle_put(t.e, t.a, slot::password, 1);
    // "**" is 16 pixels wide, from 192 to 208.
    struct Row {
        double x;
        int caret;
    };
    // Points left of the stars give 1, the lowest caret. At 212, just past their right edge, the
    // caret is still 2; at 220 it is 3, behind the second star, and 400 gives no more than that.
    const Row rows[] = {{0, 1}, {192, 1}, {212, 2}, {220, 3}, {400, 3}};
    for (const Row& r : rows) EXPECT_EQ(wle_caret_search(t.e, t.a, r.x), r.caret) << r.x;
}
