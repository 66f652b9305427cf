// service/orb_players.cpp
// The send phase of the protocol step for globals, own variables and synced instances,
// and clearing the other-player records. The own position's sending and the smoothing
// are in orb_positions.cpp.
#include "service/orb_players.h"

#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

namespace service {

namespace {
// Empties the change lists into messages, one per queued name. The lists hold names, not values,
// so each message carries the value current at send time, and a name queued twice goes out twice
// with that same value. Instances also get their smoothing step and position message here.
double precision_of(const std::map<std::string, double, std::less<>>& m, const std::string& name, double def) {
    auto it = m.find(name);
    return it == m.end() ? def : it->second;
}
} // namespace

void XRelay_send_globals(Orb& o) {
    for (const std::string& name : o.__global_changed) {
        auto it = o.__global.find(name);
        // A queued name whose variable is gone has nothing to send.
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
        // Only instances of other owners are smoothed; the own ones are not driven by received
        // targets.
        if (rec.owner != o.__player_id && rec.full_sync) XRelay_updateposition(o, rec.motion);
        // Sync ids start at 1000000 and the message carries the offset: 1000007 travels as 7.
        const auto number = static_cast<uint16_t>(sync_id - 1000000);
        for (const std::string& name : rec.variable_changed) {
            XRelay_preparesend(o);
            o._b.u16(number);
            const OrbSyncVariable* v = rec.variable(name);
            // A variable without a published value goes out as 0.
            XRelay_writevariable(o, o._b, var_kind_instance, name, rec.published(name).value_or(rt::Value(0.0)),
                                 v ? v->precision : 0.01);
            XRelay_send(o, wire::msg_instance_variable);
        }
        rec.variable_changed.clear();
        if (rec.has_moved) {
            // One flag covers all moves since the last pass, so only the latest position is sent.
            rec.has_moved = 0;
            XRelay_send_instance4d(o, number, rec.x, rec.y, rec.speed, rec.direction);
        }
    }
}

void XRelay_clear_map_map(OrbPlayerTable& map) { map.clear(); }

void XRelay_clear_players(Orb& o) {
    XRelay_clear_map_map(o.__player);
    // orb_other_admin_rights looks here first, so leftover entries would still answer for players
    // whose records are gone.
    o.__player_rights.clear();
}

} // namespace service
