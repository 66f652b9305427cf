// Drawing of marked-up texts and the helpers on top of it, checked on recorded draw calls.
#include "game/players/core/draw_helpers.h"

#include "game/players/core/text_markup.h"
#include "runtime/recording_canvas.h"
#include "runtime/text_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Call = rt::DrawCall;
using Op = rt::DrawCall::Op;
using rt::Color;

// Runs the drawing helpers against a recording canvas and compares the recorded operations with
// positions worked out by hand. The fixture joins canvas, fixed metrics and asset ids into one
// context, which the helpers take as their first argument. With 8 x 16 px characters, expected
// coordinates follow from counting visible characters and lines. A test that draws several times
// resets the canvas in between, since calls otherwise pile up in one list.
const Color green = rt::color_from_number(60000);
// The colours that codes `2 and `4 select. Red sits in the low byte: 200 is pure red at 200, while
// 60000 is 234 * 256 + 96, so green 234 and red 96.
const Color code_red = rt::color_from_number(200);

// The two sprite ids are arbitrary but distinct, so a recorded call shows which asset a helper
// picked.
class DrawHelpers : public ::testing::Test {
protected:
    DrawHelpers() {
        assets.spr_text_cover = 40;
        assets.spr_flags = 41;
    }
    rt::RecordingCanvas canvas;
    rt::FixedTextMetrics metrics{8, 16};   // every character 8 px wide, every line 16 px high
    game::DrawAssets assets;
    // Declared last because it is built from the three members above. The constructor body fills
    // in the sprite ids afterwards, and one test changes the font later, so the tests rely on the
    // context referring to assets rather than holding a copy.
    game::DrawContext dc{canvas, metrics, assets};
};

// Copies the calls out of the canvas, so the result doesn't depend on its list after a reset.
std::vector<Call> texts(const rt::RecordingCanvas& c) {
    std::vector<Call> out;
    for (const Call* d : c.of(Op::text)) out.push_back(*d);
    return out;
}

struct TextAt {
    std::string text;
    double x, y;
    Color colour;
};

// The size check guards the indexing below, but a failed ASSERT leaves only this function, not the
// calling test. For text, args[0] and args[1] are x and y; exact comparison works because the
// coordinates are whole numbers.
void expect_texts(const std::vector<Call>& calls, const std::vector<TextAt>& expected) {
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].args[0], expected[i].x);
        EXPECT_EQ(calls[i].args[1], expected[i].y);
        EXPECT_EQ(calls[i].color, expected[i].colour);
    }
}

// One row per text: what draw_string (colour black, top-left at (10, 20)) draws.
TEST_F(DrawHelpers, DrawStringSegmentsColoursAndLines) {
    // Each segment starts where the visible text before it ended: "hi" is 16 px, so "red" starts
    // at 26. A break returns to x = 10 and adds 16 to y, even for empty lines, so "##x" draws only
    // at 52. Colour carries over a break, the last of several tags wins, and a tag without its
    // closing bracket is drawn as text.
    const struct { std::string text; std::vector<TextAt> drawn; } cases[] = {
        {"plain", {{"plain", 10, 20, rt::c_black}}},
        {"a#b", {{"a", 10, 20, rt::c_black}, {"b", 10, 36, rt::c_black}}},
        {"`2a#b", {{"a", 10, 20, green}, {"b", 10, 36, green}}},
        {"[$=255]x", {{"x", 10, 20, rt::c_red}}},
        {"[$=rgb(0,0,255)]x", {{"x", 10, 20, rt::c_blue}}},
        {"hi`4red", {{"hi", 10, 20, rt::c_black}, {"red", 26, 20, code_red}}},
        {"a[$=255]b#c", {{"a", 10, 20, rt::c_black}, {"b", 18, 20, rt::c_red}, {"c", 10, 36, rt::c_red}}},
        {"[$=255][$=65535]y", {{"y", 10, 20, rt::c_yellow}}},
        {"`2a`4#b", {{"a", 10, 20, green}, {"b", 10, 36, code_red}}},
        {"x[$=abc", {{"x", 10, 20, rt::c_black}, {"[$=abc", 18, 20, rt::c_black}}},
        {"`2x[$=a#b", {{"x", 10, 20, green}, {"[$=a", 18, 20, green}, {"b", 10, 36, green}}},
        {"[$=spr_player]x", {{"x", 10, 20, rt::c_white}}},
        {"##x", {{"x", 10, 52, rt::c_black}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        canvas.reset();
        game::draw_string(dc, 10, 20, c.text, rt::c_black, 0, 1);
        expect_texts(texts(canvas), c.drawn);
        for (const auto& call : canvas.calls()) EXPECT_EQ(call.font, 1);
        // The canvas colour is white afterwards, though the text was asked for in black.
        EXPECT_EQ(canvas.color(), rt::c_white);
    }
}

TEST_F(DrawHelpers, UnderlineIsDrawnBelowItsSegment) {
    game::draw_string(dc, 10, 20, "`2a[$=u(2,1)]b", rt::c_white, 0, 1);
    expect_texts(texts(canvas), {{"a", 10, 20, green}, {"b", 18, 20, green}});
    // Both texts come first and the underline last, so the line is at index 2.
    ASSERT_EQ(canvas.calls().size(), 3u);
    const Call& line = canvas.calls()[2];
    ASSERT_EQ(line.op, Op::line);
    // The arguments are x1, y1, x2, y2 and thickness. The line spans only "b", from 18 to 26, at
    // the text's top plus line height plus the tag's offset of 2, and takes the colour of the code
    // before it.
    EXPECT_EQ(line.args, (std::vector<double>{18, 20 + 16 + 2, 26, 38, 1}));
    EXPECT_EQ(line.color, green);
}

TEST_F(DrawHelpers, CentringAndItsOtherValues) {
    // Half the size is taken off the anchor: 100 - 16 = 84 and 100 - 8 = 92. The code takes no
    // width, so "cd" starts at 84 + 16 = 100.
    game::draw_string(dc, 100, 100, "ab`2cd", rt::c_white, 1, 1);   // 32 x 16 without codes
    expect_texts(texts(canvas), {{"ab", 84, 92, rt::c_white}, {"cd", 100, 92, green}});
    canvas.reset();
    // The block is centred as a whole and its lines stay left-aligned: both start at 100 - 12 =
    // 88, although "a" is narrower.
    game::draw_string(dc, 100, 100, "a#bbb", rt::c_white, 1, 1);    // 24 x 32
    expect_texts(texts(canvas), {{"a", 88, 84, rt::c_white}, {"bbb", 88, 100, rt::c_white}});
    canvas.reset();
    // A centring value of 2 draws nothing at all.
    game::draw_string(dc, 100, 100, "abc", rt::c_black, 2, 1);
    EXPECT_TRUE(canvas.calls().empty());
    EXPECT_EQ(canvas.color(), rt::c_white);
    game::draw_string(dc, 0, 0, 125, rt::c_white, 0, 1);            // a number draws its digits
    ASSERT_EQ(texts(canvas).size(), 1u);
    EXPECT_EQ(texts(canvas)[0].text, "125");
}

TEST_F(DrawHelpers, DrawTextColoredRestoresStateAndReturnsThePlainText) {
    // These values differ from what the call draws with, so the checks at the end can tell
    // restored state from leftovers.
    canvas.set_color(rt::c_teal);
    canvas.set_alpha(0.25);
    canvas.set_halign(rt::HAlign::right);
    // The returned text has lost its tags and also the line break, so the two lines run together.
    const std::string plain = game::draw_text_colored(dc, 0, 0, "[$=255]ab#[$=u(1,1)]c[$=]d", 0.5);
    EXPECT_EQ(plain, "abcd");
    for (const auto& t : texts(canvas)) {
        EXPECT_EQ(t.alpha, 0.5);
        EXPECT_EQ(t.halign, rt::HAlign::left);
    }
    EXPECT_EQ(canvas.color(), rt::c_teal);
    EXPECT_EQ(canvas.alpha(), 0.25);
    EXPECT_EQ(canvas.halign(), rt::HAlign::right);
}

TEST_F(DrawHelpers, HostileTextsAreBoundedAndNeverStopTheDrawing) {
    std::string huge;
    // Each repeat is 14 bytes and has its own colour, underline and line, which makes 280000 bytes
    // in total.
    for (int i = 0; i < 20000; ++i) huge += "`2[$=u(9,9)]x#";
    game::draw_string(dc, 0, 0, huge, rt::c_white, 1, 1);
    size_t drawn = 0;
    for (const auto& t : texts(canvas)) drawn += t.text.size();
    EXPECT_GT(drawn, 0u);
    EXPECT_LE(drawn, game::drawn_text_max_bytes);
    for (const auto& c : canvas.calls())
        if (c.op == Op::line) {
            // The fifth line argument is the thickness; the tag asks for 9 and the limit is 8.
            EXPECT_LE(c.args[4], 8);
        }

    canvas.reset();
    // A tag ends at the first "]", so the nested openings are swallowed as its body and "]]x" is
    // left over. The final "[$=" is never closed and is drawn as text. The pieces are joined
    // because the split between segments doesn't matter here.
    game::draw_string(dc, 0, 0, "[$=[$=[$=]]]x[$=", rt::c_white, 0, 1);
    std::string all;
    for (const auto& t : texts(canvas)) all += t.text;
    EXPECT_EQ(all, "]]x[$=");
}

TEST_F(DrawHelpers, SpeechBubble) {
    game::draw_speech(dc, 100, 100, "", 10, 11);
    EXPECT_TRUE(canvas.calls().empty());

    game::draw_speech(dc, 100, 100, "`2hi", 10, 11);   // 16 x 16 without codes
    // Each sprite in nine parts that tile its box exactly: corners unscaled, so the frame
    // is even; the boxes stand the padding further out than 4 and 2 px.
    const double pad = game::speech_padding;
    // Gathers the parts of one sprite into their bounding box as left, top, width and height. The
    // extremes start inverted so that the first part sets all four.
    const auto box_of = [&](int sprite) {
        double l = 1e9, t = 1e9, r = -1e9, b = -1e9, area = 0;
        int parts = 0;
        for (const auto& c : canvas.calls()) {
            if (c.op != Op::sprite_part || c.sprite != sprite) continue;
            EXPECT_EQ(c.frame, 1);
            // Arguments 2 and 3 are the source size, 6 and 7 the scale, so their products are the
            // drawn size; 4 and 5 are the drawn position.
            const double w = c.args[2] * c.args[6], h = c.args[3] * c.args[7];
            if (c.args[2] == game::speech_sprite_corner && c.args[3] == game::speech_sprite_corner) {
                EXPECT_EQ(c.args[6], 1) << "a corner keeps its size";
                EXPECT_EQ(c.args[7], 1);
            }
            l = std::min(l, c.args[4]);
            t = std::min(t, c.args[5]);
            r = std::max(r, c.args[4] + w);
            b = std::max(b, c.args[5] + h);
            area += w * h;
            ++parts;
        }
        EXPECT_EQ(parts, 9);
        // Nine parts without gaps or overlaps add up to exactly the area of their bounding box.
        EXPECT_DOUBLE_EQ(area, (r - l) * (b - t)) << "the parts tile the box";
        return std::vector<double>{l, t, r - l, b - t};
    };
    // The 16 x 16 text is centred on x = 100 with its bottom at y = 100, so it starts at (92, 84).
    // The outline stands 4 px out, at (88, 80) and 24 wide; the fill stands 2 px out, at (90, 82)
    // and 20 wide. The padding widens both on each side.
    EXPECT_EQ(box_of(10), (std::vector<double>{88 - pad, 80 - pad, 24 + 2 * pad, 24 + 2 * pad}));
    EXPECT_EQ(box_of(11), (std::vector<double>{90 - pad, 82 - pad, 20 + 2 * pad, 20 + 2 * pad}));
    // Nine outline parts, nine fill parts and one text.
    ASSERT_EQ(canvas.calls().size(), 19u);
    EXPECT_EQ(canvas.calls()[0].sprite, 10) << "the outline first, then the fill, then the text";
    EXPECT_EQ(canvas.calls()[9].sprite, 11);
    const Call& text = canvas.calls()[18];
    EXPECT_EQ(text.text, "hi");
    EXPECT_EQ(text.args[0], 92);
    EXPECT_EQ(text.args[1], 84);
    EXPECT_EQ(text.color, green);
    EXPECT_EQ(text.font, assets.fnt_speech);

    canvas.reset();
    game::draw_speech(dc, 0, 0, 42, 10, 11);
    ASSERT_EQ(texts(canvas).size(), 1u);
    EXPECT_EQ(texts(canvas)[0].text, "42");
}

// A figure keeps its wrapped bubble between frames; a new text or font is wrapped anew.
TEST_F(DrawHelpers, AKeptBubbleFollowsItsTextAndFont) {
    game::SpeechRows kept;
    // Passes the same kept rows on each call and joins the drawn texts, so a wrapped bubble
    // carries over from one call to the next.
    const auto drawn = [&](const rt::Value& text) {
        canvas.reset();
        game::draw_speech(dc, 100, 100, text, 10, 11, &kept);
        std::string all;
        for (const auto& t : texts(canvas)) all += t.text;
        return all;
    };
    EXPECT_EQ(drawn("hi"), "hi");
    EXPECT_EQ(drawn("hi"), "hi");
    EXPECT_EQ(drawn("bye"), "bye");
    EXPECT_EQ(kept.rows, "bye");
    kept.rows = "stale";   // what a font change must not keep
    // Only the font changes while the text stays "bye", so reusing the kept rows would draw
    // "stale".
    assets.fnt_speech = assets.fnt_speech + 1;
    EXPECT_EQ(drawn("bye"), "bye");
    EXPECT_EQ(kept.font, assets.fnt_speech);
}

TEST_F(DrawHelpers, FlagFrames) {
    // Two-letter codes match in either case. Frame 32 is the fallback for an empty text, a number,
    // a wrong length or a leading space; "US" gets it too.
    const struct { rt::Value region; int frame; } cases[] = {
        {"gb", 31}, {"GB", 31}, {"", 32}, {"US", 32}, {"by", 0}, {"Ae", 30}, {"de", 10},
        {5, 32},    {"gbr", 32}, {" gb", 32},
    };
    for (const auto& c : cases) EXPECT_EQ(game::flag_frame(c.region), c.frame) << c.region.to_string();
    game::draw_flag(dc, 7, 8, "fr");
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].op, Op::sprite);
    EXPECT_EQ(canvas.calls()[0].sprite, 41);
    EXPECT_EQ(canvas.calls()[0].frame, 9);
    EXPECT_EQ(canvas.calls()[0].args[0], 7);
    EXPECT_EQ(canvas.calls()[0].args[1], 8);
}

TEST_F(DrawHelpers, TextOnTheCoverPlate) {
    // A colour other than white, so that white text below can't come from leftover state.
    canvas.set_color(rt::c_red);
    game::draw_text_cover(dc, 200, 100, "Dirt `2block");   // no mark-up handling: 12 x 8 px wide
    ASSERT_EQ(canvas.calls().size(), 2u);
    const Call& cover = canvas.calls()[0];
    EXPECT_EQ(cover.sprite, 40);
    EXPECT_EQ(cover.frame, 0);
    // Twelve characters are 96 x 16 px, centred on (200, 100), so half of each is taken off the
    // anchor. The plate adds a 4 px margin on each side, hence 8 more in width and height.
    EXPECT_EQ(cover.args, (std::vector<double>{200 - 48 - 4, 100 - 8 - 4, 96 + 8, 16 + 8}));
    const Call& text = canvas.calls()[1];
    EXPECT_EQ(text.text, "Dirt `2block");
    EXPECT_EQ(text.args[0], 200);
    EXPECT_EQ(text.args[1], 100);
    EXPECT_EQ(text.color, rt::c_white);
    EXPECT_EQ(text.font, assets.fnt_medium);
    EXPECT_EQ(text.halign, rt::HAlign::center);
    EXPECT_EQ(text.valign, rt::VAlign::middle);
    // The text needs centred alignment, but the canvas is back at left and top once the helper
    // returns.
    EXPECT_EQ(canvas.halign(), rt::HAlign::left);
    EXPECT_EQ(canvas.valign(), rt::VAlign::top);
}

} // namespace
