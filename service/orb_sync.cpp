// service/orb_sync.cpp
// Instance synchronisation, owner side and records (see orb_sync.h). Receiving the sync
// messages is in xrelay_msg_sync.cpp; the copies are created by the driver.
//
// A receiver's copy that disappears ends only the receiver's record: the owner's
// instance and the other copies stay (the service relays a destroy only from the
// owner, and this client sends one only for instances it owns).
#include "service/orb_sync.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_interpolation.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"
#include "wire/sync_body.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace service {

namespace {

// The pending arrays are used through slots 0 to 13. A fifteenth variable is refused in
// orb_instance_sync_var_add, whose error text repeats the number and has to change with it.
constexpr int kMaxPending = 14;
// Sync numbers are handed out from a window of this size that begins at __sync_pos_start, so the
// offsets run from 0 to 999.
constexpr int kWindow = 1000;

// On the wire a sync id is only its 16-bit distance from sync_id_base: base + 1234 travels as
// 1234. A distance over 65535 would wrap, 65536 becoming 0.
uint16_t number_of(int64_t sync_id) { return static_cast<uint16_t>(sync_id - sync_id_base); }

wire::CompactValue to_wire(const rt::Value& v) {
    return v.is_number() ? wire::CompactValue::of(v.number()) : wire::CompactValue::of(v.text());
}

// Pending variables belong to one orb_instance_sync call. Each way out of that function comes
// through here, so a refused call cannot leave its variables to be sent with the next instance.
// The two counters differ: __instanceVarC is the next slot to add to, while __instance_varcount is
// the number of slots that are sent.
void clear_pending(Orb& o) {
    o.__variable_map.clear();
    for (auto& n : o.__instance_var) n.clear();
    for (auto& v : o.__instance_val) v = 0.0;
    for (auto& p : o.__instance_prec) p = 0;
    o.__instance_varcount = 0;
    o.__instanceVarC = 0;
}

void send_room_first(Orb& o, int room) {
    // Nothing is sent when the room stored for this player is already the same number. A missing
    // or text value counts as different. The message is built in o._b, so it has to be finished
    // before a caller begins its own message there.
    auto it = o.__self.find("room");
    if (it != o.__self.end() && it->second.is_number() && it->second.number() == room) return;
    XRelay_preparesend(o);
    XRelay_writevariable(o, o._b, var_kind_self, "room", rt::Value(static_cast<double>(room)), 0.01);
    XRelay_send(o, wire::msg_player_variable);
}

int64_t sync_id_of(Orb& o, SyncKey key) {
    // The two kinds of key are resolved differently: a sync id counts only while it has a record,
    // and an instance goes through __instance_map. Both give -1 for an unknown key, which is what
    // the destroy functions test for.
    if (key.kind == SyncKey::Kind::sync_id) return o.__instance.contains(key.value) ? key.value : -1;
    auto it = o.__instance_map.find(key.value);
    return it == o.__instance_map.end() ? -1 : it->second;
}

// Runs the instance's user event 12 with the synced variables in __variable_map.
void run_sync_event(Orb& o, rt::Instance& inst) {
    // The current place becomes the starting point for the movement that mirror_instance measures,
    // so its first pass after the sync does not measure from an older or unset position.
    inst.set("__iself_last_x", inst.x);
    inst.set("__iself_last_y", inst.y);
    // User events are numbered from 10 within event type 7, so user event 12 is entered as number
    // 22. The scope object lasts until the function returns and so covers the call below.
    const rt::Game::EventScope event(o.game, 7, 10 + 12);
    inst.on_user_event(12);
}

} // namespace

int XRelay_current_room(Orb& o) {
    // A game may supply its own script to say which room counts. Its result is cut to an integer,
    // and the runtime's room number is used only when no such script exists.
    if (o.scripts.exists(o.__script_room)) return static_cast<int>(XRelay_call_script(o, o.__script_room, {}).to_number());
    return o.game.room();
}

// The pointer leads into the record map and survives the adding of other records. It must not be
// kept across XRelay_remove_record, which may set the node aside to serve another sync id later.
OrbInstanceRecord* XRelay_instance_find(Orb& o, SyncKey key) {
    const int64_t id = sync_id_of(o, key);
    auto it = o.__instance.find(id);
    return it == o.__instance.end() ? nullptr : &it->second;
}

void orb_instance_sync_var_add(Orb& o, const rt::Value& name, const rt::Value& value, double precision) {
    if (!name.is_string()) {
        XRelay_error(o, "orb_instance_sync_var_add: Expected argument 1 to be a string. Please note variable names "
                        "should be written with quotes.");
        return;
    }
    // The test comes before anything is stored, so a refused variable leaves the batch as it was:
    // with 14 held, slots 0 to 13 are full and the call changes nothing.
    if (o.__instanceVarC >= kMaxPending) {
        XRelay_error(o, "You cannot sync more than 14 variables!");
        return;
    }
    // The map serves user event 12 and the slots serve the message. A name added twice keeps its
    // first value in the map, while each add takes a slot of its own.
    o.__variable_map.try_emplace(name.text(), value);
    if (value.is_number()) XRelay_instance_sync_set_variable_real(o, o.__instanceVarC, name.text(), value, precision);
    else XRelay_instance_sync_set_variable_string(o, o.__instanceVarC, name.text(), value, precision);
    ++o.__instanceVarC;
}

void XRelay_instance_sync_set_variable_real(Orb& o, int slot, const std::string& name, const rt::Value& value,
                                            double precision) {
    // A slot outside the range is moved to the nearest end: -3 writes slot 0 and 20 writes slot
    // 13.
    const int s = std::clamp(slot, 0, kMaxPending - 1);
    o.__instance_var[s] = name;
    o.__instance_val[s] = value;
    o.__instance_prec[s] = precision;
    // The count reaches to the highest slot written and never shrinks here: writing slot 5 of an
    // empty batch makes it 6, and slots 0 to 4 are then sent as they stand.
    o.__instance_varcount = std::max(o.__instance_varcount, s + 1);
}

void XRelay_instance_sync_set_variable_string(Orb& o, int slot, const std::string& name, const rt::Value& value,
                                              double precision) {
    // The value carries its own kind, number or text, so both setters can share one way of
    // storing.
    XRelay_instance_sync_set_variable_real(o, slot, name, value, precision);
}

// The same flag makes orb_instance_sync drop its call, so an instance created while it is 0 is not
// synced out again.
int orb_instance_created_by_sync(const Orb& o) { return o.__can_sync == 0 ? 1 : 0; }

// The result is the number without sync_id_base, which callers add. Nothing is reserved here: a
// number counts as taken only once XRelay_new_instance has stored its record, so each caller must
// do that before asking for another.
int64_t XRelay_gainSyncID(Orb& o) {
    int64_t number = o.__sync_pos_start + o.__sync_pos;
    for (int tries = 0; tries < kWindow; ++tries) {
        // The position moves on before the test, so a number that has just been freed is not
        // handed out again until the window has come round. With a start of 5000, offset 999 is
        // followed by offset 0, giving 5000.
        o.__sync_pos = (o.__sync_pos + 1) % kWindow;
        number = o.__sync_pos_start + o.__sync_pos;
        if (!o.__instance.contains(sync_id_base + number)) return number;
    }
    if (o.__debugging)
        XRelay_debug_dialog(o, "This client is syncing more than 1000 instances at the same time. There's a limit on "
                               "the number of instances a client can sync. If you need more, you should destroy "
                               "others.");
    return number;
}

// Kind 0 is a one-time sync, 1 an extended and 2 a full one. The pending variables are read but
// not cleared, because the full sync and the user event still need them afterwards.
void XRelay_instance_sendsync(Orb& o, int kind, bool variant, int object, int64_t sync_id, double x, double y,
                              double direction, double speed, int room) {
    // This sends a message of its own through the same buffer, so it has to come before the
    // XRelay_preparesend below.
    send_room_first(o, room);
    XRelay_preparesend(o);
    // A one-time sync has no record and no id, so its message leaves the number out.
    if (kind != 0) o._b.u16(number_of(sync_id));
    std::vector<wire::SyncVariable> vars;
    for (int i = 0; i < o.__instance_varcount; ++i)
        vars.push_back({o.__instance_var[i], to_wire(o.__instance_val[i]), o.__instance_prec[i]});
    wire::Writer definitions;
    // The braces take speed before direction, the reverse of this function's parameters. Both are
    // doubles, so a swap would compile without complaint.
    wire::write_sync_body(o._b, definitions, o.__var_cache[var_kind_sync].send, object, {x, y, speed, direction},
                          vars);
    // What write_sync_body puts in definitions is queued before the sync message is handed on, so
    // that it does not trail the message it was written for.
    if (!definitions.empty()) o.__send_buffer.append(definitions.data().data(), definitions.size());
    static constexpr uint8_t ids[3][2] = {{wire::msg_sync_once, wire::msg_sync_once_alt},
                                          {wire::msg_sync_extended, wire::msg_sync_extended_alt},
                                          {wire::msg_sync_full, wire::msg_sync_full_alt}};
    XRelay_send(o, ids[std::clamp(kind, 0, 2)][variant ? 1 : 0]);
}

OrbInstanceRecord& XRelay_new_instance(Orb& o, int64_t sync_id, int64_t instance, double x, double y, double speed,
                                       double direction, bool full, int64_t owner, int room) {
    // A sync id that already has a record gets that record refilled and is not listed a second
    // time. __instance and __instance_idmap must hold the same ids, because the mirror pass and
    // the index functions walk the list and then look in the map.
    auto found = o.__instance.find(sync_id);
    if (found == o.__instance.end()) {
        o.__instance_idmap.push_back(sync_id);
        if (o.__instance_spare.empty()) {
            found = o.__instance.try_emplace(sync_id).first;
        } else {
            auto node = std::move(o.__instance_spare.back());
            o.__instance_spare.pop_back();
            // A key can be changed only while its node is outside the map. The node still holds
            // the contents of an ended record, which the reset below clears before the new values
            // go in.
            node.key() = sync_id;
            found = o.__instance.insert(std::move(node)).position;
        }
    }
    OrbInstanceRecord& rec = found->second;
    rec.reset();
    rec.syncID = sync_id;
    rec.instance_id = instance;
    rec.x = x;
    rec.y = y;
    rec.speed = speed;
    rec.direction = direction;
    rec.full_sync = full ? 1 : 0;
    rec.owner = owner;
    rec.vars.reserve(4);
    // The room is put straight into vars, without an entry in variable_names or variable_changed,
    // so it is neither listed by name nor marked for sending by this step.
    rec.vars.push_back({"room", static_cast<double>(room), 0.01});
    OrbMotion& m = rec.motion;
    // Target, last and shown position all begin at the same point, so a new record starts in its
    // place instead of moving there from somewhere else.
    m.to_x = m.last_x = m.last_xto = m.x = x;
    m.to_y = m.last_y = m.last_yto = m.y = y;
    m.to_speed = m.last_speed = speed;
    m.to_direction = m.last_direction = direction;
    // Instance 0 means that no game instance exists yet; XRelay_linksync adds the link once there
    // is one.
    if (instance != 0) o.__instance_map[instance] = sync_id;
    return rec;
}

void XRelay_instance_sync_once(Orb& o, bool variant, rt::InstanceId, int object, double x, double y,
                               double direction, double speed) {
    // No id is taken and no record is made, so nothing that happens to the instance later is
    // passed on. The -1 is never written, because kind 0 skips the number.
    XRelay_instance_sendsync(o, 0, variant, object, -1, x, y, direction, speed, XRelay_current_room(o));
}

int64_t XRelay_instance_sync_ext(Orb& o, bool variant, rt::InstanceId instance, int object, double x, double y,
                                 double direction, double speed, int room) {
    // With __sync_pos_start at 2000 and __sync_pos at 4, the free number 2005 is taken: the id is
    // the base plus 2005 and the message carries 2005.
    const int64_t sync_id = sync_id_base + XRelay_gainSyncID(o);
    XRelay_instance_sendsync(o, 1, variant, object, sync_id, x, y, direction, speed, room);
    // The record belongs to this player. The pending variables went out in the message above and
    // are not kept in it, unlike in a full sync.
    XRelay_new_instance(o, sync_id, instance, x, y, speed, direction, false, o.__player_id, room);
    return sync_id;
}

int64_t XRelay_instance_sync_full(Orb& o, bool variant, rt::InstanceId instance, int object, double x, double y,
                                  double direction, double speed, int room) {
    const int64_t sync_id = sync_id_base + XRelay_gainSyncID(o);
    XRelay_instance_sendsync(o, 2, variant, object, sync_id, x, y, direction, speed, room);
    OrbInstanceRecord& rec = XRelay_new_instance(o, sync_id, instance, x, y, speed, direction, true, o.__player_id, room);
    // The pending variables go in the sync message and, kept in the record, once more
    // as messages 61 at the next send phase.
    for (int i = 0; i < o.__instance_varcount; ++i) {
        const std::string& name = o.__instance_var[i];
        rec.publish(name, o.__instance_val[i]);
        rec.set_precision(name, o.__instance_prec[i]);
        rec.variable_names.push_back(name);
        rec.variable_changed.push_back(name);
    }
    // The room stored for this player is preferred to the argument. XRelay_new_instance has
    // already put the argument in the record, so the set below marks a change only if the two
    // differ: 3 and 3 mark nothing, 3 and 5 mark the room for sending.
    auto own_room = o.__self.find("room");
    const rt::Value r = own_room != o.__self.end() ? own_room->second : rt::Value(static_cast<double>(room));
    orb_instance_set_real(o, SyncKey::sync(sync_id), "room", r);
    return sync_id;
}

// Variables given earlier through orb_instance_sync_var_add are still pending here, and those in
// names are added behind them, so together they share the limit of 14. The batch is sent, shown to
// the instance's user event and then cleared.
void orb_instance_sync(Orb& o, const rt::Value& instance, const rt::Value& mode, const std::vector<std::string>& names) {
    XRelay_verify(o);
    const int room = XRelay_current_room(o);
    if (!instance.is_number()) {
        XRelay_error(o, "orb_instance_sync: Got a string as instance (argument 0), but it should be a real.");
        clear_pending(o);
        return;
    }
    if (!mode.is_number()) {
        XRelay_error(o, "orb_instance_sync: Expected the second argument to be a real, but got a string.");
        clear_pending(o);
        return;
    }
    const auto id = static_cast<rt::InstanceId>(instance.number());
    rt::Instance* inst = o.game.instance_find(id);
    // An instance that does not exist, or a call made while syncing is off, ends without an error
    // message but still drops the pending variables.
    if (!inst || o.__can_sync != 1) {
        clear_pending(o);
        return;
    }
    for (const std::string& name : names) {
        // A name the instance does not know as a property goes as its own variable of
        // that name when it has one, and not at all otherwise.
        std::optional<rt::Value> v = XRelay_variable_local_get(o, *inst, name);
        if (!v && inst->has(name)) v = inst->get(name);
        if (v) orb_instance_sync_var_add(o, rt::Value(name), *v, 0.01);
    }
    const int m = static_cast<int>(mode.number());
    const bool variant = (m & sync_variant) != 0;
    int kind;
    // The modes contain one another, so the widest has to be tested first: 7 would also pass the
    // tests for 3 and 1. Mode 5 lacks bit 2 and counts as one-time, and mode 2 lacks bit 1 and is
    // refused.
    if ((m & 7) == 7) kind = 2;
    else if ((m & 3) == 3) kind = 1;
    else if (m & 1) kind = 0;
    else {
        XRelay_error(o, "orb_instance_sync: Invalid second argument. The argument should be is_onetime, is_extended, "
                        "or is_full");
        clear_pending(o);
        return;
    }
    const int object = inst->kind;
    int64_t sync_id = -1;
    if (kind == 0) XRelay_instance_sync_once(o, variant, id, object, inst->x, inst->y, inst->direction, inst->speed);
    else if (kind == 1)
        sync_id = XRelay_instance_sync_ext(o, variant, id, object, inst->x, inst->y, inst->direction, inst->speed, room);
    else
        sync_id = XRelay_instance_sync_full(o, variant, id, object, inst->x, inst->y, inst->direction, inst->speed, room);
    // A one-time sync leaves sync_id at -1, so the instance gets no syncID variable, though its
    // owner is set all the same.
    if (sync_id >= 0) inst->set("syncID", static_cast<double>(sync_id));
    inst->set("owner", static_cast<double>(o.__player_id));
    // The event reads __variable_map, so the batch may be cleared only after it has run. By now
    // syncID and owner are set and the event can use them.
    run_sync_event(o, *inst);
    clear_pending(o);
}

namespace {
// A relayed variable's value; the shown position for x, y, speed and direction.
const rt::Value* record_value(const OrbInstanceRecord& rec, std::string_view name) {
    // Null here does not mean that the name is unknown: the motion names have no stored value, so
    // a caller has to ask motion.shown for them itself.
    if (rec.motion.shown(name)) return nullptr;
    const OrbSyncVariable* v = rec.variable(name);
    return v ? &v->value : nullptr;
}
} // namespace

int orb_instance_isreal(Orb& o, SyncKey key, std::string_view name) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    // An unknown instance counts as a number, which makes orb_instance_get answer 0. A variable
    // missing from a known record does not, and so reads as an empty string.
    if (!rec || rec->motion.shown(name)) return 1;
    const rt::Value* v = record_value(*rec, name);
    return v && v->is_number() ? 1 : 0;
}

double orb_instance_get_real(Orb& o, SyncKey key, std::string_view name) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    if (!rec) return 0.0;
    if (const double* d = rec->motion.shown(name)) return *d;
    const rt::Value* v = record_value(*rec, name);
    // A variable that holds text reads as 0 here; the text is not converted.
    return v && v->is_number() ? v->number() : 0.0;
}

std::string orb_instance_get_string(Orb& o, SyncKey key, std::string_view name) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    // The motion names come back as null from record_value, so asking for "x" as a string gives an
    // empty one.
    const rt::Value* v = rec ? record_value(*rec, name) : nullptr;
    return v && v->is_string() ? v->text() : std::string();
}

rt::Value orb_instance_get(Orb& o, SyncKey key, std::string_view name) {
    if (orb_instance_isreal(o, key, name)) return orb_instance_get_real(o, key, name);
    return orb_instance_get_string(o, key, name);
}

double orb_instance_get_owner(Orb& o, SyncKey key) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    return rec ? static_cast<double>(rec->owner) : 0.0;
}

int orb_instance_is_owner(Orb& o, SyncKey key) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    // An instance without a record counts as this player's own, so code that acts only for the
    // owner also runs for instances that were never synced. orb_instance_get_owner answers 0 for
    // the same instance.
    return !rec || rec->owner == o.__player_id ? 1 : 0;
}

// Despite its name it stores text as well, since orb_instance_set_string forwards to it. Nothing
// is sent here: has_moved and variable_changed only mark what has changed. The result is 0 for an
// unknown instance and otherwise 1, whether or not the value differs.
int orb_instance_set_real(Orb& o, SyncKey key, std::string_view name, const rt::Value& value) {
    OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    if (!rec) {
        XRelay_debug(o, "orb_instance_set_*: Unknown instance " + std::to_string(key.value));
        return 0;
    }
    // These four names go to the record's own fields, while the getters answer from rec->motion,
    // so a value set here is not read back through orb_instance_get by this step alone.
    double* part = name == "x" ? &rec->x : name == "y" ? &rec->y : name == "speed" ? &rec->speed
                 : name == "direction" ? &rec->direction : nullptr;
    if (part) {
        const double v = value.to_number();
        // Only a real difference marks the record as moved, so repeating the same position on each
        // mirror pass marks nothing.
        if (v != *part) {
            rec->has_moved = 1;
            *part = v;
        }
        return 1;
    }
    if (OrbSyncVariable* v = rec->variable(name)) {
        // The comparison has to come before the assignment, or a change would never be noticed.
        if (!(v->value == value)) rec->variable_changed.emplace_back(name);
        v->value = value;
    } else {
        // A new name has to enter all three lists: the names for listing by index, the changes for
        // sending, and vars for its value. It starts with a precision of 0.01.
        rec->variable_names.emplace_back(name);
        rec->variable_changed.emplace_back(name);
        rec->vars.push_back({std::string(name), value, 0.01});
    }
    return 1;
}

int orb_instance_set_string(Orb& o, SyncKey key, std::string_view name, const rt::Value& value) {
    return orb_instance_set_real(o, key, name, value);
}

int orb_instance_set(Orb& o, SyncKey key, std::string_view name, const rt::Value& value) {
    return value.is_number() ? orb_instance_set_real(o, key, name, value) : orb_instance_set_string(o, key, name, value);
}

// Only the sync number is sent. The owner in the record stays as it is here, so ownership tests
// give the same answer as before right after the call.
void orb_instance_handover(Orb& o, SyncKey key) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, key);
    if (!rec) return;
    XRelay_preparesend(o);
    o._b.u16(number_of(rec->syncID));
    XRelay_send(o, wire::msg_instance_owner);
}

void orb_instance_handover_all(Orb& o) {
    // The loop works on a copy of the ids, so a change to the list during a send cannot disturb
    // it. An id that has lost its record is skipped by orb_instance_handover.
    const std::vector<int64_t> ids = o.__instance_idmap;
    for (int64_t id : ids) orb_instance_handover(o, SyncKey::sync(id));
}

void XRelay_remove_record(Orb& o, int64_t sync_id) {
    auto it = o.__instance.find(sync_id);
    if (it == o.__instance.end()) return;
    // The link is erased only if it still leads to this record. If an instance was synced as A and
    // then again as B, its link leads to B, and ending A must leave it in place.
    auto link = o.__instance_map.find(it->second.instance_id);
    if (link != o.__instance_map.end() && link->second == sync_id) o.__instance_map.erase(link);
    constexpr size_t max_spare = 64;
    // Up to 64 ended nodes are kept for XRelay_new_instance to use again; beyond that they are
    // freed. The iterator is used up either way, so the link above has to be looked up first.
    if (o.__instance_spare.size() < max_spare) o.__instance_spare.push_back(o.__instance.extract(it));
    else o.__instance.erase(it);
    std::erase(o.__instance_idmap, sync_id);
}

// Ends the sync on this client alone: no message goes out, and the game instance itself is not
// touched. The result tells whether there was a record.
int orb_instance_sync_destroy_silent(Orb& o, SyncKey key) {
    const int64_t id = sync_id_of(o, key);
    if (id < 0) return 0;
    XRelay_remove_record(o, id);
    return 1;
}

int orb_instance_sync_destroy(Orb& o, SyncKey key) {
    const int64_t id = sync_id_of(o, key);
    if (id < 0) return 0;
    // The id was copied out of the lookup, so its number can still be written after the record has
    // gone. Ownership is not tested here; mirror_instance calls this only for records of this
    // player.
    XRelay_remove_record(o, id);
    XRelay_preparesend(o);
    o._b.u16(number_of(id));
    XRelay_send(o, wire::msg_instance_destroy);
    return 0;
}

// Completes a record that was made before its game instance existed. From then on the instance can
// serve as a key and the mirror pass handles the record. Without a record the result is 0 and
// nothing is linked.
rt::InstanceId XRelay_linksync(Orb& o, rt::InstanceId instance, int64_t sync_id) {
    auto it = o.__instance.find(sync_id);
    if (it == o.__instance.end()) return 0;
    it->second.instance_id = instance;
    o.__instance_map[instance] = sync_id;
    return instance;
}

// Each value passes through orb_instance_set_real and is compared on its own, so an instance at
// rest can be written on every pass without being marked as moved.
void XRelay_instance4d(Orb& o, int64_t sync_id, double x, double y, double speed, double direction) {
    const SyncKey key = SyncKey::sync(sync_id);
    orb_instance_set_real(o, key, "x", x);
    orb_instance_set_real(o, key, "y", y);
    orb_instance_set_real(o, key, "speed", speed);
    orb_instance_set_real(o, key, "direction", direction);
}

int XRelay_instanceN(const Orb& o) { return static_cast<int>(o.__instance_idmap.size()); }

// Indexes count along __instance_idmap and shift down when an earlier record ends, so they hold
// only until the next removal. The result 0 stands both for an index out of range and for a record
// with no instance yet.
rt::InstanceId XRelay_instanceID(const Orb& o, int i) {
    if (i < 0 || i >= XRelay_instanceN(o)) return 0;
    auto it = o.__instance.find(o.__instance_idmap[static_cast<size_t>(i)]);
    return it == o.__instance.end() ? 0 : it->second.instance_id;
}

int XRelay_instance_isfull(const Orb& o, int i) {
    if (i < 0 || i >= XRelay_instanceN(o)) return 0;
    auto it = o.__instance.find(o.__instance_idmap[static_cast<size_t>(i)]);
    return it == o.__instance.end() ? 0 : it->second.full_sync;
}

int XRelay_instance_varN(Orb& o, int64_t sync_id) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, SyncKey::sync(sync_id));
    // The count covers variable_names only: position, speed and direction are not in it, nor is
    // the room that XRelay_new_instance stores directly.
    return rec ? static_cast<int>(rec->variable_names.size()) : 0;
}

std::string XRelay_instance_get_varname(Orb& o, int64_t sync_id, int i) {
    const OrbInstanceRecord* rec = XRelay_instance_find(o, SyncKey::sync(sync_id));
    if (!rec || i < 0 || static_cast<size_t>(i) >= rec->variable_names.size()) return {};
    return rec->variable_names[static_cast<size_t>(i)];
}

// The writing side of XRelay_variable_local_get: a property that is to travel both ways needs a
// line in each. Any other name is ignored, including the read-only ones and the instance's own
// variables.
void XRelay_variable_local_set(rt::Instance& inst, std::string_view name, const rt::Value& value) {
    const double v = value.to_number();
    if (name == "x") inst.x = v;
    else if (name == "y") inst.y = v;
    else if (name == "visible") inst.visible = v > 0.5;
    else if (name == "depth") inst.depth = v;
    else if (name == "sprite_index") inst.sprite_index = rt::integer_or<rt::SpriteId>(v, -1);
    else if (name == "image_index") inst.image_index = v;
    else if (name == "image_speed") inst.image_speed = v;
    else if (name == "image_xscale") inst.image_xscale = v;
    else if (name == "image_yscale") inst.image_yscale = v;
    else if (name == "image_angle") inst.image_angle = v;
    else if (name == "image_alpha") inst.image_alpha = v;
    else if (name == "image_blend") inst.image_blend = rt::color_from_number(v);
    // The runtime has no timelines: their three values are kept as instance variables.
    else if (name == "timeline_index" || name == "timeline_position" || name == "timeline_speed") inst.set(name, value);
}

namespace {
using ReadOnly = rt::Value (*)(const Orb&, const rt::Instance&);

// With several buttons held, the first in this order wins: left and middle together give 1.
int mouse_button_held(const rt::Input& in) {
    if (in.mouse_check_button(rt::MouseButton::left)) return 1;
    if (in.mouse_check_button(rt::MouseButton::right)) return 2;
    if (in.mouse_check_button(rt::MouseButton::middle)) return 3;
    return 0;
}
double bbox_side(const rt::Instance& i, int side) {
    // The sides are left, top, right and bottom. They begin as the instance's position, so a side
    // that bbox does not fill in reads as that point.
    double b[4] = {i.x, i.y, i.x, i.y};
    i.bbox(b[0], b[1], b[2], b[3]);
    return b[side];
}
std::string program_directory() {
    std::error_code ec;
    // Linux keeps a link to the running program at this path. For a program at /opt/game/bin the
    // result is "/opt/game/", with the slash at the end; if the link cannot be read the result is
    // empty.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string() + "/";
}

// Read-only values the runtime does not keep (score, lives and health, errors, the
// cursor, a first background, which its rooms never have, and the like), answered as
// they read in a game without them.
struct FixedValue {
    std::string_view name;
    double value;
};
// Only numbers fit here; a fixed answer that is text, such as caption_score, has its entry in
// read_only_values. This table is searched last, so a name present in both would be answered from
// the other one.
constexpr FixedValue fixed_values[] = {
    {"room_persistent", 0.0}, {"score", 0.0}, {"lives", -1.0}, {"health", 100.0}, {"show_score", 0.0},
    {"show_lives", 0.0}, {"show_health", 0.0}, {"event_action", 0.0}, {"error_occurred", 0.0},
    {"cursor_sprite", -1.0}, {"background_visible", 0.0}, {"background_foreground", 0.0},
    {"background_index", -1.0}, {"background_x", 0.0}, {"background_y", 0.0}, {"background_width", 0.0},
    {"background_height", 0.0}, {"background_htiled", 0.0}, {"background_vtiled", 0.0},
    {"background_xscale", 1.0}, {"background_yscale", 1.0}, {"background_hspeed", 0.0},
    {"background_vspeed", 0.0}, {"background_blend", 0xFFFFFF}, {"background_alpha", 1.0}, {"secure_mode", 0.0},
    {"async_load", -1.0},
};

// Values a sync may read but never set: the instance's sprite and mask, and the game's
// state as this runtime keeps it (the current event included).
const std::unordered_map<std::string_view, ReadOnly>& read_only_values() {
    // Built on the first call and kept for the rest of the run. The keys are views of string
    // literals, which live just as long, and the lambdas capture nothing, as they must to become
    // plain function pointers.
    static const std::unordered_map<std::string_view, ReadOnly> table = {
        {"sprite_width", [](const Orb& o, const rt::Instance& i) -> rt::Value {
             const rt::SpriteInfo* s = o.game.sprites.get(i.sprite_index);
             // The scale keeps its sign, so a sprite 32 wide with image_xscale -1 reads as -32.
             // Without a sprite the answer is 0.
             return s ? s->width * i.image_xscale : 0.0;
         }},
        {"sprite_height", [](const Orb& o, const rt::Instance& i) -> rt::Value {
             const rt::SpriteInfo* s = o.game.sprites.get(i.sprite_index);
             return s ? s->height * i.image_yscale : 0.0;
         }},
        {"sprite_xoffset", [](const Orb& o, const rt::Instance& i) -> rt::Value {
             const rt::SpriteInfo* s = o.game.sprites.get(i.sprite_index);
             return s ? s->xorigin * i.image_xscale : 0.0;
         }},
        {"sprite_yoffset", [](const Orb& o, const rt::Instance& i) -> rt::Value {
             const rt::SpriteInfo* s = o.game.sprites.get(i.sprite_index);
             return s ? s->yorigin * i.image_yscale : 0.0;
         }},
        {"image_number", [](const Orb& o, const rt::Instance& i) -> rt::Value {
             return static_cast<double>(std::max(0, o.game.sprites.frame_count(i.sprite_index)));
         }},
        {"bbox_left", [](const Orb&, const rt::Instance& i) -> rt::Value { return bbox_side(i, 0); }},
        {"bbox_top", [](const Orb&, const rt::Instance& i) -> rt::Value { return bbox_side(i, 1); }},
        {"bbox_right", [](const Orb&, const rt::Instance& i) -> rt::Value { return bbox_side(i, 2); }},
        {"bbox_bottom", [](const Orb&, const rt::Instance& i) -> rt::Value { return bbox_side(i, 3); }},
        {"room", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.room()); }},
        {"room_width", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.room_width()); }},
        {"room_height", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.room_height()); }},
        {"room_caption", [](const Orb& o, const rt::Instance&) -> rt::Value {
             const rt::RoomInfo* r = o.game.rooms.get(o.game.room());
             return r ? r->name : std::string();
         }},
        {"room_first", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.rooms.first()); }},
        {"room_last", [](const Orb& o, const rt::Instance&) -> rt::Value {
             int last = o.game.rooms.first();
             // Follows the room order to its end. With rooms 4, 2 and 7 in that order the answer
             // is 7, the last in order and not the highest number; if first() gives -1, that is
             // the answer.
             for (int r = last; r != -1; r = o.game.rooms.next(r)) last = r;
             return static_cast<double>(last);
         }},
        {"caption_score", [](const Orb&, const rt::Instance&) -> rt::Value { return std::string("Score: "); }},
        {"caption_lives", [](const Orb&, const rt::Instance&) -> rt::Value { return std::string("Lives: "); }},
        {"caption_health", [](const Orb&, const rt::Instance&) -> rt::Value { return std::string("Health: "); }},
        {"event_object", [](const Orb&, const rt::Instance& i) -> rt::Value { return static_cast<double>(i.kind); }},
        {"event_type", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.current_event().type); }},
        {"event_number", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.current_event().number); }},
        {"error_last", [](const Orb&, const rt::Instance&) -> rt::Value { return std::string(); }},
        {"keyboard_key", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.input.keyboard_key); }},
        {"keyboard_lastkey", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.input.keyboard_lastkey); }},
        {"keyboard_lastchar", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.input.keyboard_lastchar; }},
        {"keyboard_string", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.input.keyboard_string; }},
        {"mouse_x", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.input.mouse_x; }},
        {"mouse_y", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.input.mouse_y; }},
        {"mouse_button", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(mouse_button_held(o.game.input)); }},
        {"background_color", [](const Orb& o, const rt::Instance&) -> rt::Value { return rt::color_to_number(o.game.background_colour); }},
        {"background_showcolor", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.background_showcolour ? 1.0 : 0.0; }},
        {"view_enabled", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].enabled ? 1.0 : 0.0; }},
        {"view_current", [](const Orb& o, const rt::Instance&) -> rt::Value { return static_cast<double>(o.game.view_current()); }},
        {"view_xview", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].x; }},
        {"view_yview", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].y; }},
        {"view_wview", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].w; }},
        {"view_hview", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].h; }},
        {"view_wport", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].port_w; }},
        {"view_hport", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.game.views[0].port_h; }},
        {"working_directory", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.platform().save_dir; }},
        {"temp_directory", [](const Orb&, const rt::Instance&) -> rt::Value { return rt::default_temp_dir(); }},
        {"program_directory", [](const Orb&, const rt::Instance&) -> rt::Value { return program_directory(); }},
        {"game_id", [](const Orb& o, const rt::Instance&) -> rt::Value { return o.config.game_id; }},
    };
    return table;
}
} // namespace

// An empty result means that the name is not a built-in one, which is orb_instance_sync's cue to
// look for a variable of the instance. Built-in names therefore win over variables of the same
// name.
std::optional<rt::Value> XRelay_variable_local_get(const Orb& o, const rt::Instance& inst, std::string_view name) {
    if (name == "x") return inst.x;
    if (name == "y") return inst.y;
    if (name == "visible") return inst.visible ? 1.0 : 0.0;
    if (name == "depth") return inst.depth;
    if (name == "sprite_index") return static_cast<double>(inst.sprite_index);
    if (name == "image_index") return inst.image_index;
    if (name == "image_speed") return inst.image_speed;
    if (name == "image_xscale") return inst.image_xscale;
    if (name == "image_yscale") return inst.image_yscale;
    if (name == "image_angle") return inst.image_angle;
    if (name == "image_alpha") return inst.image_alpha;
    if (name == "image_blend") return rt::color_to_number(inst.image_blend);
    // XRelay_variable_local_set stores these three as ordinary instance variables. Until that has
    // happened the index reads -1 and the other two read 0.
    if (name == "timeline_index" || name == "timeline_position" || name == "timeline_speed")
        return inst.has(name) ? inst.get(name) : rt::Value(name == "timeline_index" ? -1.0 : 0.0);
    const auto& table = read_only_values();
    if (auto it = table.find(name); it != table.end()) return it->second(o, inst);
    for (const FixedValue& f : fixed_values)
        if (f.name == name) return f.value;
    return std::nullopt;
}

namespace {
// One record onto its game instance; may end the record (and only this one).
void mirror_instance(Orb& o, int64_t sync_id, int room) {
    auto it = o.__instance.find(sync_id);
    if (it == o.__instance.end()) return;
    OrbInstanceRecord& rec = it->second;
    const rt::InstanceId e = rec.instance_id;
    // These two values mean that there is no game instance to compare with, so the record is left
    // alone and not taken for one whose instance has disappeared.
    if (e == 0 || e == -1) return;
    rt::Instance* inst = o.game.instance_find(e);
    const bool mine = rec.owner == o.__player_id;
    if (!inst || !inst->alive()) {
        const OrbSyncVariable* r = rec.variable("room");
        // A fully synced instance may be gone only because the game has changed rooms. With the
        // record in room 3 and the game in room 5, the record ends quietly; with both in room 3,
        // an instance of this player's is destroyed for everyone. An extended sync never counts as
        // elsewhere.
        const bool elsewhere = rec.full_sync && (!r || r->value.to_number() != room);
        // Only the owner's instance ends the sync for everyone.
        if (elsewhere || !mine) XRelay_remove_record(o, sync_id);
        else orb_instance_sync_destroy(o, SyncKey::sync(sync_id));
        // The record has been removed by now, so rec and r must not be used past this point.
        return;
    }
    // An extended sync is watched only for its end; its position is not followed.
    if (!rec.full_sync) return;
    if (mine) {
        const double lx = inst->get("__iself_last_x").to_number(), ly = inst->get("__iself_last_y").to_number();
        // The distance covers the time since the previous pass, because the last position is
        // renewed on each one.
        const double d = point_distance(lx, ly, inst->x, inst->y);
        const double a = point_direction(lx, ly, inst->x, inst->y);
        inst->set("__iself_last_x", inst->x);
        inst->set("__iself_last_y", inst->y);
        // An instance moved by setting x and y has speed 0, so its speed is taken from the
        // distance covered: from (10, 20) to (13, 24) gives 5. A step of 100 or more counts as a
        // jump, and the instance's own speed of 0 is kept.
        if (inst->speed == 0 && d > 0 && d < 100 && o.__enable_speed_polyfill)
            XRelay_instance4d(o, sync_id, inst->x, inst->y, d, a);
        else
            XRelay_instance4d(o, sync_id, inst->x, inst->y, inst->speed, inst->direction);
    } else {
        // For another player's instance the record leads: whatever the local game did to these
        // four values since the last pass is overwritten.
        inst->x = rec.motion.x;
        inst->y = rec.motion.y;
        inst->speed = rec.motion.speed;
        inst->direction = rec.motion.direction;
    }
}
} // namespace

void XRelay_mirror_instances(Orb& o, int room) {
    // Walked in place: a record that ends leaves the list, and the next one moves into its place.
    for (size_t i = 0; i < o.__instance_idmap.size();) {
        const int64_t sync_id = o.__instance_idmap[i];
        mirror_instance(o, sync_id, room);
        // With ids 7, 8 and 9, if 8 ends at i = 1 then that place holds 9, so i stays and 9 is not
        // skipped. The size is tested first because the record that ended may have been the last.
        if (i < o.__instance_idmap.size() && o.__instance_idmap[i] == sync_id) ++i;
    }
}

} // namespace service
