// runtime/text_layout.cpp: line breaking shared by measuring and drawing, and the
// fixed metrics used by tests.
#include "runtime/text_layout.h"
#include "runtime/text_metrics.h"

#include <algorithm>

namespace rt {

std::string escape_hashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '#') out.append(kEscapedHash);
        else out.push_back(c);
    }
    return out;
}

size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

// Splits one paragraph (no breaks in it) into lines, greedily by words.
void wrap_paragraph(std::string_view para, double wrap_width, const std::function<double(std::string_view)>& width_of,
                    std::vector<TextLine>& out) {
    if (wrap_width < 0) {
        out.push_back({para, width_of(para)});
        return;
    }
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

} // namespace

void layout_lines(std::string_view text, double wrap_width,
                  const std::function<double(std::string_view)>& width_of, std::vector<TextLine>& out,
                  std::string& shown) {
    out.clear();
    if (text.find(kEscapedHash) == std::string_view::npos) {
        size_t start = 0;
        while (true) {
            const size_t hash = text.find('#', start);
            wrap_paragraph(text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start),
                           wrap_width, width_of, out);
            if (hash == std::string_view::npos) return;
            start = hash + 1;
        }
    }
    // Escaped hashes: the lines point into `shown`, the text with each "\#" made "#". The
    // paragraphs are cut while copying, so a shown "#" never counts as a break.
    shown.clear();
    shown.reserve(text.size());
    thread_local std::vector<size_t> ends;   // end of each paragraph in `shown`
    ends.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            shown.push_back('#');
            ++i;
        } else if (text[i] == '#') {
            ends.push_back(shown.size());
        } else {
            shown.push_back(text[i]);
        }
    }
    ends.push_back(shown.size());
    const std::string_view all = shown;
    size_t start = 0;
    for (size_t end : ends) {
        wrap_paragraph(all.substr(start, end - start), wrap_width, width_of, out);
        start = end;
    }
}

double FixedTextMetrics::string_width(FontId, std::string_view text, double wrap_width) const {
    thread_local std::vector<TextLine> lines;
    thread_local std::string shown;
    const double cw = cw_;
    layout_lines(text, wrap_width, [cw](std::string_view l) { return cw * static_cast<double>(utf8_length(l)); }, lines,
                 shown);
    double w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return w;
}

double FixedTextMetrics::string_height(FontId, std::string_view text, double sep, double wrap_width) const {
    thread_local std::vector<TextLine> lines;
    thread_local std::string shown;
    const double cw = cw_;
    layout_lines(text, wrap_width, [cw](std::string_view l) { return cw * static_cast<double>(utf8_length(l)); }, lines,
                 shown);
    return static_cast<double>(lines.size()) * (sep < 0 ? lh_ : sep);
}

} // namespace rt
