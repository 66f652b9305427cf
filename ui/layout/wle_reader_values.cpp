// ui/layout/wle_reader_values.cpp
// Reading one value of a document, and finding a style by its full name.
#include "ui/layout/wle_reader.h"

#include <cmath>
#include <string>

namespace wle {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Keyword {
    std::string_view word;
    double value;
};
constexpr Keyword keywords[] = {
    {"true", 1},  {"false", 0},   {"max", -11},        {"min", -10}, {"preferred", -12},
    {"top", 0},   {"bottom", 1},  {"stretch", 0},      {"crop-center", 1},
    {"crop", 2},  {"scale", 3},   {"sin", 1},          {"ease", 2},  {"shake", 3},
};

// Numbers that reach the store are finite: a value too large for a double (a long
// hex run, "inf", "nan") reads as 0, so the layout never computes with infinities.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

rt::Value wle_parse_value(Engine& e, std::string_view text, int constants) {
    if (text.empty()) return 0.0;
    const char first = text.front();
    if (first == '$' && text.size() > 1) {
        double n = 0;
        bool all_hex = true;
        for (char c : text.substr(1)) {
            const int d = hex_digit(c);
            if (d < 0) {
                all_hex = false;
                break;
            }
            n = n * 16 + d;
        }
        if (all_hex) return finite(n);
    }
    if (first == '\'' || first == '"') {
        if (text.size() < 2) return std::string();
        return std::string(text.substr(1, text.size() - 2));
    }
    if (first == '@') {
        const ConstantMap* map = constants == none ? nullptr : e.constant_maps.get(constants);
        if (!map) wle_fatal(e, "Cannot use constants here: " + std::string(text));
        auto it = map->find(std::string(text));
        if (it == map->end()) wle_fatal(e, "Constant does not exist: " + std::string(text));
        return it->second;
    }
    for (const auto& k : keywords)
        if (text == k.word) return k.value;
    return finite(rt::parse_number(text));
}

int wle_find_style(Engine& e, int styles, std::string_view name) {
    const StyleMap* sm = e.style_maps.get(styles);
    if (sm) {
        auto it = sm->find(std::string(name));
        if (it != sm->end()) return it->second;
    }
    wle_fatal(e, "Undefined style name '" + std::string(name) + "'");
}

}  // namespace wle
