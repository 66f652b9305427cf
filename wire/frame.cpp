// wire/frame.cpp
// Size varint and frame codecs (format in frame.h).
#include "wire/frame.h"

#include <algorithm>

namespace wire {

// Each extra byte buys seven more bits: 127 takes one byte, 128 takes two. Zero still takes one,
// and sizes past 28 bits also answer 4, so the encoder clamps before it asks.
size_t size_varint_length(uint32_t size) {
    if (size < (1u << 7)) return 1;
    if (size < (1u << 14)) return 2;
    if (size < (1u << 21)) return 3;
    return 4;
}

size_t encode_size_varint(uint32_t size, uint8_t* out) {
    size = std::min(size, kMaxVarintSize);
    const size_t n = size_varint_length(size);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t group = static_cast<uint8_t>((size >> (7 * i)) & 0x7F);
        const uint8_t more = (i + 1 < n) ? 1 : 0;
        // The group moves up one bit to leave bit 0 for the continuation flag. Size 300 splits
        // into groups 44 and 2 and goes out as 59 04.
        out[i] = static_cast<uint8_t>(group << 1 | more);
    }
    return n;
}

size_t write_size_varint(Writer& out, uint32_t size) {
    uint8_t bytes[4];
    const size_t n = encode_size_varint(size, bytes);
    out.bytes(std::span<const uint8_t>(bytes, n));
    return n;
}

void write_frame(Writer& out, uint8_t id, std::span<const uint8_t> body) {
    write_size_varint(out, static_cast<uint32_t>(body.size() + 1));
    out.u8(id);
    out.bytes(body);
}

void write_special_frame(Writer& out, uint8_t id, std::span<const uint8_t> body) {
    // The size field also counts the id, so 65534 body bytes give 65535, the most a u16 holds; one
    // more would wrap the field to 0.
    if (body.size() > 0xFFFE) body = body.first(0xFFFE);
    out.u16(static_cast<uint16_t>(body.size() + 1));
    out.u8(id);
    out.bytes(body);
}

namespace {

// Callers pass a header no longer than buf and a size of at least 1; otherwise the subtractions
// here would wrap. out is written only for a complete frame, and its payload is a view into buf,
// valid only as long as those bytes stay put.
FrameStatus finish(std::span<const uint8_t> buf, size_t header, uint32_t size, FrameView& out) {
    if (buf.size() - header < size) return FrameStatus::incomplete;
    out.id = buf[header];
    out.payload = buf.subspan(header + 1, size - 1);
    out.total = header + size;
    return FrameStatus::complete;
}

} // namespace

FrameStatus peek_frame(std::span<const uint8_t> buf, uint32_t max_size, FrameView& out) {
    uint32_t size = 0;
    size_t k = 0;
    for (;;) {
        if (k >= buf.size()) return FrameStatus::incomplete;
        const uint8_t b = buf[k];
        size |= static_cast<uint32_t>(b >> 1) << (7 * k);
        ++k;
        if ((b & 1) == 0) break;
        if (k == 4) return FrameStatus::bad;   // a fourth byte may not announce a fifth
        // Already past the cap with more groups to come: no need to wait for them.
        if (size > max_size) return FrameStatus::bad;
    }
    // The cap is tested again because the last group leaves the loop before the test there.
    if (size == 0 || size > max_size) return FrameStatus::bad;
    return finish(buf, k, size, out);
}

FrameStatus peek_special_frame(std::span<const uint8_t> buf, uint32_t max_size, FrameView& out) {
    if (buf.size() < 2) return FrameStatus::incomplete;
    const uint32_t size = static_cast<uint32_t>(buf[0] | (buf[1] << 8));
    if (size == 0 || size > max_size) return FrameStatus::bad;
    return finish(buf, 2, size, out);
}

} // namespace wire
