// wire/frame.h
// Frames: how one message is cut out of the byte stream, both directions.
//
//   frame         = size varint, u8 message id, payload
//   size          = payload length + 1 (the id byte counts); 0 is never valid
//   size varint   = 1 to 4 bytes, least significant group first. Each byte carries 7
//                   bits of the size in bits 1-7; bit 0 set means another byte follows.
//                     size < 128            : size*2
//                     size < 16384          : (size%128)*2+1, (size/128)*2
//                     size < 2097152        : (size%128)*2+1, ((size/128)%128)*2+1, (size/16384)*2
//                     size < 268435456      : the fourth byte also carries 7 bits in bits
//                                             1-7, and its bit 0 must be clear
//                   Both sides keep frames far below 2^21, so the fourth byte never
//                   occurs in practice; a decoder still bounds it by the frame cap.
//   special frame = u16 size (payload + 1), u8 id, payload. Used only for the
//                   connection request, the first frame a client sends.
//
// Examples: size 127 -> FE; 128 -> 01 02; 16384 -> 01 01 02. The empty ping reply
// (id 100) is the two bytes 02 64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/buffer.h"

namespace wire {

constexpr uint32_t kMaxVarintSize = (1u << 28) - 1;   // largest size four varint bytes hold

// Writes the size varint; answers the number of bytes written (1 to 4). Sizes above
// kMaxVarintSize are clamped (no caller comes near).
size_t write_size_varint(Writer& out, uint32_t size);
// The varint's byte count for that size.
size_t size_varint_length(uint32_t size);
// The same varint into out (room for 4 bytes); answers its byte count.
size_t encode_size_varint(uint32_t size, uint8_t* out);

// Frames body under id: varint(body + 1), id, body.
void write_frame(Writer& out, uint8_t id, std::span<const uint8_t> body);
// Frames body as a special frame: u16(body + 1), id, body. A body of more than 65534
// bytes cannot be framed this way and is cut to fit.
void write_special_frame(Writer& out, uint8_t id, std::span<const uint8_t> body);

enum class FrameStatus {
    complete,     // a whole frame is at the start of the buffer
    incomplete,   // more bytes are needed; nothing is wrong yet
    bad,          // size 0, size beyond the cap, or a malformed varint: drop the connection
};

struct FrameView {
    uint8_t id = 0;
    std::span<const uint8_t> payload;   // the bytes after the id
    size_t total = 0;                   // bytes of the whole frame, header included
};

// Looks for one frame at the start of buf. max_size bounds the size field (payload + 1);
// a larger announced size is bad at once, before its bytes arrive, so a receiver
// never buffers more than one capped frame.
FrameStatus peek_frame(std::span<const uint8_t> buf, uint32_t max_size, FrameView& out);
// The same for a special frame.
FrameStatus peek_special_frame(std::span<const uint8_t> buf, uint32_t max_size, FrameView& out);

} // namespace wire
