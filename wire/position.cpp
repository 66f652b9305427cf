// wire/position.cpp
// Full and compact 4D position codecs (format in position.h).
#include "wire/position.h"
#include "wire/number_codes.h"

#include <algorithm>
#include <cmath>

namespace wire {

namespace {

using namespace codes;

// The 12 bits cover speeds from -25.6 to 25.5875 in steps of 1/80; values outside are clamped to
// the nearer end.
unsigned speed_code(double speed) { return code12((speed + 25.6) * 80); }
unsigned direction_code(double direction) { return code12(normal_direction(direction) * 11); }

// An exact test, which works for 22.5 because its multiples have exact double values: 67.5 passes,
// 67.4 does not.
bool multiple_of(double v, double step) { return std::fmod(v, step) == 0; }

} // namespace

void write_full4d(Writer& out, const Position4& p) {
    out.s32(clamp_s32(whole(p.x)));
    out.s32(clamp_s32(whole(p.y)));
    const unsigned s = speed_code(p.speed);
    const unsigned d = direction_code(p.direction);
    out.u8(static_cast<uint8_t>(s >> 4));
    // The middle byte is shared: the low four bits of the speed code sit above the top four bits
    // of the direction code. Speed 0 at direction 0 gives codes 2048 and 0, hence 80 00 00.
    out.u8(static_cast<uint8_t>(((s & 15) << 4) | (d >> 8)));
    out.u8(static_cast<uint8_t>(d));
}

Position4 read_full4d(Reader& in) {
    Position4 p;
    p.x = in.s32();
    p.y = in.s32();
    const unsigned a = in.u8(), b = in.u8(), c = in.u8();
    const unsigned s = (a << 4) | (b >> 4);
    const unsigned d = ((b & 15) << 8) | c;
    p.speed = s / 80.0 - 25.6;
    p.direction = d / 11.0;
    return p;
}

// n is complete only after the body has been written, so out receives the body alone and the
// caller needs the answer to form the message id.
uint8_t write_compact4d(Writer& out, unsigned flags, const Position4& p) {
    const int64_t x = whole(p.x), y = whole(p.y);
    const double dir = normal_direction(p.direction);
    // A NaN or infinite speed counts as standing still; left as it is, it would get code 0 and be
    // read back as -25.6.
    const double speed = std::isfinite(p.speed) ? p.speed : 0;
    unsigned n = 0;
    auto in = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };

    // The origin needs no position bytes, so it is tested before the flags and is announced even
    // when neither coordinate is flagged as changed.
    if (x == 0 && y == 0) {
        n |= (3u << 4) | (3u << 2);
    } else if ((flags & pos_x) && (flags & pos_y)) {
        // The forms are tried from shortest to longest: two bytes, two bytes halved, three, four,
        // then eight. Halving requires both values to be even: 300 and 400 go out as 150 and 200,
        // while 300 and 401 take the three-byte form.
        if (in(x, 0, 255) && in(y, 0, 255)) {
            n |= (3u << 4) | (1u << 2);
            out.u8(static_cast<uint8_t>(x));
            out.u8(static_cast<uint8_t>(y));
        } else if (x % 2 == 0 && y % 2 == 0 && in(x, 0, 510) && in(y, 0, 510)) {
            n |= (3u << 4) | (2u << 2);
            out.u8(static_cast<uint8_t>(x / 2));
            out.u8(static_cast<uint8_t>(y / 2));
        } else if (in(x, 0, 4095) && in(y, 0, 4095)) {
            n |= (3u << 4);
            write_be24(out, static_cast<uint32_t>((y << 12) | x));
        } else if (in(x, 0, 65535) && in(y, 0, 65535)) {
            n |= (1u << 4) | (1u << 2);
            out.u16(static_cast<uint16_t>(x));
            out.u16(static_cast<uint16_t>(y));
        } else {
            n |= (2u << 4) | (2u << 2);
            out.s32(clamp_s32(x));
            out.s32(clamp_s32(y));
        }
    } else if (flags & pos_x) {
        // With x alone the x field is only ever 1 or 2, because 3 would tell the reader that x and
        // y come together. The y field stays 0 and the reader keeps its y.
        if (in(x, 0, 65535)) {
            n |= 1u << 4;
            out.u16(static_cast<uint16_t>(x));
        } else {
            n |= 2u << 4;
            out.s32(clamp_s32(x));
        }
    } else if (flags & pos_y) {
        if (y % 2 == 0 && y >= 0 && y < 510) {
            n |= 3u << 2;
            out.u8(static_cast<uint8_t>(y / 2));
        } else if (in(y, 0, 4095)) {
            n |= 1u << 2;
            out.u16(static_cast<uint16_t>(y));
        } else {
            n |= 2u << 2;
            out.s32(clamp_s32(y));
        }
    }

    // The direction must fit its step exactly, but the speed only has to be in range and is
    // rounded: 2.4 is sent as 2.
    const bool small_pair = multiple_of(dir, 22.5) && speed >= -8 && speed <= 7;
    auto pair_byte = [&] {
        const auto hi = static_cast<unsigned>(std::clamp<int64_t>(whole(dir / 22.5), 0, 15));
        const auto lo = static_cast<unsigned>(std::clamp<int64_t>(whole(speed + 8), 0, 15));
        out.u8(static_cast<uint8_t>((hi << 4) | lo));
    };
    auto three_bytes = [&] { write_be24(out, (speed_code(speed) << 12) | direction_code(dir)); };

    const bool ds = flags & pos_direction, ss = flags & pos_speed;
    if (ds && ss) {
        if (small_pair) { n |= 2; pair_byte(); }
        else { n |= 3; three_bytes(); }
    } else if (ds) {
        // The pair byte carries the speed too, so p.speed must be current even when only the
        // direction is flagged. Otherwise one byte holds the direction in 256 steps: 100 becomes
        // 71 and reads back as 99.84375. The mask turns a result of 256, from just under 360, into
        // 0.
        if (small_pair) { n |= 2; pair_byte(); }
        else out.u8(static_cast<uint8_t>(whole(dir / 1.40625) & 0xFF));
    } else if (ss) {
        // The upper bound is where (speed + 16) * 8 reaches 255.5 and would round to 256. Speeds
        // outside the range use three bytes, which send the direction along.
        if (speed >= -16 && speed < 15.9375) {
            n |= 1;
            out.u8(static_cast<uint8_t>(std::clamp<int64_t>(whole((speed + 16) * 8), 0, 255)));
        } else {
            n |= 3;
            three_bytes();
        }
    }
    return static_cast<uint8_t>(n);
}

Position4 read_compact4d(Reader& in, uint8_t n, const Position4& target) {
    Position4 p = target;
    const unsigned xf = (n >> 4) & 3, yf = (n >> 2) & 3, sd = n & 3;
    if (xf == 3) {
        switch (yf) {
        case 0: {
            const uint32_t v = read_be24(in);
            p.x = v & 0xFFF;
            p.y = v >> 12;
            break;
        }
        case 1: p.x = in.u8(); p.y = in.u8(); break;
        case 2: p.x = in.u8() * 2.0; p.y = in.u8() * 2.0; break;
        default: p.x = 0; p.y = 0; break;
        }
    } else {
        if (xf == 1) p.x = in.u16();
        else if (xf == 2) p.x = in.s32();
        if (yf == 1) p.y = in.u16();
        else if (yf == 2) p.y = in.s32();
        else if (yf == 3) p.y = in.u8() * 2.0;
    }
    // Low bits of 0 mean either a direction byte or nothing at all, and only the end of the data
    // tells them apart. The reader must therefore end where this frame ends, or a byte of the next
    // one would be taken as a direction.
    if (!in.ok() || in.at_end()) return p;
    switch (sd) {
    case 2: {
        const uint8_t b = in.u8();
        p.direction = (b >> 4) * 22.5;
        p.speed = (b & 15) - 8.0;
        break;
    }
    case 3: {
        const uint32_t v = read_be24(in);
        p.direction = (v & 0xFFF) / 11.0;
        p.speed = (v >> 12) / 80.0 - 25.6;
        break;
    }
    // The byte is promoted to int before the subtraction, so values below 128 give negative
    // speeds: 120 reads as -1.
    case 1: p.speed = (in.u8() - 128) / 8.0; break;
    default: p.direction = in.u8() * 1.40625; break;
    }
    return p;
}

} // namespace wire
