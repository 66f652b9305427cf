// game/players/core/draw_helpers.h
// Drawing of marked-up texts (see text_markup.h) and the small helpers built on it: the
// label with a centring option, the speech bubble, the region flag, text on a cover
// plate, and the opener of the three-choice dialog. Everything draws through rt::Canvas
// and measures through rt::TextMetrics, so tests can record the draw calls.
#pragma once

#include "runtime/canvas.h"
#include "runtime/text_metrics.h"
#include "runtime/value.h"

#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

// The fonts and pictures the helpers draw with; the game sets them from its asset tables
// at start-up. A sprite of -1 draws nothing.
struct DrawAssets {
    rt::FontId fnt_default = 0;
    rt::FontId fnt_medium = 2;
    rt::FontId fnt_speech = 3;         // also the game's font 3, which speech bubbles pass on
    rt::SpriteId spr_text_cover = -1;  // cover plate behind draw_text_cover's text
    rt::SpriteId spr_flags = -1;       // 33 frames: 32 region flags and the default flag
};

// Where the helpers draw and how they measure.
struct DrawContext {
    rt::Canvas& canvas;
    const rt::TextMetrics& metrics;
    const DrawAssets& assets;
};

// Draws tagged text with its top-left corner at (x, y), in the opacity alpha; text without
// a tag is drawn in the colour in effect on entry. Colour and opacity are restored after.
// Returns the text without tags and line breaks.
std::string draw_text_colored(DrawContext& dc, double x, double y, std::string_view text, double alpha);

// Draws text with colour codes in the font: `colour` is the colour of the text before its
// first code or tag. centred 1 puts the text's centre at (x, y), 0 its top-left corner;
// any other value draws nothing. Leaves the drawing colour white.
void draw_string(DrawContext& dc, double x, double y, const rt::Value& text, rt::Color colour, int centred,
                 rt::FontId font);

// The speech-bubble sprites: round rectangles of 16 × 16 with corners of 6, drawn in nine
// parts so a bubble of any size keeps an even frame.
inline constexpr double speech_sprite_size = 16, speech_sprite_corner = 6;
// Text wider than this wraps onto more rows; the frame stands this much further out than
// the 4 and 2 px, so the text never touches it.
inline constexpr double speech_max_width = 320, speech_padding = 4;

// The text of a bubble broken into rows ("#" between them) of at most speech_max_width.
std::string speech_rows(const rt::TextMetrics& m, rt::FontId font, std::string_view text);

// A speech bubble whose bottom centre is at (x, y) (the lowest row of text ends there):
// frame 1 of the outline sprite 4 px (and the padding) around the text, frame 1 of the
// fill sprite 2 px (and the padding) around it, then the text. "" draws nothing; a number
// is drawn as its decimal text.
//
// Wrapping measures the text word by word, so a figure that shows its bubble frame after
// frame keeps the rows in a SpeechRows of its own: they are wrapped again only when the
// text or the font (which follows the zoom) changes.
struct SpeechRows {
    std::string text;
    rt::FontId font = -1;
    std::string rows;
};
void draw_speech(DrawContext& dc, double x, double y, const rt::Value& text, rt::SpriteId outline_sprite,
                 rt::SpriteId fill_sprite, SpeechRows* kept = nullptr);

// The frame of spr_flags for a two-letter region code (any letter case); 32 for any other.
int flag_frame(const rt::Value& region);
void draw_flag(DrawContext& dc, double x, double y, const rt::Value& region);

// Plain text (no mark-up; "#" breaks lines) in the medium font, white, on the cover plate
// stretched 4 px beyond the text on every side, the whole centred on (x, y).
void draw_text_cover(DrawContext& dc, double x, double y, std::string_view text);

// Opens the three-choice dialog `obj_options` with its name, title and three options,
// unless one is open already (then the open one keeps its texts). The dialog answers
// later through on_option with the name and the chosen option, 1 to 3.
void show_options(rt::Game& g, std::string_view name, std::string_view title, std::string_view opt1,
                  std::string_view opt2, std::string_view opt3);

} // namespace game
