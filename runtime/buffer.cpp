// runtime/buffer.cpp: the little-endian byte buffer.
#include "runtime/buffer.h"

#include <cstring>

namespace rt {

// Moves typed values in and out of a byte vector at one shared position, which reads and writes
// both advance. Every write ends in put and the numeric reads end in get, so growth and bounds
// checks sit there, while the text reads check for themselves. Multi-byte values are built with
// shifts, making the stored order independent of the machine. The view and copy functions take
// explicit offsets and leave the position alone, cutting a range that is too long to what exists.
std::string_view Buffer::view(size_t offset, size_t len) const {
    if (offset > bytes_.size()) return {};
    if (len > bytes_.size() - offset) len = bytes_.size() - offset;
    return {reinterpret_cast<const char*>(bytes_.data()) + offset, len};
}

// Overwrites in place and grows only by what is lacking: 4 bytes written at position 8 of a
// 10-byte buffer make it 12 long.
void Buffer::put(const void* p, size_t n) {
    // An empty view may carry a null pointer, which must not reach memcpy.
    if (n == 0) return;
    if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
    std::memcpy(bytes_.data() + pos_, p, n);
    pos_ += n;
}

// All or nothing: asking for 6 bytes with 4 left zeroes all 6 of out, sets the error and moves to
// the end. The subtraction cannot wrap because pos_ never exceeds the size.
bool Buffer::get(void* out, size_t n) {
    if (n > bytes_.size() - pos_) {
        std::memset(out, 0, n);
        ok_ = false;
        pos_ = bytes_.size();
        return false;
    }
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

void Buffer::write_u16(uint16_t v) {
    // Low byte first: 0x1234 is stored as 34 12.
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    put(b, 2);
}
void Buffer::write_u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    put(b, 4);
}
void Buffer::write_u64(uint64_t v) {
    write_u32(static_cast<uint32_t>(v));
    write_u32(static_cast<uint32_t>(v >> 32));
}
void Buffer::write_f32(float v) {
    uint32_t u;
    // Copies the bit pattern, so NaNs and negative zero keep their exact bits.
    std::memcpy(&u, &v, 4);
    write_u32(u);
}
void Buffer::write_f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    write_u64(u);
}
void Buffer::write_string(std::string_view s) {
    put(s.data(), s.size());
    write_u8(0);
}
void Buffer::write_chars(std::string_view s) { put(s.data(), s.size()); }

uint8_t Buffer::read_u8() {
    uint8_t b = 0;
    get(&b, 1);
    return b;
}
uint16_t Buffer::read_u16() {
    uint8_t b[2];
    get(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
uint32_t Buffer::read_u32() {
    uint8_t b[4];
    get(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint64_t Buffer::read_u64() {
    // Separate statements fix the order of the two reads; within one expression the compiler could
    // choose either half first.
    const uint64_t lo = read_u32();
    const uint64_t hi = read_u32();
    return lo | (hi << 32);
}
float Buffer::read_f32() {
    const uint32_t u = read_u32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
double Buffer::read_f64() {
    const uint64_t u = read_u64();
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

std::string Buffer::read_string() {
    const void* nul = pos_ < bytes_.size() ? std::memchr(bytes_.data() + pos_, 0, bytes_.size() - pos_) : nullptr;
    if (!nul) {
        ok_ = false;
        pos_ = bytes_.size();
        return {};
    }
    // The index of the NUL from the start of the buffer, not from pos_. The position then goes one
    // past it, so the next read begins after the terminator.
    const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes_.data());
    std::string s(reinterpret_cast<const char*>(bytes_.data()) + pos_, end - pos_);
    pos_ = end + 1;
    return s;
}

std::string Buffer::read_chars(size_t n) {
    if (n > bytes_.size() - pos_) {
        ok_ = false;
        pos_ = bytes_.size();
        return {};
    }
    const char* p = reinterpret_cast<const char*>(bytes_.data()) + pos_;
    pos_ += n;
    const void* nul = std::memchr(p, 0, n);
    return std::string(p, nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n);
}

bool Buffer::read_bytes(void* out, size_t n) { return get(out, n); }

void Buffer::copy_to(Buffer& dst, size_t offset, size_t len, size_t dst_offset) const {
    if (offset >= bytes_.size()) return;
    if (len > bytes_.size() - offset) len = bytes_.size() - offset;
    if (dst_offset + len > dst.bytes_.size()) dst.bytes_.resize(dst_offset + len);
    // memmove, because dst may be this same buffer with overlapping ranges. Both pointers are
    // taken after the resize, which may have moved the storage.
    std::memmove(dst.bytes_.data() + dst_offset, bytes_.data() + offset, len);
}

} // namespace rt
