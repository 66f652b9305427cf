// wire/buffer.cpp
// The Reader's text reads and the Writer's appends, little-endian.
#include "wire/buffer.h"

#include <cstring>

namespace wire {

std::string Reader::chars(size_t n) {
    const auto b = bytes(n);
    size_t len = 0;
    while (len < b.size() && b[len] != 0) ++len;
    return std::string(reinterpret_cast<const char*>(b.data()), len);
}

std::string Reader::cstring() {
    if (!ok_) return {};
    const void* nul = std::memchr(data_ + pos_, 0, size_ - pos_);
    if (nul == nullptr) {
        fail();
        return {};
    }
    const size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data_ + pos_));
    std::string out(reinterpret_cast<const char*>(data_ + pos_), len);
    pos_ += len + 1;
    return out;
}

int64_t Reader::player_id() {
    const uint64_t lo = u32();
    const uint64_t hi = u32();
    return static_cast<int64_t>((hi << 32) | lo);
}

void Writer::u16(uint16_t v) {
    buf_.push_back(static_cast<uint8_t>(v));
    buf_.push_back(static_cast<uint8_t>(v >> 8));
}

void Writer::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void Writer::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
}

void Writer::string(std::string_view s) {
    if (s.size() > 0xFFFF) s = s.substr(0, 0xFFFF);
    u16(static_cast<uint16_t>(s.size()));
    chars(s);
}

void Writer::chars(std::string_view s) {
    buf_.insert(buf_.end(), reinterpret_cast<const uint8_t*>(s.data()),
                reinterpret_cast<const uint8_t*>(s.data()) + s.size());
}

void Writer::cstring(std::string_view s) {
    chars(s);
    u8(0);
}

void Writer::player_id(int64_t id) {
    const auto u = static_cast<uint64_t>(id);
    u32(static_cast<uint32_t>(u));
    u32(static_cast<uint32_t>(u >> 32));
}

} // namespace wire
