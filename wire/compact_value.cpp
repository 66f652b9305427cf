// wire/compact_value.cpp
// Compact value codec (format and type choice in compact_value.h).
#include "wire/compact_value.h"

#include <cmath>

namespace wire {

namespace {

constexpr double kTwo32 = 4294967296.0;

bool is_small_int(uint8_t type) { return type >= ct_small_int_base; }

int scaled_bytes(uint8_t type) { return ((type >> 1) & 3) + 1; }
int scaled_factor_index(uint8_t type) { return (type >> 3) & 15; }

uint8_t float_type(double v, double a, double precision, bool whole) {
    if (!(a <= 1e38)) return ct_f64;   // also NaN and infinities
    if (whole) return precision < kPeerPrecision ? ct_f64 : ct_f32;
    const double back = static_cast<double>(static_cast<float>(v));
    return std::fabs(back - v) < precision ? ct_f32 : ct_f64;
}

} // namespace

bool is_text_type(uint8_t type) { return type >= ct_text_short && type <= ct_text16; }

double divide_factor(int t) {
    // 1, 2, 5 times a power of ten: read once per scaled value, so a table, not pow.
    static constexpr double factors[15] = {1,    2,    5,    10,    20,    50,    100,  200,
                                           500,  1000, 2000, 5000,  10000, 20000, 50000};
    return t < 0 || t > 14 ? 0 : factors[t];
}

double XOrb_ve_getRepresentation(double factor, int /*n*/, double magnitude) {
    return factor > 0 ? magnitude / factor : 0;
}

double XOrb_ve_getOriginalValue(double factor, int /*n*/, double r) { return factor > 0 ? r * factor : 0; }

uint8_t best_type_number(double v, double precision) {
    if (v >= -64 && v <= 63 && v - std::floor(v) < precision)
        return static_cast<uint8_t>(ct_small_int_base + static_cast<int>(std::floor(v)) + 64);
    const double a = std::fabs(v);
    const double frac = a - std::floor(a);
    const bool whole = frac == 0 || frac < precision;
    if (a < kTwo32 && whole) {
        int n = 1;
        while (n < 4 && std::floor(a) >= std::ldexp(1.0, 8 * n)) ++n;
        if (n == 4 && precision == kPeerPrecision) return ct_f32;
        return static_cast<uint8_t>((n - 1) * 2 + (v < 0 ? 1 : 0));
    }
    return float_type(v, a, precision, whole);
}

uint8_t best_type_text(size_t byte_length) {
    if (byte_length > 255) return ct_text16;
    if (byte_length >= 4) return ct_text8;
    return static_cast<uint8_t>(ct_text_short + byte_length);
}

uint8_t best_type(const CompactValue& v, double precision) {
    return v.is_text ? best_type_text(v.text.size()) : best_type_number(v.number, precision);
}

void write_compact(Writer& out, const CompactValue& v, double precision) {
    const uint8_t type = best_type(v, precision);
    out.u8(type);
    write_compact_data(out, v, type);
}

void write_compact_data(Writer& out, const CompactValue& v, uint8_t type) {
    if (is_small_int(type)) return;
    if (type == ct_f64) {
        out.f64(v.is_text ? 0.0 : v.number);
        return;
    }
    if (type == ct_f32) {
        out.f32(v.is_text ? 0.0f : static_cast<float>(v.number));
        return;
    }
    if (is_text_type(type)) {
        std::string_view s = v.is_text ? std::string_view(v.text) : std::string_view();
        if (type == ct_text16) {
            out.string(s);
        } else if (type == ct_text8) {
            if (s.size() > 255) s = s.substr(0, 255);
            out.u8(static_cast<uint8_t>(s.size()));
            out.chars(s);
        } else {
            const size_t n = type - ct_text_short;
            for (size_t i = 0; i < n; ++i) out.u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
        return;
    }
    // Scaled integer. Only factor 1 is ever chosen for writing; other factors are
    // honoured so that a given type always writes what a reader of it expects.
    const int n = scaled_bytes(type);
    const double f = divide_factor(scaled_factor_index(type));
    double a = v.is_text ? 0.0 : std::floor(XOrb_ve_getRepresentation(f, n, std::fabs(v.number)));
    const double cap = std::ldexp(1.0, 8 * n) - 1;
    if (!(a <= cap)) a = cap;
    if (!(a >= 0)) a = 0;
    const auto r = static_cast<uint32_t>(a);
    for (int i = 0; i < n; ++i) out.u8(static_cast<uint8_t>(r >> (8 * i)));
}

CompactValue read_compact(Reader& in) {
    const uint8_t type = in.u8();
    if (!in.ok()) return {};
    return read_compact_data(in, type);
}

CompactView read_compact_view(Reader& in) {
    const uint8_t type = in.u8();
    if (!in.ok()) return {};
    return read_compact_data_view(in, type);
}

CompactValue read_compact_data(Reader& in, uint8_t type) {
    return read_compact_data_view(in, type).owned();
}

CompactView read_compact_data_view(Reader& in, uint8_t type) {
    const auto text = [](std::span<const uint8_t> b) {
        return CompactView::of(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    };
    if (is_small_int(type)) return CompactView::of(static_cast<double>(static_cast<int>(type) - 128 - 64));
    if (type == ct_f64) return CompactView::of(in.f64());
    if (type == ct_f32) return CompactView::of(static_cast<double>(in.f32()));
    if (type == ct_text16) return CompactView::of(in.text());
    if (type == ct_text8) return text(in.bytes(in.u8()));
    if (is_text_type(type)) return text(in.bytes(type - ct_text_short));
    const int n = scaled_bytes(type);
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= static_cast<uint32_t>(in.u8()) << (8 * i);
    double v = XOrb_ve_getOriginalValue(divide_factor(scaled_factor_index(type)), n, static_cast<double>(r));
    if (type & 1) v = -v;
    return CompactView::of(v);
}

} // namespace wire
