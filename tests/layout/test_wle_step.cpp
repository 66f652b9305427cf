// tests/layout/test_wle_step.cpp
// The per-frame step under scripted input: hover, press and release events in walk
// order, edges, the layout flag, culling, spinners, the focus shift, and scroll
// lists (thumb size, wheel momentum, drag threshold, coasting, thumb drag, rows
// getting the pointer in surface coordinates only while the list stands still).
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_tween.h"
#include "wle_frame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace wle;

namespace {

using Events = std::vector<std::pair<ElementId, std::string>>;

// A scroll list at (100, 100), 300 x 200, holding `rows` rows of `row_h` pixels.
struct ListWindow : FrameEngine {
    ElementId root, list;
    explicit ListWindow(int rows, int row_h = 50) {
        std::string markup = "<canvas name[root]><scrollbox name[list] style[list]>";
        for (int i = 0; i < rows; ++i) markup += "<canvas name[row" + std::to_string(i) + "] style[row]></canvas>";
        markup += "</scrollbox></canvas>";
        root = load("list: { width: 300; height: 200; margin-left: 100; margin-top: 100; }"
                    "row: { width: max; height: " + std::to_string(row_h) + "; }",
                    markup);
        list = find(root, "list");
        frame(root);
        frame(root);
    }
    double scroll() { return n(list, slot::scroll); }
    ElementId row(int i) { return find(root, ("row" + std::to_string(i)).c_str()); }
};

}  // namespace

TEST(WleStep, HoverPressReleaseRaisedOutermostFirst) {
    FrameEngine t;
    const ElementId root = t.load("frame: { width: 400; height: 300; center: 1; } b: { width: 100; height: 40; center: 1; "
                                  "hover: { alpha: 0.5; } unhover: { alpha: 1; } }",
                                  "<canvas name[root]><canvas name[frame] style[frame]>"
                                  "<button name[b] style[b] hover[b.hover] unhover[b.unhover]>go</button></canvas></canvas>");
    const ElementId fr = t.find(root, "frame"), b = t.find(root, "b");
    t.frame(root);
    ASSERT_EQ(t.n(b, slot::x1), 654);
    ASSERT_EQ(t.n(b, slot::y1), 380);

    t.point(700, 400);
    t.frame(root);
    t.frame(root);  // resting there raises nothing more
    EXPECT_EQ(t.events, (Events{{root, "mouse-hover"}, {fr, "mouse-hover"}, {b, "mouse-hover"}}));
    EXPECT_EQ(t.n(b, slot::last_perform), slot::on_hover);
    t.events.clear();

    t.input.mouse_down(rt::MouseButton::left);
    t.frame(root);
    t.frame(root);  // held: no event
    EXPECT_EQ(t.events, (Events{{root, "mouse-press"}, {fr, "mouse-press"}, {b, "mouse-press"}}));
    t.events.clear();
    t.input.mouse_up(rt::MouseButton::left);
    t.frame(root);
    EXPECT_EQ(t.events, (Events{{root, "!mouse-press"}, {fr, "!mouse-press"}, {b, "!mouse-press"}}));
    t.events.clear();

    t.point(520, 400);  // out of the button, still inside the frame
    t.frame(root);
    EXPECT_EQ(t.events, (Events{{b, "!mouse-hover"}}));
    EXPECT_EQ(t.n(b, slot::last_perform), slot::on_unhover);
    t.events.clear();

    // The right and bottom edges count as inside.
    t.point(754, 420);
    t.frame(root);
    EXPECT_EQ(t.events, (Events{{b, "mouse-hover"}}));
    t.events.clear();
    t.point(754.01, 420);
    t.frame(root);
    EXPECT_EQ(t.events, (Events{{b, "!mouse-hover"}}));
}

TEST(WleStep, LayoutDueOnlyWhenContentChangedOrTweening) {
    FrameEngine t;
    const ElementId root = wle_create(t.e, type::canvas);
    const ElementId child = wle_create(t.e, type::canvas);
    wle_add(t.e, root, child);
    wle_position(t.e, root, 0, 0, 1408, 800);
    wle_put(t.e, root, slot::content_changed, 0);
    EXPECT_FALSE(wle_step(t.e, root, -1, -1));
    wle_put(t.e, root, slot::content_changed, 1);
    EXPECT_TRUE(wle_step(t.e, root, -1, -1));
    EXPECT_EQ(t.n(root, slot::content_changed), 0);
    EXPECT_FALSE(wle_step(t.e, root, -1, -1));
    wle_put(t.e, wle_tween(t.e, child), slot::alpha, 0);  // no layout property: due by its first step
    EXPECT_TRUE(wle_step(t.e, root, -1, -1));
    EXPECT_TRUE(wle_step(t.e, root, -1, -1));  // marked from then on
}

TEST(WleStep, CulledSubtreeGetsNoEventsAndItsTweensStandStill) {
    FrameEngine t;
    const ElementId root = t.load("out: { width: 100; height: 100; x-offset: 1; } in: { width: 50; height: 50; }",
                                  "<canvas name[root]><canvas name[out] style[out]><canvas name[in] style[in]>"
                                  "</canvas></canvas></canvas>");
    const ElementId out = t.find(root, "out"), in = t.find(root, "in");
    t.frame(root);
    ASSERT_EQ(t.n(out, slot::x1), 1408);
    wle_put(t.e, wle_tween(t.e, out), slot::tween_speed, 1);
    wle_put(t.e, wle_tween(t.e, in), slot::tween_speed, 1);
    t.point(1408, 10);
    for (int i = 0; i < 5; ++i) t.frame(root);
    EXPECT_TRUE(t.events_of(out).empty());
    EXPECT_TRUE(t.events_of(in).empty());
    EXPECT_NEAR(t.n(out, slot::tween_proc), 5.0 / 30, 1e-9);  // its own tween advances
    EXPECT_EQ(t.n(in, slot::tween_proc), 0);
}

TEST(WleStep, SpinnerTurnsFiveDegreesAStep) {
    FrameEngine t;
    const ElementId root = wle_create(t.e, type::canvas);
    const ElementId s = wle_create(t.e, type::spinner);
    wle_add(t.e, root, s);
    wle_put(t.e, s, slot::render_max_width, 48);
    wle_put(t.e, s, slot::render_max_height, 48);
    wle_position(t.e, root, 0, 0, 1408, 800);
    for (int i = 0; i < 72; ++i) t.frame(root);
    EXPECT_EQ(t.n(s, slot::animation), 360);
}

TEST(WleStep, FocusedBoxAboveTheRoomPullsTheWindowsDown) {
    struct Row {
        double y1, y2, shift_per_step;
    };
    const Row rows[] = {{-100, 40, -14}, {-100, -60, 0}, {10, 40, 0}};
    for (const Row& r : rows) {
        FrameEngine t;
        bool open = true;
        t.e.host.keyboard_open = [&] { return open; };
        const ElementId root = wle_create(t.e, type::canvas);
        const ElementId box = wle_create(t.e, type::textbox);
        wle_add(t.e, root, box);
        for (auto [el, y1, y2] : {std::tuple{root, -100.0, 800.0}, std::tuple{box, r.y1, r.y2}}) {
            wle_put(t.e, el, slot::x1, 0);
            wle_put(t.e, el, slot::x2, 200);
            wle_put(t.e, el, slot::y1, y1);
            wle_put(t.e, el, slot::y2, y2);
        }
        wle_focus(t.e, box);
        wle_step(t.e, root, -1, -1);
        wle_step(t.e, root, -1, -1);
        EXPECT_NEAR(t.e.__zoom_focus_pos, 2 * r.shift_per_step, 1e-9) << r.y1 << ".." << r.y2;
        open = false;
        wle_step(t.e, root, -1, -1);
        EXPECT_NEAR(t.e.__zoom_focus_pos, 2 * r.shift_per_step, 1e-9);
    }
}

TEST(WleScroll, ThumbHeightFollowsContent) {
    struct Row {
        int rows, row_h;
        double thumb;
    };
    const Row table[] = {{200, 50, 16}, {8, 50, 100}, {20, 50, 40}, {3, 50, 200}};
    for (const Row& r : table) {
        ListWindow t(r.rows, r.row_h);
        EXPECT_EQ(t.n(t.list, slot::content_h), r.rows * r.row_h);
        EXPECT_NEAR(t.n(t.list, slot::scrollbar_height), r.thumb, 1e-9) << r.rows * r.row_h;
        // The surface is the content's size: the list's width less its scroll bar, by the
        // content's height (bounded at 8192 pixels).
        const int s = wle_int(t.n(t.list, slot::surface));
        ASSERT_TRUE(t.canvas.surface_exists(s));
        EXPECT_EQ(t.canvas.surface_get_width(s), 290);
        EXPECT_EQ(t.canvas.surface_get_height(s), std::min(r.rows * r.row_h, 8192));
    }
    ListWindow shortlist(3);
    wle_put(shortlist.e, shortlist.list, slot::scroll, 50);
    shortlist.frame(shortlist.root);
    EXPECT_EQ(shortlist.scroll(), 0);
}

TEST(WleScroll, WheelNotchCoastsAndDecays) {
    ListWindow t(40);  // 2000 pixels of content in a 200-pixel frame
    wle_put(t.e, t.list, slot::scroll, 1000);
    t.point(200, 200);
    t.frame(t.root);  // hover
    t.input.wheel(1);
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), 1000);  // the notch sets the momentum; the list moves from the next step
    std::vector<double> moves;
    double before = t.scroll();
    for (int i = 0; i < 100; ++i) {
        t.frame(t.root);
        if (t.scroll() != before) moves.push_back(before - t.scroll());
        before = t.scroll();
    }
    ASSERT_GE(moves.size(), 3u);
    EXPECT_NEAR(moves[0], 24, 1e-9);
    EXPECT_NEAR(moves[1], 21.6, 1e-9);
    EXPECT_NEAR(moves[2], 19.44, 1e-9);
    EXPECT_EQ(moves.size(), 74u);
    EXPECT_NEAR(1000 - t.scroll(), 240, 0.5);

    // Down, from near the end: it stops at the end and the momentum is dropped.
    wle_put(t.e, t.list, slot::scroll, 1790);
    t.input.wheel(-1);
    t.frame(t.root);
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), 1800);
    EXPECT_EQ(t.n(t.list, slot::momentum), 0);
}

TEST(WleScroll, ContentDragStartsPastFourPixelsThenCoasts) {
    ListWindow t(40);
    wle_put(t.e, t.list, slot::scroll, 500);
    t.point(200, 200);
    t.input.mouse_down(rt::MouseButton::left);
    t.frame(t.root);
    t.point(200, 204);
    t.frame(t.root);
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), 500);
    EXPECT_EQ(t.n(t.list, slot::drag_canvas), 0);
    t.point(200, 205);
    t.frame(t.root);
    EXPECT_EQ(t.n(t.list, slot::drag_canvas), 1);
    EXPECT_EQ(t.scroll(), 500);
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), 495);  // measured from the press point
    t.point(200, 215);
    t.input.mouse_up(rt::MouseButton::left);
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), 485);
    EXPECT_EQ(t.n(t.list, slot::drag_canvas), 0);
    const double coast[] = {10, 9, 8.1, 7.29};
    for (double c : coast) {
        const double before = t.scroll();
        t.frame(t.root);
        EXPECT_NEAR(before - t.scroll(), c, 1e-9);
    }
}

TEST(WleScroll, ThumbDragMovesHalfwayEachStep) {
    ListWindow t(20);  // 1000 in 200: thumb 40, track 160
    t.point(395, 120);  // within the rightmost 10 pixels of x 100..400
    t.input.mouse_down(rt::MouseButton::left);
    t.frame(t.root);
    EXPECT_EQ(t.n(t.list, slot::drag_scroll), 1);
    // Under the thumb's middle at y 120 (20 into the frame): (20 - 20) / 160 * 800 = 0;
    // at y 220: 100 / 160 * 800 = 500.
    t.point(395, 220);
    const double expected[] = {250, 375, 437.5};
    for (double x : expected) {
        t.frame(t.root);
        EXPECT_NEAR(t.scroll(), x, 1e-9);
    }
    t.input.mouse_up(rt::MouseButton::left);
    t.frame(t.root);
    EXPECT_EQ(t.n(t.list, slot::drag_scroll), 0);
    const double left = t.scroll();
    t.frame(t.root);
    EXPECT_EQ(t.scroll(), left);
}

TEST(WleScroll, FrameNoTallerThanTheThumbLeavesTheOffset) {
    FrameEngine t;
    const ElementId root = t.load("list: { width: 300; height: 12; } row: { width: max; height: 50; }",
                                  "<canvas><scrollbox name[list] style[list]><canvas style[row]></canvas>"
                                  "<canvas style[row]></canvas></scrollbox></canvas>");
    const ElementId list = t.find(root, "list");
    t.frame(root);
    wle_put(t.e, list, slot::scroll, 30);
    t.point(295, 5);
    t.input.mouse_down(rt::MouseButton::left);
    t.frame(root);
    t.point(295, 11);
    t.frame(root);
    EXPECT_EQ(t.n(list, slot::scrollbar_height), 12);
    EXPECT_EQ(t.n(list, slot::scroll), 30);
}

TEST(WleScroll, RowsGetThePointerInSurfaceCoordinatesOnlyWhileStill) {
    ListWindow t(40);
    wle_put(t.e, t.list, slot::scroll, 500);
    t.point(150, 160);  // surface (50, 60 + 500): row 11
    t.frame(t.root);
    EXPECT_EQ(t.events_of(t.row(11)), (std::vector<std::string>{"mouse-hover"}));
    EXPECT_TRUE(t.events_of(t.row(1)).empty());
    t.events.clear();
    // Coasting: the rows get no pointer, so the hovered row is left.
    wle_put(t.e, t.list, slot::momentum, 5);
    t.frame(t.root);
    EXPECT_EQ(t.events_of(t.row(11)), (std::vector<std::string>{"!mouse-hover"}));
    // The list pass steps the rows of a short list not at all (it never rests over
    // content taller than its frame): they get no pointer, and keep content-changed,
    // which a step of its own as root would clear.
    ListWindow s(3);
    s.point(150, 160);
    wle_put(s.e, s.row(1), slot::content_changed, 1);
    s.frame(s.root);
    EXPECT_TRUE(s.events_of(s.row(1)).empty());
    EXPECT_EQ(s.n(s.row(1), slot::content_changed), 1);
}

TEST(WleScroll, RowsSteppedByTheListPassAreCulledByTheRoom) {
    // Rows are culled against the room in their surface coordinates: a row in view
    // whose surface top lies below the room's 800 pixels gets no pointer.
    ListWindow t(40);  // rows 50 high, 2000 pixels in all
    wle_put(t.e, t.list, slot::scroll, 900);
    t.point(150, 125);  // surface (50, 925): row 18, whose top is 900
    t.frame(t.root);
    t.frame(t.root);
    EXPECT_TRUE(t.events_of(t.row(18)).empty());
    wle_put(t.e, t.list, slot::scroll, 500);
    t.frame(t.root);  // surface (50, 525): row 10, top 500
    EXPECT_EQ(t.events_of(t.row(10)), (std::vector<std::string>{"mouse-hover"}));
}

TEST(WleScroll, RowsAdvanceOncePerFrameWhateverSteppedThem) {
    // A tween of 0.5 s at 30 frames per second ends in its 16th step: in a row the list
    // pass steps (in view, at rest), in a row out of view, in a coasting list and in a
    // short list, the row is stepped exactly once per frame.
    struct Case {
        const char* what;
        int rows, row;
        double scroll, momentum;
    };
    const Case cases[] = {
        {"in view, at rest", 40, 1, 0, 0},
        {"out of view", 40, 30, 0, 0},
        {"coasting", 40, 1, 1000, 0.5},
        {"short list", 3, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListWindow t(c.rows);
        wle_put(t.e, t.list, slot::scroll, c.scroll);
        wle_put(t.e, t.list, slot::momentum, c.momentum);
        const ElementId row = t.row(c.row);
        const ElementId to = wle_tween(t.e, row);
        wle_put(t.e, to, slot::tween_speed, 0.5);
        int steps = 0;
        while (wle_is_tweening(t.e, row) && steps < 100) {
            t.frame(t.root);
            ++steps;
        }
        EXPECT_EQ(steps, 16);
    }
}

namespace {

// A list of ten rows, each holding a text box, with the rows' hooks wired: the event
// filter acts on a row's first hover, the keyboard window on a box's focus.
struct HookWindow : FrameEngine {
    ElementId root, list;
    std::function<void()> action;
    int hooks_run = 0;
    HookWindow() {
        std::string markup = "<canvas name[root]><scrollbox name[list] style[list]>";
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            markup += "<canvas name[row" + n + "] style[row]><textbox name[box" + n + "] style[box]/></canvas>";
        }
        root = load("list: { width: 300; height: 200; margin-left: 100; margin-top: 100; }"
                    "row: { width: max; height: 50; } box: { width: max; height: max; }",
                    markup + "</scrollbox></canvas>");
        list = find(root, "list");
        frame(root);
        frame(root);
        e.__kb_when_tb = 1;
        e.host.show_keyboard = [this] { run(); };
        wle_register_handler(e, [this](ElementId el, const std::string& name) {
            if (name == "mouse-hover" && wle_slot(e, el, slot::name).to_string().rfind("row", 0) == 0) run();
            return true;
        });
    }
    void run() {
        ++hooks_run;
        if (action) action();
    }
};

}  // namespace

// Hooks run while a list row is stepped may grow every table, load a document, drop
// caches or replace the rows; the step neither reads freed memory (the sanitizer
// build checks) nor stops working: later frames still hover and focus rows.
TEST(WleScroll, HooksRunWhileARowStepsMayChangeTheTables) {
    struct Case {
        const char* what;
        std::function<void(HookWindow&)> act;
    };
    const Case cases[] = {
        {"create 2,000 elements",
         [](HookWindow& w) {
             for (int i = 0; i < 2000; ++i) wle_create(w.e, type::container);
         }},
        {"load a document",
         [](HookWindow& w) {
             wle_load(w.e, "<constants></constants><styles>a: { width: 10; }</styles><layout><canvas>"
                           "<label style[a]>x</label><scrollbox><canvas></canvas></scrollbox></canvas></layout>");
         }},
        {"invalidate the root", [](HookWindow& w) { wle_invalidate_cache(w.e, w.root); }},
        {"invalidate the list and its rows",
         [](HookWindow& w) {
             wle_invalidate_cache(w.e, w.list);
             for (ElementId r : *wle_children(w.e, w.list)) wle_invalidate_cache(w.e, r);
         }},
        {"replace the rows",
         [](HookWindow& w) {
             std::string rows;
             for (int i = 0; i < 10; ++i) {
                 const std::string n = std::to_string(i);
                 rows += "<canvas name[row" + n + "] style[row]><textbox name[box" + n + "] style[box]/></canvas>";
             }
             wle_replace_children(w.e, w.root, w.list, rows);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HookWindow w;
        w.action = [&] { c.act(w); };
        // Hover row 0 (the filter's hook), then press its box (the keyboard's hook).
        w.point(150, 125);
        w.frame(w.root);
        w.input.mouse_down(rt::MouseButton::left);
        w.frame(w.root);
        w.input.mouse_up(rt::MouseButton::left);
        w.frame(w.root);
        EXPECT_GE(w.hooks_run, 2);
        w.action = nullptr;
        // The window goes on: row 2 takes the hover and its box the focus.
        for (int i = 0; i < 3; ++i) w.frame(w.root);
        w.events.clear();
        w.point(150, 225);
        w.frame(w.root);
        const ElementId row2 = w.find(w.root, "row2"), box2 = w.find(w.root, "box2");
        EXPECT_EQ(w.count(row2, "mouse-hover"), 1);
        w.input.mouse_down(rt::MouseButton::left);
        w.frame(w.root);
        w.input.mouse_up(rt::MouseButton::left);
        w.frame(w.root);
        EXPECT_EQ(w.e.__focus_item, box2);
    }
}

namespace {

// A window with a button, a text box and a list of rows, where one hook at a time
// (the event filter or one of the host's) runs `act` the first time it is reached.
struct ResetWindow : FrameEngine {
    ElementId root = none;
    int runs = 0;
    std::function<void()> act;
    ResetWindow() {
        std::string rows;
        for (int i = 0; i < 6; ++i) rows += "<canvas name[row" + std::to_string(i) + "] style[row]></canvas>";
        root = load("b: { width: 200; height: 40; } tb: { width: 200; height: 40; }"
                    "list: { width: 300; height: 200; } row: { width: max; height: 50; }",
                    "<canvas name[root]><button name[ok] style[b]>Ok</button><textbox name[tb] style[tb]/>"
                    "<scrollbox name[list] style[list]>" + rows + "</scrollbox></canvas>");
        frame(root);
        frame(root);
    }
    void once() {
        if (runs++ == 0 && act) act();
    }
    int live_surfaces() const {
        int n = 0;
        for (int s = 0; s < 16; ++s) n += canvas.surface_exists(s);
        return n;
    }
};

}  // namespace

// Any hook may reset the engine, replace the event filter or destroy the window it
// runs in, in the middle of the step that reached it: the closure that runs stays
// alive, nothing freed is read (the sanitizer build checks), a destroyed list's
// surface is released, and the engine works afterwards.
TEST(WleHooks, HooksMayResetTheEngineReplaceTheFilterOrDestroyTheirWindow) {
    enum Hook { filter_on_button, filter_on_row, show_keyboard, keyboard_open, surface_free };
    struct Case {
        const char* what;
        Hook hook;
        std::function<void(ResetWindow&)> act;
        bool window_gone;
        bool surface_released = false;  // a reset forgets the window; a destroy releases it
    };
    const auto init = [](ResetWindow& w) { wle_init(w.e); };
    const auto refilter = [](ResetWindow& w) {
        int seen = 0;
        wle_register_handler(w.e, [seen](ElementId, const std::string&) mutable { return ++seen > 0; });
    };
    const auto unfilter = [](ResetWindow& w) { wle_register_handler(w.e, nullptr); };
    const auto destroy = [](ResetWindow& w) { wle_destroy(w.e, w.root, false); };
    const Case cases[] = {
        {"a filter resets the engine (button)", filter_on_button, init, true},
        {"a filter resets the engine (list row)", filter_on_row, init, true},
        {"a filter registers another filter (button)", filter_on_button, refilter, false},
        {"a filter registers another filter (list row)", filter_on_row, refilter, false},
        {"a filter removes itself", filter_on_row, unfilter, false},
        {"a filter destroys its window during the list's pass", filter_on_row, destroy, true, true},
        {"the keyboard window resets the engine", show_keyboard, init, true},
        {"the keyboard test resets the engine", keyboard_open, init, true},
        {"a surface release resets the engine", surface_free, init, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow w;
        const ElementId ok = w.find(w.root, "ok"), tb = w.find(w.root, "tb"), list = w.find(w.root, "list");
        const ElementId row1 = w.find(w.root, "row1");
        ASSERT_EQ(w.live_surfaces(), 1);
        w.act = [&] { c.act(w); };
        switch (c.hook) {
        case filter_on_button:
        case filter_on_row: {
            const ElementId target = c.hook == filter_on_button ? ok : row1;
            wle_register_handler(w.e, [&w, target](ElementId el, const std::string&) {
                if (el == target) w.once();
                return true;
            });
            w.point(50, c.hook == filter_on_button ? 20 : 80 + 75);
            break;
        }
        case show_keyboard:
            w.e.__kb_when_tb = 1;
            w.e.host.show_keyboard = [&w] { w.once(); };
            w.point(50, 60);
            w.input.mouse_down(rt::MouseButton::left);
            break;
        case keyboard_open:
            wle_focus(w.e, tb);
            wle_put(w.e, tb, slot::y1, -10);
            w.e.host.keyboard_open = [&w] {
                w.once();
                return true;
            };
            break;
        case surface_free:
            w.e.host.surface_free = [&w](int s) {
                w.canvas.surface_free(s);
                w.once();
            };
            wle_register_handler(w.e, [&w, row1](ElementId el, const std::string&) {
                if (el == row1 && w.runs == 0) wle_destroy(w.e, w.root, false);
                return true;
            });
            w.point(50, 80 + 75);
            break;
        }
        for (int i = 0; i < 4; ++i) {
            w.frame(w.root);
            w.input.mouse_up(rt::MouseButton::left);
            wle_draw(w.e, w.root, 1, true);
        }
        EXPECT_EQ(w.runs > 0, true);
        EXPECT_EQ(wle_exists(w.e, list), !c.window_gone);
        if (c.surface_released) {
            EXPECT_EQ(w.live_surfaces(), 0) << "the list's surface is released";
        }
        // The engine still reads, steps and draws a window.
        w.act = nullptr;
        w.e.host.show_keyboard = nullptr;
        w.e.host.keyboard_open = nullptr;
        w.events.clear();
        const ElementId again = w.load("b: { width: 100; height: 40; }", "<canvas><button name[b] style[b]>B</button></canvas>");
        w.point(20, 20);
        w.frame(again);
        EXPECT_EQ(w.count(w.find(again, "b"), "mouse-hover"), 1);
    }
}
