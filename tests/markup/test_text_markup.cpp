// Colour codes, tag bodies and the text helpers, without drawing.
#include "game/players/core/text_markup.h"

#include <gtest/gtest.h>

namespace {

using rt::Color;

// Checks the mark-up functions as plain input and output, with no canvas or metrics. Most tests
// walk a table of rows and print the row's input on failure, so one bad row doesn't hide the
// others. Two levels are covered: functions that take a whole text with its codes, and
// markup_style, which takes just the body of one tag and the colour in effect.
TEST(TextMarkup, KeywordsRemove) {
    // A backtick goes together with a digit after it; before another character only the backtick
    // goes. In "``12", taking out `1 leaves `2, which goes as well, so nothing remains. Numbers
    // become text first, 2.5 with two decimals, and tags stay untouched.
    const struct { rt::Value in; std::string out; } cases[] = {
        {"``12", ""},          {"`2hello", "hello"}, {"a`b", "ab"},     {"`1`2`3x", "x"},
        {"plain", "plain"},    {5, "5"},             {2.5, "2.50"},     {"``", ""},
        {"`x", "x"},           {"`", ""},            {"`0`9`8`7`6`5`4z", "z"},
        {"a#b`2c", "a#bc"},    {"[$=255]x", "[$=255]x"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::string_keywords_remove(c.in), c.out) << c.in.to_string();
}

TEST(TextMarkup, KeywordsValidate) {
    // Codes turn into tags with the colour's number. In "``12" the pair `1 becomes the white tag,
    // the spare backtick is dropped and the 2 stays, unlike in the removal above.
    const struct { std::string in, out; } cases[] = {
        {"``12", "[$=16777215]2"},
        {"`2a", "[$=60000]a"},
        {"`0y", "[$=65535]y"},
        {"`3`4`5", "[$=16751680][$=200][$=70000]"},
        {"`6`7`8`9", "[$=4235519][$=0][$=8388736][$=12632256]"},
        {"a`b", "ab"},
        {"no codes", "no codes"},
        {"``", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::string_keywords_validate(c.in), c.out) << c.in;
}

TEST(TextMarkup, StringExtract) {
    // Pieces count from 0, and an index below 0 or past the end gives an empty text. Neighbouring
    // separators enclose an empty piece, and an empty separator leaves the text whole as piece 0.
    const struct { std::string text, sep; int n; std::string out; } cases[] = {
        {"a,b,c", ",", 0, "a"}, {"a,b,c", ",", 1, "b"},   {"a,b,c", ",", 2, "c"}, {"a,b,c", ",", 3, ""},
        {"a,b,c", ",", -1, ""}, {"a::b::c", "::", 1, "b"}, {"abc", "", 0, "abc"}, {"abc", "", 1, ""},
        {"a,,c", ",", 1, ""},   {"", ",", 0, ""},          {"abc", ",", 0, "abc"}, {"a|b", "|", 1, "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::string_extract(c.text, c.sep, c.n), c.out) << c.text << " " << c.n;
}

TEST(TextMarkup, Inappropriate) {
    // Case is ignored and a match inside a longer word counts, so "scunthorpe" and "pussycat" are
    // banned too; a space within the word breaks the match.
    const struct { std::string text; bool banned; } cases[] = {
        {"Fuck", true},       {"ShItty", true}, {"scunthorpe", true}, {"hello", false},
        {"", false},          {"KONTOLx", true}, {"dic k", false},    {"memek", true},
        {"myplanet", false},  {"pussycat", true},
    };
    for (const auto& c : cases) EXPECT_EQ(game::string_inappropriate(c.text), c.banned) << c.text;
}

TEST(TextMarkup, TagBodiesResolveColoursOnly) {
    const Color current = rt::make_color_rgb(1, 2, 3);
    // Red is the low byte, so 255 is red and 255 * 65536 = 16711680 is blue. A number too large
    // gives white. Components are clamped to 0..255 and the merge amount to at most 1, so 7 gives
    // the second colour; halfway, 127.5 rounds to 128. Hue runs to 255, which puts 85, a third of
    // the way, at green.
    const struct { std::string body; Color colour; } cases[] = {
        {"255", rt::c_red},
        {"16711680", rt::c_blue},
        {"60000", rt::color_from_number(60000)},
        {"99999999999", rt::c_white},
        {"rgb(0,0,255)", rt::c_blue},
        {"make_colour_rgb(1, 2, 3)", rt::make_color_rgb(1, 2, 3)},
        {"make_color_rgb(10,20,30)", rt::make_color_rgb(10, 20, 30)},
        {"rgb(300,-5,10)", rt::make_color_rgb(255, 0, 10)},
        {"hsv(0,255,255)", rt::c_red},
        {"make_colour_hsv(85,255,255)", rt::c_lime},
        {"hsv(0,0,255)", rt::c_white},
        {"merge_colour(c_red,c_blue,0.5)", rt::make_color_rgb(128, 0, 128)},
        {"merge_color(255,16711680,0)", rt::c_red},
        {"merge_colour(rgb(255,0,0),c_blue,1)", rt::c_blue},
        {"merge_colour(c_red,c_blue,7)", rt::c_blue},
        {"c_lime", rt::c_lime},
        {"c_grey", rt::c_gray},
        // Names that are no colour, empty and malformed tag bodies keep the colour in effect.
        {"spr_player", current},
        {"obj_server", current},
        {"", current},
        {"rgb(a,b,c)", current},
        {"rgb(1,2)", current},
        {"rgb(1,2,3", current},
        {"merge_colour(nothing,c_blue,0.5)", current},
        {"hsv(1e999,0,0)", current},
        {"-5", current},
    };
    for (const auto& c : cases) {
        const auto s = game::markup_style(c.body, current);
        EXPECT_EQ(s.colour, c.colour) << c.body;
        EXPECT_FALSE(s.underline) << c.body;
    }
}

TEST(TextMarkup, UnderlineTagsKeepTheColourAndStayNearTheText) {
    const Color current = rt::c_aqua;
    // Offsets are clamped to -32..32 and widths to 0..8. A leading "u" is enough to make an
    // underline, so "ufo" counts as one, and values that can't be read become 0.
    const struct { std::string body; double offset, width; } cases[] = {
        {"u(2,1)", 2, 1}, {"u(0,3)", 0, 3}, {"u(999,999)", 32, 8}, {"u(-999,-1)", -32, 0},
        {"ufo", 0, 0},    {"u(x,y)", 0, 0}, {"u()", 0, 0},
    };
    for (const auto& c : cases) {
        const auto s = game::markup_style(c.body, current);
        EXPECT_TRUE(s.underline) << c.body;
        EXPECT_EQ(s.colour, current) << c.body;
        EXPECT_EQ(s.underline_offset, c.offset) << c.body;
        EXPECT_EQ(s.underline_width, c.width) << c.body;
    }
}

TEST(TextMarkup, BoundNeverSplitsACharacter) {
    EXPECT_EQ(game::bound_drawn_text("short"), "short");
    // One-byte characters can be cut anywhere, so the result fills the default limit exactly.
    EXPECT_EQ(game::bound_drawn_text(std::string(5000, 'x')).size(), game::drawn_text_max_bytes);
    // "é" is two bytes; a cut between them steps back before it.
    EXPECT_EQ(game::bound_drawn_text("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(game::bound_drawn_text("ab\xC3\xA9", 4), "ab\xC3\xA9");
    // Each character here is three bytes. A limit of 5 falls inside the second, so the cut steps
    // back to 3.
    EXPECT_EQ(game::bound_drawn_text("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
}

} // namespace
