// game/players/core/text_markup.cpp
// Colour codes, tag bodies and the text helpers of text_markup.h.
#include "game/players/core/text_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace game {
namespace {

// Codes in the order they are replaced: `1 to `9, then `0. The order matters: in "``12"
// removing "`1" leaves "`2", which the next pass removes.
constexpr std::array<std::pair<char, double>, 10> colour_codes = {{
    {'1', 16777215}, {'2', 60000},   {'3', 16751680}, {'4', 200},      {'5', 70000},
    {'6', 4235519},  {'7', 0},       {'8', 8388736},  {'9', 12632256}, {'0', 65535},
}};

// One left-to-right pass replacing every occurrence; replaced text is not searched again.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(what, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos)).append(with);
        pos = hit + what.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string code_text(char digit) { return std::string{'`', digit}; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number, or nothing when the text is none (unlike the runtime's real(), which
// reads such a text as 0).
std::optional<double> number_of(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    bool digit_seen = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') digit_seen = true;
        else if (!(c == '.' || ((c == '-' || c == '+') && i == 0))) return std::nullopt;
    }
    if (!digit_seen) return std::nullopt;
    const double v = rt::parse_number(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

// hsv with every part 0-255, as the runtime's make_colour_hsv.
rt::Color colour_hsv(double h, double s, double v) {
    const double hh = std::clamp(h, 0.0, 255.0) / 255.0 * 6.0;
    const double ss = std::clamp(s, 0.0, 255.0) / 255.0;
    const double vv = std::clamp(v, 0.0, 255.0) / 255.0;
    const int sector = static_cast<int>(std::floor(hh)) % 6;
    const double f = hh - std::floor(hh);
    const double p = vv * (1 - ss), q = vv * (1 - ss * f), t = vv * (1 - ss * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = vv, g = t, b = p; break;
    case 1: r = q, g = vv, b = p; break;
    case 2: r = p, g = vv, b = t; break;
    case 3: r = p, g = q, b = vv; break;
    case 4: r = t, g = p, b = vv; break;
    default: r = vv, g = p, b = q; break;
    }
    return rt::make_color_rgb(channel(r * 255), channel(g * 255), channel(b * 255));
}

// Splits "a,b,c" at the commas outside parentheses.
std::vector<std::string_view> split_args(std::string_view s) {
    std::vector<std::string_view> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        else if (s[i] == ')') --depth;
        else if (s[i] == ',' && depth == 0) {
            out.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(trim(s.substr(start)));
    return out;
}

// The arguments of "name(args)" when the body has that form with one of the names.
std::optional<std::vector<std::string_view>> call_args(std::string_view body,
                                                       std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        if (body.size() > name.size() + 1 && body.starts_with(name) && body[name.size()] == '(' &&
            body.back() == ')')
            return split_args(body.substr(name.size() + 1, body.size() - name.size() - 2));
    }
    return std::nullopt;
}

// A colour of a body, or nothing when it picks none. Nested forms (a mixed colour given as
// rgb(...)) are followed a few levels deep, no further.
std::optional<rt::Color> colour_of(std::string_view body, int depth) {
    body = trim(body);
    if (all_digits(body)) return rt::color_from_number(rt::parse_number(body));
    if (depth > 3) return std::nullopt;
    if (auto a = call_args(body, {"rgb", "make_color_rgb", "make_colour_rgb"})) {
        if (a->size() != 3) return std::nullopt;
        const auto r = number_of((*a)[0]), g = number_of((*a)[1]), b = number_of((*a)[2]);
        if (!r || !g || !b) return std::nullopt;
        return rt::make_color_rgb(channel(*r), channel(*g), channel(*b));
    }
    if (auto a = call_args(body, {"hsv", "make_color_hsv", "make_colour_hsv"})) {
        if (a->size() != 3) return std::nullopt;
        const auto h = number_of((*a)[0]), s = number_of((*a)[1]), v = number_of((*a)[2]);
        if (!h || !s || !v) return std::nullopt;
        return colour_hsv(*h, *s, *v);
    }
    if (auto a = call_args(body, {"merge_color", "merge_colour"})) {
        if (a->size() != 3) return std::nullopt;
        const auto c1 = colour_of((*a)[0], depth + 1), c2 = colour_of((*a)[1], depth + 1);
        const auto amount = number_of((*a)[2]);
        if (!c1 || !c2 || !amount) return std::nullopt;
        return rt::merge_color(*c1, *c2, *amount);
    }
    rt::Color named;
    if (markup_named_colour(body, named)) return named;
    return std::nullopt;
}

} // namespace

std::string string_keywords_remove(const rt::Value& text) {
    std::string s = text.to_string();
    if (s.find('`') == std::string::npos) return s;   // no codes (most texts drawn each frame)
    for (const auto& [digit, number] : colour_codes) s = replace_all(s, code_text(digit), "");
    return replace_all(s, "`", "");
}

std::string string_keywords_validate(const rt::Value& text) {
    std::string s = text.to_string();
    if (s.find('`') == std::string::npos) return s;
    for (const auto& [digit, number] : colour_codes)
        s = replace_all(s, code_text(digit), "[$=" + rt::format_number(number) + "]");
    return replace_all(s, "`", "");
}

std::string string_extract(std::string_view text, std::string_view separator, int n) {
    if (n < 0) return {};
    if (separator.empty()) return n == 0 ? std::string(text) : std::string();
    size_t start = 0;
    for (int field = 0; field < n; ++field) {
        const size_t hit = text.find(separator, start);
        if (hit == std::string_view::npos) return {};
        start = hit + separator.size();
    }
    const size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool string_inappropriate(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    static constexpr std::string_view banned[] = {"fuck", "shit", "cunt", "faggot", "pussy", "dick", "kontol", "memek"};
    return std::any_of(std::begin(banned), std::end(banned),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

bool markup_named_colour(std::string_view name, rt::Color& out) {
    static constexpr std::pair<std::string_view, rt::Color> named[] = {
        {"c_aqua", rt::c_aqua},       {"c_black", rt::c_black},   {"c_blue", rt::c_blue},
        {"c_dkgray", rt::c_dkgray},   {"c_dkgrey", rt::c_dkgray}, {"c_fuchsia", rt::c_fuchsia},
        {"c_gray", rt::c_gray},       {"c_grey", rt::c_gray},     {"c_green", rt::c_green},
        {"c_lime", rt::c_lime},       {"c_ltgray", rt::c_ltgray}, {"c_ltgrey", rt::c_ltgray},
        {"c_maroon", rt::c_maroon},   {"c_navy", rt::c_navy},     {"c_olive", rt::c_olive},
        {"c_orange", rt::c_orange},   {"c_purple", rt::c_purple}, {"c_red", rt::c_red},
        {"c_silver", rt::c_silver},   {"c_teal", rt::c_teal},     {"c_white", rt::c_white},
        {"c_yellow", rt::c_yellow},
    };
    for (const auto& [n, c] : named) {
        if (n == name) {
            out = c;
            return true;
        }
    }
    return false;
}

MarkupStyle markup_style(std::string_view body, rt::Color current) {
    MarkupStyle style{current};
    if (!body.empty() && body.front() == 'u') {
        style.underline = true;
        if (auto a = call_args(body, {"u"}); a && a->size() == 2) {
            // A player's tag must not paint over the screen: the line stays near its text.
            style.underline_offset = std::clamp(number_of((*a)[0]).value_or(0), -32.0, 32.0);
            style.underline_width = std::clamp(number_of((*a)[1]).value_or(0), 0.0, 8.0);
        }
        return style;
    }
    if (const auto c = colour_of(body, 0)) style.colour = *c;
    return style;
}

std::string_view bound_drawn_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t cut = max_bytes;
    // Step back over continuation bytes (10xxxxxx) so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

} // namespace game
