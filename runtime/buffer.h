// runtime/buffer.h
// A little-endian byte buffer with a read/write position, as the game's binary
// buffers are: typed reads and writes, texts (NUL-terminated or raw), seek, resize,
// copy. Writing past the end grows the buffer. Reading past the end returns 0 or ""
// and sets a sticky error flag that the caller checks once after all fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Buffer {
public:
    Buffer() = default;
    explicit Buffer(size_t size) : bytes_(size, 0) {}
    explicit Buffer(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

    size_t size() const { return bytes_.size(); }
    size_t tell() const { return pos_; }
    // Moves the position; beyond the end it stops at the end.
    void seek(size_t pos) { pos_ = pos > bytes_.size() ? bytes_.size() : pos; }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool ok() const { return ok_; }
    void clear_error() { ok_ = true; }
    // Empties the buffer and resets the position and the error flag; keeps its capacity.
    void clear() { bytes_.clear(); pos_ = 0; ok_ = true; }
    void resize(size_t n) { bytes_.resize(n, 0); if (pos_ > n) pos_ = n; }
    void reserve(size_t n) { bytes_.reserve(n); }

    const uint8_t* data() const { return bytes_.data(); }
    uint8_t* data() { return bytes_.data(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    std::string_view view(size_t offset, size_t len) const;

    void write_u8(uint8_t v) { put(&v, 1); }
    void write_s8(int8_t v) { write_u8(static_cast<uint8_t>(v)); }
    void write_u16(uint16_t v);
    void write_s16(int16_t v) { write_u16(static_cast<uint16_t>(v)); }
    void write_u32(uint32_t v);
    void write_s32(int32_t v) { write_u32(static_cast<uint32_t>(v)); }
    void write_u64(uint64_t v);
    void write_f32(float v);
    void write_f64(double v);
    void write_string(std::string_view s);   // the bytes, then a NUL
    void write_chars(std::string_view s);    // the bytes only
    void write_bytes(const void* p, size_t n) { put(p, n); }

    uint8_t read_u8();
    int8_t read_s8() { return static_cast<int8_t>(read_u8()); }
    uint16_t read_u16();
    int16_t read_s16() { return static_cast<int16_t>(read_u16()); }
    uint32_t read_u32();
    int32_t read_s32() { return static_cast<int32_t>(read_u32()); }
    uint64_t read_u64();
    float read_f32();
    double read_f64();
    // Up to the next NUL (consumed); a text that runs to the end without one is an error.
    std::string read_string();
    // n bytes as text; a NUL inside ends the text early, though all n bytes are consumed.
    std::string read_chars(size_t n);
    bool read_bytes(void* out, size_t n);

    // Copies len bytes from offset of this buffer into dst at dst_offset, growing dst.
    void copy_to(Buffer& dst, size_t offset, size_t len, size_t dst_offset) const;
    // Values at a place without moving the position (peek) or growing (poke past end is ignored).
    uint8_t peek_u8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    void poke_u8(size_t offset, uint8_t v) { if (offset < bytes_.size()) bytes_[offset] = v; }

private:
    void put(const void* p, size_t n);
    bool get(void* out, size_t n);
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace rt
