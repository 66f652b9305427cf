// service/xrelay_msg_sync.cpp
// Handlers of the instance-sync messages: sync bodies (wire/sync_body.h), destruction,
// the sync window, variables, positions and ownership of synced instances. Records are
// made and removed by orb_sync.cpp's operations.
#include "runtime/game.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_players.h"
#include "service/orb_sync.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"
#include "wire/position.h"
#include "wire/sync_body.h"

namespace service {

namespace {
// Keeps the records of synced instances in step with the relay and tells the game of new and
// destroyed ones through actions. XRelay_readinstance makes a record from a peer's sync body; the
// later handlers find it by sync_id_base plus the 16-bit number on the wire and change its
// variables, motion or owner, or remove it. Messages are decoded and checked with r.ok() before a
// record changes. Pointers from find_sync point into the table, so they end with the record.
OrbInstanceRecord* find_sync(Orb& o, int64_t sync_id) {
    auto it = o.__instance.find(sync_id);
    return it == o.__instance.end() ? nullptr : &it->second;
}
} // namespace

void XRelay_readinstance(Orb& o, uint8_t id, wire::Reader& r, int room) {
    const int64_t sender = XOrb_cache_player_read(o, r);
    const bool once = id == wire::msg_sync_once || id == wire::msg_sync_once_alt;
    const bool full = id == wire::msg_sync_full || id == wire::msg_sync_full_alt;
    int64_t sync_id = -1;
    // A one-time sync carries no number and keeps -1, which its action then reports as syncID.
    if (!once) sync_id = sync_id_base + r.u16();
    // The body is a buffer held by the session and filled again by the next sync message, so its
    // variables have to be used before this call ends.
    wire::SyncBodyView& body = o.sync_body;
    wire::read_sync_body(r, o.__var_cache[var_kind_sync].recv, body);
    if (!r.ok()) return;
    // A peer picks the kind and the sync id: only kinds the game marks as syncable are
    // made, and a sync id that is live keeps its record and the copy linked to it.
    const rt::KindInfo* kind = o.game.kinds.get(body.object_index);
    // The object index is part of the body, so the kind can be judged only after the whole body
    // has been read.
    if (!kind || !kind->syncable) {
        XRelay_debug(o, [&] { return "Ignored a sync of an object that is not synced: " + std::to_string(body.object_index); });
        return;
    }
    if (!once && o.__instance.contains(sync_id)) {
        XRelay_debug(o, "Ignored a second sync for a live syncID.");
        return;
    }
    const wire::Position4& p = body.pos;
    if (!once) {
        OrbInstanceRecord& rec = XRelay_new_instance(o, sync_id, 0, p.x, p.y, p.speed, p.direction, full, sender, room);
        if (full) {
            // Only a full sync copies its variables into the record here. For an extended or a
            // one-time sync the values reach the game as arguments of the action below.
            for (const auto& v : body.variables) {
                rec.publish(v.name, v.value);
                rec.set_precision(v.name, 0.01);
                rec.variable_names.emplace_back(v.name);
            }
        }
    }
    const int type = once ? action_sync_once : full ? action_sync_full : action_sync_extended;
    XAction(o, type, sender);
    orb_action_add_argument(o, static_cast<double>(sync_id), "syncID");
    orb_action_add_argument(o, static_cast<double>(body.object_index), "object_index");
    orb_action_add_argument(o, p.x, "x");
    orb_action_add_argument(o, p.y, "y");
    orb_action_add_argument(o, p.direction, "direction");
    orb_action_add_argument(o, p.speed, "speed");
    // The count precedes the variables so the game knows how many follow: seven fixed arguments,
    // then one for each variable, so 2 variables make 9 arguments.
    orb_action_add_argument(o, static_cast<double>(body.variables.size()), "variable_count");
    for (const auto& v : body.variables) orb_action_add_argument(o, v.value, v.name);
}

// The three tables are emptied together so that none keeps an entry for a dropped record.
void XRelay_clear_instances(Orb& o) {
    o.__instance.clear();
    o.__instance_map.clear();
    o.__instance_idmap.clear();
}

namespace msg {

void sync_instance(Orb& o, wire::Reader& r, uint8_t id, int room) { XRelay_readinstance(o, id, r, room); }

void instance_destroy(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_id_base + r.u16();
    if (!r.ok()) return;
    // Looked up and reported before XRelay_remove_record, because the action needs the record's
    // instance id. An unknown sync id still queues the action, with -4 in that place.
    const OrbInstanceRecord* rec = find_sync(o, sync_id);
    XAction(o, action_instance_destroy, 0.0);
    orb_action_add_argument(o, static_cast<double>(sync_id));
    orb_action_add_argument(o, rec ? static_cast<double>(rec->instance_id) : -4.0);
    XRelay_remove_record(o, sync_id);
}

void sync_window(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint16_t start = r.u16();
    const uint16_t max = r.u16();
    if (!r.ok()) return;
    o.__sync_pos_start = start;
    o.__sync_pos_max = max;
    // The position starts again at 0, so progress through the earlier window is not carried into
    // the new one.
    o.__sync_pos = 0;
}

void instance_variable(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_id_base + r.u16();
    const OrbVariableEntry e = XRelay_readvariable(o, r, var_kind_instance);
    if (!r.ok()) return;
    OrbInstanceRecord* rec = find_sync(o, sync_id);
    if (!rec) {
        XRelay_debug(o, "Server sent unknown syncID");
        return;
    }
    rec->publish(e.name, e.value);
}

void instance_4d(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_id_base + r.u16();
    const wire::Position4 p = wire::read_full4d(r);
    if (!r.ok()) return;
    OrbInstanceRecord* rec = find_sync(o, sync_id);
    if (!rec) {
        XRelay_debug(o, "Server sent unknown syncID");
        return;
    }
    XRelay_take_target(o, rec->motion, p);
}

void instance_owner(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_id_base + r.u16();
    const int64_t owner = XOrb_cache_player_read(o, r);
    if (!r.ok()) return;
    OrbInstanceRecord* rec = find_sync(o, sync_id);
    if (!rec) {
        XRelay_debug(o, "Received takeover-request for instance that does not exist.");
        return;
    }
    // Tested before the owner is overwritten below, and true only when this client gives the
    // instance up. Until then its place is in rec->x and rec->y, so a motion left at 40 for an
    // instance now at 100 would start the smoothing 60 away.
    if (rec->owner == o.__player_id && owner != o.__player_id) {
        // The instance was shown where this client put it: the smoothing starts there.
        OrbMotion& m = rec->motion;
        m.to_x = m.last_x = m.last_xto = m.x = rec->x;
        m.to_y = m.last_y = m.last_yto = m.y = rec->y;
        m.to_speed = rec->speed;
        m.to_direction = rec->direction;
    }
    rec->owner = owner;
}

} // namespace msg
} // namespace service
