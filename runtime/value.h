// runtime/value.h
// The one value type that the game and the service client mix freely: a number
// (a 64-bit float) or a text. Printed the runtime's way: whole numbers without
// decimals, any other number with two.
#pragma once

#include <cstdint>
#include <type_traits>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

// Formats a number as the game writes numbers into texts: "3", "-12", "2.50".
std::string format_number(double n);

class Value {
public:
    Value() : v_(0.0) {}
    Value(double n) : v_(n) {}                       // NOLINT: implicit on purpose
    Value(int n) : v_(static_cast<double>(n)) {}     // NOLINT
    Value(int64_t n) : v_(static_cast<double>(n)) {} // NOLINT
    Value(bool b) : v_(b ? 1.0 : 0.0) {}             // NOLINT
    Value(std::string s) : v_(std::move(s)) {}       // NOLINT
    Value(const char* s) : v_(std::string(s)) {}     // NOLINT
    Value(std::string_view s) : v_(std::string(s)) {}// NOLINT

    bool is_number() const { return std::holds_alternative<double>(v_); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }

    // The number, or 0 for a text (no parsing: use to_number for that).
    double number() const { return is_number() ? std::get<double>(v_) : 0.0; }
    // The text, or "" for a number (no formatting: use to_string for that).
    const std::string& text() const;

    // The runtime's real(): a number as it is, a text parsed as a decimal (0 when it is none).
    double to_number() const;
    // The runtime's string(): a text as it is, a number formatted by format_number.
    std::string to_string() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    // Makes this value the text, in the storage of the text it holds when it holds one:
    // a value set again and again (a received variable, a reused slot) allocates once.
    void assign_text(std::string_view s) {
        if (auto* t = std::get_if<std::string>(&v_)) t->assign(s);
        else v_.emplace<std::string>(s);
    }

private:
    std::variant<double, std::string> v_;
};

// A number turned into the integer type T: its whole part when it is finite and within T's
// range, else `otherwise`. Numbers from peers and files (NaN, infinities, 1e300) go through
// this wherever they become an integer, an index or a sprite, since a plain cast of such a
// number is undefined.
template <class T>
constexpr T integer_or(double n, T otherwise) {
    static_assert(std::is_integral_v<T>);
    // The bounds are exact doubles: 2^(bits - 1) is half the type's span.
    constexpr double half = static_cast<double>(uint64_t{1} << (sizeof(T) * 8 - 1));
    constexpr double lo = std::is_signed_v<T> ? -half : 0.0;
    constexpr double hi = std::is_signed_v<T> ? half : 2 * half;
    return n >= lo && n < hi ? static_cast<T>(n) : otherwise;
}

// Parses a decimal number the way the runtime's real() does: leading and trailing
// blanks allowed, "" and malformed texts give 0.
double parse_number(std::string_view s);

} // namespace rt
