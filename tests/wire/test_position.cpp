// Full and compact 4D positions and sync bodies: golden bytes and the form chosen.
#include <gtest/gtest.h>

#include <vector>

#include "wire/position.h"
#include "wire/sync_body.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two signed 32-bit coordinates, low byte first, are followed by two 12-bit numbers in three
// bytes. The speed counts eightieths from -25.6, so 3 is 28.6 * 80 = 0x8F0; the direction counts
// elevenths of a degree, so 90 is 990 = 0x3DE.
TEST(Full4d, GoldenBytesAndRoundTrip) {
    wire::Writer w;
    wire::write_full4d(w, {10, -20, 3, 90});
    EXPECT_EQ(w.data(), (Bytes{10, 0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF, 0x8F, 0x03, 0xDE}));
    wire::Reader r(w.span());
    const auto p = wire::read_full4d(r);
    ASSERT_TRUE(r.ok() && r.at_end());
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -20);
    // Both values fall exactly on a step of their 12-bit scale, so the tolerance only has to
    // absorb floating-point error.
    EXPECT_NEAR(p.speed, 3, 1e-9);
    EXPECT_NEAR(p.direction, 90, 1e-9);
}

// The writer returns an offset n and the message id is 190 + n. In the 12-bit pair y comes first:
// 2001 = 0x7D1 and 1001 = 0x3E9 pack to 7D 13 E9. Halving needs even coordinates whose half fits a
// byte, so 508 is sent as 254 while 511 takes two bytes. The shared motion byte has direction /
// 22.5 in the high nibble and speed + 8 in the low one: 90 and 3 give 0x4B. A lone speed is (speed
// + 16) * 8, so 15.875 gives 255 and 16 no longer fits.
TEST(Compact4d, FormChosenAndBytes) {
    struct Row { const char* what; unsigned flags; wire::Position4 p; uint8_t id; Bytes bytes; };
    const Row rows[] = {
        {"x, y, speed, direction", wire::pos_all, {100, 200, 3, 90}, 244, {100, 200, 0x4B}},
        {"x and y in 12 bits", wire::pos_x | wire::pos_y, {1001, 2001, 0, 0}, 238, {0x7D, 0x13, 0xE9}},
        {"origin", wire::pos_x | wire::pos_y, {0, 0, 0, 0}, 250, {}},
        {"origin, no flags", 0, {0, 0, 5, 5}, 250, {}},
        {"4095, 4095 three bytes", wire::pos_x | wire::pos_y, {4095, 4095, 0, 0}, 238, {0xFF, 0xFF, 0xFF}},
        {"4096 two u16", wire::pos_x | wire::pos_y, {4096, 10, 0, 0}, 190 + 20, {0x00, 0x10, 10, 0}},
        {"even pair halved", wire::pos_x | wire::pos_y, {300, 510, 0, 0}, 190 + 56, {150, 255}},
        {"negative pair s32", wire::pos_x | wire::pos_y, {-1, 5, 0, 0}, 190 + 40,
         {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}},
        {"x alone u16", wire::pos_x, {7, 9, 0, 0}, 190 + 16, {7, 0}},
        {"x alone s32", wire::pos_x, {70000, 9, 0, 0}, 190 + 32, {0x70, 0x11, 0x01, 0x00}},
        {"y alone halved", wire::pos_y, {7, 508, 0, 0}, 190 + 12, {254}},
        {"y alone u16", wire::pos_y, {7, 511, 0, 0}, 190 + 4, {0xFF, 0x01}},
        {"y alone s32", wire::pos_y, {7, 5000, 0, 0}, 190 + 8, {0x88, 0x13, 0, 0}},
        {"speed 16 alone: three bytes", wire::pos_speed, {1, 1, 16, 0}, 190 + 3, {0xD0, 0x00, 0x00}},
        {"speed 15.875 alone: one byte", wire::pos_speed, {1, 1, 15.875, 0}, 190 + 1, {255}},
        {"direction 45.5 alone", wire::pos_direction, {1, 1, 3, 45.5}, 190, {32}},
        {"direction 45 alone, small speed", wire::pos_direction, {1, 1, 3, 45}, 192, {0x2B}},
        {"direction 360 is 0", wire::pos_direction, {1, 1, 3, 360}, 192, {0x0B}},
    };
    for (const auto& row : rows) {
        wire::Writer w;
        const uint8_t n = wire::write_compact4d(w, row.flags, row.p);
        EXPECT_EQ(190 + n, row.id) << row.what;
        EXPECT_EQ(w.data(), row.bytes) << row.what;
    }
}

// Fields that the form doesn't carry keep the target's values. Missing motion bytes are no error:
// n = 54 with only two bytes left still reads x and y and keeps speed and direction. The reader
// goes by what remains, so it must end where the position ends; trailing bytes would be taken for
// motion.
TEST(Compact4d, ReadsOverTheTarget) {
    const wire::Position4 target{11, 22, 1, 180};
    struct Row { const char* what; uint8_t n; Bytes bytes; wire::Position4 expected; };
    const Row rows[] = {
        {"pair and motion byte", 54, {100, 200, 0x4B}, {100, 200, 3, 90}},
        {"no motion bytes left", 54, {100, 200}, {100, 200, 1, 180}},
        {"x only", 16, {7, 0}, {7, 22, 1, 180}},
        {"direction byte", 0, {32}, {11, 22, 1, 45}},
        {"nothing", 0, {}, target},
        {"speed byte", 1, {255}, {11, 22, 15.875, 180}},
        {"origin", 60, {}, {0, 0, 1, 180}},
    };
    for (const auto& row : rows) {
        wire::Reader r(row.bytes);
        const auto p = wire::read_compact4d(r, row.n, target);
        EXPECT_TRUE(r.ok()) << row.what;
        EXPECT_EQ(p, row.expected) << row.what;
    }
}

TEST(Compact4d, RoundTripsThroughEveryForm) {
    const wire::Position4 rows[] = {{0, 0, 0, 0}, {100, 200, 3, 90}, {1001, 2001, -2.5, 33}, {4096, 5, 20, 359},
                                    {-300, 70000, -25, 1}, {508, 254, 7, 22.5}};
    for (const auto& p : rows) {
        wire::Writer w;
        const uint8_t n = wire::write_compact4d(w, wire::pos_all, p);
        wire::Reader r(w.span());
        // The target is all zeros, so a nonzero value in the result can only have come from the
        // bytes.
        const auto back = wire::read_compact4d(r, n, {});
        ASSERT_TRUE(r.ok() && r.at_end());
        EXPECT_EQ(back.x, p.x);
        EXPECT_EQ(back.y, p.y);
        // The tolerances follow the 12-bit scales: 0.0125 is one step of speed, and 0.05 is a
        // little over half a direction step of 1/11 degree.
        EXPECT_NEAR(back.speed, p.speed, 0.0125);
        EXPECT_NEAR(back.direction, p.direction, 0.05);
    }
}

// The top two bits of the flags give the form of x and the next two that of y. When the top two
// are both set, the next two number a joint form instead: nothing for the origin, one shared u16
// when x equals y, the 12-bit pair, or two s32. x = 400 is halved to 200, but half of 600 is over
// a byte, so 600 goes as a u16. The closing 0x08 is the motion byte for speed 0 and direction 0.
TEST(SyncBody, PositionFormChosen) {
    struct Row { const char* what; wire::Position4 p; int32_t object; uint8_t flags; Bytes after_object; };
    const Row rows[] = {
        {"joint 0", {0, 0, 0, 0}, 5, 0xC0, {0x08}},
        {"joint 1", {300, 300, 0, 0}, 5, 0xD0, {0x2C, 0x01, 0x08}},
        {"joint 2", {1001, 2001, 0, 0}, 5, 0xE0, {0x7D, 0x13, 0xE9, 0x08}},
        {"x halved, y u8", {400, 20, 0, 0}, 5, 0x40, {200, 20, 0x08}},
        {"x u16, y u8", {600, 20, 0, 0}, 5, 0x80, {0x58, 0x02, 20, 0x08}},
        {"joint 3", {-5, 20, 0, 0}, 5, 0xF0, {0xFB, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0x08}},
    };
    wire::VariableNameEncodeCache cache;
    for (const auto& row : rows) {
        wire::Writer body, send;
        wire::write_sync_body(body, send, cache, row.object, row.p, {});
        // The flags and the one-byte object index must be there before the range below starts at
        // begin() + 2.
        ASSERT_GE(body.size(), 2u) << row.what;
        EXPECT_EQ(body.data()[0], row.flags) << row.what;
        EXPECT_EQ(body.data()[1], row.object) << row.what;
        EXPECT_EQ(Bytes(body.data().begin() + 2, body.data().end()), row.after_object) << row.what;
    }
}

TEST(SyncBody, WideObjectCountByteAndRoundTrip) {
    wire::VariableNameEncodeCache cache;
    wire::VariableNameDecodeTable table;
    const std::vector<wire::SyncVariable> vars{{"a", wire::CompactValue::of(1), 0.01},
                                               {"b", wire::CompactValue::of(std::string("t")), 0.01},
                                               {"c", wire::CompactValue::of(2.5), 0.01},
                                               {"d", wire::CompactValue::of(-7), 0.01}};
    wire::Writer body, send;
    wire::write_sync_body(body, send, cache, 300, {12, 34, 2.25, 10}, vars);
    // The two lowest bits can count no further than 3, so four variables set them to 3 and a
    // separate count byte carries the number.
    EXPECT_EQ(body.data()[0] & 0x0F, 8 | 4 | 3);
    wire::Reader r(body.span());
    const auto b = wire::read_sync_body(r, table);
    ASSERT_TRUE(r.ok() && r.at_end());
    EXPECT_EQ(b.object_index, 300);
    EXPECT_EQ(b.pos.x, 12);
    EXPECT_EQ(b.pos.y, 34);
    EXPECT_NEAR(b.pos.speed, 2.25, 0.0125);
    ASSERT_EQ(b.variables.size(), 4u);
    EXPECT_EQ(b.variables[1].value, wire::CompactValue::of(std::string("t")));
    // 2.5 is exact in binary floating point, so plain equality works here.
    EXPECT_EQ(b.variables[2].value.number, 2.5);

    const Bytes lying_count{0x03, 5, 0x08, 200};   // 200 entries announced, none present
    wire::Reader bad(lying_count);
    (void)wire::read_sync_body(bad, table);
    EXPECT_FALSE(bad.ok());
}

} // namespace
