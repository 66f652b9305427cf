// game/players/core/markup_wrap.cpp
#include "game/players/core/markup_wrap.h"

#include "game/players/core/text_markup.h"
#include "runtime/value.h"

namespace game {

namespace {

bool is_code(std::string_view t, size_t i) {
    return t[i] == '`' && i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9';
}

// Length of the UTF-8 character that starts at t[i].
size_t char_len(std::string_view t, size_t i) {
    size_t n = 1;
    while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The last colour code in t, or `code` when it has none.
void scan_codes(std::string_view t, std::string& code) {
    for (size_t i = 0; i < t.size(); ++i)
        if (is_code(t, i)) code = std::string(t.substr(i++, 2));
}

bool visible(std::string_view t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (is_code(t, i)) ++i;
        else if (t[i] != ' ') return true;
    }
    return false;
}

} // namespace

std::vector<std::string> wrap_marked_up(const rt::TextMetrics& m, rt::FontId font, std::string_view text,
                                        double width) {
    const auto fits = [&](std::string_view marked) {
        return m.string_width(font, string_keywords_remove(rt::Value(std::string(marked)))) <= width;
    };
    std::vector<std::string> rows;
    std::string row, code;   // code: the colour in effect at the end of what was taken
    bool row_has_text = false;
    const auto next_row = [&] {
        rows.push_back(row);
        row = code;
        row_has_text = false;
    };
    size_t i = 0;
    while (i < text.size()) {
        // A piece: the blanks (and codes) before a word, then the word.
        size_t w = i;
        while (w < text.size() && (text[w] == ' ' || is_code(text, w))) w += text[w] == ' ' ? 1 : 2;
        size_t j = w;
        while (j < text.size() && text[j] != ' ') j += is_code(text, j) ? 2 : char_len(text, j);
        const std::string_view lead = text.substr(i, w - i), word = text.substr(w, j - w);
        if (fits(word)) {
            if (row_has_text && !fits(row + std::string(lead) + std::string(word))) {
                scan_codes(lead, code);   // the blanks go with the break, their codes stay
                next_row();
                row += word;
            } else {
                row += lead;
                row += word;
            }
            scan_codes(word, code);
            row_has_text = row_has_text || visible(word);
        } else {
            // A word wider than a whole row is cut where it overflows.
            for (size_t k = i; k < j;) {
                if (is_code(text, k)) {
                    code = std::string(text.substr(k, 2));
                    row += code;
                    k += 2;
                    continue;
                }
                const size_t n = char_len(text, k);
                const std::string_view ch = text.substr(k, n);
                k += n;
                if (row_has_text && !fits(row + std::string(ch))) {
                    next_row();
                    if (ch == " ") continue;
                }
                row += ch;
                row_has_text = row_has_text || ch != " ";
            }
        }
        i = j;
    }
    if (row_has_text || rows.empty()) rows.push_back(row);
    return rows;
}

} // namespace game
