// runtime/text_layout.h
// Splits a drawn text into lines: "#" always breaks the line, and with a wrap width
// words move to the next line once the line would grow past it (a single word wider
// than the width keeps a line of its own). "\#" is the escape for the character itself:
// it never breaks and is drawn and measured as "#". Shared by every TextMetrics and
// canvas so that measuring and drawing agree.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The escape of a "#" that is shown rather than breaking the line.
inline constexpr std::string_view kEscapedHash = "\\#";

// Escapes every "#" of the text so that it is drawn as itself.
std::string escape_hashes(std::string_view text);

struct TextLine {
    std::string_view text;   // points into the laid-out text, or into `shown` when it has escapes
    double width = 0;
};

// Fills `out` (cleared first; reuse it to avoid allocating) with the lines of `text`.
// `width_of` measures one line without breaks. A text with escapes is unescaped into
// `shown`, which must outlive the use of `out`.
void layout_lines(std::string_view text, double wrap_width,
                  const std::function<double(std::string_view)>& width_of, std::vector<TextLine>& out,
                  std::string& shown);

// Number of code points in UTF-8 text (fixed metrics count characters, not bytes).
size_t utf8_length(std::string_view s);

} // namespace rt
