// wire/position.h
// 4D positions (x, y, speed, direction) in their full and compact forms.
//
// Angles are degrees, counter-clockwise; r(v) is v rounded to the nearest whole number.
//
// Full form, 11 bytes: s32 x, s32 y, then A B C with the 12-bit speed code
// s = r((speed + 25.6) * 80) and direction code d = r(direction * 11):
//   A = bits 11-4 of s; B = bits 3-0 of s (high half), bits 11-8 of d (low half);
//   C = bits 7-0 of d. Read back as speed = s / 80 - 25.6, direction = d / 11.
//   Speed 3 at direction 90: s = 2288, d = 990 -> 8F 03 DE.
//
// Compact form: the message id is 190 + n (n < 64) and n says what follows.
//   bits 5-4 of n: 0 x absent, 1 u16 x, 2 s32 x, 3 x and y together (bits 3-2 below)
//   bits 3-2, x not together: 0 y absent, 1 u16 y, 2 s32 y, 3 u8 y / 2
//   bits 3-2, together: 0 three bytes, a 24-bit big-endian number, low 12 bits x,
//                       high 12 bits y; 1 u8 x, u8 y; 2 u8 x / 2, u8 y / 2;
//                       3 nothing, x = y = 0
//   then bits 1-0 of n:
//     2  one byte: high four bits r(direction / 22.5), low four bits r(speed + 8)
//     3  three bytes, 24-bit big-endian: low 12 bits d, high 12 bits s (as the full form)
//     1  one byte r((speed + 16) * 8), read back as (byte - 128) / 8; direction kept
//     0  one byte r(direction / 1.40625) mod 256 when the frame holds one, else nothing
//   A receiver reads the speed and direction part only when bytes remain after the
//   position part; parts the form leaves out keep the receiver's current target.
//
// Examples: x 100, y 200, speed 3, direction 90 all changed -> id 244, 64 C8 4B;
// x 1001, y 2001 alone -> id 238, 7D 13 E9; x = y = 0 -> id 250, no position bytes.
//
// The encoder makes positions whole by rounding, brings directions into 0 to 360
// first (so 360 and -22.5 fit the codes) and clamps the 12-bit codes to 0-4095.
#pragma once

#include <cstdint>

#include "wire/buffer.h"

namespace wire {

struct Position4 {
    double x = 0, y = 0, speed = 0, direction = 0;
    bool operator==(const Position4&) const = default;
};

enum PositionFlags : unsigned {
    pos_x = 1,
    pos_y = 2,
    pos_speed = 4,
    pos_direction = 8,
    pos_all = 15,
};

void write_full4d(Writer& out, const Position4& p);
Position4 read_full4d(Reader& in);

// Writes the compact body for the changed parts (flags) and answers n, the message
// id being 190 + n.
uint8_t write_compact4d(Writer& out, unsigned flags, const Position4& p);
// Decodes a compact body over `target` (the receiver's current target).
Position4 read_compact4d(Reader& in, uint8_t n, const Position4& target);

} // namespace wire
