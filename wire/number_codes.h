// wire/number_codes.h
// Number helpers shared by the position and sync-body codecs: rounding to whole numbers
// that never overflow, directions brought into 0-360, the 12-bit speed and direction
// codes, and the big-endian 24-bit fields those codecs pack them into.
#pragma once

#include "wire/buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wire::codes {

// Rounded to the nearest whole number; NaN and absurd values give 0.
inline int64_t whole(double v) {
    if (!(std::fabs(v) < 9e18)) return 0;
    return static_cast<int64_t>(std::llround(v));
}

inline int32_t clamp_s32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

inline double normal_direction(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

inline unsigned code12(double v) { return static_cast<unsigned>(std::clamp<int64_t>(whole(v), 0, 4095)); }

inline void write_be24(Writer& out, uint32_t v) {
    out.u8(static_cast<uint8_t>(v >> 16));
    out.u8(static_cast<uint8_t>(v >> 8));
    out.u8(static_cast<uint8_t>(v));
}

inline uint32_t read_be24(Reader& in) {
    uint32_t v = static_cast<uint32_t>(in.u8()) << 16;
    v |= static_cast<uint32_t>(in.u8()) << 8;
    return v | in.u8();
}

} // namespace wire::codes
