// service/orb_bdb.cpp
// Binary data blocks (see orb_bdb.h): open, the typed reads and writes with their
// change tracking, close with the write-back, and the two messages from the service.
//
// Change tracking: a write that stores bytes other than those already at its place
// widens [change_min, change_max) to cover it; one that stores the same bytes does
// not. Close sends that one span (unchanged bytes inside it too):
//   77  s32 block, s32 change_min, s32 count, count bytes   a changed block
//   77  s32 block, s32 -1                                   only the release of a lock
#include "service/orb_bdb.h"

#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace service {

namespace {

constexpr int64_t kNothingChanged = 1073741824;
constexpr size_t kNewBuffer = 32;
// The position and the buffer stop here: the service keeps no block longer, and a
// stray seek must not make a write allocate without bound.
constexpr int64_t kMaxPosition = int64_t{1} << 20;

const char* const kClosedBlock = "Binary Data Block: Trying to access a closed block.";

int64_t to_int(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

// The little-endian bytes of v as type (width bytes; type is a number type).
void encode(int type, double v, uint8_t* out) {
    switch (type) {
    case bdb_u8: out[0] = static_cast<uint8_t>(to_int(v)); return;
    case bdb_s8: out[0] = static_cast<uint8_t>(static_cast<int8_t>(to_int(v))); return;
    case bdb_u16:
    case bdb_s16: {
        const auto n = static_cast<uint16_t>(to_int(v));
        out[0] = static_cast<uint8_t>(n);
        out[1] = static_cast<uint8_t>(n >> 8);
        return;
    }
    case bdb_u32:
    case bdb_s32: {
        const auto n = static_cast<uint32_t>(to_int(v));
        for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
        return;
    }
    case bdb_f32: {
        const float f = static_cast<float>(v);
        uint32_t n = 0;
        std::memcpy(&n, &f, 4);
        for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
        return;
    }
    case bdb_f64: {
        uint64_t n = 0;
        std::memcpy(&n, &v, 8);
        for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
        return;
    }
    default: return;
    }
}

double decode(int type, const uint8_t* in) {
    uint64_t n = 0;
    const int width = type == bdb_u8 || type == bdb_s8 ? 1 : type == bdb_u16 || type == bdb_s16 ? 2
                      : type == bdb_f64                ? 8
                                                       : 4;
    for (int i = 0; i < width; ++i) n |= static_cast<uint64_t>(in[i]) << (8 * i);
    switch (type) {
    case bdb_u8: return static_cast<double>(static_cast<uint8_t>(n));
    case bdb_s8: return static_cast<double>(static_cast<int8_t>(n));
    case bdb_u16: return static_cast<double>(static_cast<uint16_t>(n));
    case bdb_s16: return static_cast<double>(static_cast<int16_t>(n));
    case bdb_u32: return static_cast<double>(static_cast<uint32_t>(n));
    case bdb_s32: return static_cast<double>(static_cast<int32_t>(n));
    case bdb_f32: {
        const auto bits = static_cast<uint32_t>(n);
        float f = 0;
        std::memcpy(&f, &bits, 4);
        return static_cast<double>(f);
    }
    case bdb_f64: {
        double d = 0;
        std::memcpy(&d, &n, 8);
        return d;
    }
    default: return 0;
    }
}

int width_of(int type) {
    switch (type) {
    case bdb_u8:
    case bdb_s8: return 1;
    case bdb_u16:
    case bdb_s16: return 2;
    case bdb_u32:
    case bdb_s32:
    case bdb_f32: return 4;
    case bdb_f64: return 8;
    case bdb_string: return 0;
    default: return -1;
    }
}

// Stores bytes at p (the buffer grows to fit), moves the position past them and
// widens the changed range when `changed`.
void put(OrbBlock& b, size_t p, const uint8_t* bytes, size_t n, bool changed) {
    if (b.buffer.bytes.size() < p + n) b.buffer.bytes.resize(p + n);
    std::memcpy(b.buffer.bytes.data() + p, bytes, n);
    b.buffer.pos = p + n;
    if (changed) {
        b.change_min = std::min<int64_t>(b.change_min, static_cast<int64_t>(p));
        b.change_max = std::max<int64_t>(b.change_max, static_cast<int64_t>(p + n));
    }
}

bool same_bytes(const OrbBlock& b, size_t p, const uint8_t* bytes, size_t n) {
    return p + n <= b.buffer.size() && std::memcmp(b.buffer.bytes.data() + p, bytes, n) == 0;
}

double read_number(OrbBlock& b, int type, int width) {
    const size_t p = b.buffer.pos;
    if (p + static_cast<size_t>(width) >= b.buffer.size()) return 0;
    const double v = decode(type, b.buffer.bytes.data() + p);
    b.buffer.pos = p + static_cast<size_t>(width);
    return v;
}

void write_number(OrbBlock& b, int type, int width, double value) {
    uint8_t bytes[8] = {};
    encode(type, value, bytes);
    const size_t p = b.buffer.pos;
    const auto n = static_cast<size_t>(width);
    put(b, p, bytes, n, !same_bytes(b, p, bytes, n));
}

int hex_digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;   // not a digit: counts as 0
}

} // namespace

int XOrb_bdb_translate_type(Orb& o, int type) {
    const int w = width_of(type);
    if (w < 0)
        XRelay_fatal(o, "orb_bdb_*: Unknown value type. The value type must be one of the bdb_* constants");
    return w;
}

OrbBlock* xOrb_bdb_get(Orb& o, int32_t block) {
    auto it = o.__bdb_cache.find(block);
    if (it == o.__bdb_cache.end()) {
        XRelay_error_always(o, kClosedBlock);
        return nullptr;
    }
    if (!it->second.opened) XRelay_error_always(o, kClosedBlock);
    return &it->second;
}

void orb_bdb_open(Orb& o, int32_t block, bool lock, const rt::Value& script) {
    if (!script.is_number() || !o.scripts.exists(script.number())) {
        XRelay_fatal(o, "orb_bdb_open: third argument must be a valid script");
        return;
    }
    xOrb_bdb_open(o, block, lock, static_cast<ScriptRef>(script.number()));
}

void xOrb_bdb_open(Orb& o, int32_t block, bool lock, ScriptRef script) {
    auto it = o.__bdb_cache.find(block);
    if (it == o.__bdb_cache.end()) {
        OrbBlock b;
        b.id = block;
        b.buffer = OrbBuffer(kNewBuffer);
        it = o.__bdb_cache.emplace(block, std::move(b)).first;
    } else if (it->second.opened) {
        XRelay_fatal(o, "orb_bdb_open: Binary Data Block already opened");
        return;
    }
    OrbBlock& b = it->second;
    b.callback_open = script;
    b.change_min = kNothingChanged;
    b.change_max = -1;
    b.lock_asked = lock;
    ++b.requested;
    XRelay_preparesend(o);
    o._b.s32(block);
    XRelay_send(o, lock ? wire::msg_bdb_lock : wire::msg_bdb_open);
}

double orb_bdb_read_real(Orb& o, int32_t block, int type) {
    const int w = XOrb_bdb_translate_type(o, type);
    if (w <= 0) return 0;   // an unknown type (fatal) or the text type
    OrbBlock* b = xOrb_bdb_get(o, block);
    return b ? read_number(*b, type, w) : 0;
}

std::string orb_bdb_read_string(Orb& o, int32_t block) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    if (!b) return {};
    const size_t p = b->buffer.pos;
    const size_t size = b->buffer.size();
    if (p + 2 > size) return {};
    const size_t length = b->buffer.bytes[p] | static_cast<size_t>(b->buffer.bytes[p + 1]) << 8;
    // A length that runs past the buffer gives what is there.
    const size_t n = std::min(length, size - p - 2);
    std::string text(reinterpret_cast<const char*>(b->buffer.bytes.data() + p + 2), n);
    b->buffer.pos = p + 2 + n;
    return text;
}

void orb_bdb_write_real(Orb& o, int32_t block, int type, double value) {
    const int w = XOrb_bdb_translate_type(o, type);
    if (w <= 0) return;
    if (OrbBlock* b = xOrb_bdb_get(o, block)) write_number(*b, type, w, value);
}

void orb_bdb_write_string(Orb& o, int32_t block, const std::string& text) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    if (!b) return;
    wire::Writer w(text.size() + 2);
    w.string(text);   // a text past 65535 bytes is cut so the length matches
    const size_t p = b->buffer.pos;
    put(*b, p, w.data().data(), w.size(), !same_bytes(*b, p, w.data().data(), w.size()));
}

rt::Value orb_bdb_read(Orb& o, int32_t block, int type) {
    if (type == bdb_string) return rt::Value(orb_bdb_read_string(o, block));
    return rt::Value(orb_bdb_read_real(o, block, type));
}

void orb_bdb_write(Orb& o, int32_t block, int type, const rt::Value& value) {
    if (type == bdb_string) return orb_bdb_write_string(o, block, value.to_string());
    orb_bdb_write_real(o, block, type, value.to_number());
}

std::string orb_bdb_read_hex(Orb& o, int32_t block, int count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    OrbBlock* b = xOrb_bdb_get(o, block);
    if (!b) return {};
    std::string out;
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned>(read_number(*b, bdb_u8, 1));
        out.push_back(digits[(byte >> 4) & 15]);
        out.push_back(digits[byte & 15]);
    }
    return out;
}

void orb_bdb_write_hex(Orb& o, int32_t block, const std::string& text) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    if (!b) return;
    std::string upper = text;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (size_t i = 0; i < upper.size(); i += 2) {
        const int high = hex_digit(upper[i]);
        const int low = i + 1 < upper.size() ? hex_digit(upper[i + 1]) : 0;
        write_number(*b, bdb_u8, 1, high * 16 + low);
    }
}

void orb_bdb_seek(Orb& o, int32_t block, int64_t position) {
    if (OrbBlock* b = xOrb_bdb_get(o, block)) b->buffer.pos = static_cast<size_t>(std::clamp<int64_t>(position, 0, kMaxPosition));
}

int64_t orb_bdb_tell(Orb& o, int32_t block) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    return b ? static_cast<int64_t>(b->buffer.pos) : 0;
}

int64_t orb_bdb_size(Orb& o, int32_t block) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    return b ? static_cast<int64_t>(b->buffer.size()) : 0;
}

void orb_bdb_close(Orb& o, int32_t block) {
    OrbBlock* b = xOrb_bdb_get(o, block);
    if (!b) return;
    // Content that arrived after writes to a block not yet opened may have shortened it.
    b->change_max = std::min<int64_t>(b->change_max, static_cast<int64_t>(b->buffer.size()));
    if (b->change_min < b->change_max) {
        const int64_t count = b->change_max - b->change_min;
        XRelay_preparesend(o);
        auto& body = o._b.data();
        const size_t needed = 12 + static_cast<size_t>(count);
        if (needed > body.capacity()) {
            XRelay_debug(o, "Resizing send buffer to fit " + std::to_string(needed - body.capacity()) + " more bytes");
            body.reserve(needed);
        }
        o._b.s32(block);
        o._b.s32(static_cast<int32_t>(b->change_min));
        o._b.s32(static_cast<int32_t>(count));
        o._b.bytes(std::span<const uint8_t>(b->buffer.bytes.data() + b->change_min, static_cast<size_t>(count)));
        XRelay_debug(o, "Sending bytes: " + std::to_string(o._b.size()));
        XRelay_send(o, wire::msg_bdb_write);
    } else if (b->lock_asked) {
        // Also a lock still waiting at the service: the release takes the request back.
        XRelay_preparesend(o);
        o._b.s32(block);
        o._b.s32(-1);
        XRelay_send(o, wire::msg_bdb_write);
    }
    b->change_min = kNothingChanged;
    b->change_max = -1;
    b->opened = 0;
    b->locked = 0;
    b->lock_asked = false;
    b->requested = 0;
    XRelay_debug(o, "Closing BDB " + std::to_string(block));
}

void XOrb_bdb_received(Orb& o, int32_t block, int32_t length, std::span<const uint8_t> bytes) {
    auto it = o.__bdb_cache.find(block);
    if (it == o.__bdb_cache.end()) return;
    OrbBlock& b = it->second;
    // Content nobody waits for (the block was closed since it was asked for, or its
    // content came already) must not run a callback against a closed block.
    if (b.opened || b.requested == 0) {
        XRelay_debug(o, [&] { return "Ignored BDB " + std::to_string(block); });
        return;
    }
    b.requested = 0;
    b.opened = 1;
    if (length >= 0) {
        b.buffer.bytes.assign(bytes.begin(), bytes.end());
        b.buffer.bytes.resize(bytes.size() + 1);
        b.buffer.pos = 0;
    }
    XRelay_debug(o, [&] { return "Received BDB " + std::to_string(block); });
    XAction1(o, action_bdb_opened, block, static_cast<double>(b.callback_open));
}

void XOrb_bdb_lock_received(Orb& o, int32_t block, uint8_t state) {
    auto it = o.__bdb_cache.find(block);
    if (it == o.__bdb_cache.end()) return;
    it->second.locked = state;
    XRelay_debug(o, [&] { return "Received Lock for BDB " + std::to_string(block); });
}

} // namespace service
