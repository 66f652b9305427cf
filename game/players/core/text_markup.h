// game/players/core/text_markup.h
// The colour mark-up of texts shown to players, and the small text helpers around it.
//
// Two layers. Colour codes, typed by players and written by the game: a back-quote and a
// digit (`1 white, `2 green, `3 light blue, `4 red, `5 dark red, `6 orange, `7 black,
// `8 purple, `9 silver, `0 yellow); any other back-quote is dropped. Colour tags, which
// the drawing reads: "[$=" body "]" starts a segment in the colour the body gives, and
// "#" breaks the line. Codes become tags before drawing ("`2" becomes "[$=60000]").
//
// Tag bodies: digits (a colour number, blue in the high byte); rgb(r,g,b) and hsv(h,s,v)
// with 0-255 parts, also spelt make_color_rgb / make_colour_rgb / make_color_hsv /
// make_colour_hsv; merge_color(a,b,amount) or merge_colour(...), a and b being colour
// numbers, names or the forms above; u(offset,width), an underline that keeps the
// colour (any body starting with "u"); or the name of one of the game's named colours
// (c_red, c_white, ...). Players type tags, so a tag only ever picks a colour: a body
// that names nothing or is malformed keeps the colour in effect.
#pragma once

#include "runtime/color.h"
#include "runtime/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The text (any value made text) with the ten codes removed, `1 to `9 then `0, each
// throughout the text in turn, and then every remaining back-quote.
std::string string_keywords_remove(const rt::Value& text);
// The text with each code replaced by its tag in the same order, then every remaining
// back-quote removed.
std::string string_keywords_validate(const rt::Value& text);
// Field n (from 0) of the text split at the separator; the last field runs to the end of
// the text. "" when there are fewer fields, n is negative or the separator is empty and
// n is not 0.
std::string string_extract(std::string_view text, std::string_view separator, int n);
// Whether the text holds one of the banned words, in any letter case, also inside longer words.
bool string_inappropriate(std::string_view text);

// What one tag body asks of its segment.
struct MarkupStyle {
    rt::Color colour;
    bool underline = false;
    double underline_offset = 0;   // pixels below the segment's bottom
    double underline_width = 0;    // line width in pixels
};
// Resolves a body (what stands between "[$=" and "]"); `current` is the colour in effect,
// which an underline, an unknown name or a malformed body keeps.
MarkupStyle markup_style(std::string_view body, rt::Color current);
// The game's named colour, or false when the name names none.
bool markup_named_colour(std::string_view name, rt::Color& out);

// Texts from other players (chat, names, signs) are drawn at most this many bytes long.
inline constexpr std::size_t drawn_text_max_bytes = 1024;
// The text cut to at most max_bytes, never inside a UTF-8 sequence.
std::string_view bound_drawn_text(std::string_view text, std::size_t max_bytes = drawn_text_max_bytes);

} // namespace game
