// runtime/text_metrics.h
// Measuring text as the canvas would draw it. The layout engine and the game reach
// the fonts only through this interface, so tests can use fixed metrics.
#pragma once

#include "runtime/canvas.h"

#include <string_view>

namespace rt {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of the widest line; "#" breaks lines; wrap_width < 0 means no wrapping.
    virtual double string_width(FontId font, std::string_view text, double wrap_width = -1) const = 0;
    // Height of all lines; sep < 0 means the font's line height.
    virtual double string_height(FontId font, std::string_view text, double sep = -1,
                                 double wrap_width = -1) const = 0;
    virtual double line_height(FontId font) const = 0;
};

// Fixed metrics for tests: every character is char_width wide, every line line_height high.
class FixedTextMetrics final : public TextMetrics {
public:
    FixedTextMetrics(double char_width = 8, double line_height = 16) : cw_(char_width), lh_(line_height) {}
    double string_width(FontId font, std::string_view text, double wrap_width = -1) const override;
    double string_height(FontId font, std::string_view text, double sep = -1,
                         double wrap_width = -1) const override;
    double line_height(FontId) const override { return lh_; }

private:
    double cw_, lh_;
};

} // namespace rt
