// server/handlers_relay.cpp
// Relay of what players publish to the other members of their session, never echoed
// to the sender:
//   3        own variable: variable entry (kind 0) -> 3 player, entry
//   4        full position -> 4 player, full position
//   190-253  compact position body -> same id: player, the body unchanged
//   10       chat: u32 colour, string text -> 10 player, s32 colour, text
//   11       chat mode: u8 team-only flag (kept per connection)
//   26, 27   one-time sync: body -> player, body
//   8, 28-30 extended / full sync: u16 number, body -> player, number, body
//   61       u16 number, variable entry (kind 5) -> the same
//   62       u16 number, full position -> the same
//   9        u16 number -> the same
//   63       u16 number -> 63 number, new owner to every member, the asker included
//
// Sync numbers belong to a session (relay.h). A number nobody synced there yet is taken
// only by the member whose window holds it; from then on only its owner (the taker, or
// whoever it was handed over to) may sync it again, move it (62), set its variables (61),
// hand it over (63) or destroy it (9). Anything else is dropped, so no member can take
// over or remove another's instance. The instances of a member go when it leaves the
// session, logs out or disconnects.
//
// Each player's latest variables and position are kept here and written after every
// presence announcement of that player (sessions.h), so a joiner sees them at once.
// A compact body is decoded over the stored position so the stored one is always the
// whole position; it is forwarded unchanged because every receiver holds the same
// target (each learnt it from the full position at presence time).
//
// Sync bodies carry variable entries whose names index the sender's cache, so they
// are decoded and written again with names inline, valid for every receiver.
//
// The service assigns no teams, so a team-only chat line reaches the members that
// share the sender's team number, which is the same (0) for everyone.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/relay.h"
#include "server/sessions.h"
#include "wire/message_ids.h"
#include "wire/position.h"
#include "wire/sync_body.h"
#include "wire/variable_entry.h"

namespace server {

namespace {

// Stored values are written again with a fine precision so fractions survive.
constexpr double kRelayPrecision = wire::kPeerPrecision;
// Bounds on what one player may make the server keep.
constexpr size_t kMaxStoredVariables = 512;
constexpr size_t kMaxChatBytes = 4096;

} // namespace

// What the family keeps beside the hub (Hub::relay).
struct PlayerRecord {
    std::map<std::string, wire::CompactValue, std::less<>> variables;
    std::vector<std::string> order;   // names in the order they were first set
    bool has_position = false;
    wire::Position4 position;
    bool team_only = false;
    int team = 0;
};

struct SyncRecord {
    uint64_t owner_connection = 0;
    int64_t owner_player = 0;
};

// The synced instances of one session, by sync number, and how many lie in each window
// (the numbers past the last window count in the extra slot).
struct SessionSyncs {
    std::unordered_map<uint16_t, SyncRecord> by_number;
    std::array<uint16_t, kSyncWindows + 1> per_window{};
};

struct RelayState {
    std::unordered_map<uint64_t, PlayerRecord> players;   // by connection id
    std::unordered_map<uint16_t, SessionSyncs> syncs;     // by session id
};

namespace {

int window_of(uint16_t number) { return std::min(number / kSyncWindowSize, kSyncWindows); }

RelayState& state(Hub& hub) {
    if (!hub.relay) hub.relay = make_family_state<RelayState>();
    return *hub.relay;
}

PlayerRecord& record(Hub& hub, const Connection& c) { return state(hub).players[c.id()]; }

// Sends to every other member: the player reference of `from` when with_player, then
// the bytes that fill(body, to) writes.
template <class Fill>
void to_others(Hub& hub, Connection& from, uint8_t id, bool with_player, Fill fill) {
    // One body for every member: its room is made once, not grown again for each.
    wire::Writer body(64);
    for (Connection* m : session_members(hub, from, false)) {
        body.clear();
        if (with_player) m->write_player(body, from.player_id);
        fill(body, *m);
        m->send(id, body);
    }
}

void write_stored_state(Hub& hub, Connection& to, Connection& member) {
    auto& players = state(hub).players;
    auto it = players.find(member.id());
    if (it == players.end()) return;
    const PlayerRecord& rec = it->second;
    for (const std::string& name : rec.order) {
        auto v = rec.variables.find(name);
        if (v == rec.variables.end()) continue;
        wire::Writer body;
        to.write_player(body, member.player_id);
        to.write_variable(body, wire::var_kind_self, name, v->second, kRelayPrecision);
        to.send(wire::msg_player_variable, body);
    }
    if (rec.has_position) {
        wire::Writer body;
        to.write_player(body, member.player_id);
        wire::write_full4d(body, rec.position);
        to.send(wire::msg_player_4d_full, body);
    }
}

void on_variable(Hub& hub, Connection& c, wire::Reader& r) {
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_self));
    if (!r.ok() || !c.logged_in) return;
    PlayerRecord& rec = record(hub, c);
    auto it = rec.variables.find(e.name);
    if (it == rec.variables.end()) {
        if (rec.variables.size() >= kMaxStoredVariables) {
            log_debug("relay: connection " + std::to_string(c.id()) + " publishes too many variables");
            return;
        }
        rec.order.push_back(e.name);
        it = rec.variables.emplace(e.name, e.value).first;
    } else {
        it->second = e.value;
    }
    to_others(hub, c, wire::msg_player_variable, true, [&](wire::Writer& body, Connection& m) {
        m.write_variable(body, wire::var_kind_self, e.name, e.value, kRelayPrecision);
    });
}

void on_full_position(Hub& hub, Connection& c, wire::Reader& r) {
    const wire::Position4 p = wire::read_full4d(r);
    if (!r.ok() || !c.logged_in) return;
    PlayerRecord& rec = record(hub, c);
    rec.position = p;
    rec.has_position = true;
    to_others(hub, c, wire::msg_player_4d_full, true, [&](wire::Writer& body, Connection&) { wire::write_full4d(body, p); });
}

void on_compact_position(Hub& hub, Connection& c, wire::Reader& r, uint8_t id) {
    wire::Reader copy = r;   // to take the body's bytes once it is known to be whole
    PlayerRecord& rec = record(hub, c);
    const wire::Position4 p = wire::read_compact4d(r, static_cast<uint8_t>(id - wire::msg_4d_compact), rec.position);
    if (!r.ok() || !c.logged_in) return;
    rec.position = p;
    rec.has_position = true;
    // Only the body goes on: bytes after it mean nothing to any receiver.
    const std::span<const uint8_t> body_bytes = copy.bytes(r.pos() - copy.pos());
    r.skip(r.remaining());
    to_others(hub, c, id, true, [&](wire::Writer& body, Connection&) { body.bytes(body_bytes); });
}

template <uint8_t Id>
void compact_handler(Hub& hub, Connection& c, wire::Reader& r) {
    on_compact_position(hub, c, r, Id);
}

template <uint8_t... Ns>
void register_compact(Hub& hub, std::integer_sequence<uint8_t, Ns...>) {
    (hub.set_handler(static_cast<uint8_t>(wire::msg_4d_compact + Ns), &compact_handler<wire::msg_4d_compact + Ns>),
     ...);
}

void on_chat(Hub& hub, Connection& c, wire::Reader& r) {
    const uint32_t colour = r.u32();
    const std::string text = r.string();
    if (!r.ok() || !c.logged_in) return;
    if (text.size() > kMaxChatBytes) {
        log_debug("relay: connection " + std::to_string(c.id()) + " sent an over-long chat line");
        return;
    }
    const PlayerRecord& rec = record(hub, c);
    auto& players = state(hub).players;
    for (Connection* m : session_members(hub, c, false)) {
        if (rec.team_only) {
            auto it = players.find(m->id());
            const int team = it == players.end() ? 0 : it->second.team;
            if (team != rec.team) continue;
        }
        wire::Writer body;
        m->write_player(body, c.player_id);
        body.s32(static_cast<int32_t>(colour));
        body.string(text);
        m->send(wire::msg_chat, body);
    }
}

void on_chat_mode(Hub& hub, Connection& c, wire::Reader& r) {
    const uint8_t flag = r.u8();
    if (!r.ok() || !c.logged_in) return;
    record(hub, c).team_only = flag != 0;
}

// Writes a sync body with every variable name inline (valid for any receiver).
void write_body_inline(wire::Writer& out, const wire::SyncBody& b) {
    std::vector<wire::SyncVariable> vars;
    vars.reserve(b.variables.size());
    for (const auto& v : b.variables) vars.push_back({v.name, v.value, kRelayPrecision});
    wire::VariableNameEncodeCache fresh;   // a fresh cache writes every first use inline
    wire::Writer unused;
    wire::write_sync_body(out, unused, fresh, b.object_index, b.pos, vars);
}

bool in_own_window(const Connection& c, uint16_t number) {
    return c.sync_window >= 0 && number / kSyncWindowSize == c.sync_window;
}

std::string who(const Connection& c) { return "connection " + std::to_string(c.id()) + " (" + c.name + ")"; }

// Whether c may speak for sync number in its session: the instance's owner, or, while
// nobody synced it there, the member whose window holds it.
const SyncRecord* find_sync(Hub& hub, uint16_t session, uint16_t number) {
    auto& syncs = state(hub).syncs;
    auto in = syncs.find(session);
    if (in == syncs.end()) return nullptr;
    auto it = in->second.by_number.find(number);
    return it == in->second.by_number.end() ? nullptr : &it->second;
}

bool speaks_for(Hub& hub, const Connection& c, uint16_t number) {
    const uint16_t session = current_session(hub, c);
    if (session == 0) return false;
    const SyncRecord* rec = find_sync(hub, session, number);
    return rec != nullptr ? rec->owner_connection == c.id() : in_own_window(c, number);
}

void erase_sync(Hub& hub, uint16_t session, uint16_t number) {
    auto& syncs = state(hub).syncs;
    auto in = syncs.find(session);
    if (in == syncs.end() || in->second.by_number.erase(number) == 0) return;
    --in->second.per_window[static_cast<size_t>(window_of(number))];
    if (in->second.by_number.empty()) syncs.erase(in);
}

// A sync of number by c: records c as its owner the first time; false (logged) when the
// number is not c's to sync.
bool take_number(Hub& hub, Connection& c, uint16_t number) {
    if (!speaks_for(hub, c, number)) {
        log_debug("relay: " + who(c) + " synced number " + std::to_string(number) + ", which is not its own: dropped");
        return false;
    }
    SessionSyncs& in = state(hub).syncs[current_session(hub, c)];
    if (in.by_number.try_emplace(number, SyncRecord{c.id(), c.player_id}).second)
        ++in.per_window[static_cast<size_t>(window_of(number))];
    return true;
}

void on_sync(Hub& hub, Connection& c, wire::Reader& r, uint8_t id) {
    const bool once = id == wire::msg_sync_once || id == wire::msg_sync_once_alt;
    const uint16_t number = once ? 0 : r.u16();
    const wire::SyncBody b = wire::read_sync_body(r, c.variable_table(wire::var_kind_sync));
    if (!r.ok() || !c.logged_in) return;
    if (!once && !take_number(hub, c, number)) return;
    wire::Writer rest;
    if (!once) rest.u16(number);
    write_body_inline(rest, b);
    to_others(hub, c, id, true, [&](wire::Writer& body, Connection&) { body.bytes(rest.span()); });
}

template <uint8_t Id>
void sync_handler(Hub& hub, Connection& c, wire::Reader& r) {
    on_sync(hub, c, r, Id);
}

void on_instance_variable(Hub& hub, Connection& c, wire::Reader& r) {
    const uint16_t number = r.u16();
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_instance));
    if (!r.ok() || !c.logged_in) return;
    if (!speaks_for(hub, c, number)) {
        log_debug("relay: " + who(c) + " set a variable of sync number " + std::to_string(number) + " it does not own");
        return;
    }
    to_others(hub, c, wire::msg_instance_variable, false, [&](wire::Writer& body, Connection& m) {
        body.u16(number);
        m.write_variable(body, wire::var_kind_instance, e.name, e.value, kRelayPrecision);
    });
}

void on_instance_position(Hub& hub, Connection& c, wire::Reader& r) {
    const uint16_t number = r.u16();
    const wire::Position4 p = wire::read_full4d(r);
    if (!r.ok() || !c.logged_in) return;
    if (!speaks_for(hub, c, number)) {
        log_debug("relay: " + who(c) + " moved sync number " + std::to_string(number) + " it does not own");
        return;
    }
    to_others(hub, c, wire::msg_instance_4d, false, [&](wire::Writer& body, Connection&) {
        body.u16(number);
        wire::write_full4d(body, p);
    });
}

void on_instance_destroy(Hub& hub, Connection& c, wire::Reader& r) {
    const uint16_t number = r.u16();
    if (!r.ok() || !c.logged_in) return;
    if (!speaks_for(hub, c, number)) {
        // A receiver's copy went away: the owner's instance stays.
        log_debug("relay: " + who(c) + " tried to destroy sync number " + std::to_string(number) +
                  " it does not own");
        return;
    }
    erase_sync(hub, current_session(hub, c), number);
    to_others(hub, c, wire::msg_instance_destroy, false, [&](wire::Writer& body, Connection&) { body.u16(number); });
}

// The new owner is the member after the current owner in join order (wrapping); the
// owner alone in its session keeps the instance.
void on_handover(Hub& hub, Connection& c, wire::Reader& r) {
    const uint16_t number = r.u16();
    if (!r.ok() || !c.logged_in) return;
    const uint16_t session = current_session(hub, c);
    const SyncRecord* rec = session == 0 ? nullptr : find_sync(hub, session, number);
    if (rec == nullptr || rec->owner_connection != c.id()) {
        log_debug("relay: hand-over of sync number " + std::to_string(number) + " by a connection that does not own it");
        return;
    }
    const std::vector<Connection*> members = session_members(hub, c, true);
    Connection* next = &c;
    auto self = std::find(members.begin(), members.end(), &c);
    if (self != members.end() && members.size() > 1) {
        auto after = std::next(self);
        next = after == members.end() ? members.front() : *after;
    }
    state(hub).syncs[session].by_number[number] = SyncRecord{next->id(), next->player_id};
    for (Connection* m : members) {
        wire::Writer body;
        body.u16(number);
        m->write_player(body, next->player_id);
        m->send(wire::msg_instance_owner, body);
    }
}

// The instances go with the session membership (forget_session_instances, called by
// the sessions family); what the player published goes here.
void forget(Hub& hub, Connection& c) { state(hub).players.erase(c.id()); }

} // namespace

bool sync_window_has_instances(Hub& hub, uint16_t session, int window) {
    auto& syncs = state(hub).syncs;
    auto in = syncs.find(session);
    return in != syncs.end() && window >= 0 && window < kSyncWindows &&
           in->second.per_window[static_cast<size_t>(window)] > 0;
}

void forget_session_instances(Hub& hub, Connection& c, uint16_t session) {
    auto& syncs = state(hub).syncs;
    auto in = syncs.find(session);
    if (in == syncs.end()) return;
    std::vector<uint16_t> owned;
    for (const auto& [number, rec] : in->second.by_number)
        if (rec.owner_connection == c.id()) owned.push_back(number);
    for (uint16_t number : owned) erase_sync(hub, session, number);
}

void register_relay_handlers(Hub& hub) {
    (void)state(hub);
    hub.set_handler(wire::msg_player_variable, on_variable);
    hub.set_handler(wire::msg_player_4d_full, on_full_position);
    register_compact(hub, std::make_integer_sequence<uint8_t, wire::msg_4d_compact_last - wire::msg_4d_compact + 1>{});
    hub.set_handler(wire::msg_chat, on_chat);
    hub.set_handler(wire::msg_chat_mode, on_chat_mode);
    hub.set_handler(wire::msg_sync_once, sync_handler<wire::msg_sync_once>);
    hub.set_handler(wire::msg_sync_once_alt, sync_handler<wire::msg_sync_once_alt>);
    hub.set_handler(wire::msg_sync_extended, sync_handler<wire::msg_sync_extended>);
    hub.set_handler(wire::msg_sync_extended_alt, sync_handler<wire::msg_sync_extended_alt>);
    hub.set_handler(wire::msg_sync_full, sync_handler<wire::msg_sync_full>);
    hub.set_handler(wire::msg_sync_full_alt, sync_handler<wire::msg_sync_full_alt>);
    hub.set_handler(wire::msg_instance_variable, on_instance_variable);
    hub.set_handler(wire::msg_instance_4d, on_instance_position);
    hub.set_handler(wire::msg_instance_destroy, on_instance_destroy);
    hub.set_handler(wire::msg_instance_owner, on_handover);
    set_member_state_writer(hub, [&hub](Connection& to, Connection& member) { write_stored_state(hub, to, member); });
    // What a player published belongs to that login only.
    hub.on_logout.push_back([&hub](Connection& c) { forget(hub, c); });
    hub.on_closed.push_back([&hub](Connection& c) { forget(hub, c); });
}

} // namespace server
