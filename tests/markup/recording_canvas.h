// tests/markup/recording_canvas.h
// A canvas that records the draw calls the mark-up helpers make, and text metrics with
// fixed sizes: every byte is 8 px wide, every line 16 px high, "#" breaks lines.
#pragma once

#include "runtime/canvas.h"
#include "runtime/text_metrics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace markup_test {

// Turns draw calls into plain records, so a test can check what was drawn without any pixels.
// Texts, lines and two sprite calls each append one Call to a single vector, in drawing order; the
// other drawing methods do nothing. Colour, font and alignment set earlier on the base canvas are
// copied into the record at the moment of the call, so later state changes don't alter it. The
// metrics are separate and stateless, and compute sizes from the text alone.
struct Call {
    enum class Kind { text, line, sprite, sprite_stretched } kind;
    // For a line, (x, y) and (x2, y2) are the ends and w is its thickness; for a stretched sprite,
    // w and h are the drawn size. Fields a kind doesn't use stay 0.
    double x = 0, y = 0, x2 = 0, y2 = 0, w = 0, h = 0;
    std::string text;
    rt::Color colour;
    double alpha = 1;
    rt::FontId font = -1;
    rt::HAlign halign = rt::HAlign::left;
    rt::VAlign valign = rt::VAlign::top;
    // Text and line records carry -1 here, so only sprite records hold an id.
    rt::SpriteId sprite = -1;
    double frame = 0;
};

class RecordingCanvas final : public rt::Canvas {
public:
    std::vector<Call> calls;

    // Returns copies in drawing order, so the result stays valid when more calls are recorded.
    std::vector<Call> texts() const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const Call& c) { return c.kind == Call::Kind::text; });
        return out;
    }

    int width() const override { return 1408; }
    int height() const override { return 800; }
    void clear(rt::Color, double) override {}
    // Blend and alpha come from the arguments, not from the canvas state as for texts. The unnamed
    // scale and rotation values are dropped, so a test can't check them here.
    void draw_sprite_ext(rt::SpriteId s, double frame, double x, double y, double, double, double, rt::Color blend,
                         double alpha) override {
        calls.push_back({Call::Kind::sprite, x, y, 0, 0, 0, 0, "", blend, alpha, font_, halign_, valign_, s, frame});
    }
    void draw_sprite_stretched_ext(rt::SpriteId s, double frame, double x, double y, double w, double h,
                                   rt::Color blend, double alpha) override {
        calls.push_back({Call::Kind::sprite_stretched, x, y, 0, 0, w, h, "", blend, alpha, font_, halign_, valign_, s, frame});
    }
    void draw_sprite_part_ext(rt::SpriteId, double, double, double, double, double, double, double, double, double,
                              rt::Color, double) override {}
    // The position is kept as passed, not shifted for alignment; the alignment is recorded beside
    // it. The view is copied into a string because its characters may not outlive the call.
    void draw_text_ext_transformed(double x, double y, std::string_view text, double, double, double, double,
                                   double) override {
        calls.push_back({Call::Kind::text, x, y, 0, 0, 0, 0, std::string(text), color_, alpha_, font_, halign_, valign_, -1, 0});
    }
    void draw_line_width(double x1, double y1, double x2, double y2, double width) override {
        calls.push_back({Call::Kind::line, x1, y1, x2, y2, width, 0, "", color_, alpha_, font_, halign_, valign_, -1, 0});
    }
    void draw_rectangle(double, double, double, double, bool) override {}
    void draw_rectangle_colour(double, double, double, double, rt::Color, rt::Color, rt::Color, rt::Color, bool) override {}
    void draw_roundrect_ext(double, double, double, double, double, double, bool) override {}
    void draw_circle(double, double, double, bool) override {}
    void draw_triangle(double, double, double, double, double, double, bool) override {}
    void draw_arrow(double, double, double, double, double) override {}
    // No surface ever exists: creation gives -1 and the existence check is false for any id.
    rt::SurfaceId surface_create(int, int) override { return -1; }
    bool surface_exists(rt::SurfaceId) const override { return false; }
    void surface_free(rt::SurfaceId) override {}
    int surface_get_width(rt::SurfaceId) const override { return 0; }
    int surface_get_height(rt::SurfaceId) const override { return 0; }
    bool surface_set_target(rt::SurfaceId) override { return false; }
    void surface_reset_target() override {}
    void draw_surface_ext(rt::SurfaceId, double, double, double, double, rt::Color, double) override {}
    void draw_surface_part(rt::SurfaceId, double, double, double, double, double, double) override {}
    void push_clip(int, int, int, int) override {}
    void pop_clip() override {}
    void set_offset(double, double) override {}
};

class FixedMetrics final : public rt::TextMetrics {
public:
    // The last line has no "#" after it, so it is compared once more at the end: "ab#cde" stores 2
    // at the break, then counts 3, giving 24. The wrap width is ignored, and mark-up codes count
    // like other bytes.
    double string_width(rt::FontId, std::string_view text, double = -1) const override {
        size_t widest = 0, line = 0;
        for (char c : text) {
            if (c == '#') {
                widest = std::max(widest, line);
                line = 0;
            } else {
                ++line;
            }
        }
        return 8.0 * static_cast<double>(std::max(widest, line));
    }
    // Lines are breaks plus one, so an empty text is 16 high but 0 wide, and "a#" is 32 high.
    double string_height(rt::FontId, std::string_view text, double = -1, double = -1) const override {
        return 16.0 * static_cast<double>(1 + std::count(text.begin(), text.end(), '#'));
    }
    double line_height(rt::FontId) const override { return 16; }
};

} // namespace markup_test
