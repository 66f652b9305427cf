// service/orb_sessions.cpp
// Session requests and lookups over the pushed list (see orb_sessions.h):
//   92  u8 type, string tag   create a session and move into it
//   93  u16 id                join a session
// The client never tracks whether they succeed: the current session changes only when
// the service reports it (92 with the id).
#include "service/orb_sessions.h"

#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {
// A whole number in [lo, hi], or nothing (ids and positions are never fractions).
bool whole_in(double v, double lo, double hi) { return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi; }
} // namespace

void orb_session_create_ext(Orb& o, int type, const std::string& tag) {
    XRelay_preparesend(o);
    o._b.u8(static_cast<uint8_t>(type));
    o._b.string(tag);
    XRelay_send(o, wire::msg_session);
}

void orb_session_create(Orb& o, int type) { orb_session_create_ext(o, type, ""); }

void orb_session_join(Orb& o, double session_id) {
    // The request carries 16 bits; an id of a listed session that does not fit them
    // cannot be asked for, so nothing is sent (it would name another session).
    if (!whole_in(session_id, 0, 65535)) return;
    XRelay_preparesend(o);
    o._b.u16(static_cast<uint16_t>(session_id));
    XRelay_send(o, wire::msg_session_join);
}

int orb_session_count(const Orb& o) { return static_cast<int>(o.__sessionList.size()); }

double orb_session_id(const Orb& o, double position) {
    if (!whole_in(position, 0, static_cast<double>(o.__sessionList.size()) - 1)) return -1;
    return o.__sessionList[static_cast<size_t>(position)];
}

int orb_session_exists(const Orb& o, double session_id) {
    if (!whole_in(session_id, 0, 4294967295.0)) return 0;
    const auto id = static_cast<uint32_t>(session_id);
    return std::find(o.__sessionList.begin(), o.__sessionList.end(), id) != o.__sessionList.end() ? 1 : 0;
}

double orb_session_current_id(const Orb& o) { return o.__session_id; }

const OrbSessionEntry* xOrb_session_find(const Orb& o, double id_or_position) {
    if (whole_in(id_or_position, 0, 4294967295.0)) {
        if (auto it = o.__session.find(static_cast<uint32_t>(id_or_position)); it != o.__session.end())
            return &it->second;
    }
    const double id = orb_session_id(o, id_or_position);
    if (id < 0) return nullptr;
    auto it = o.__session.find(static_cast<uint32_t>(id));
    return it == o.__session.end() ? nullptr : &it->second;
}

double orb_session_player_count(const Orb& o, double id_or_position) {
    const OrbSessionEntry* s = xOrb_session_find(o, id_or_position);
    return s ? s->players : -1;
}

double orb_session_type(const Orb& o, double id_or_position) {
    const OrbSessionEntry* s = xOrb_session_find(o, id_or_position);
    return s ? s->type : -1;
}

std::string orb_session_tag(const Orb& o, double id_or_position) {
    const OrbSessionEntry* s = xOrb_session_find(o, id_or_position);
    return s ? s->tag : std::string();
}

} // namespace service
