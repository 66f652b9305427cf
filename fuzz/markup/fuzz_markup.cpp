// Player texts through the colour mark-up: codes, tags and their tag bodies are typed by
// players and drawn on every other player's screen. Whatever the bytes, drawing ends,
// stays within the text bound and keeps underlines near their text.
#include "game/players/core/draw_helpers.h"
#include "game/players/core/text_markup.h"
#include "runtime/recording_canvas.h"
#include "runtime/text_metrics.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::RecordingCanvas canvas;
    rt::FixedTextMetrics metrics;
    game::DrawAssets assets;
    game::DrawContext dc{canvas, metrics, assets};

    (void)game::markup_style(text, rt::c_white);
    (void)game::string_inappropriate(text);
    (void)game::string_extract(text, ",", static_cast<int>(size % 5));
    if (game::string_keywords_remove(text).size() > size) std::abort();

    game::draw_string(dc, 10, 10, text, rt::c_black, static_cast<int>(size % 2), 1);
    game::draw_speech(dc, 100, 100, text, 1, 2);
    size_t drawn = 0;
    for (const auto& c : canvas.calls()) {
        if (c.op == rt::DrawCall::Op::text) drawn += c.text.size();
        if (c.op == rt::DrawCall::Op::line && (c.args[4] > 8 || c.args[4] <= 0)) std::abort();
    }
    // Two drawers, each bounded; a tag's body is never drawn, an unclosed one is.
    if (drawn > 2 * game::drawn_text_max_bytes) std::abort();

    const std::string plain = game::draw_text_colored(dc, 0, 0, text, 1);
    if (plain.size() > size) std::abort();
    if (canvas.color() != rt::c_black && canvas.color() != rt::c_white) std::abort();
    return 0;
}
