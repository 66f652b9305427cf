// tests/layout/test_wle_draw.cpp
// Drawing checked on the recording canvas: shadow rings, background and border,
// opacity, containers, arrows, label text scale, text boxes (tip, password stars,
// caret place and blink, selection), scroll lists (surface copy, track and thumb,
// rows painted into the surface) and spinners.
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_layout.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"
#include "wle_frame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wle;
using Op = rt::DrawCall::Op;

namespace {

// An engine with a hand-placed tree for the drawing tests. No layout pass runs between add() and
// draw(), so an element is drawn at the rectangle a test gave it and the expected coordinates
// follow from those numbers. The root covers 1408 by 800, and elements made with add() become its
// direct children.
struct Draw : FrameEngine {
    ElementId root = wle_create(e, type::canvas);
    Draw() { place(root, 0, 0, 1408, 800); }
    void place(ElementId el, double x1, double y1, double x2, double y2) {
        wle_put(e, el, slot::x1, x1);
        wle_put(e, el, slot::y1, y1);
        wle_put(e, el, slot::x2, x2);
        wle_put(e, el, slot::y2, y2);
    }
    // Creates an element under the root and places it. The root's subtree cache is dropped last,
    // because the tree has grown and a cache built earlier would not hold the new element. A test
    // that nests an element deeper by calling wle_add itself has to invalidate the cache again.
    ElementId add(int type, double x1, double y1, double x2, double y2) {
        const ElementId el = wle_create(e, type);
        wle_add(e, root, el);
        place(el, x1, y1, x2, y2);
        wle_invalidate_cache(e, root);
        return el;
    }
    // Clears the recording first, so of() returns the calls of this one draw even when a test
    // draws many times.
    void draw() {
        canvas.reset();
        wle_draw(e, root, 1, true);
    }
    std::vector<const rt::DrawCall*> of(Op op) const { return canvas.of(op); }
};

// Compares the leading arguments of a recorded call and ignores further ones, so a caller can list
// just the part it cares about. The ASSERT lines leave this helper but not the calling test, which
// goes on after a failure here.
void expect_args(const rt::DrawCall* d, std::vector<double> args, const char* what) {
    ASSERT_NE(d, nullptr) << what;
    ASSERT_GE(d->args.size(), args.size()) << what;
    for (size_t i = 0; i < args.size(); ++i) EXPECT_NEAR(d->args[i], args[i], 1e-9) << what << " arg " << i;
}

}  // namespace

// The rings step by 2 from 0 up to but not including the spread: 10 gives i = 0, 2, 4, 6, 8, so
// five rings. The shadow offset of 2 moves 100, 100, 300, 200 to 102, 102, 302, 202, and the last
// ring, grown by 8, is 94, 94, 310, 210. All have the same faint alpha, so the shadow is darkest
// where they overlap.
TEST(WleDraw, ShadowRingsGrowAndOverlap) {
    Draw t;
    const ElementId el = t.add(type::canvas, 100, 100, 300, 200);
    wle_put(t.e, el, slot::drop_shadow, 2);
    wle_put(t.e, el, slot::drop_shadow_spread, 10);
    wle_put(t.e, el, slot::drop_shadow_intensity, 0.04);
    wle_put(t.e, el, slot::drop_shadow_color, 0x203040);
    t.draw();
    const auto rings = t.of(Op::roundrect);
    ASSERT_EQ(rings.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const double i = 2 * k;
        expect_args(rings[static_cast<size_t>(k)], {102 - i, 102 - i, 302 + i, 202 + i}, "ring");
        EXPECT_NEAR(rings[static_cast<size_t>(k)]->alpha, 0.04, 1e-9);
        EXPECT_EQ(rings[static_cast<size_t>(k)]->color, rt::color_from_number(0x203040));
        EXPECT_FALSE(rings[static_cast<size_t>(k)]->outline);
    }
}

// The background grows by the border size and the border is drawn as one-pixel outlines, each a
// pixel further out. With border 2 the background is 98, 98, 302, 202, and the outlines are 99,
// 99, 301, 201 and then 98, 98, 302, 202.
TEST(WleDraw, BackgroundAndBorderLieAroundTheRectangle) {
    struct Row {
        double alpha, background_alpha, border;
        size_t backgrounds, rings;
    };
    const Row rows[] = {
        {1, 0.5, 2, 1, 2},
        {0.5, -1, 1, 0, 1},  // no background: the border alone, at the element's opacity
        {0, 1, 3, 0, 0},     // alpha 0: no frame at all
        {1, 0.005, 0, 0, 0}, // too faint to draw
    };
    for (const Row& r : rows) {
        Draw t;
        const ElementId el = t.add(type::canvas, 100.4, 99.6, 300, 200);  // rounded to whole pixels
        wle_put(t.e, el, slot::alpha, r.alpha);
        wle_put(t.e, el, slot::background_alpha, r.background_alpha);
        wle_put(t.e, el, slot::border_size, r.border);
        // Colour numbers hold red in the low byte, so 0x0000FF is expected back as red.
        wle_put(t.e, el, slot::border_color, 0x0000FF);
        // Four different greys, so a corner colour that lands on the wrong corner is noticed. The
        // loop relies on the four background slots being numbered consecutively.
        for (int s = 0; s < 4; ++s) wle_put(t.e, el, slot::background_1 + s, 0x010101 * (s + 1));
        t.draw();
        const auto bg = t.of(Op::rectangle_colour);
        ASSERT_EQ(bg.size(), r.backgrounds) << r.background_alpha;
        // Rows that expect no background have no call to look at, so the details are checked just
        // when one was drawn.
        if (!bg.empty()) {
            const double b = r.border;
            expect_args(bg[0], {100 - b, 100 - b, 300 + b, 200 + b}, "background");
            // The background's opacity is the product of both alphas, while the border further
            // down takes the element's alpha alone: in the first row 0.5 against 1.
            EXPECT_NEAR(bg[0]->alpha, r.alpha * r.background_alpha, 1e-9);
            for (int s = 0; s < 4; ++s) EXPECT_EQ(bg[0]->colors[s], rt::color_from_number(0x010101 * (s + 1)));
        }
        const auto rings = t.of(Op::rectangle);
        ASSERT_EQ(rings.size(), r.rings);
        for (size_t i = 0; i < rings.size(); ++i) {
            const double d = static_cast<double>(i) + 1;
            expect_args(rings[i], {100 - d, 100 - d, 300 + d, 200 + d}, "border");
            EXPECT_TRUE(rings[i]->outline);
            EXPECT_NEAR(rings[i]->alpha, r.alpha, 1e-9);
            EXPECT_EQ(rings[i]->color, rt::c_red);
        }
    }
}

TEST(WleDraw, ContainerDrawsNothingAndOpacityIsPerElement) {
    Draw t;
    const ElementId box = t.add(type::container, 10, 10, 100, 100);
    wle_put(t.e, box, slot::background_alpha, 1);
    wle_put(t.e, box, slot::border_size, 2);
    wle_put(t.e, box, slot::alpha, 0.5);
    const ElementId label = wle_create(t.e, type::text);
    wle_add(t.e, box, label);
    t.place(label, 10, 10, 100, 100);
    wle_put(t.e, label, slot::text, "hi");
    // add() dropped the cache before the label existed, so it has to be dropped again now that the
    // label hangs under the box.
    wle_invalidate_cache(t.e, t.root);
    t.draw();
    EXPECT_EQ(t.of(Op::rectangle_colour).size(), 0u);
    EXPECT_EQ(t.of(Op::rectangle).size(), 0u);
    ASSERT_EQ(t.of(Op::text).size(), 1u);
    EXPECT_EQ(t.of(Op::text)[0]->alpha, 1);  // the container's alpha does not pass down
    // Outside the room: culled with its subtree.
    t.place(box, 1408, 10, 1500, 100);
    // The label still has its own rectangle at 10 to 100, inside the room. That nothing at all is
    // recorded shows that a box outside the room takes its children with it, wherever they lie.
    t.draw();
    EXPECT_EQ(t.canvas.calls().size(), 0u);
}

// The box from 100, 100 to 132, 150 has its centre at 116, 125, and half the length goes to either
// side: 20 gives 115 to 135. A negative length swaps the two ends, so the arrow points up.
TEST(WleDraw, ArrowPointsDownFromItsCentre) {
    Draw t;
    const ElementId a = t.add(type::arrow, 100, 100, 132, 150);
    struct Row {
        double length, y1, y2;
    };
    for (const Row& r : {Row{20, 115, 135}, Row{-20, 135, 115}}) {
        wle_put(t.e, a, slot::arrow_length, r.length);
        wle_put(t.e, a, slot::arrow_size, 15);
        wle_put(t.e, a, slot::color, 0x00FF00);
        t.draw();
        ASSERT_EQ(t.of(Op::arrow).size(), 1u);
        expect_args(t.of(Op::arrow)[0], {116, r.y1, 116, r.y2, 15}, "arrow");
        EXPECT_EQ(t.of(Op::arrow)[0]->color, rt::c_lime);
    }
}

TEST(WleDraw, LabelTextFitsItsBox) {
    struct Row {
        const char* what;
        const char* text;
        double w, h;
        bool wrap, tweening;
        double drawn_scale;
    };
    const Row rows[] = {
        {"fits", "abcdefghij", 100, 16, false, false, 1},
        {"twice too wide", "abcdefghijklmnopqrstuvwxy", 100, 16, false, false, 0.5},
        {"slightly too wide", "abcdefghijklm", 103, 16, false, false, 1},  // 0.99: unscaled from 0.98
        {"wrapped, taller box", "aaaa bbbb", 40, 40, true, true, 1},
        {"wrapped, a little short, at rest", "aaaa bbbb", 40, 31, true, false, 1},
        {"wrapped, a little short, tweening", "aaaa bbbb", 40, 31, true, true, 31.0 / 32},
    };
    for (const Row& r : rows) {
        Draw t;
        // The paddings set below are added to the box here, so the room left for the text is
        // exactly w by h.
        const ElementId el = t.add(type::text, 100, 100, 100 + r.w + 10, 100 + r.h + 6);
        wle_put(t.e, el, slot::padding_left, 4);
        wle_put(t.e, el, slot::padding_right, 6);
        wle_put(t.e, el, slot::padding_top, 6);
        wle_put(t.e, el, slot::text, r.text);
        wle_put(t.e, el, slot::text_wrapping, r.wrap ? 1 : 0);
        wle_put(t.e, el, slot::tween, r.tweening ? 1 : 0);
        t.draw();
        const auto text = t.of(Op::text);
        ASSERT_EQ(text.size(), 1u) << r.what;
        EXPECT_NEAR(text[0]->args[4], r.drawn_scale, 1e-9) << r.what;
        EXPECT_NEAR(text[0]->args[5], r.drawn_scale, 1e-9) << r.what;
        // The text is anchored at the middle of the inner width, which starts at 100 plus the left
        // padding of 4, and rounded to a whole pixel: a width of 103 gives 155.5 and so 156.
        EXPECT_NEAR(text[0]->args[0], std::round(104 + r.w / 2), 1e-9) << r.what;
        // The fourth argument is the width to wrap at, with -1 for text that is not wrapped.
        EXPECT_NEAR(text[0]->args[3], r.wrap ? r.w : -1, 1e-9) << r.what;
        EXPECT_EQ(text[0]->halign, rt::HAlign::center);
        EXPECT_EQ(text[0]->valign, rt::VAlign::middle);
    }
}

TEST(WleDraw, TextBoxTipStarsCaretAndSelection) {
    Draw t;
    const ElementId box = t.add(type::textbox, 100, 100, 301, 141);  // centre (200, 120)
    wle_put(t.e, box, slot::tip_text, "Name");
    wle_put(t.e, box, slot::tip_color, 0xC0C0C0);
    // One step away from black, so the pure black expected of the caret below cannot be this
    // colour.
    wle_put(t.e, box, slot::color, 0x000001);

    // Not focused, empty: the tip, no caret.
    t.draw();
    ASSERT_EQ(t.of(Op::text).size(), 1u);
    EXPECT_EQ(t.of(Op::text)[0]->text, "Name");
    EXPECT_EQ(t.of(Op::text)[0]->color, rt::c_silver);
    EXPECT_EQ(t.of(Op::line).size(), 0u);

    // Focused, empty: the tip and the caret at the centre.
    wle_focus(t.e, box);
    t.draw();
    ASSERT_EQ(t.of(Op::line).size(), 1u);
    // With no text the caret stands at the middle of the box, and it keeps 2 pixels from the top
    // and the bottom edge: 100 to 141 becomes 102 to 139.
    expect_args(t.of(Op::line)[0], {200, 102, 200, 139}, "caret on the tip");
    EXPECT_EQ(t.of(Op::line)[0]->color, rt::c_black);

    // A password box of three characters shows stars; the caret stands after select1 - 1 of them.
    wle_put(t.e, box, slot::text, "abc");
    wle_put(t.e, box, slot::password, 1);
    wle_put(t.e, box, slot::select1, 2);
    wle_put(t.e, box, slot::select2, 2);
    t.draw();
    EXPECT_EQ(t.of(Op::text)[0]->text, "***");
    // Three stars of 8 are 24 wide, so centred on 200 they begin at 188. Caret positions count
    // from 1, so position 2 lies after one star, at 196.
    expect_args(t.of(Op::line)[0], {200 - 12 + 8, 102, 200 - 12 + 8, 139}, "caret after one star");
    // Focusing -1 takes the focus away from the box.
    wle_focus(t.e, -1);
    t.draw();
    EXPECT_EQ(t.of(Op::text)[0]->text, "***");  // masked when not focused too

    // The caret blinks by the clock: on for 400 of every 900 milliseconds.
    wle_focus(t.e, box);
    struct Blink {
        int64_t ms;
        size_t lines;
    };
    for (const Blink& b : {Blink{0, 1}, Blink{399, 1}, Blink{400, 0}, Blink{899, 0}, Blink{900, 1}, Blink{1299, 1}}) {
        // A new clock for each row makes its time absolute instead of adding it to the row before.
        // At 1299 ms the second cycle is 399 ms old, so the caret is still on.
        t.clock = rt::ManualClock();
        t.clock.advance_us(b.ms * 1000);
        t.draw();
        EXPECT_EQ(t.of(Op::line).size(), b.lines) << b.ms;
    }

    // A selection is a faint rectangle in the selection colour, and no caret.
    wle_put(t.e, box, slot::password, 0);
    wle_put(t.e, box, slot::select1, 1);
    wle_put(t.e, box, slot::select2, 3);
    wle_put(t.e, box, slot::select_color, 0x00FF00);
    // At the start of the clock the caret would be in its visible phase, so its absence below
    // comes from the selection and not from the blinking.
    t.clock = rt::ManualClock();
    t.draw();
    EXPECT_EQ(t.of(Op::line).size(), 0u);
    ASSERT_EQ(t.of(Op::rectangle).size(), 1u);
    // Positions 1 to 3 enclose the first two letters. The text starts at 188 and the two letters
    // take 16, so the rectangle ends at 204.
    expect_args(t.of(Op::rectangle)[0], {188, 102, 204, 139}, "selection");
    EXPECT_NEAR(t.of(Op::rectangle)[0]->alpha, 0.3, 1e-9);
    EXPECT_EQ(t.of(Op::rectangle)[0]->color, rt::c_lime);
}

// Follows a scroll list through its two stages: a frame paints the touched rows into the list's
// surface, and drawing then copies the visible part of that surface to the screen. The canvas is
// reset between the stages so that the calls of one are not counted for the other.
TEST(WleDraw, ScrollListCopiesItsSurfaceAndDrawsTrackAndThumb) {
    FrameEngine t;
    std::string rows;
    for (int i = 0; i < 20; ++i) rows += "<canvas name[row" + std::to_string(i) + "] style[row]></canvas>";
    const ElementId root = t.load("list: { width: 300; height: 200; margin-left: 100; margin-top: 100; }"
                                  "row: { width: max; height: 50; background-alpha: 1; }",
                                  "<canvas><scrollbox name[list] style[list]>" + rows + "</scrollbox></canvas>");
    const ElementId list = t.find(root, "list");
    t.frame(root);
    wle_put(t.e, list, slot::scroll, 400);
    t.canvas.reset();
    t.frame(root);
    // The step painted rows 7 to 12 (those touching content 400..600) into the surface,
    // which holds the whole content in the rows' own coordinates.
    const auto painted = t.canvas.of(Op::rectangle_colour);
    ASSERT_EQ(painted.size(), 6u);
    expect_args(painted[0], {0, 350, 290, 400}, "row 7");
    expect_args(painted[1], {0, 400, 290, 450}, "row 8");
    // Twenty rows of 50 make 1000, so the surface is as high as the content and not as the 200
    // that are visible.
    EXPECT_EQ(t.canvas.surface_get_height(wle_int(t.n(list, slot::surface))), 1000);
    const int surface = wle_int(t.n(list, slot::surface));
    ASSERT_EQ(t.canvas.of(Op::set_target).size(), 1u);
    // For a target switch the recording keeps the surface number in the sprite field.
    EXPECT_EQ(t.canvas.of(Op::set_target)[0]->sprite, surface);

    t.canvas.reset();
    wle_draw(t.e, root, 1, true);
    ASSERT_EQ(t.canvas.of(Op::surface_part).size(), 1u);
    // The arguments are the left, top, width and height taken from the surface, then the place on
    // the screen. The width is 290 because the bar takes the last 10 of the list's 300.
    expect_args(t.canvas.of(Op::surface_part)[0], {0, 400, 290, 200, 100, 100}, "surface copy: rows 400 to 599");
    const auto bar = t.canvas.of(Op::rectangle);
    ASSERT_EQ(bar.size(), 2u);
    expect_args(bar[0], {390, 100, 400, 300}, "track");
    // The thumb's 40 is the visible share of the track, 200 x 200 / 1000. That leaves 160 to
    // travel over a scroll range of 1000 - 200 = 800.
    expect_args(bar[1], {390, 180, 400, 220}, "thumb: 40 high, 80 down (160 x 400 / 800)");
    EXPECT_NEAR(bar[0]->alpha, 0.1, 1e-9);
    EXPECT_NEAR(bar[1]->alpha, 0.1, 1e-9);
    EXPECT_EQ(bar[1]->color, rt::c_black);
    EXPECT_EQ(t.canvas.of(Op::rectangle_colour).size(), 0u);  // rows reach the screen only through the surface

    // Dragging the thumb darkens both.
    wle_put(t.e, list, slot::drag_scroll, 1);
    t.canvas.reset();
    wle_draw(t.e, root, 1, true);
    EXPECT_NEAR(t.canvas.of(Op::rectangle)[1]->alpha, 0.2, 1e-9);

    // Without its surface the list draws only its frame; in debug mode, a cross.
    t.canvas.surface_free(surface);
    t.canvas.reset();
    wle_draw(t.e, root, 1, true);
    EXPECT_EQ(t.canvas.of(Op::surface_part).size(), 0u);
    EXPECT_EQ(t.canvas.of(Op::rectangle).size(), 0u);
    EXPECT_EQ(t.canvas.of(Op::line).size(), 0u);
    t.e.host.debug = true;
    // The canvas is not reset before this draw. The one before it recorded no lines, so the two
    // counted next are the cross.
    wle_draw(t.e, root, 1, true);
    EXPECT_EQ(t.canvas.of(Op::line).size(), 2u);
}

// The box is 96 wide, and f = 2 scales both the dots and their circle: the leader has radius 6 x 2
// = 12 and lies 32 from the centre at 148. Angles run anticlockwise with y growing downwards, so
// 90 degrees is above the centre. The radii go 12, 10, 8, 6, 4, and the dots follow 36 degrees
// apart, which puts the last 4 x 36 = 144 degrees behind.
TEST(WleDraw, SpinnerDotsShrinkBehindTheLeader) {
    Draw t;
    const ElementId s = t.add(type::spinner, 100, 100, 196, 196);  // f = 2
    wle_put(t.e, s, slot::animation, 90);
    t.draw();
    const auto dots = t.of(Op::circle);
    ASSERT_EQ(dots.size(), 5u);
    expect_args(dots[0], {148, 148 - 32, 12}, "leading dot at 90 degrees");
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(dots[k]->args[2], (6.0 - static_cast<double>(k)) * 2, 1e-9);
    EXPECT_NEAR(dots[4]->args[0], 148 + 32 * std::cos((90 - 144) * 3.14159265358979 / 180), 1e-6);
}

TEST(WleDraw, OutOfRangeValuesStayBounded) {
    // Values a document can write: every frame still ends, with a bounded number of
    // calls, and surfaces stay within what a canvas can make.
    FrameEngine t;
    std::string rows;
    for (int i = 0; i < 4; ++i) rows += "<canvas style[row]></canvas>";
    const ElementId root = t.load(
        "w: { width: 300; height: 200; drop-shadow: 3; drop-shadow-spread: 1000000000; border-size: 1000000; "
        "background-alpha: 1; background-sprite-fill: 3; font: 99999; }"
        "tb: { width: 200; height: 30; length-limit: -3; rp-speed2: 0; select1: -100; select2: 1000; password: 1; "
        "font: -77; tip-text: tip; }"
        "list: { width: 300; height: 100; }"
        "row: { width: max; height: 5000000; }",
        "<canvas><canvas name[w] style[w]><label style[w]>text</label></canvas><textbox name[tb] style[tb] />"
        "<scrollbox name[list] style[list]>" + rows + "</scrollbox></canvas>");
    const ElementId tb = t.find(root, "tb"), list = t.find(root, "list");
    // The text box needs the focus for the typed letters to reach it and meet the negative length
    // limit.
    wle_focus(t.e, tb);
    wle_put(t.e, t.find(root, "w"), slot::background_sprite, 12345);
    t.input.type_text("abc");
    t.input.key_down(8);
    for (int i = 0; i < 5; ++i) {
        // The frame and the draw after it are counted together. A shadow spread of 1000000000 in
        // steps of 2 would by itself ask for 500 million rings, far past the limit checked here.
        t.canvas.reset();
        t.frame(root);
        wle_draw(t.e, root, 1, true);
        EXPECT_LT(t.canvas.calls().size(), 1000u);
    }
    EXPECT_EQ(wle_slot(t.e, tb, slot::text).to_string(), "");  // a negative limit keeps nothing
    // Both selection ends, written as -100 and 1000, are pulled back to 1, the one caret position
    // an empty text has.
    EXPECT_EQ(t.n(tb, slot::select1), 1);
    EXPECT_EQ(t.n(tb, slot::select2), 1);
    const int s = wle_int(t.n(list, slot::surface));
    ASSERT_TRUE(t.canvas.surface_exists(s));
    EXPECT_LE(t.canvas.surface_get_height(s), 8192);  // the content's height, bounded
    // The list still knows its full content height, 4 rows of 5000000, although its surface is
    // capped.
    EXPECT_GE(t.n(list, slot::content_h), 2e7);
}

TEST(WleDraw, DocumentNumbersOfAnySizeReachTheCanvasBounded) {
    // Widths, borders, shadows, paddings and arrows of 1e20 (and their negatives): every
    // number the canvas gets is finite and within what a pixel coordinate can hold, so no
    // conversion to whole pixels overflows, here or in the canvas.
    FrameEngine t;
    const ElementId root = t.load(
        "huge: { width: 1e20; height: 1e20; border-size: 1e20; drop-shadow: 1e20; drop-shadow-spread: 1e20; "
        "background-alpha: 1; padding-left: -1e20; padding-right: 1e20; }"
        "far: { width: 100; height: 100; margin-left: 1e20; margin-top: -1e20; arrow-length: 1e20; arrow-size: 1e20; }"
        "list: { width: 1e20; height: 300; }"
        "row: { width: max; height: 1e20; background-alpha: 1; border-size: 2; }",
        "<canvas><scrollbox name[list] style[list]><canvas style[row]></canvas><canvas style[row]></canvas>"
        "</scrollbox><canvas style[huge]><label style[huge]>text</label></canvas><arrow style[far] /></canvas>");
    const ElementId list = t.find(root, "list");
    for (int i = 0; i < 3; ++i) {
        t.frame(root);
        // The scroll is written after the frame, so the draw meets the raw value before another
        // step can bring it into range, and the next frame starts from it too.
        wle_put(t.e, list, slot::scroll, 5e19);
        wle_draw(t.e, root, 1, true);
    }
    size_t numbers = 0;
    for (const rt::DrawCall& c : t.canvas.calls()) {
        for (double v : c.args) {
            ASSERT_TRUE(std::isfinite(v)) << "op " << static_cast<int>(c.op);
            // The limit of 1e9 lies below 2147483647, the largest 32-bit int, so a number that
            // passes can be converted to one.
            ASSERT_LE(std::fabs(v), 1e9) << "op " << static_cast<int>(c.op);
            ++numbers;
        }
    }
    // Guards against an empty pass: with few or no recorded arguments the loop above would have
    // checked next to nothing.
    EXPECT_GT(numbers, 20u);
    const int s = wle_int(t.n(list, slot::surface));
    ASSERT_TRUE(t.canvas.surface_exists(s));
    EXPECT_LE(t.canvas.surface_get_width(s), 8192);
    EXPECT_LE(t.canvas.surface_get_height(s), 8192);
}

// The background sprite is drawn in its current frame: one frame per step of the room
// by the clock, wrapped to the sprite's frame count, whatever the fill.
TEST(WleDraw, BackgroundSpriteShowsItsCurrentFrame) {
    rt::SpriteTable sprites;
    rt::SpriteInfo info;
    info.name = "spr_backdrop";
    info.width = 20;
    info.height = 10;
    info.frames = 4;
    // The table is declared outside the loops because each engine below keeps a plain pointer to
    // it, so it must outlive them.
    const rt::SpriteId spr = sprites.add(info);
    const struct {
        int fill;
        Op op;
    } fills[] = {{0, Op::sprite_stretched}, {1, Op::sprite_part}, {3, Op::sprite_part}};
    // The rows fit 30 frames a second, 33.3 ms each. At 133 ms three whole frames have gone by; at
    // 134 ms it is four, which wraps to 0 in a sprite of four; at 200 ms six have gone by, which
    // gives 2.
    const struct {
        int64_t ms;
        double frame;
    } times[] = {{0, 0}, {40, 1}, {100, 3}, {133, 3}, {134, 0}, {200, 2}};
    for (const auto& f : fills) {
        Draw t;
        t.e.host.sprites = &sprites;
        const ElementId el = t.add(type::canvas, 100, 100, 300, 200);
        wle_put(t.e, el, slot::background_alpha, 1);
        wle_put(t.e, el, slot::background_sprite, spr);
        wle_put(t.e, el, slot::background_sprite_fill, f.fill);
        int64_t now = 0;
        for (const auto& at : times) {
            // The clock can just be moved on, so the difference to the last row is added, and the
            // times have to be listed in ascending order.
            t.clock.advance_us((at.ms - now) * 1000);
            now = at.ms;
            t.draw();
            const auto drawn = t.of(f.op);
            ASSERT_EQ(drawn.size(), 1u) << f.fill;
            EXPECT_EQ(drawn[0]->sprite, spr);
            EXPECT_EQ(drawn[0]->frame, at.frame) << "fill " << f.fill << " at " << at.ms << " ms";
        }
    }
}

// Under an opaque background only the band of the shadow around it is drawn (clipped
// to the four sides), and the picture is the one the whole rings give: pixel for pixel
// the same as drawing every ring in full and the background over it.
TEST(WleDraw, ShadowUnderAnOpaqueBackgroundDrawsOnlyItsVisibleBand) {
    // The rows vary what the clipping depends on: a shadow to the lower right, one to the upper
    // left with fractional edges and an odd spread, and an element of 4 by 3 that is far smaller
    // than its shadow, with a fractional border.
    const struct {
        double x1, y1, x2, y2, d, spread, border;
    } rows[] = {{100, 100, 300, 200, 2, 10, 1}, {50.4, 60.6, 250, 90, -3, 7, 0}, {10, 10, 14, 13, 4, 20, 2.5}};
    for (const auto& w : rows) {
        SCOPED_TRACE(w.x1);
        rt::OffscreenCanvas drawn(400, 300, nullptr, nullptr), reference(400, 300, nullptr, nullptr);
        ASSERT_TRUE(drawn.ok() && reference.ok());
        Draw t;
        t.e.host.canvas = &drawn;
        const ElementId el = t.add(type::canvas, w.x1, w.y1, w.x2, w.y2);
        wle_put(t.e, el, slot::drop_shadow, w.d);
        wle_put(t.e, el, slot::drop_shadow_spread, w.spread);
        wle_put(t.e, el, slot::drop_shadow_intensity, 0.2);
        wle_put(t.e, el, slot::background_alpha, 1);
        wle_put(t.e, el, slot::border_size, w.border);
        for (int s = 0; s < 4; ++s) wle_put(t.e, el, slot::background_1 + s, 0x102030 * (s + 1));
        drawn.clear(rt::c_white, 1);
        // Drawn directly and not through t.draw(), which would clear the recording canvas and not
        // the one in use here.
        wle_draw(t.e, t.root, 1, true);

        reference.clear(rt::c_white, 1);
        const double x1 = std::round(w.x1), y1 = std::round(w.y1), x2 = std::round(w.x2), y2 = std::round(w.y2);
        reference.set_color(rt::c_black);
        reference.set_alpha(0.2);
        // The unclipped rings, painted before the background as the layering demands. A spread of
        // 7 gives four of them, at 0, 2, 4 and 6.
        for (double i = 0; i < w.spread; i += 2)
            reference.draw_roundrect_ext(x1 + w.d - i, y1 + w.d - i, x2 + w.d + i, y2 + w.d + i, shadow_corner,
                                         shadow_corner, false);
        reference.set_alpha(1);
        const double b = w.border;
        reference.draw_rectangle_colour(x1 - b, y1 - b, x2 + b, y2 + b, rt::color_from_number(0x102030),
                                        rt::color_from_number(0x204060), rt::color_from_number(0x306090),
                                        rt::color_from_number(0x4080C0), false);
        reference.set_color(rt::c_black);
        // A border of 2.5 gives two outlines, at 1 and 2, while the background above grows by the
        // full 2.5.
        for (int i = 1; i <= b; ++i) reference.draw_rectangle(x1 - i, y1 - i, x2 + i, y2 + i, true);
        int64_t differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += !(drawn.pixel(x, y) == reference.pixel(x, y));
        EXPECT_EQ(differ, 0);
        // Fewer pixels are blended: the rings are clipped to the bands around the body.
        t.e.host.canvas = &t.canvas;
        t.draw();
        // Each clip pushed has to be popped again, or whatever is drawn next would stay cut to a
        // band of this shadow.
        EXPECT_EQ(t.of(Op::push_clip).size(), t.of(Op::pop_clip).size());
        EXPECT_GE(t.of(Op::push_clip).size(), 2u);
    }
}
