// service/orb_positions.cpp
// Positions: the own position's sending with the prediction skip, the compact and full
// forms (the codecs of wire/position.h, shared with the server), taking a received
// target and the per-step smoothing of every record (orb_interpolation.h).
//
// The prediction skip leaves a message out only while the motion itself (speed and
// direction) is unchanged since the last send and the position is where that motion
// predicts, so a stop or a turn goes out at once. The prediction is compared within a
// millionth of a pixel: the trigonometry of a diagonal never hits the exact value.
#include "service/orb_players.h"

#include "runtime/platform.h"
#include "service/orb_interpolation.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"
#include "wire/position.h"

#include <cmath>

namespace service {

namespace {
constexpr double kPredictionSlack = 1e-6;

double clock_ms(Orb& o) { return static_cast<double>(o.platform().clock->micros()) / 1000.0; }
} // namespace

int XRelay_write4d(wire::Writer& w, int flags, double x, double y, double speed, double direction) {
    return wire::write_compact4d(w, static_cast<unsigned>(flags), {x, y, speed, direction});
}

void XRelay_send_instance4d(Orb& o, int sync_number, double x, double y, double speed, double direction) {
    XRelay_preparesend(o);
    o._b.u16(static_cast<uint16_t>(sync_number));
    wire::write_full4d(o._b, {x, y, speed, direction});
    XRelay_send(o, wire::msg_instance_4d);
}

void XRelay_send_position(Orb& o) {
    const int flags = o.__self_position_changed;
    if (!flags) return;
    const bool motion_kept = (flags & (wire::pos_speed | wire::pos_direction)) == 0;
    const double px = o.__self_prev_x + lengthdir_x(o.__self_speed, o.__self_direction);
    const double py = o.__self_prev_y + lengthdir_y(o.__self_speed, o.__self_direction);
    if (o.__current_skip > 0 && motion_kept && std::fabs(px - o.__self_x) < kPredictionSlack &&
        std::fabs(py - o.__self_y) < kPredictionSlack) {
        --o.__current_skip;
        return;
    }
    XRelay_preparesend(o);
    const int n = XRelay_write4d(o._b, flags, o.__self_x, o.__self_y, o.__self_speed, o.__self_direction);
    XRelay_send(o, wire::msg_4d_compact + n);
    o.__self_position_changed = 0;
    o.__current_skip = o.__max_skip;
}

void XRelay_take_target(Orb& o, OrbMotion& m, const wire::Position4& to) {
    m.last_xto = m.to_x;
    m.last_yto = m.to_y;
    m.to_x = to.x;
    m.to_y = to.y;
    m.to_speed = to.speed;
    m.to_direction = to.direction;
    XRelay_updatecoords(o, m);
}

void XRelay_updatecoords(Orb& o, OrbMotion& m) { interpolation_take_target(m, clock_ms(o), o.__timer_threshold); }

void XRelay_updateposition(Orb& o, OrbMotion& m) { interpolation_step(m, o.__spc, clock_ms(o)); }

void XRelay_interpolate_players(Orb& o) {
    if (o.__player.empty()) return;
    const double now = clock_ms(o);
    for (OrbOtherPlayer& p : o.__player) interpolation_step(p.motion, o.__spc, now);
}

} // namespace service
