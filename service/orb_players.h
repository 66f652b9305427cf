// service/orb_players.h
// The client's side of other players, the own player's published state and synced
// instances, as far as the protocol step needs it: the send phase, taking a received
// target, one interpolation step, clearing records. The position codecs are wire's
// (wire/position.h, wire/sync_body.h), the same on both sides.
#pragma once

#include "service/orb_state.h"
#include "wire/buffer.h"
#include "wire/position.h"

namespace service {

// Writes the compact body of a position into w for the changed parts (flags: 1 x, 2 y,
// 4 speed, 8 direction) and answers n, the message id being 190 + n.
int XRelay_write4d(wire::Writer& w, int flags, double x, double y, double speed, double direction);
// Message 62 for a synced instance, in the full position form.
void XRelay_send_instance4d(Orb& o, int sync_number, double x, double y, double speed, double direction);

// A received target for a record: the old target becomes last_xto/last_yto, then
// XRelay_updatecoords.
void XRelay_take_target(Orb& o, OrbMotion& m, const wire::Position4& to);
// Takes a new target (to_x, to_y, to_speed, to_direction already set).
void XRelay_updatecoords(Orb& o, OrbMotion& m);
// Moves the displayed position of a record one step by the smoothing mode `__spc`.
void XRelay_updateposition(Orb& o, OrbMotion& m);

// Send phase while logged in, in this order.
void XRelay_send_globals(Orb& o);
void XRelay_send_self(Orb& o);
void XRelay_send_instances(Orb& o);
void XRelay_send_position(Orb& o);
// Every other-player record, one interpolation step (every step, logged in or not).
void XRelay_interpolate_players(Orb& o);

// Parses one sync message (8, 26-30) from the service.
void XRelay_readinstance(Orb& o, uint8_t id, wire::Reader& r, int room);
void XRelay_clear_players(Orb& o);
// Destroys every record held in the map, then empties it (the other-player records at
// a logout and at the end of a versus match).
void XRelay_clear_map_map(OrbPlayerTable& map);
void XRelay_clear_instances(Orb& o);

} // namespace service
