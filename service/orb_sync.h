// service/orb_sync.h
// Instance synchronisation: one-time, extended and full syncs of game instances to the
// other clients of the session, the synced-instance records, their relayed variables,
// positions, ownership and destruction, and the per-step mirroring onto game instances.
//
// A record is named by its sync id (1,000,000 + the 16-bit sync number) or by the game
// instance linked to it. The two are kept apart by the key's kind (SyncKey), never by
// the size of the number, so a game instance id can never be taken for a sync id.
#pragma once

#include "runtime/instance.h"
#include "service/orb_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

inline constexpr int64_t sync_id_base = 1000000;

// The modes of orb_instance_sync; adding sync_variant picks the second message id.
enum SyncMode : int { is_onetime = 1, is_extended = 3, is_full = 7, sync_variant = 8 };

struct SyncKey {
    enum class Kind { sync_id, instance } kind = Kind::sync_id;
    int64_t value = 0;
    static SyncKey sync(int64_t sync_id) { return {Kind::sync_id, sync_id}; }
    static SyncKey instance(rt::InstanceId id) { return {Kind::instance, id}; }
};

// Finds a record: by sync id, or through the instance link; null when none.
OrbInstanceRecord* XRelay_instance_find(Orb& o, SyncKey key);

void orb_instance_sync(Orb& o, const rt::Value& instance, const rt::Value& mode,
                       const std::vector<std::string>& names = {});
void orb_instance_sync_var_add(Orb& o, const rt::Value& name, const rt::Value& value, double precision = 0.01);
int orb_instance_created_by_sync(const Orb& o);

rt::Value orb_instance_get(Orb& o, SyncKey key, std::string_view name);
double orb_instance_get_real(Orb& o, SyncKey key, std::string_view name);
std::string orb_instance_get_string(Orb& o, SyncKey key, std::string_view name);
int orb_instance_isreal(Orb& o, SyncKey key, std::string_view name);
double orb_instance_get_owner(Orb& o, SyncKey key);
int orb_instance_is_owner(Orb& o, SyncKey key);
int orb_instance_set(Orb& o, SyncKey key, std::string_view name, const rt::Value& value);
int orb_instance_set_real(Orb& o, SyncKey key, std::string_view name, const rt::Value& value);
int orb_instance_set_string(Orb& o, SyncKey key, std::string_view name, const rt::Value& value);
void orb_instance_handover(Orb& o, SyncKey key);
void orb_instance_handover_all(Orb& o);
int orb_instance_sync_destroy(Orb& o, SyncKey key);
int orb_instance_sync_destroy_silent(Orb& o, SyncKey key);

// Internal operations, named as the rest of the client calls them.
// One per kind, each sending its sync message. One-time takes the current room itself
// and keeps no record; extended and full take a sync number, keep a record owned by
// this client and answer its sync id (full also keeps the pending variables in it).
void XRelay_instance_sync_once(Orb& o, bool variant, rt::InstanceId instance, int object, double x, double y,
                               double direction, double speed);
int64_t XRelay_instance_sync_ext(Orb& o, bool variant, rt::InstanceId instance, int object, double x, double y,
                                 double direction, double speed, int room);
int64_t XRelay_instance_sync_full(Orb& o, bool variant, rt::InstanceId instance, int object, double x, double y,
                                  double direction, double speed, int room);
// Stores one pending sync variable in slot `slot` (clamped to 0..13); the count of
// pending slots becomes at least slot + 1. The text twin has the same body.
void XRelay_instance_sync_set_variable_real(Orb& o, int slot, const std::string& name, const rt::Value& value,
                                            double precision);
void XRelay_instance_sync_set_variable_string(Orb& o, int slot, const std::string& name, const rt::Value& value,
                                              double precision);
int64_t XRelay_gainSyncID(Orb& o);
void XRelay_instance_sendsync(Orb& o, int kind, bool variant, int object, int64_t sync_id, double x, double y,
                              double direction, double speed, int room);
OrbInstanceRecord& XRelay_new_instance(Orb& o, int64_t sync_id, int64_t instance, double x, double y, double speed,
                                       double direction, bool full, int64_t owner, int room);
rt::InstanceId XRelay_linksync(Orb& o, rt::InstanceId instance, int64_t sync_id);
void XRelay_instance4d(Orb& o, int64_t sync_id, double x, double y, double speed, double direction);
int XRelay_instanceN(const Orb& o);
rt::InstanceId XRelay_instanceID(const Orb& o, int i);
int XRelay_instance_isfull(const Orb& o, int i);
int XRelay_instance_varN(Orb& o, int64_t sync_id);
std::string XRelay_instance_get_varname(Orb& o, int64_t sync_id, int i);

// The like-named property of an instance, for the fifteen names a sync applies; the
// reader also answers read-only values of the sprite, the mask and the game (no value
// for any other name).
void XRelay_variable_local_set(rt::Instance& inst, std::string_view name, const rt::Value& value);
std::optional<rt::Value> XRelay_variable_local_get(const Orb& o, const rt::Instance& inst, std::string_view name);

// The room a step publishes: the room slot's answer when it is set, else the game's.
int XRelay_current_room(Orb& o);
// Driver, simple mode, after the actions: records onto their game instances.
void XRelay_mirror_instances(Orb& o, int room);
// Removes one record from every container (no message).
void XRelay_remove_record(Orb& o, int64_t sync_id);

} // namespace service
