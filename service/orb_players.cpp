// service/orb_players.cpp
// The send phase of the protocol step (globals, own variables, synced instances, own
// position), the compact position writer, and the interpolation entry points.
//
// The interpolation here takes each new target at once (smoothing mode 2); the
// smoothing modes of the position family replace XRelay_updatecoords and
// XRelay_updateposition.
#include "service/orb_players.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <cmath>

namespace service {

namespace {
double num(OrbRecord& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() ? 0.0 : it->second.number();
}
double precision_of(const std::map<std::string, double, std::less<>>& m, const std::string& name, double def) {
    auto it = m.find(name);
    return it == m.end() ? def : it->second;
}
} // namespace

void XRelay_updatecoords(Orb& o, OrbRecord& rec) {
    const double now_ms = static_cast<double>(o.platform().clock->micros()) / 1000.0;
    const double period = o.__timer_threshold / 1000.0;
    rec["#tickstart"] = now_ms;
    rec["#tickend"] = now_ms + period;
    rec["#delay"] = 0.0;
    rec["#last-x"] = num(rec, "*x");
    rec["#last-y"] = num(rec, "*y");
    rec["#last-direction"] = num(rec, "#direction");
}

void XRelay_updateposition(Orb&, OrbRecord& rec) {
    rec["*x"] = num(rec, "#x");
    rec["*y"] = num(rec, "#y");
    rec["*speed"] = 0.0;
    rec["*direction"] = num(rec, "#direction");
    rec["#delay"] = num(rec, "#delay") + 1;
}

void XRelay_send_globals(Orb& o) {
    for (const std::string& name : o.__global_changed) {
        auto it = o.__global.find(name);
        if (it == o.__global.end()) continue;
        XRelay_preparesend(o);
        XRelay_writevariable(o, o._b, var_kind_global, name, it->second, precision_of(o.__global_prec, name, 0.01));
        XRelay_send(o, wire::msg_global_variable);
    }
    o.__global_changed.clear();
}

void XRelay_send_self(Orb& o) {
    for (const std::string& name : o.__self_changed) {
        auto it = o.__self.find(name);
        if (it == o.__self.end()) continue;
        XRelay_preparesend(o);
        XRelay_writevariable(o, o._b, var_kind_self, name, it->second,
                             precision_of(o.__self_prec, name, o.__default_prec));
        XRelay_send(o, wire::msg_player_variable);
    }
    o.__self_changed.clear();
}

void XRelay_send_instances(Orb& o) {
    for (int64_t sync_id : o.__instance_idmap) {
        auto it = o.__instance.find(sync_id);
        if (it == o.__instance.end()) continue;
        OrbInstanceRecord& rec = it->second;
        if (rec.owner != o.__player_id && rec.full_sync) XRelay_updateposition(o, rec.vars);
        const auto number = static_cast<uint16_t>(sync_id - 1000000);
        for (const std::string& name : rec.variable_changed) {
            XRelay_preparesend(o);
            o._b.u16(number);
            auto v = rec.vars.find("*" + name);
            auto p = rec.vars.find(">" + name);
            XRelay_writevariable(o, o._b, var_kind_instance, name, v == rec.vars.end() ? rt::Value(0.0) : v->second,
                                 p == rec.vars.end() ? 0.01 : p->second.number());
            XRelay_send(o, wire::msg_instance_variable);
        }
        rec.variable_changed.clear();
        if (rec.has_moved) {
            rec.has_moved = 0;
            XRelay_preparesend(o);
            o._b.u16(number);
            XRelay_write4d_full(o._b, {rec.x, rec.y, rec.speed, rec.direction});
            XRelay_send(o, wire::msg_instance_4d);
        }
    }
}

namespace {
bool fits(double v, double lo, double hi) { return v >= lo && v <= hi; }
bool even(double v) { return std::fmod(v, 2.0) == 0; }
void be24(wire::Writer& w, uint32_t v) {
    w.u8(static_cast<uint8_t>(v >> 16));
    w.u8(static_cast<uint8_t>(v >> 8));
    w.u8(static_cast<uint8_t>(v));
}
int r12(double v) {
    const long c = std::lround(v);
    return static_cast<int>(c < 0 ? 0 : c > 4095 ? 4095 : c);
}
bool multiple_of(double v, double m) { return std::fmod(v, m) == 0; }
} // namespace

// The compact body of the own position; answers n (the message id is 190 + n).
int XRelay_write4d(wire::Writer& w, int flags, double xr, double yr, double speed, double direction) {
    const double x = std::round(xr), y = std::round(yr);
    int n = 0;
    const bool fx = flags & 1, fy = flags & 2, fs = flags & 4, fd = flags & 8;
    if (x == 0 && y == 0) {
        n |= (3 << 4) | (3 << 2);
    } else if (fx && fy) {
        if (fits(x, 0, 255) && fits(y, 0, 255)) {
            n |= (3 << 4) | (1 << 2);
            w.u8(static_cast<uint8_t>(x));
            w.u8(static_cast<uint8_t>(y));
        } else if (even(x) && even(y) && fits(x, 0, 510) && fits(y, 0, 510)) {
            n |= (3 << 4) | (2 << 2);
            w.u8(static_cast<uint8_t>(x / 2));
            w.u8(static_cast<uint8_t>(y / 2));
        } else if (fits(x, 0, 4095) && fits(y, 0, 4095)) {
            n |= (3 << 4);
            be24(w, static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 12));
        } else if (fits(x, 0, 65535) && fits(y, 0, 65535)) {
            n |= (1 << 4) | (1 << 2);
            w.u16(static_cast<uint16_t>(x));
            w.u16(static_cast<uint16_t>(y));
        } else {
            n |= (2 << 4) | (2 << 2);
            w.s32(static_cast<int32_t>(x));
            w.s32(static_cast<int32_t>(y));
        }
    } else if (fx) {
        if (fits(x, 0, 65535)) {
            n |= 1 << 4;
            w.u16(static_cast<uint16_t>(x));
        } else {
            n |= 2 << 4;
            w.s32(static_cast<int32_t>(x));
        }
    } else if (fy) {
        if (even(y) && y >= 0 && y < 510) {
            n |= 3 << 2;
            w.u8(static_cast<uint8_t>(y / 2));
        } else if (fits(y, 0, 4095)) {
            n |= 1 << 2;
            w.u16(static_cast<uint16_t>(y));
        } else {
            n |= 2 << 2;
            w.s32(static_cast<int32_t>(y));
        }
    }
    const bool small_pair = multiple_of(direction, 22.5) && fits(speed, -8, 7);
    auto pair_byte = [&] {
        const int hi = static_cast<int>(std::lround(direction / 22.5)) & 0x0F;
        const int lo = static_cast<int>(std::lround(speed + 8)) & 0x0F;
        w.u8(static_cast<uint8_t>((hi << 4) | lo));
    };
    auto wide = [&] { be24(w, static_cast<uint32_t>(r12(direction * 11)) | (static_cast<uint32_t>(r12((speed + 25.6) * 80)) << 12)); };
    if (fd && fs) {
        if (small_pair) { n |= 2; pair_byte(); }
        else { n |= 3; wide(); }
    } else if (fd) {
        if (small_pair) { n |= 2; pair_byte(); }
        else w.u8(static_cast<uint8_t>(static_cast<long>(std::lround(direction / 1.40625)) & 0xFF));
    } else if (fs) {
        if (speed >= -16 && speed < 15.9375) {
            n |= 1;
            w.u8(static_cast<uint8_t>(std::lround((speed + 16) * 8)));
        } else {
            n |= 3;
            wide();
        }
    }
    return n;
}

void XRelay_send_position(Orb& o) {
    if (!o.__self_position_changed) return;
    const double rad = o.__self_direction * M_PI / 180.0;
    if (o.__current_skip > 0 && o.__self_prev_x + o.__self_speed * std::cos(rad) == o.__self_x &&
        o.__self_prev_y - o.__self_speed * std::sin(rad) == o.__self_y) {
        --o.__current_skip;
        return;
    }
    XRelay_preparesend(o);
    const int n = XRelay_write4d(o._b, o.__self_position_changed, o.__self_x, o.__self_y, o.__self_speed,
                                 o.__self_direction);
    XRelay_send(o, wire::msg_4d_compact + n);
    o.__self_position_changed = 0;
    o.__current_skip = o.__max_skip;
}

void XRelay_interpolate_players(Orb& o) {
    for (int64_t id : o.__player_idmap) {
        auto it = o.__player.find(id);
        if (it != o.__player.end()) XRelay_updateposition(o, it->second);
    }
}

void XRelay_clear_players(Orb& o) {
    o.__player.clear();
    o.__player_idmap.clear();
}

} // namespace service
