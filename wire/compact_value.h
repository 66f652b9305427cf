// wire/compact_value.h
// Compact values: a number or a text in as few bytes as its value allows.
//
//   type byte   meaning                               data that follows
//   128-255     small integer (type - 128) - 64,      none
//               so -64 to 63
//   127         f64                                   8 bytes
//   126         f32                                   4 bytes
//   125         text, u16 byte length                 u16 length, bytes
//   124         text, u8 byte length                  u8 length, bytes
//   120-123     text of exactly 0-3 bytes             that many bytes
//   0-119       scaled integer: factor index          n bytes of the unsigned
//               t = bits 6-3 (0-14), byte count       representation r, least
//               n = bits 2-1 + 1, bit 0 = negative    significant first
//
// A scaled integer is r * factor(t), negated when bit 0 is set; the factors run
// 1, 2, 5, 10, 20, 50, ..., 50000 (m * 10^(t/3), m = 1, 2, 5 for t%3 = 0, 1, 2).
//
// Choosing the type of a number v at precision p (the smallest difference the
// sender cares about):
//   1. -64 <= v <= 63 and v - floor(v) < p: small integer of floor(v).
//   2. |v| < 2^32 and its fraction is below p (or zero): a factor-1 scaled integer of
//      floor(|v|) in the fewest bytes; at p == 0.00001 (peer messages) a value that
//      needs four bytes goes as f32 instead.
//   3. Otherwise f32 when it holds the value to within p and |v| <= 1e38 (or, for
//      whole numbers, whenever |v| <= 1e38 and p >= 0.00001), else f64.
// A number with a fraction the precision asks to keep (100.5 at 0.01) therefore goes
// as a float and arrives as 100.5, never cut to 100.
//
// Texts: longer than 255 bytes -> 125, 4 to 255 -> 124, 0 to 3 -> 120 + length.
//
// Examples: 5 -> C5; -64 -> 80; 63 -> FF; 1000 at 0.01 -> 02 E8 03; -1000 -> 03 E8 03;
// 256 -> 02 00 01; "abc" -> 7B 61 62 63; "" -> 78.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wire/buffer.h"

namespace wire {

enum CompactType : uint8_t {
    ct_small_int_base = 128,   // 128..255
    ct_f64 = 127,
    ct_f32 = 126,
    ct_text16 = 125,
    ct_text8 = 124,
    ct_text_short = 120,       // 120..123
    ct_scaled_last = 119,      // 0..119
};

// The precision at which peer-message values are written.
constexpr double kPeerPrecision = 0.00001;

struct CompactValue {
    bool is_text = false;
    double number = 0;
    std::string text;

    static CompactValue of(double n) { return CompactValue{false, n, {}}; }
    static CompactValue of(std::string s) { return CompactValue{true, 0, std::move(s)}; }
    bool operator==(const CompactValue&) const = default;
};

bool is_text_type(uint8_t type);
// factor(t) for t 0..14 (0 outside).
double divide_factor(int t);
// A scaled integer of n bytes and factor f: the representation r of a magnitude is
// magnitude / f, and the value of a representation r is r * f. A factor that is not a
// positive number (a factor index outside 0..14) represents nothing: both give 0.
double XOrb_ve_getRepresentation(double factor, int n, double magnitude);
double XOrb_ve_getOriginalValue(double factor, int n, double r);

uint8_t best_type_number(double v, double precision);
uint8_t best_type_text(size_t byte_length);
uint8_t best_type(const CompactValue& v, double precision);

// Writes the type byte, then the data.
void write_compact(Writer& out, const CompactValue& v, double precision);
// Writes only the data for a type chosen earlier (a cached variable entry). A value
// whose kind does not match the type writes the type's zero value, so the bytes stay
// well-formed.
void write_compact_data(Writer& out, const CompactValue& v, uint8_t type);

// A compact value read in place: its text views the reader's bytes, so it holds only
// while they do. The receive paths store it straight into their own storage.
struct CompactView {
    bool is_text = false;
    double number = 0;
    std::string_view text;

    static CompactView of(double n) { return CompactView{false, n, {}}; }
    static CompactView of(std::string_view s) { return CompactView{true, 0, s}; }
    // A copy that holds its own text.
    CompactValue owned() const { return is_text ? CompactValue::of(std::string(text)) : CompactValue::of(number); }
};

// Reads a type byte, then the data.
CompactValue read_compact(Reader& in);
CompactView read_compact_view(Reader& in);
// Reads the data of a known type.
CompactValue read_compact_data(Reader& in, uint8_t type);
CompactView read_compact_data_view(Reader& in, uint8_t type);

} // namespace wire
