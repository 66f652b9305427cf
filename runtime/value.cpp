/*
 * Turns numbers into the game's text form and back, which is what Value's conversions rest on. A
 * trip through text keeps at most two decimals: 1.234 is written as "1.23" and reads back as 1.23.
 */
#include "runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rt {

std::string format_number(double n) {
    if (std::isnan(n)) return "nan";
    if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
    char buf[64];
    // Whole numbers of 1e18 and beyond go to the other branch and print with ".00".
    if (n == std::floor(n) && std::fabs(n) < 1e18) {
        std::snprintf(buf, sizeof buf, "%.0f", n);
        // "-0" prints as "0".
        if (buf[0] == '-' && buf[1] == '0' && buf[2] == '\0') return "0";
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", n);
    }
    return buf;
}

const std::string& Value::text() const {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return is_string() ? std::get<std::string>(v_) : empty;
}

double Value::to_number() const { return is_number() ? std::get<double>(v_) : parse_number(std::get<std::string>(v_)); }

std::string Value::to_string() const { return is_string() ? std::get<std::string>(v_) : format_number(std::get<double>(v_)); }

double parse_number(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars takes a leading minus but no plus: without this, "+5" would read as 0.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double out = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "inf" and "nan" are texts, not numbers: no number the game stores is infinite.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(out)) return 0;
    return out;
}

} // namespace rt
