// runtime/text_layout.h
// Splits a drawn text into lines: "#" always breaks the line, and with a wrap width
// words move to the next line once the line would grow past it (a single word wider
// than the width keeps a line of its own). Shared by every TextMetrics and canvas so
// that measuring and drawing agree.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace rt {

struct TextLine {
    std::string_view text;   // points into the laid-out text
    double width = 0;
};

// Fills `out` (cleared first; reuse it to avoid allocating) with the lines of `text`.
// `width_of` measures one line without breaks.
void layout_lines(std::string_view text, double wrap_width,
                  const std::function<double(std::string_view)>& width_of, std::vector<TextLine>& out);

// Number of code points in UTF-8 text (fixed metrics count characters, not bytes).
size_t utf8_length(std::string_view s);

} // namespace rt
