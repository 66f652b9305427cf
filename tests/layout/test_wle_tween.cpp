// tests/layout/test_wle_tween.cpp
// State styles and tweens: how many steps a tween lasts, the four curves, the shake
// that ends where it began, a state performed over a running tween, "!tween" raised
// once, what the end of a tween keeps, and curve numbers out of range.
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_tween.h"
#include "wle_frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace wle;

namespace {

struct Tree {
    ElementId root, child;
};

Tree two_canvases(FrameEngine& t) {
    const ElementId root = wle_create(t.e, type::canvas);
    const ElementId child = wle_create(t.e, type::canvas);
    wle_add(t.e, root, child);
    wle_position(t.e, root, 0, 0, 1408, 800);
    return {root, child};
}

// Steps until "!tween" for the element; returns the step that raised it (0: none in 200).
int steps_until_end(FrameEngine& t, ElementId root, ElementId el) {
    for (int step = 1; step <= 200; ++step) {
        t.frame(root);
        if (t.count(el, ev_tween_end) > 0) return step;
    }
    return 0;
}

}  // namespace

TEST(WleTween, StepCountFollowsSpeedAndFrameRate) {
    struct Row {
        double speed, fps;
        int end_step;
    };
    const Row rows[] = {
        {0.5, 30, 16},  // fifteen increments of 1/15 sum to just below 1
        {0.2, 30, 7},   {0.3, 30, 9}, {0.5, 60, 31}, {1.0, 30, 31},
        {0, 30, 1},     // no duration: the first step ends it
        {-1, 30, 1},
    };
    for (const Row& r : rows) {
        FrameEngine t;
        t.e.host.room_speed = r.fps;
        const Tree tree = two_canvases(t);
        const ElementId to = wle_tween(t.e, tree.child);
        wle_put(t.e, to, slot::tween_speed, r.speed);
        EXPECT_EQ(steps_until_end(t, tree.root, tree.child), r.end_step) << r.speed << " s at " << r.fps;
        EXPECT_EQ(t.count(tree.child, ev_tween_end), 1);
        EXPECT_FALSE(wle_is_tweening(t.e, tree.child));
        EXPECT_EQ(t.n(tree.child, slot::tween_from), -1);
    }
}

namespace {
// cubic-bezier(0.25, 0.1, 0.25, 1.0) at x: x(u) solved for u by Newton's method.
double css_ease(double x) {
    const auto bx = [](double u) { return 3 * (1 - u) * (1 - u) * u * 0.25 + 3 * (1 - u) * u * u * 0.25 + u * u * u; };
    const auto by = [](double u) { return 3 * (1 - u) * (1 - u) * u * 0.1 + 3 * (1 - u) * u * u * 1.0 + u * u * u; };
    double u = x;
    for (int i = 0; i < 50; ++i) {
        const double h = 1e-7, d = (bx(u + h) - bx(u - h)) / (2 * h);
        u -= (bx(u) - x) / d;
    }
    return by(u);
}
}  // namespace

TEST(WleTween, FourCurves) {
    FrameEngine t;
    struct Row {
        int curve;
        double p, expected;
    };
    const double pi = std::numbers::pi;
    const Row rows[] = {
        {curve_linear, 0.25, 0.25},
        {curve_sine, 0.5, std::sin(pi / 4)},
        {curve_sine, 0, 0},
        // The CSS "ease" at x = 1501 / 3000 (entry 1500), solved here by Newton's method.
        {curve_ease, 0.5, css_ease(1501.0 / 3000)},
        {curve_ease, 0, css_ease(1.0 / 3000)},
        {curve_shake, 0.05, std::sin(pi / 2) * 0.95 * 5},
        {curve_shake, 0.15, std::sin(1.5 * pi) * 0.85 * 5},
        {curve_shake, 0.5, 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(wle_tween_curve(t.e, r.curve, r.p), r.expected, 1e-6) << r.curve << " at " << r.p;
    // The ease curve is the CSS "ease": slow at the ends, past 0.8 at half time.
    EXPECT_GT(wle_tween_curve(t.e, curve_ease, 0.5), 0.78);
    EXPECT_LT(wle_tween_curve(t.e, curve_ease, 0.05), 0.1);
}

TEST(WleTween, EasedValuesInterpolateFromCopyToCopy) {
    FrameEngine t;
    const Tree tree = two_canvases(t);
    wle_put(t.e, tree.child, slot::alpha, 0);
    wle_put(t.e, tree.child, slot::background_1, 0x000000);
    const ElementId to = wle_tween(t.e, tree.child);
    wle_put(t.e, to, slot::tween_type, curve_linear);
    wle_put(t.e, to, slot::tween_speed, 0.4);  // 12 steps at 30 fps
    wle_put(t.e, to, slot::alpha, 1);
    wle_put(t.e, to, slot::background_1, 0x0000FF);  // red 255
    // The values of a step use the progress before its advance: 0, 1/12, 2/12, ...
    t.frame(tree.root);
    EXPECT_NEAR(t.n(tree.child, slot::alpha), 0, 1e-9);
    for (int i = 0; i < 6; ++i) t.frame(tree.root);
    EXPECT_NEAR(t.n(tree.child, slot::alpha), 0.5, 1e-9);
    EXPECT_NEAR(t.n(tree.child, slot::background_1), 127.5, 0.5);  // whole, the red channel on its own
}

TEST(WleTween, ShakeSwingsAndEndsWhereItBegan) {
    FrameEngine t;
    const ElementId root =
        t.load("win: { width: 200; height: 100; center: 1; error: { x-offset: 0.005; tween-type: shake; tween-speed: 1; } }",
               "<canvas name[root]><canvas name[win] style[win] error[win.error]></canvas></canvas>");
    const ElementId win = t.find(root, "win");
    t.frame(root);
    const double start = t.n(win, slot::x1);
    ASSERT_NEAR(start, 604, 1e-9);
    wle_perform(t.e, win, slot::on_error, true);
    const ElementId copy = wle_int(t.n(win, slot::tween_from));
    int swings = 0, sign = 0, steps = 0;
    double widest = 0;
    while (steps < 100 && t.count(win, ev_tween_end) == 0) {
        t.frame(root);
        ++steps;
        if (steps == 5) {
            // Performing the shake again while it runs starts nothing.
            wle_perform(t.e, win, slot::on_error, true);
            EXPECT_EQ(t.n(win, slot::tween_from), copy);
        }
        const double dx = t.n(win, slot::x1) - start;
        widest = std::max(widest, std::fabs(dx));
        const int s = dx > 0.5 ? 1 : dx < -0.5 ? -1 : 0;
        if (s != 0 && s != sign) {
            ++swings;
            sign = s;
        }
    }
    EXPECT_EQ(steps, 31);                 // 1 second at 30 frames per second
    EXPECT_GE(swings, 9);                 // five times to and fro
    EXPECT_GT(widest, 20);                // 0.005 of 1408 pixels, swung by up to 5
    EXPECT_NEAR(t.n(win, slot::x1), start, 1e-9);
    t.frame(root);
    EXPECT_NEAR(t.n(win, slot::x1), start, 1e-9);
    EXPECT_EQ(t.n(win, slot::x_offset), 0);
    EXPECT_EQ(t.n(win, slot::last_perform), -1);  // a shake records nothing
    wle_perform(t.e, win, slot::on_error, true);
    EXPECT_TRUE(wle_is_tweening(t.e, win));  // so it can shake again
}

TEST(WleTween, StatePerformedMidTweenRestartsFromTheCurrentLook) {
    FrameEngine t;
    const ElementId root = t.load(
        "w: { width: 100; height: 100; alpha: 0; open: { alpha: 1; tween-speed: 0.5; } close: { alpha: 0; tween-speed: 0.5; } }",
        "<canvas name[root]><canvas name[w] style[w] open[w.open] close[w.close]></canvas></canvas>");
    const ElementId w = t.find(root, "w");
    wle_show(t.e, root);
    for (int i = 0; i < 20; ++i) t.frame(root);
    ASSERT_EQ(t.n(w, slot::alpha), 1);
    ASSERT_EQ(t.count(w, ev_tween_end), 1);
    t.events.clear();
    const size_t rows = t.e.__winel.size();

    wle_close(t.e, root);
    for (int i = 0; i < 6; ++i) t.frame(root);
    const double half = t.n(w, slot::alpha);
    ASSERT_GT(half, 0.1);
    ASSERT_LT(half, 0.9);
    wle_show(t.e, root);
    t.frame(root);  // the open tween's first step shows its start: the look it turned from
    EXPECT_NEAR(t.n(w, slot::alpha), half, 1e-9);
    for (int i = 0; i < 30; ++i) t.frame(root);
    EXPECT_EQ(t.count(w, ev_tween_end), 1);
    EXPECT_EQ(t.n(w, slot::last_perform), slot::on_open);
    EXPECT_EQ(t.n(w, slot::alpha), 1);
    EXPECT_EQ(t.e.__winel.size(), rows);  // the restart reused the two copy ids
    // Showing an open window again starts nothing.
    wle_show(t.e, root);
    EXPECT_FALSE(wle_is_tweening(t.e, w));
}

TEST(WleTween, EndKeepsLiveTextAndTheStatesSpeed) {
    FrameEngine t;
    const ElementId root = t.load(
        "b: { width: 100; height: 30; hover: { alpha: 0.5; tween-speed: 0.1; } unhover: { alpha: 1; } }",
        "<canvas name[root]><button name[b] style[b] hover[b.hover] unhover[b.unhover]>old</button></canvas>");
    const ElementId b = t.find(root, "b");
    wle_perform(t.e, b, slot::on_hover, false);
    t.frame(root);
    wle_set(t.e, b, "text", "new");
    for (int i = 0; i < 5; ++i) t.frame(root);
    ASSERT_EQ(t.count(b, ev_tween_end), 1);
    EXPECT_EQ(wle_slot(t.e, b, slot::text).to_string(), "new");
    EXPECT_EQ(t.n(b, slot::content_changed), 0);  // measured by the layout after the end
    EXPECT_EQ(t.n(b, slot::content_w), 24);
    EXPECT_EQ(t.n(b, slot::tween_speed), 0.1);
    // The unhover style sets no speed, so it runs with the hover's 0.1 s: 3 steps.
    t.events.clear();
    wle_perform(t.e, b, slot::on_unhover, false);
    EXPECT_EQ(steps_until_end(t, root, b), 3);
}

TEST(WleTween, TweenTypeOutsideTheFourCurvesIsFatal) {
    // tween-type names one of four curves; any other value ends the program in the
    // tween's first step with the fatal dialog.
    struct Row {
        double written;
        const char* message;
    };
    const Row rows[] = {
        {7, "Unknown tween type 7"},       {3.6, "Unknown tween type 3.60"}, {-2, "Unknown tween type -2"},
        {1.6, "Unknown tween type 1.60"},  {4, "Unknown tween type 4"},     {std::nan(""), "Unknown tween type nan"},
    };
    for (const Row& r : rows) {
        FrameEngine t;
        std::string dialog;
        t.e.host.fatal = [&](const std::string& m) { dialog = m; };
        const Tree tree = two_canvases(t);
        const ElementId to = wle_tween(t.e, tree.child);
        wle_put(t.e, to, slot::tween_type, r.written);
        EXPECT_EQ(fatal_message([&] { t.frame(tree.root); }), r.message);
        EXPECT_EQ(dialog, r.message);
    }
    FrameEngine t;
    EXPECT_EQ(fatal_message([&] { wle_tween_curve(t.e, 7, 0.5); }), "Unknown tween type 7");
}

TEST(WleTween, InterpolatedValuesFollowTheCurveUnclamped) {
    // Each drawn value is from * (1 - e) + to * e, also where the shake's e runs far
    // past 1; a colour channel stays within its byte. The shake ends on the "from" copy.
    const double pi = std::numbers::pi;
    struct Row {
        int curve;
        double e;  // the eased value at progress 0.25
    };
    FrameEngine probe;
    const Row rows[] = {
        {curve_linear, 0.25}, {curve_sine, std::sin(pi / 8)}, {curve_ease, wle_tween_curve(probe.e, curve_ease, 0.25)},
        {curve_shake, std::sin(2.5 * pi) * 0.75 * 5},
    };
    for (const Row& r : rows) {
        FrameEngine t;
        const Tree tree = two_canvases(t);
        wle_put(t.e, tree.child, slot::alpha, 0.2);
        wle_put(t.e, tree.child, slot::border_size, 2);
        wle_put(t.e, tree.child, slot::background_1, 0x000040);  // red 64
        const ElementId to = wle_tween(t.e, tree.child);
        wle_put(t.e, to, slot::tween_type, r.curve);
        wle_put(t.e, to, slot::tween_speed, 0.4);  // 12 steps at 30 fps
        wle_put(t.e, to, slot::alpha, 0.6);
        wle_put(t.e, to, slot::border_size, 10);
        wle_put(t.e, to, slot::background_1, 0x0000C0);  // red 192
        for (int i = 0; i < 4; ++i) t.frame(tree.root);  // the fourth step draws progress 0.25
        EXPECT_NEAR(t.n(tree.child, slot::alpha), 0.2 * (1 - r.e) + 0.6 * r.e, 1e-9) << r.curve;
        EXPECT_NEAR(t.n(tree.child, slot::border_size), 2 * (1 - r.e) + 10 * r.e, 1e-9) << r.curve;
        EXPECT_NEAR(t.n(tree.child, slot::background_1), std::min(255.0, 64 * (1 - r.e) + 192 * r.e), 0.5) << r.curve;
        EXPECT_GT(steps_until_end(t, tree.root, tree.child), 0);
        EXPECT_NEAR(t.n(tree.child, slot::alpha), r.curve == curve_shake ? 0.2 : 0.6, 1e-9) << r.curve;
    }
    EXPECT_GT(std::sin(2.5 * pi) * 0.75 * 5, 3);  // the shake row does run past the ends
}

TEST(WleTween, OnlyTweenTypeThreeIsAShake) {
    // A state is a shake when its tween-type is 3 exactly: a shake leaves last-perform
    // alone and is not started while the element tweens; 2.5 is no shake (and no curve).
    FrameEngine t;
    const ElementId root = t.load("w: { width: 100; height: 100; special: { x-offset: 0.01; tween-type: 3; }"
                                  "error: { x-offset: 0.01; tween-type: 2.5; } }",
                                  "<canvas name[w] style[w] special[w.special] error[w.error]></canvas>");
    wle_perform(t.e, root, slot::on_special, false);
    EXPECT_TRUE(wle_is_tweening(t.e, root));
    EXPECT_EQ(t.n(root, slot::last_perform), -1);
    const ElementId copy = wle_int(t.n(root, slot::tween_to));
    wle_perform(t.e, root, slot::on_special, false);  // still shaking: nothing new
    EXPECT_EQ(wle_int(t.n(root, slot::tween_to)), copy);
    wle_perform(t.e, root, slot::on_error, false);  // not a shake: replaces the tween
    EXPECT_EQ(t.n(root, slot::last_perform), slot::on_error);
    EXPECT_EQ(fatal_message([&] { t.frame(root); }), "Unknown tween type 2.50");
}

TEST(WleTween, AStateNamingAStateStyleGivesTheElementItsOwnCopy) {
    // The hover state names the unhover style's map: performing it gives the element a
    // copy of that map at once, and the end of the tween keeps the element's maps.
    FrameEngine t;
    const ElementId root = t.load("w: { width: 100; height: 100; } u: { alpha: 0.4; tween-speed: 0; }", "<canvas name[w] style[w]></canvas>");
    const int u = wle_find_style(t.e, wle_get_styledata(t.e, root), "u");
    const int hover = t.e.property_maps.create();
    *t.e.property_maps.get(hover) = PropertyMap{{slot::on_unhover, u}, {slot::alpha, 0.8}, {slot::tween_speed, 0}};
    wle_put(t.e, root, slot::on_hover, hover);
    wle_perform(t.e, root, slot::on_hover, false);
    const int own = wle_int(t.n(root, slot::on_unhover));
    ASSERT_TRUE(t.e.property_maps.exists(own));
    EXPECT_NE(own, u);
    t.frame(root);  // tween-speed 0: ends in its first step
    EXPECT_FALSE(wle_is_tweening(t.e, root));
    EXPECT_EQ(t.n(root, slot::alpha), 0.8);
    EXPECT_EQ(wle_int(t.n(root, slot::on_unhover)), own);
    EXPECT_EQ(wle_int(t.n(root, slot::on_hover)), hover);
    wle_perform(t.e, root, slot::on_unhover, false);
    t.frame(root);
    EXPECT_EQ(t.n(root, slot::alpha), 0.4);
}
