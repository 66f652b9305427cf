// Compact values: the golden bytes of each type choice, and every byte form read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "wire/compact_value.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(const wire::CompactValue& v, double p) {
    wire::Writer w;
    wire::write_compact(w, v, p);
    return w.data();
}

// An integer v from -64 to 63 is the single byte 0xC0 + v, so 5 gives 0xC5 and -64 gives 0x80.
// Outside that range a type byte comes first, then the magnitude with its low byte first. Bit 0 of
// the type is the sign and the next two bits are the byte count less one: -1000 is 0x03 (negative,
// two bytes), then 0xE8 0x03.
TEST(CompactValue, NumberGoldenBytes) {
    struct Row { double v; double p; Bytes bytes; };
    const Row rows[] = {
        {5, 0.01, {0xC5}},
        {5, 1, {0xC5}},
        {-64, 0.01, {0x80}},
        {63, 0.01, {0xFF}},
        {0, 0.01, {0xC0}},
        {64, 0.01, {0x00, 0x40}},
        {-65, 0.01, {0x01, 0x41}},
        {300, 0.00001, {0x02, 0x2C, 0x01}},
        {20000000, 0.01, {0x06, 0x00, 0x2D, 0x31, 0x01}},
        {1000, 0.01, {0x02, 0xE8, 0x03}},
        {-1000, 0.01, {0x03, 0xE8, 0x03}},
        {255, 0.01, {0x00, 0xFF}},
        {256, 0.01, {0x02, 0x00, 0x01}},
        {65536, 0.01, {0x04, 0x00, 0x00, 0x01}},
        {100.004, 0.01, {0x00, 0x64}},   // fraction below the precision: whole
    };
    for (const auto& row : rows) EXPECT_EQ(encode(wire::CompactValue::of(row.v), row.p), row.bytes) << row.v;
}

// For a small integer the returned type is the whole encoded byte, which is why 2.5 at precision 1
// expects 0xC2. 5000000000 is f32 at 0.01 and f64 at 0.000001, so the precision alone can flip the
// choice; 1e39 is past the f32 range, so even a coarse precision gives f64.
TEST(CompactValue, NumberTypeChoice) {
    struct Row { double v; double p; uint8_t type; };
    const Row rows[] = {
        {20000000, 0.00001, wire::ct_f32},        // peer precision: four bytes go as f32
        {4294967296.0, 0.01, wire::ct_f32},
        {5000000000.0, 0.01, wire::ct_f32},
        {5000000000.0, 0.000001, wire::ct_f64},
        {1e39, 0.01, wire::ct_f64},
        // A fraction the precision asks to keep is never cut to a whole number.
        {100.5, 0.01, wire::ct_f32},
        {-3.5, 0.01, wire::ct_f32},
        {0.1, 0.01, wire::ct_f32},
        {0.1, 1e-12, wire::ct_f64},
        {2.5, 1, 0xC2},                           // within the precision: small integer 2
    };
    for (const auto& row : rows) EXPECT_EQ(wire::best_type_number(row.v, row.p), row.type) << row.v << " at " << row.p;
}

TEST(CompactValue, FractionsSurviveTheTrip) {
    const double rows[] = {100.5, -3.5, 0.25, 1234.56, -0.01};
    for (double v : rows) {
        const Bytes b = encode(wire::CompactValue::of(v), 0.01);
        wire::Reader r(b);
        const auto back = wire::read_compact(r);
        // Both conditions matter: ok() catches a read past the end, at_end() catches bytes that
        // the writer produced and the reader left behind.
        ASSERT_TRUE(r.ok() && r.at_end()) << v;
        // The tolerance equals the precision given to encode(), which is the largest error the
        // writer was allowed.
        EXPECT_NEAR(back.number, v, 0.01) << v;
    }
}

// Up to three characters the length sits in the type itself, 120 + length. Then 124 carries a
// one-byte length, up to 255, and 125 a two-byte length with its low byte first.
TEST(CompactValue, TextGoldenBytes) {
    EXPECT_EQ(encode(wire::CompactValue::of(std::string("abc")), 0), (Bytes{123, 'a', 'b', 'c'}));
    EXPECT_EQ(encode(wire::CompactValue::of(std::string()), 0), (Bytes{120}));
    EXPECT_EQ(encode(wire::CompactValue::of(std::string("abcd")), 0), (Bytes{124, 4, 'a', 'b', 'c', 'd'}));
    const std::string t300(300, 'z');
    const Bytes b = encode(wire::CompactValue::of(t300), 0);
    // 303 is one type byte, two length bytes and 300 characters. ASSERT ends the test here on a
    // short result, before the indexing below.
    ASSERT_EQ(b.size(), 303u);
    EXPECT_EQ(b[0], 125);
    EXPECT_EQ(b[1], 0x2C);
    EXPECT_EQ(b[2], 0x01);
    EXPECT_EQ(wire::best_type_text(255), wire::ct_text8);
    EXPECT_EQ(wire::best_type_text(256), wire::ct_text16);
}

// Types below 120 are scaled integers: bit 0 is the sign, bits 1 and 2 the byte count less one,
// and the bits above them the factor index t. So 0x4A is t=9 with two bytes, and 0x0101 = 257
// times 1000 gives 257000. The reader takes factors that the golden rows above don't write: 1000
// goes out there as a plain two-byte integer.
TEST(CompactValue, ReadsEveryByteForm) {
    struct Row { const char* what; Bytes bytes; wire::CompactValue value; };
    const Row rows[] = {
        {"small -64", {0x80}, wire::CompactValue::of(-64)},
        {"small 63", {0xFF}, wire::CompactValue::of(63)},
        {"f64 10", {127, 0, 0, 0, 0, 0, 0, 0x24, 0x40}, wire::CompactValue::of(10)},
        {"f32 1.5", {126, 0, 0, 0xC0, 0x3F}, wire::CompactValue::of(1.5)},
        {"text16", {125, 2, 0, 'h', 'i'}, wire::CompactValue::of(std::string("hi"))},
        {"text8", {124, 2, 'h', 'i'}, wire::CompactValue::of(std::string("hi"))},
        {"text0", {120}, wire::CompactValue::of(std::string())},
        {"text2", {122, 'o', 'k'}, wire::CompactValue::of(std::string("ok"))},
        {"scaled 1 byte", {0x00, 7}, wire::CompactValue::of(7)},
        {"scaled negative", {0x01, 7}, wire::CompactValue::of(-7)},
        {"scaled 4 bytes", {0x06, 0x00, 0x2D, 0x31, 0x01}, wire::CompactValue::of(20000000)},
        {"factor 2 (t=1)", {0x08, 3}, wire::CompactValue::of(6)},
        {"factor 5 (t=2)", {0x10, 3}, wire::CompactValue::of(15)},
        {"factor 10 (t=3), negative", {0x19, 3}, wire::CompactValue::of(-30)},
        {"factor 1000 (t=9), 2 bytes", {0x4A, 0x01, 0x01}, wire::CompactValue::of(257000)},
        {"factor 50000 (t=14)", {0x70, 2}, wire::CompactValue::of(100000)},
    };
    for (const auto& row : rows) {
        wire::Reader r(row.bytes);
        const auto v = wire::read_compact(r);
        EXPECT_TRUE(r.ok()) << row.what;
        EXPECT_TRUE(r.at_end()) << row.what;
        EXPECT_EQ(v, row.value) << row.what;
    }
}

TEST(CompactValue, TruncatedFormsFail) {
    // Each row stops short in a different place: no type byte at all, a float, a length-prefixed
    // text, an inline text, and a four-byte integer with only two bytes.
    const Bytes rows[] = {{}, {127, 0, 0}, {126, 0}, {125, 5, 0, 'a'}, {124, 3, 'a'}, {123, 'a'}, {0x06, 1, 2}};
    for (const auto& b : rows) {
        wire::Reader r(b);
        (void)wire::read_compact(r);
        EXPECT_FALSE(r.ok()) << b.size();
    }
}

TEST(CompactValue, Factors) {
    const double expected[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    // The factors run 1, 2, 5 times a growing power of ten, so t=14 is 5 * 10^4. The index stops
    // at 14 because 15 << 3 is 120, where the text types begin.
    for (int t = 0; t < 15; ++t) EXPECT_EQ(wire::divide_factor(t), expected[t]) << t;
}

} // namespace
