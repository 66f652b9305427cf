// Drawing of marked-up texts and the helpers on top of it, checked on recorded draw calls.
#include "game/players/draw_helpers.h"

#include "game/players/text_markup.h"
#include "tests/markup/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

using markup_test::Call;
using rt::Color;

const Color green = rt::color_from_number(60000);
const Color code_red = rt::color_from_number(200);

class DrawHelpers : public ::testing::Test {
protected:
    DrawHelpers() {
        assets.spr_text_cover = 40;
        assets.spr_flags = 41;
    }
    markup_test::RecordingCanvas canvas;
    markup_test::FixedMetrics metrics;
    game::DrawAssets assets;
    game::DrawContext dc{canvas, metrics, assets};
};

struct TextAt {
    std::string text;
    double x, y;
    Color colour;
};

void expect_texts(const std::vector<Call>& calls, const std::vector<TextAt>& expected) {
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].x, expected[i].x);
        EXPECT_EQ(calls[i].y, expected[i].y);
        EXPECT_EQ(calls[i].colour, expected[i].colour);
    }
}

// One row per text: what draw_string (colour black, top-left at (10, 20)) draws.
TEST_F(DrawHelpers, DrawStringSegmentsColoursAndLines) {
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
        canvas.calls.clear();
        game::draw_string(dc, 10, 20, c.text, rt::c_black, 0, 1);
        expect_texts(canvas.texts(), c.drawn);
        for (const auto& call : canvas.calls) EXPECT_EQ(call.font, 1);
        EXPECT_EQ(canvas.color(), rt::c_white);
    }
}

TEST_F(DrawHelpers, UnderlineIsDrawnBelowItsSegment) {
    game::draw_string(dc, 10, 20, "`2a[$=u(2,1)]b", rt::c_white, 0, 1);
    expect_texts(canvas.texts(), {{"a", 10, 20, green}, {"b", 18, 20, green}});
    ASSERT_EQ(canvas.calls.size(), 3u);
    const Call& line = canvas.calls[2];
    ASSERT_EQ(line.kind, Call::Kind::line);
    EXPECT_EQ(line.x, 18);
    EXPECT_EQ(line.x2, 26);
    EXPECT_EQ(line.y, 20 + 16 + 2);
    EXPECT_EQ(line.y2, 38);
    EXPECT_EQ(line.w, 1);
    EXPECT_EQ(line.colour, green);
}

TEST_F(DrawHelpers, CentringAndItsOtherValues) {
    game::draw_string(dc, 100, 100, "ab`2cd", rt::c_white, 1, 1);   // 32 x 16 without codes
    expect_texts(canvas.texts(), {{"ab", 84, 92, rt::c_white}, {"cd", 100, 92, green}});
    canvas.calls.clear();
    game::draw_string(dc, 100, 100, "a#bbb", rt::c_white, 1, 1);    // 24 x 32
    expect_texts(canvas.texts(), {{"a", 88, 84, rt::c_white}, {"bbb", 88, 100, rt::c_white}});
    canvas.calls.clear();
    game::draw_string(dc, 100, 100, "abc", rt::c_black, 2, 1);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(canvas.color(), rt::c_white);
    game::draw_string(dc, 0, 0, 125, rt::c_white, 0, 1);            // a number draws its digits
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_EQ(canvas.texts()[0].text, "125");
}

TEST_F(DrawHelpers, DrawTextColoredRestoresStateAndReturnsThePlainText) {
    canvas.set_color(rt::c_teal);
    canvas.set_alpha(0.25);
    canvas.set_halign(rt::HAlign::right);
    const std::string plain = game::draw_text_colored(dc, 0, 0, "[$=255]ab#[$=u(1,1)]c[$=]d", 0.5);
    EXPECT_EQ(plain, "abcd");
    for (const auto& t : canvas.texts()) {
        EXPECT_EQ(t.alpha, 0.5);
        EXPECT_EQ(t.halign, rt::HAlign::left);
    }
    EXPECT_EQ(canvas.color(), rt::c_teal);
    EXPECT_EQ(canvas.alpha(), 0.25);
    EXPECT_EQ(canvas.halign(), rt::HAlign::right);
}

TEST_F(DrawHelpers, HostileTextsAreBoundedAndNeverStopTheDrawing) {
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "`2[$=u(9,9)]x#";
    game::draw_string(dc, 0, 0, huge, rt::c_white, 1, 1);
    size_t drawn = 0;
    for (const auto& t : canvas.texts()) drawn += t.text.size();
    EXPECT_GT(drawn, 0u);
    EXPECT_LE(drawn, game::drawn_text_max_bytes);
    for (const auto& c : canvas.calls)
        if (c.kind == Call::Kind::line) {
            EXPECT_LE(c.w, 8);
        }

    canvas.calls.clear();
    game::draw_string(dc, 0, 0, "[$=[$=[$=]]]x[$=", rt::c_white, 0, 1);
    std::string all;
    for (const auto& t : canvas.texts()) all += t.text;
    EXPECT_EQ(all, "]]x[$=");
}

TEST_F(DrawHelpers, SpeechBubble) {
    game::draw_speech(dc, 100, 100, "", 10, 11);
    EXPECT_TRUE(canvas.calls.empty());

    game::draw_speech(dc, 100, 100, "`2hi", 10, 11);   // 16 x 16 without codes
    ASSERT_EQ(canvas.calls.size(), 3u);
    const Call& outline = canvas.calls[0];
    EXPECT_EQ(outline.kind, Call::Kind::sprite_stretched);
    EXPECT_EQ(outline.sprite, 10);
    EXPECT_EQ(outline.frame, 1);
    EXPECT_EQ(outline.x, 88);
    EXPECT_EQ(outline.y, 80);
    EXPECT_EQ(outline.w, 24);
    EXPECT_EQ(outline.h, 24);
    EXPECT_EQ(outline.colour, rt::c_white);
    const Call& fill = canvas.calls[1];
    EXPECT_EQ(fill.sprite, 11);
    EXPECT_EQ(fill.frame, 1);
    EXPECT_EQ(fill.x, 90);
    EXPECT_EQ(fill.y, 82);
    EXPECT_EQ(fill.w, 20);
    EXPECT_EQ(fill.h, 20);
    const Call& text = canvas.calls[2];
    EXPECT_EQ(text.text, "hi");
    EXPECT_EQ(text.x, 92);
    EXPECT_EQ(text.y, 84);
    EXPECT_EQ(text.colour, green);
    EXPECT_EQ(text.font, assets.fnt_speech);

    canvas.calls.clear();
    game::draw_speech(dc, 0, 0, 42, 10, 11);
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_EQ(canvas.texts()[0].text, "42");
}

TEST_F(DrawHelpers, FlagFrames) {
    const struct { rt::Value region; int frame; } cases[] = {
        {"gb", 31}, {"GB", 31}, {"", 32}, {"US", 32}, {"by", 0}, {"Ae", 30}, {"de", 10},
        {5, 32},    {"gbr", 32}, {" gb", 32},
    };
    for (const auto& c : cases) EXPECT_EQ(game::flag_frame(c.region), c.frame) << c.region.to_string();
    game::draw_flag(dc, 7, 8, "fr");
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].kind, Call::Kind::sprite);
    EXPECT_EQ(canvas.calls[0].sprite, 41);
    EXPECT_EQ(canvas.calls[0].frame, 9);
    EXPECT_EQ(canvas.calls[0].x, 7);
    EXPECT_EQ(canvas.calls[0].y, 8);
}

TEST_F(DrawHelpers, TextOnTheCoverPlate) {
    canvas.set_color(rt::c_red);
    game::draw_text_cover(dc, 200, 100, "Dirt `2block");   // no mark-up handling: 12 x 8 px wide
    ASSERT_EQ(canvas.calls.size(), 2u);
    const Call& cover = canvas.calls[0];
    EXPECT_EQ(cover.sprite, 40);
    EXPECT_EQ(cover.frame, 0);
    EXPECT_EQ(cover.x, 200 - 48 - 4);
    EXPECT_EQ(cover.y, 100 - 8 - 4);
    EXPECT_EQ(cover.w, 96 + 8);
    EXPECT_EQ(cover.h, 16 + 8);
    const Call& text = canvas.calls[1];
    EXPECT_EQ(text.text, "Dirt `2block");
    EXPECT_EQ(text.x, 200);
    EXPECT_EQ(text.y, 100);
    EXPECT_EQ(text.colour, rt::c_white);
    EXPECT_EQ(text.font, assets.fnt_medium);
    EXPECT_EQ(text.halign, rt::HAlign::center);
    EXPECT_EQ(text.valign, rt::VAlign::middle);
    EXPECT_EQ(canvas.halign(), rt::HAlign::left);
    EXPECT_EQ(canvas.valign(), rt::VAlign::top);
}

} // namespace
