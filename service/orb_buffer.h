// service/orb_buffer.h
// The client's byte buffers (`_b`, `__send_buffer`, `_rr`, `_rb`, `_sb`): a block of
// bytes whose size is the buffer's capacity as the client counts it, plus a write
// position. Growth rules differ per buffer and live with their users.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace service {

struct OrbBuffer {
    std::vector<uint8_t> bytes;   // bytes.size() is the buffer's size
    size_t pos = 0;               // write position: bytes [0, pos) hold data

    explicit OrbBuffer(size_t size = 0) : bytes(size) {}
    size_t size() const { return bytes.size(); }
    void resize(size_t n) { bytes.resize(n); if (pos > n) pos = n; }
    void rewind() { pos = 0; }
    const uint8_t* data() const { return bytes.data(); }
    uint8_t* data() { return bytes.data(); }
    // Appends bytes at the write position, doubling the size while they would not fit
    // with one byte to spare (the send buffer's rule).
    void append(const uint8_t* p, size_t n) {
        if (bytes.empty()) bytes.resize(16);
        while (pos + n >= bytes.size() - 1) bytes.resize(bytes.size() * 2);
        for (size_t i = 0; i < n; ++i) bytes[pos + i] = p[i];
        pos += n;
    }
    void append_u8(uint8_t v) { append(&v, 1); }
};

} // namespace service
