// service/xrelay_framing.h
// The send path (scratch body, send buffer, one flush per step) and the client's side
// of the two caches of the wire protocol: variable entries with cached names, and
// player ids that travel as one index byte.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"
#include "wire/buffer.h"
#include "wire/compact_value.h"

#include <string>
#include <string_view>

namespace service {

void XRelay_preparesend(Orb& o);
// Frames the body in _b under id into the send buffer.
void XRelay_send(Orb& o, int id);
// The same as a special frame (the connection request).
void XRelay_sendspecial(Orb& o, int id);
// Sends the send buffer; 0 after a failed send, 1 otherwise.
int XRelay_flush(Orb& o);

void XRelay_writestring(wire::Writer& b, std::string_view text);
std::string XRelay_readstring(wire::Reader& b);
void XOrb_buffer_writechars(wire::Writer& b, std::string_view text);
std::string XOrb_buffer_readchars(wire::Reader& b, int n);

int XOrb_ve_getBestWayToSend(const rt::Value& v, double precision);
void XOrb_ve_writeValue(wire::Writer& b, const rt::Value& v, double precision, int type);
rt::Value XOrb_ve_readValue(wire::Reader& b, int type);
double XOrb_ve_getDivideFactor(int t);
// The scaled-integer arithmetic the codec uses (wire/compact_value.h).
using wire::XOrb_ve_getOriginalValue;
using wire::XOrb_ve_getRepresentation;

// A variable entry of kind `kind` into the body; cache definitions go straight into the
// send buffer ahead of the frame that uses them.
void XRelay_writevariable(Orb& o, wire::Writer& b, int kind, std::string_view name, const rt::Value& v,
                          double precision);
int XOrb_cache_variable_write(Orb& o, wire::Writer& b, int kind, std::string_view name, int type);
void XOrb_cache_player_write(Orb& o, wire::Writer& b, int64_t player_id);

// Receive side. A reference to an index that the service never defined fails the
// reader (the frame is bad).
// The name views the frame or the name cache: use it before the next message is handled.
struct OrbVariableEntry {
    std::string_view name;
    wire::CompactView value;   // a text views the frame too
};
// Reads one variable entry of kind `kind`; the reader fails on an undefined index.
OrbVariableEntry XRelay_readvariable(Orb& o, wire::Reader& b, int kind);
std::string_view XRelay_readvariablename(Orb& o, wire::Reader& b, int kind, int index);
// Inline, as store_compact below: nearly every received message goes through them.
inline int64_t XOrb_cache_player_read(Orb& o, wire::Reader& b) { return o.__player_cache.recv.read(b); }
// Applies the service's definitions (133-138, 140).
void XRelay_define_name(Orb& o, int kind, int index, std::string_view name, uint8_t type);
void XRelay_define_player(Orb& o, int index, int64_t player_id);

rt::Value from_compact(const wire::CompactValue& v);
// Moves a text out of a value read for this use alone.
rt::Value from_compact(wire::CompactValue&& v);
// Stores a received value into v, in the storage of the text v holds when it holds one.
inline void store_compact(rt::Value& v, const wire::CompactView& from) {
    if (from.is_text) v.assign_text(from.text);
    else v = from.number;
}

} // namespace service
