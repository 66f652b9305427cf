// service/xrelay_msg_sync.cpp
// Handlers of the instance-sync messages: sync bodies, destruction, the sync window,
// variables, positions and ownership of synced instances.
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_players.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

namespace service {

namespace {
constexpr int64_t sync_base = 1000000;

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
    if (!once) sync_id = sync_base + r.u16();
    OrbSyncBody body = XRelay_read_syncbody(o, r);
    if (!r.ok()) return;
    if (!once) {
        OrbInstanceRecord rec;
        rec.syncID = sync_id;
        rec.x = body.x;
        rec.y = body.y;
        rec.speed = body.speed;
        rec.direction = body.direction;
        rec.full_sync = full ? 1 : 0;
        rec.owner = sender;
        rec.vars["*room"] = static_cast<double>(room);
        rec.vars[">room"] = 0.01;
        for (const char* k : {"#x", "#last-x", "#last-xto", "*x"}) rec.vars[k] = body.x;
        for (const char* k : {"#y", "#last-y", "#last-yto", "*y"}) rec.vars[k] = body.y;
        rec.vars["#speed"] = rec.vars["#last-speed"] = body.speed;
        rec.vars["#direction"] = rec.vars["#last-direction"] = body.direction;
        if (full) {
            for (const auto& [name, value] : body.variables) {
                rec.vars["*" + name] = value;
                rec.vars[">" + name] = 0.01;
                rec.variable_names.push_back(name);
            }
        }
        if (!o.__instance.contains(sync_id)) o.__instance_idmap.push_back(sync_id);
        o.__instance[sync_id] = std::move(rec);
    }
    const int type = once ? action_sync_once : full ? action_sync_full : action_sync_extended;
    OrbAction& a = XAction(o, type, static_cast<double>(sender));
    orb_action_add_argument(a, static_cast<double>(sync_id), "syncID");
    orb_action_add_argument(a, static_cast<double>(body.object), "object_index");
    orb_action_add_argument(a, body.x, "x");
    orb_action_add_argument(a, body.y, "y");
    orb_action_add_argument(a, body.direction, "direction");
    orb_action_add_argument(a, body.speed, "speed");
    orb_action_add_argument(a, static_cast<double>(body.variables.size()), "variable_count");
    for (auto& [name, value] : body.variables) orb_action_add_argument(a, value, name);
}

int orb_instance_sync_destroy_silent(Orb& o, int64_t key) {
    int64_t sync_id = key;
    if (key < sync_base) {
        auto it = o.__instance_map.find(key);
        if (it == o.__instance_map.end()) return 0;
        sync_id = it->second;
    }
    auto it = o.__instance.find(sync_id);
    if (it == o.__instance.end()) return 0;
    if (it->second.instance_id != 0) o.__instance_map.erase(it->second.instance_id);
    o.__instance.erase(it);
    std::erase(o.__instance_idmap, sync_id);
    return 1;
}

void XRelay_clear_instances(Orb& o) {
    o.__instance.clear();
    o.__instance_map.clear();
    o.__instance_idmap.clear();
}

namespace msg {

void sync_instance(Orb& o, wire::Reader& r, uint8_t id, int room) { XRelay_readinstance(o, id, r, room); }

void instance_destroy(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_base + r.u16();
    if (!r.ok()) return;
    const OrbInstanceRecord* rec = find_sync(o, sync_id);
    OrbAction& a = XAction(o, action_instance_destroy, 0.0);
    orb_action_add_argument(a, static_cast<double>(sync_id));
    orb_action_add_argument(a, rec ? static_cast<double>(rec->instance_id) : -4.0);
    orb_instance_sync_destroy_silent(o, sync_id);
}

void sync_window(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint16_t start = r.u16();
    const uint16_t max = r.u16();
    if (!r.ok()) return;
    o.__sync_pos_start = start;
    o.__sync_pos_max = max;
    o.__sync_pos = 0;
}

void instance_variable(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_base + r.u16();
    OrbVariableEntry e = XRelay_readvariable(o, r, var_kind_instance);
    if (!r.ok()) return;
    OrbInstanceRecord* rec = find_sync(o, sync_id);
    if (!rec) {
        XRelay_debug(o, "Server sent unknown syncID");
        return;
    }
    if (!rec->vars.contains("*" + e.name)) rec->vars[">" + e.name] = 0.01;
    rec->vars["*" + e.name] = std::move(e.value);
}

void instance_4d(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_base + r.u16();
    const OrbPos4 p = XRelay_read4d_full(r);
    if (!r.ok()) return;
    OrbInstanceRecord* rec = find_sync(o, sync_id);
    if (!rec) {
        XRelay_debug(o, "Server sent unknown syncID");
        return;
    }
    OrbRecord& v = rec->vars;
    v["#last-xto"] = v["#x"];
    v["#last-yto"] = v["#y"];
    v["#x"] = p.x;
    v["#y"] = p.y;
    v["#speed"] = p.speed;
    v["#direction"] = p.direction;
    XRelay_updatecoords(o, v);
}

void instance_owner(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t sync_id = sync_base + r.u16();
    const int64_t owner = XOrb_cache_player_read(o, r);
    if (!r.ok()) return;
    if (OrbInstanceRecord* rec = find_sync(o, sync_id)) rec->owner = owner;
    else XRelay_debug(o, "Received takeover-request for instance that does not exist.");
}

} // namespace msg
} // namespace service
