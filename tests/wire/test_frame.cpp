// Frames and size varints: the golden bytes, and how a receiver cuts frames out of a stream.
#include <gtest/gtest.h>

#include <vector>

#include "wire/frame.h"
#include "wire/message_ids.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each byte holds seven bits of the size, lowest group first, shifted left by one; bit 0 says that
// another byte follows. 128 has a zero low group, so it is 0x01 (zero, more to come), then 0x02
// (one, last).
TEST(SizeVarint, GoldenBytes) {
    struct Row { uint32_t size; Bytes bytes; };
    const Row rows[] = {
        {1, {0x02}},
        {127, {0xFE}},
        {128, {0x01, 0x02}},
        {16383, {0xFF, 0xFE}},
        {16384, {0x01, 0x01, 0x02}},
        {2097151, {0xFF, 0xFF, 0xFE}},
        {2097152, {0x01, 0x01, 0x01, 0x02}},
    };
    for (const auto& row : rows) {
        wire::Writer w;
        EXPECT_EQ(wire::write_size_varint(w, row.size), row.bytes.size()) << row.size;
        EXPECT_EQ(w.data(), row.bytes) << row.size;
        // And it reads back as a frame header of that size.
        Bytes frame = row.bytes;
        // The size counts the id byte as well as the payload, so exactly row.size bytes are
        // appended. The first of them is taken as the id, which leaves row.size - 1 for the
        // payload below.
        frame.resize(frame.size() + row.size, 0x07);
        wire::FrameView f;
        ASSERT_EQ(wire::peek_frame(frame, 1u << 28, f), wire::FrameStatus::complete) << row.size;
        EXPECT_EQ(f.payload.size(), row.size - 1);
        EXPECT_EQ(f.total, frame.size());
    }
}

// Because of the id byte, the header grows to two bytes at a payload of 127, not 128.
TEST(Frame, PayloadLengthsAroundTheOneByteLimit) {
    struct Row { size_t payload; Bytes header; };
    const Row rows[] = {
        {0, {0x02}},
        {126, {0xFE}},          // size 127
        {127, {0x01, 0x02}},    // size 128
    };
    for (const auto& row : rows) {
        wire::Writer w;
        Bytes body(row.payload, 0xAA);
        wire::write_frame(w, 9, body);
        // The 1 is the id byte between header and payload. This has to hold before the next line
        // builds iterators from the header length.
        ASSERT_EQ(w.size(), row.header.size() + 1 + row.payload);
        EXPECT_EQ(Bytes(w.data().begin(), w.data().begin() + static_cast<long>(row.header.size())), row.header);
        EXPECT_EQ(w.data()[row.header.size()], 9);
    }
}

// With no payload the size is 1, for the id alone, and its varint is 0x02.
TEST(Frame, EmptyPingReplyIsTwoBytes) {
    wire::Writer w;
    wire::write_frame(w, wire::msg_ping, {});
    EXPECT_EQ(w.data(), (Bytes{0x02, 0x64}));
}

// The cap limits the decoded size, not the total with its header, and a size equal to the cap is
// allowed: 0xD1 0x0E is 104 + 7 * 128 = 1000, so that row only waits for more bytes. 0x01 0x10 is
// 1024 and is refused at once. The five-byte row decodes to 2^28, under its cap of 2^30, so it is
// the varint's length that makes it bad.
TEST(Frame, PeekStatus) {
    struct Row { const char* what; Bytes buf; uint32_t cap; wire::FrameStatus status; size_t total; };
    const Row rows[] = {
        {"empty buffer", {}, 1000, wire::FrameStatus::incomplete, 0},
        {"size 0", {0x00, 0x05}, 1000, wire::FrameStatus::bad, 0},
        {"size 0 in two bytes", {0x01, 0x00}, 1000, wire::FrameStatus::bad, 0},
        {"varint cut", {0x01}, 1000, wire::FrameStatus::incomplete, 0},
        {"payload cut", {0x06, 0x01, 0x02}, 1000, wire::FrameStatus::incomplete, 0},
        {"whole frame", {0x06, 0x01, 0x02, 0x03}, 1000, wire::FrameStatus::complete, 4},
        {"frame then more", {0x02, 0x64, 0x02}, 1000, wire::FrameStatus::complete, 2},
        {"over the cap", {0x01, 0x10}, 1000, wire::FrameStatus::bad, 0},
        {"over the cap before its bytes", {0xFF, 0xFF, 0x7E}, 65536, wire::FrameStatus::bad, 0},
        {"five varint bytes", {0x01, 0x01, 0x01, 0x01, 0x02}, 1u << 30, wire::FrameStatus::bad, 0},
        {"at the cap", {0xD1, 0x0E, 1, 2, 3}, 1000, wire::FrameStatus::incomplete, 0},
    };
    for (const auto& row : rows) {
        wire::FrameView f;
        EXPECT_EQ(wire::peek_frame(row.buf, row.cap, f), row.status) << row.what;
        // The total is checked for complete frames only; the 0 in the other rows is a filler.
        if (row.status == wire::FrameStatus::complete) {
            EXPECT_EQ(f.total, row.total) << row.what;
        }
    }
}

// A special frame has a fixed two-byte size, low byte first, in place of the varint. The size
// again covers id and payload: 1 + 49 = 50, and two size bytes make the total 52.
TEST(SpecialFrame, ConnectionRequestShape) {
    Bytes body(49, 0x11);
    wire::Writer w;
    wire::write_special_frame(w, wire::msg_connect, body);
    ASSERT_EQ(w.size(), 52u);
    EXPECT_EQ(w.data()[0], 50);
    EXPECT_EQ(w.data()[1], 0);
    EXPECT_EQ(w.data()[2], 1);
    wire::FrameView f;
    ASSERT_EQ(wire::peek_special_frame(w.data(), 64, f), wire::FrameStatus::complete);
    EXPECT_EQ(f.id, 1);
    EXPECT_EQ(f.payload.size(), 49u);
    EXPECT_EQ(wire::peek_special_frame(std::span(w.data()).first(51), 64, f), wire::FrameStatus::incomplete);
    // A cap of 49 is one below the size of 50, so the frame is bad although all its bytes are
    // there.
    EXPECT_EQ(wire::peek_special_frame(w.data(), 49, f), wire::FrameStatus::bad);
    const Bytes zero{0, 0, 1};
    EXPECT_EQ(wire::peek_special_frame(zero, 64, f), wire::FrameStatus::bad);
}

TEST(Reader, StickyErrorAndStrings) {
    const Bytes b{0x03, 0x00, 'a', 'b', 'c', 0x05, 0x00, 'x'};
    wire::Reader r(b);
    EXPECT_EQ(r.string(), "abc");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.string(), "");   // claims 5 bytes, 1 left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0);        // stays failed even though nothing would be read past
    EXPECT_FALSE(r.ok());

    const Bytes c{'a', 0, 'b', 'c', 'd'};
    wire::Reader rc(c);
    // chars(3) consumes its whole width whatever it finds: the text ends at the NUL, the 'b'
    // behind it is dropped, and the position still moves to 3.
    EXPECT_EQ(rc.chars(3), "a");
    EXPECT_EQ(rc.pos(), 3u);
    EXPECT_EQ(rc.cstring(), "");   // no NUL before the end
    EXPECT_FALSE(rc.ok());

    wire::Writer w;
    // The id needs 37 bits, so a path that cut it to 32 would show here.
    w.player_id(0x123456789ALL);
    w.cstring("hi");
    wire::Reader rp(w.span());
    EXPECT_EQ(rp.player_id(), 0x123456789ALL);
    EXPECT_EQ(rp.cstring(), "hi");
    EXPECT_TRUE(rp.ok() && rp.at_end());
}

} // namespace
