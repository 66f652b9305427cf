// service/orb_positions.cpp
// Position codecs of the receive side and the full form's writer.
//
// Full form, 11 bytes: s32 x, s32 y, then A B C with the speed code
// s = r((speed + 25.6) * 80) and the direction code d = r(direction * 11):
// A = s bits 11-4, B = s bits 3-0 (high half) | d bits 11-8 (low half), C = d bits 7-0.
//
// Compact body of message 190 + n: bits 5-4 of n give the x form (0 absent, 1 u16,
// 2 s32, 3 x and y together), bits 3-2 the y form (0 absent, 1 u16, 2 s32, 3 u8 y/2)
// or, together, the joint form (0 24-bit x|y<<12 big-endian, 1 u8 x u8 y, 2 u8 x/2
// u8 y/2, 3 x = y = 0); bits 1-0 the speed and direction form, read only when bytes
// remain (2 one byte dir/22.5 | speed+8, 3 24-bit d | s<<12, 1 one speed byte,
// 0 one direction byte).
//
// Sync body: flags (bits 7-6 x form, 5-4 y or joint form, bit 3 wide object index,
// bit 2 wide speed and direction, bits 1-0 variable count, 3 = a count byte follows),
// object index, position, speed and direction, count, variable entries of kind 4.
#include "service/orb_players.h"

#include "service/xrelay_framing.h"

#include <cmath>

namespace service {

namespace {
uint32_t be24(wire::Reader& r) {
    const uint32_t a = r.u8(), b = r.u8(), c = r.u8();
    return (a << 16) | (b << 8) | c;
}
int code12(double v) {
    const long c = std::lround(v);
    return static_cast<int>(c < 0 ? 0 : c > 4095 ? 4095 : c);
}
} // namespace

OrbPos4 XRelay_read4d_full(wire::Reader& r) {
    OrbPos4 p;
    p.x = r.s32();
    p.y = r.s32();
    const uint32_t a = r.u8(), b = r.u8(), c = r.u8();
    const uint32_t s = (a << 4) | (b >> 4);
    const uint32_t d = ((b & 0x0F) << 8) | c;
    p.speed = s / 80.0 - 25.6;
    p.direction = d / 11.0;
    return p;
}

void XRelay_write4d_full(wire::Writer& w, const OrbPos4& p) {
    w.s32(static_cast<int32_t>(std::lround(p.x)));
    w.s32(static_cast<int32_t>(std::lround(p.y)));
    const int s = code12((p.speed + 25.6) * 80);
    const int d = code12(p.direction * 11);
    w.u8(static_cast<uint8_t>(s >> 4));
    w.u8(static_cast<uint8_t>(((s & 0x0F) << 4) | (d >> 8)));
    w.u8(static_cast<uint8_t>(d & 0xFF));
}

void XRelay_read4d_compact(wire::Reader& r, int n, OrbPos4& p) {
    const int xf = (n >> 4) & 3, yf = (n >> 2) & 3, sd = n & 3;
    if (xf == 3) {
        switch (yf) {
        case 0: {
            const uint32_t v = be24(r);
            p.x = v & 0xFFF;
            p.y = v >> 12;
            break;
        }
        case 1: p.x = r.u8(); p.y = r.u8(); break;
        case 2: p.x = r.u8() * 2.0; p.y = r.u8() * 2.0; break;
        default: p.x = 0; p.y = 0; break;
        }
    } else {
        if (xf == 1) p.x = r.u16();
        else if (xf == 2) p.x = r.s32();
        if (yf == 1) p.y = r.u16();
        else if (yf == 2) p.y = r.s32();
        else if (yf == 3) p.y = r.u8() * 2.0;
    }
    if (!r.ok() || r.at_end()) return;
    switch (sd) {
    case 2: {
        const uint8_t b = r.u8();
        p.direction = (b >> 4) * 22.5;
        p.speed = (b & 0x0F) - 8.0;
        break;
    }
    case 3: {
        const uint32_t v = be24(r);
        p.direction = (v & 0xFFF) / 11.0;
        p.speed = (v >> 12) / 80.0 - 25.6;
        break;
    }
    case 1: p.speed = (r.u8() - 128) / 8.0; break;
    default: p.direction = r.u8() * 1.40625; break;
    }
}

OrbSyncBody XRelay_read_syncbody(Orb& o, wire::Reader& r) {
    OrbSyncBody b;
    const uint8_t flags = r.u8();
    b.object = (flags & 0x08) ? r.s32() : r.u8();
    const int xf = flags >> 6, yf = (flags >> 4) & 3;
    if (xf == 3) {
        switch (yf) {
        case 0: break;
        case 1: b.x = b.y = r.u16(); break;
        case 2: {
            const uint32_t v = be24(r);
            b.x = v & 0xFFF;
            b.y = v >> 12;
            break;
        }
        default: b.x = r.s32(); b.y = r.s32(); break;
        }
    } else {
        b.x = xf == 0 ? r.u8() : xf == 1 ? r.u8() * 2.0 : r.u16();
        b.y = yf == 0 ? r.u8() : yf == 1 ? r.u8() * 2.0 : yf == 2 ? static_cast<double>(r.u16()) : r.s32();
    }
    if (flags & 0x04) {
        const uint32_t v = be24(r);
        b.direction = (v & 0xFFF) / 11.0;
        b.speed = (v >> 12) / 80.0 - 25.6;
    } else {
        const uint8_t v = r.u8();
        b.direction = (v >> 4) * 22.5;
        b.speed = (v & 0x0F) - 8.0;
    }
    int count = flags & 3;
    if (count == 3) count = r.u8();
    for (int i = 0; i < count && r.ok(); ++i) {
        OrbVariableEntry e = XRelay_readvariable(o, r, var_kind_sync);
        if (r.ok()) b.variables.emplace_back(std::move(e.name), std::move(e.value));
    }
    return b;
}

} // namespace service
