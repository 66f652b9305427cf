// runtime/text_layout.cpp: line breaking shared by measuring and drawing, and the
// fixed metrics used by tests.
#include "runtime/text_layout.h"
#include "runtime/text_metrics.h"

#include <algorithm>

namespace rt {

size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void layout_lines(std::string_view text, double wrap_width,
                  const std::function<double(std::string_view)>& width_of, std::vector<TextLine>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t hash = text.find('#', start);
        const std::string_view para = text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start);
        if (wrap_width < 0) {
            out.push_back({para, width_of(para)});
        } else {
            // Greedy word wrap: keep adding words while the line fits.
            size_t line_start = 0;
            size_t last_fit_end = std::string_view::npos;   // end of the longest fitting prefix that ends a word
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                if (sp == std::string_view::npos) sp = para.size();
                const std::string_view candidate = para.substr(line_start, sp - line_start);
                if (width_of(candidate) <= wrap_width || last_fit_end == std::string_view::npos) {
                    last_fit_end = sp;
                    if (sp == para.size()) break;
                    pos = sp + 1;
                    continue;
                }
                // The word starting at pos does not fit: break before it.
                const std::string_view line = para.substr(line_start, last_fit_end - line_start);
                out.push_back({line, width_of(line)});
                line_start = pos;
                last_fit_end = std::string_view::npos;
            }
            const std::string_view line = para.substr(line_start, std::min(last_fit_end, para.size()) - line_start);
            out.push_back({line, width_of(line)});
        }
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
}

double FixedTextMetrics::string_width(FontId, std::string_view text, double wrap_width) const {
    thread_local std::vector<TextLine> lines;
    const double cw = cw_;
    layout_lines(text, wrap_width, [cw](std::string_view l) { return cw * static_cast<double>(utf8_length(l)); }, lines);
    double w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return w;
}

double FixedTextMetrics::string_height(FontId, std::string_view text, double sep, double wrap_width) const {
    thread_local std::vector<TextLine> lines;
    const double cw = cw_;
    layout_lines(text, wrap_width, [cw](std::string_view l) { return cw * static_cast<double>(utf8_length(l)); }, lines);
    return static_cast<double>(lines.size()) * (sep < 0 ? lh_ : sep);
}

} // namespace rt
