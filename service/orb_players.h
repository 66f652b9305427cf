// service/orb_players.h
// The client's side of other players, the own player's published state and synced
// instances, as far as the protocol step needs it: the send phase, the position
// codecs, taking a new target, one interpolation step, clearing records.
#pragma once

#include "service/orb_state.h"
#include "wire/buffer.h"

namespace service {

struct OrbPos4 {
    double x = 0, y = 0, speed = 0, direction = 0;
};

// Full position form (11 bytes).
OrbPos4 XRelay_read4d_full(wire::Reader& r);
void XRelay_write4d_full(wire::Writer& w, const OrbPos4& p);
// Compact position body of message 190 + n over the current target `p`.
// Writes the compact body of the own position; answers n (message id 190 + n).
int XRelay_write4d(wire::Writer& w, int flags, double x, double y, double speed, double direction);
void XRelay_read4d_compact(wire::Reader& r, int n, OrbPos4& p);

// A sync body (messages 8, 26-30 after the sender and the sync number).
struct OrbSyncBody {
    int object = 0;
    double x = 0, y = 0, speed = 0, direction = 0;
    std::vector<std::pair<std::string, rt::Value>> variables;
};
OrbSyncBody XRelay_read_syncbody(Orb& o, wire::Reader& r);

// A new target for a record ("#x", "#y", "#speed", "#direction" already set).
void XRelay_updatecoords(Orb& o, OrbRecord& rec);
// Moves the displayed position of a record one step.
void XRelay_updateposition(Orb& o, OrbRecord& rec);

// Send phase while logged in, in this order.
void XRelay_send_globals(Orb& o);
void XRelay_send_self(Orb& o);
void XRelay_send_instances(Orb& o);
void XRelay_send_position(Orb& o);
// Every other-player record, one interpolation step (every step, logged in or not).
void XRelay_interpolate_players(Orb& o);

void XRelay_readinstance(Orb& o, uint8_t id, wire::Reader& r, int room);
void XRelay_clear_players(Orb& o);
void XRelay_clear_instances(Orb& o);
int orb_instance_sync_destroy_silent(Orb& o, int64_t key);

} // namespace service
