// service/xrelay_framing.cpp
// Framing into the send buffer, the flush, and the client's caches.
//
// Send path: a message body is built in _b; XRelay_send frames it into
// __send_buffer; XRelay_step flushes once at its end. A send that takes 0 bytes
// (would block) keeps the rest for the next flush; a negative one is a lost connection.
// The buffer is bounded (OrbConfig::send_cap): a service that stops reading, or a lost
// connection that bytes keep queueing for, never grows it past the bound.
#include "service/xrelay_framing.h"

#include "runtime/platform.h"
#include "service/orb_connection.h"
#include "service/orb_errors.h"
#include "wire/compact_value.h"
#include "wire/frame.h"

#include <algorithm>
#include <cstring>

namespace service {

void XRelay_preparesend(Orb& o) { o._b.clear(); }

namespace {
void append(OrbBuffer& out, const wire::Writer& w) { out.append(w.data().data(), w.size()); }

// Checked once a whole frame is queued, so a frame is never cut. The dropped bytes
// matter to no one: the next connection starts a new stream with fresh caches.
void bound_send_buffer(Orb& o) {
    if (o.__send_buffer.pos <= o.config.send_cap) return;
    o.__send_buffer.rewind();
    if (o.__socket_connected || o.__socket_connecting) XRelay_connection_lost(o, "send buffer over its bound");
}
} // namespace

void XRelay_send(Orb& o, int id) {
    // The header straight into the send buffer, then the body: nothing is built apart.
    uint8_t header[5];
    const size_t n = wire::encode_size_varint(static_cast<uint32_t>(o._b.size() + 1), header);
    header[n] = static_cast<uint8_t>(id);
    o.__send_buffer.append(header, n + 1);
    o.__send_buffer.append(o._b.data().data(), o._b.size());
    bound_send_buffer(o);
}

void XRelay_sendspecial(Orb& o, int id) {
    wire::Writer framed(o._b.size() + 3);
    wire::write_special_frame(framed, static_cast<uint8_t>(id), o._b.span());
    append(o.__send_buffer, framed);
    bound_send_buffer(o);
}

namespace {
constexpr size_t kSendBufferStart = 16384, kKeepSendBytes = 1u << 20;
} // namespace

int XRelay_flush(Orb& o) {
    OrbBuffer& sb = o.__send_buffer;
    if (sb.pos == 0) return 1;
    auto& sockets = o.platform().sockets;
    if (!sockets || o.__socket < 0) return 1;
    // With no connection standing or being made there is nothing to send to: the bytes
    // wait, and a failed connect is not reported a second time as a lost connection.
    if (!o.__socket_connecting && !o.__socket_connected) return 1;
    const int64_t sent = sockets->send(o.__socket, sb.data(), sb.pos);
    if (sent < 0) {
        // The bytes stay queued; a new connection would be a new client state anyway.
        XRelay_connection_lost(o, "send failed");
        return 0;
    }
    const size_t n = std::min(static_cast<size_t>(sent), sb.pos);
    if (n < sb.pos) {
        // Would block (or a partial send): keep the rest at the front for the next
        // flush rather than spinning on a socket that takes nothing.
        const size_t left = sb.pos - n;
        XRelay_debug(o, std::to_string(left) + " bytes left");
        std::memmove(sb.data(), sb.data() + n, left);
        sb.pos = left;
        return 1;
    }
    sb.rewind();
    // A burst grew the buffer: once it is sent, the memory goes back.
    if (sb.size() > kKeepSendBytes) sb = OrbBuffer(kSendBufferStart);
    return 1;
}

void XRelay_writestring(wire::Writer& b, std::string_view text) { b.string(text); }
std::string XRelay_readstring(wire::Reader& b) { return b.string(); }
void XOrb_buffer_writechars(wire::Writer& b, std::string_view text) { b.chars(text); }
std::string XOrb_buffer_readchars(wire::Reader& b, int n) { return n <= 0 ? std::string() : b.chars(static_cast<size_t>(n)); }

namespace {
wire::CompactValue to_compact(const rt::Value& v) {
    return v.is_string() ? wire::CompactValue::of(v.text()) : wire::CompactValue::of(v.number());
}
} // namespace

rt::Value from_compact(const wire::CompactValue& v) {
    return v.is_text ? rt::Value(v.text) : rt::Value(v.number);
}

rt::Value from_compact(wire::CompactValue&& v) {
    return v.is_text ? rt::Value(std::move(v.text)) : rt::Value(v.number);
}

int XOrb_ve_getBestWayToSend(const rt::Value& v, double precision) {
    return wire::best_type(to_compact(v), precision);
}

void XOrb_ve_writeValue(wire::Writer& b, const rt::Value& v, double precision, int type) {
    if (type < 0) wire::write_compact(b, to_compact(v), precision);
    else wire::write_compact_data(b, to_compact(v), static_cast<uint8_t>(type));
}

rt::Value XOrb_ve_readValue(wire::Reader& b, int type) {
    return from_compact(type < 0 ? wire::read_compact(b) : wire::read_compact_data(b, static_cast<uint8_t>(type)));
}

double XOrb_ve_getDivideFactor(int t) { return wire::divide_factor(t); }

int XOrb_cache_variable_write(Orb& o, wire::Writer& b, int kind, std::string_view name, int type) {
    OrbNameCache& c = o.__var_cache[static_cast<size_t>(kind)];
    const auto use = c.send.use(name, static_cast<uint8_t>(type));
    if (!use.cached) return 0;
    if (use.define) {
        // The definition goes straight into the send buffer, ahead of the frame using it.
        wire::Writer def(8 + name.size());
        wire::write_name_cache_definition(def, static_cast<wire::VarKind>(kind), use.index, name,
                                          static_cast<uint8_t>(type));
        append(o.__send_buffer, def);
    }
    b.u8(use.index);
    return 1;
}

void XRelay_writevariable(Orb& o, wire::Writer& b, int kind, std::string_view name, const rt::Value& v,
                          double precision) {
    const int type = XOrb_ve_getBestWayToSend(v, precision);
    if (XOrb_cache_variable_write(o, b, kind, name, type)) {
        XOrb_ve_writeValue(b, v, precision, type);
        return;
    }
    b.u8(v.is_number() ? 1 : 0);
    b.string(name);
    if (v.is_number()) b.f64(v.number());
    else b.string(v.text());
}

void XOrb_cache_player_write(Orb& o, wire::Writer& b, int64_t player_id) {
    const auto use = o.__player_cache.send.use(player_id);
    if (use.define) {
        wire::Writer def(11);
        wire::write_player_cache_definition(def, use.index, player_id);
        append(o.__send_buffer, def);
    }
    b.u8(use.index);
}

std::string_view XRelay_readvariablename(Orb& o, wire::Reader& b, int kind, int index) {
    if (index == 0 || index == 1) return b.text();
    const OrbNameCache& c = o.__var_cache[static_cast<size_t>(kind)];
    if (index < 0 || index > 255 || !c.recv.defined(static_cast<uint8_t>(index))) {
        b.fail();
        return {};
    }
    return c.recv.name(static_cast<uint8_t>(index));
}

OrbVariableEntry XRelay_readvariable(Orb& o, wire::Reader& b, int kind) {
    OrbVariableEntry e;
    const int index = b.u8();
    if (!b.ok()) return e;
    e.name = XRelay_readvariablename(o, b, kind, index);
    if (!b.ok()) return e;
    if (index == 0) e.value = wire::CompactView::of(b.text());
    else if (index == 1) e.value = wire::CompactView::of(b.f64());
    else e.value = wire::read_compact_data_view(b, o.__var_cache[static_cast<size_t>(kind)].recv.type(static_cast<uint8_t>(index)));
    return e;
}

void XRelay_define_name(Orb& o, int kind, int index, std::string_view name, uint8_t type) {
    if (kind < 0 || kind > 5 || index < 2 || index > 255) return;
    o.__var_cache[static_cast<size_t>(kind)].recv.define(static_cast<uint8_t>(index), name, type);
}

void XRelay_define_player(Orb& o, int index, int64_t player_id) {
    if (index < 0 || index > 255) return;
    o.__player_cache.recv.define(static_cast<uint8_t>(index), player_id);
}

} // namespace service
