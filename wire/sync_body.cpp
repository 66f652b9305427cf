// wire/sync_body.cpp
// Instance-sync body codec (format in sync_body.h).
#include "wire/sync_body.h"
#include "wire/number_codes.h"

#include <algorithm>
#include <cmath>

namespace wire {

using namespace codes;

void write_sync_body(Writer& body, Writer& send_buffer, VariableNameEncodeCache& sync_cache, int32_t object_index,
                     const Position4& pos, std::span<const SyncVariable> variables) {
    // The cut comes before count is taken, so the announced number and the entries written below
    // agree.
    if (variables.size() > kMaxSyncVariables) variables = variables.first(kMaxSyncVariables);
    const int64_t x = whole(pos.x), y = whole(pos.y);
    const double dir = normal_direction(pos.direction);
    const double speed = std::isfinite(pos.speed) ? pos.speed : 0;
    auto in = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    auto odd_or_high = [](int64_t v) { return v % 2 != 0 || v > 510; };

    unsigned xf = 0, yf = 0;
    // The order matters, as the first match wins. Equal coordinates share one u16, so 300 and 300
    // take two bytes. The 12-bit pair is for two values that would each need a u16 on their own;
    // if either fits one byte, plain or halved, separate fields are no longer than the pair.
    if (x == 0 && y == 0) { xf = 3; yf = 0; }
    else if (x == y && in(x, 0, 65535)) { xf = 3; yf = 1; }
    else if (in(x, 255, 4095) && in(y, 255, 4095) && odd_or_high(x) && odd_or_high(y)) { xf = 3; yf = 2; }
    else if (x > 65535 || x < 0) { xf = 3; yf = 3; }
    else {
        // x is within 0 to 65535 here, so its field never becomes 3, the mark of the combined
        // forms. y has no such limit and can still need the s32 form.
        xf = in(x, 0, 255) ? 0 : (x % 2 == 0 && in(x, 0, 510)) ? 1 : 2;
        yf = in(y, 0, 255) ? 0 : (y % 2 == 0 && in(y, 0, 510)) ? 1 : in(y, 0, 65535) ? 2 : 3;
    }
    const bool wide_object = object_index > 255 || object_index < 0;
    // Doubling makes the 22.5 degree steps whole multiples of 45, and the rounding lets slightly
    // inexact directions through: 22.6 gives 45 and is sent as step 1.
    const bool narrow_motion = whole(dir * 2) % 45 == 0 && speed >= -8 && speed <= 7;
    const size_t count = variables.size();

    // Object 7 at x 1001, y 2001, direction 90, speed 3 without variables gives E0 07 7D 13 E9 4B:
    // the flags, the index, the 12-bit pair and the motion byte.
    body.u8(static_cast<uint8_t>((xf << 6) | (yf << 4) | (wide_object ? 8 : 0) | (narrow_motion ? 0 : 4) |
                                 (count >= 3 ? 3 : count)));
    if (wide_object) body.s32(object_index);
    else body.u8(static_cast<uint8_t>(object_index));

    if (xf == 3) {
        switch (yf) {
        case 0: break;
        case 1: body.u16(static_cast<uint16_t>(x)); break;
        case 2: write_be24(body, static_cast<uint32_t>((y << 12) | x)); break;
        default: body.s32(clamp_s32(x)); body.s32(clamp_s32(y)); break;
        }
    } else {
        if (xf == 0) body.u8(static_cast<uint8_t>(x));
        else if (xf == 1) body.u8(static_cast<uint8_t>(x / 2));
        else body.u16(static_cast<uint16_t>(x));
        if (yf == 0) body.u8(static_cast<uint8_t>(y));
        else if (yf == 1) body.u8(static_cast<uint8_t>(y / 2));
        else if (yf == 2) body.u16(static_cast<uint16_t>(y));
        else body.s32(clamp_s32(y));
    }

    if (narrow_motion) {
        const auto hi = static_cast<unsigned>(std::clamp<int64_t>(whole(dir / 22.5), 0, 15));
        const auto lo = static_cast<unsigned>(std::clamp<int64_t>(whole(speed + 8), 0, 15));
        body.u8(static_cast<uint8_t>((hi << 4) | lo));
    } else {
        write_be24(body, (code12((speed + 25.6) * 80) << 12) | code12(dir * 11));
    }
    // Two flag bits hold counts 0 to 2 directly; 3 announces this extra byte, which comes after
    // the motion bytes and before the first variable.
    if (count >= 3) body.u8(static_cast<uint8_t>(count));
    for (const auto& v : variables)
        write_variable(body, send_buffer, sync_cache, var_kind_sync, v.name, v.value, v.precision);
}

// b is reset first so that a caller can reuse one view for many messages. Nothing is returned on
// failure: the caller must check the reader, since b may then be partly filled.
void read_sync_body(Reader& in, const VariableNameDecodeTable& sync_table, SyncBodyView& b) {
    b.object_index = 0;
    b.pos = {};
    b.variables.clear();
    const uint8_t flags = in.u8();
    const unsigned xf = flags >> 6, yf = (flags >> 4) & 3;
    b.object_index = (flags & 8) ? in.s32() : in.u8();
    if (xf == 3) {
        switch (yf) {
        case 0: break;
        case 1: b.pos.x = b.pos.y = in.u16(); break;
        case 2: {
            const uint32_t v = read_be24(in);
            b.pos.x = v & 0xFFF;
            b.pos.y = v >> 12;
            break;
        }
        default: b.pos.x = in.s32(); b.pos.y = in.s32(); break;
        }
    } else {
        b.pos.x = xf == 0 ? in.u8() : xf == 1 ? in.u8() * 2.0 : in.u16();
        b.pos.y = yf == 0 ? in.u8() : yf == 1 ? in.u8() * 2.0 : yf == 2 ? static_cast<double>(in.u16()) : in.s32();
    }
    if (flags & 4) {
        const uint32_t v = read_be24(in);
        b.pos.direction = (v & 0xFFF) / 11.0;
        b.pos.speed = (v >> 12) / 80.0 - 25.6;
    } else {
        const uint8_t m = in.u8();
        b.pos.direction = (m >> 4) * 22.5;
        b.pos.speed = (m & 15) - 8.0;
    }
    size_t count = flags & 3;
    if (count == 3) count = in.u8();
    if (!in.ok()) return;
    // Every entry takes at least one byte, so the count is bounded by what is left.
    if (count > in.remaining()) {
        in.fail();
        return;
    }
    // The reader is tested before each entry, so decoding stops at the first failure, though the
    // entry that failed has already been appended.
    for (size_t i = 0; i < count && in.ok(); ++i) b.variables.push_back(read_variable_view(in, sync_table));
}

// Decodes through the view form, then copies each name into a string of its own. Failure again
// shows only in the reader.
SyncBody read_sync_body(Reader& in, const VariableNameDecodeTable& sync_table) {
    SyncBodyView v;
    read_sync_body(in, sync_table, v);
    SyncBody b;
    b.object_index = v.object_index;
    b.pos = v.pos;
    b.variables.reserve(v.variables.size());
    for (const VariableView& e : v.variables) b.variables.push_back({std::string(e.name), e.value.owned()});
    return b;
}

} // namespace wire
