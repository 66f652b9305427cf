// wire/buffer.h
// Little-endian byte codecs: a bounds-checked Reader over one frame's bytes, with a
// sticky error flag, and a growing Writer.
//
// Field types of the protocol: u8, s8, u16, s16, u32, s32, f32, f64 (IEEE 754), all
// little-endian. A string is a u16 byte length followed by that many bytes of UTF-8,
// no terminator. A player id travels as u32 low half then u32 high half.
//
// A Reader never reads past its end: the first read that would fails, sets the error
// flag and answers 0 / "" from then on, so a parser reads every field and checks ok()
// once at the end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

class Reader {
public:
    Reader() = default;
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit Reader(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; pos_ = size_; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool at_end() const { return pos_ >= size_; }

    // The fixed-width reads are inline: every message handler is made of them.
    uint8_t u8() { return take(1) ? data_[pos_++] : 0; }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() { return static_cast<uint16_t>(little(2)); }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() { return little(8); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }

    // u16 length, then that many bytes.
    std::string string() { return std::string(text()); }
    // The same text as a view of the reader's bytes (valid while they are).
    std::string_view text() {
        const uint16_t n = u16();
        const auto b = bytes(n);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }
    // n bytes as text; a NUL inside ends the text early though all n bytes are consumed.
    std::string chars(size_t n);
    // Bytes up to a NUL (consumed, not returned); running out before the NUL is an error.
    std::string cstring();
    // u32 low half, then u32 high half.
    int64_t player_id();
    // The next n bytes (empty span and the error flag when fewer remain).
    std::span<const uint8_t> bytes(size_t n) {
        if (!take(n)) return {};
        const std::span<const uint8_t> out(data_ + pos_, n);
        pos_ += n;
        return out;
    }
    void skip(size_t n) { (void)bytes(n); }

private:
    // True when n bytes remain; otherwise fails the reader.
    bool take(size_t n) {
        if (ok_ && n <= size_ - pos_) return true;
        fail();
        return false;
    }
    // The next n (at most 8) bytes as a little-endian number; 0 when fewer remain.
    uint64_t little(size_t n) {
        if (!take(n)) return 0;
        uint64_t v = 0;
        for (size_t i = n; i-- > 0;) v = (v << 8) | data_[pos_ + i];
        pos_ += n;
        return v;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

class Writer {
public:
    Writer() = default;
    explicit Writer(size_t reserve) { buf_.reserve(reserve); }

    void u8(uint8_t v) { buf_.push_back(v); }
    void s8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v);
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v);
    void f32(float v);
    void f64(double v);

    // u16 length, then the bytes. A text longer than 65535 bytes is cut to 65535 bytes,
    // so the length always matches what follows.
    void string(std::string_view s);
    // The bytes alone: no length, no terminator.
    void chars(std::string_view s);
    // The bytes, then a NUL.
    void cstring(std::string_view s);
    void player_id(int64_t id);
    void bytes(std::span<const uint8_t> b) { buf_.insert(buf_.end(), b.begin(), b.end()); }

    // Overwrites one byte already written (for fields known only later).
    void patch_u8(size_t at, uint8_t v) { buf_.at(at) = v; }

    const std::vector<uint8_t>& data() const { return buf_; }
    std::vector<uint8_t>& data() { return buf_; }
    std::span<const uint8_t> span() const { return buf_; }
    size_t size() const { return buf_.size(); }
    bool empty() const { return buf_.empty(); }
    void clear() { buf_.clear(); }
    std::vector<uint8_t> take() { std::vector<uint8_t> out; out.swap(buf_); return out; }
    void reserve(size_t n) { buf_.reserve(n); }
    size_t capacity() const { return buf_.capacity(); }

private:
    std::vector<uint8_t> buf_;
};

} // namespace wire
