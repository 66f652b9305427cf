// server/handlers_sessions.cpp
// Handlers of sessions (see sessions.h):
//   92  create: u8 type, string tag -> 92 u16 id of the session the player is now in
//   93  join: u16 id -> 92 u16 id
// A mover whose sync window another member of the new session holds gets a free one
// (25) before the 92; when every window is held there, the move is refused and logged.
// and the pushes that follow every move: presence (5) to the mover and to the members
// of both sessions, and the session list (94) to every logged-in client: at most one
// list a client per interval ([timing] session_list_interval_ms), and only when it
// differs from the last one that client got, so arrivals cost the same per player
// however many are online.
//
// Presence (5): u8 type, player reference, then for types 0 and 2 the name. 0 someone
// joined your session, 1 someone left it by logging out, 2 someone is in the session
// you joined, 3 someone left your session (or you left theirs). A player never receives
// its own presence.
//
// Session list (94): u8 count, then per session u32 id, u8 type, u8 players, string tag.
#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <asio.hpp>

#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/relay.h"
#include "server/sessions.h"
#include "wire/message_ids.h"

namespace server {

namespace {

// Longer tags are refused: the list carries every tag to every client on every change.
constexpr size_t kMaxTagBytes = 255;
// What one list push carries (its count is one byte).
constexpr size_t kMaxListed = 255;

enum Presence : uint8_t { joined = 0, logged_out = 1, present = 2, left = 3 };

} // namespace

// What the family keeps beside the hub (Hub::sessions).
struct SessionsState {
    std::map<uint16_t, SessionInfo> sessions;
    std::unordered_map<uint64_t, uint16_t> session_of;   // connection id -> session id
    std::unordered_map<std::string, uint16_t> by_tag;     // type 1 sessions by folded tag
    uint16_t next_id = 1;
    MemberStateWriter member_state;
    bool push_pending = false;   // a list push is waiting on the event loop
    int64_t last_push_ms = INT64_MIN / 2;
    std::unordered_map<uint64_t, size_t> list_sent;   // connection id -> digest of the last list it got
};

namespace {

SessionsState& state(Hub& hub) {
    if (!hub.sessions) hub.sessions = make_family_state<SessionsState>();
    return *hub.sessions;
}

std::string fold_case(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// A free id, searched from where the last one was handed out so that a removed id is
// not given again at once; 0 when every id is in use.
uint16_t allocate_id(SessionsState& s) {
    for (uint32_t k = 0; k < 65535; ++k) {
        const uint16_t id = s.next_id;
        s.next_id = static_cast<uint16_t>(s.next_id == 65535 ? 1 : s.next_id + 1);
        if (!s.sessions.contains(id)) return id;
    }
    return 0;
}

void send_presence(Hub& hub, Connection& to, Connection& about, Presence type) {
    if (&to == &about) return;
    wire::Writer body;
    body.u8(type);
    to.write_player(body, about.player_id);
    if (type == joined || type == present) body.string(about.name);
    to.send(wire::msg_player_presence, body);
    if (type == joined || type == present) {
        auto& writer = state(hub).member_state;
        if (writer) writer(to, about);
    }
}

std::vector<Connection*> open_members(Hub& hub, const SessionInfo& s, const Connection* except) {
    std::vector<Connection*> out;
    for (uint64_t id : s.members) {
        Connection* m = hub.find(id);
        if (m != nullptr && m != except && m->is_open()) out.push_back(m);
    }
    return out;
}

wire::Writer list_body(Hub& hub);

size_t digest(const wire::Writer& body) {
    const auto bytes = body.span();
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Sends body to c unless c's last list was the same.
void send_list_if_changed(SessionsState& s, Connection& c, const wire::Writer& body, size_t d) {
    auto [it, fresh] = s.list_sent.try_emplace(c.id(), d);
    if (!fresh && it->second == d) return;
    it->second = d;
    c.send(wire::msg_session_list, body);
}

void push_list_now(Hub& hub) {
    SessionsState& s = state(hub);
    s.last_push_ms = hub.steady_ms();
    const wire::Writer body = list_body(hub);   // the same bytes for everyone
    const size_t d = digest(body);
    hub.for_each([&](Connection& c) {
        if (c.logged_in && c.is_open()) send_list_if_changed(s, c, body, d);
    });
}

// On an event loop the push waits for the end of the current turn, and for the rest of
// the interval since the last push, so a burst of moves (every player of a planet
// arriving at once) costs one list per client, not one per move.
void push_list_to_all(Hub& hub) {
    if (hub.io == nullptr) return push_list_now(hub);
    SessionsState& s = state(hub);
    if (s.push_pending) return;
    s.push_pending = true;
    const int64_t wait_ms = std::max<int64_t>(0, s.last_push_ms + hub.settings().session_list_interval_ms - hub.steady_ms());
    // The timer lives in its handler, so an event loop that ends first takes it along.
    auto timer = std::make_shared<asio::steady_timer>(*hub.io, std::chrono::milliseconds(wait_ms));
    Hub* h = &hub;
    timer->async_wait([h, timer](const asio::error_code& ec) {
        if (ec) return;
        state(*h).push_pending = false;
        push_list_now(*h);
    });
}

void remove_session(SessionsState& s, std::map<uint16_t, SessionInfo>::iterator it) {
    if (it->second.type == 1) s.by_tag.erase(fold_case(it->second.tag));
    s.sessions.erase(it);
}

// Takes c out of its session and tells the others with `type`; answers the session's
// remaining members (empty when it was removed or c was in none).
void detach(Hub& hub, Connection& c, Presence type) {
    SessionsState& s = state(hub);
    auto at = s.session_of.find(c.id());
    if (at == s.session_of.end()) return;
    const uint16_t id = at->second;
    s.session_of.erase(at);
    forget_session_instances(hub, c, id);
    auto it = s.sessions.find(id);
    if (it == s.sessions.end()) return;
    std::erase(it->second.members, c.id());
    // A send can end a member's connection, whose own leave may change the session:
    // look it up again afterwards.
    for (Connection* m : open_members(hub, it->second, &c)) send_presence(hub, *m, c, type);
    it = s.sessions.find(id);
    if (it != s.sessions.end() && it->second.members.empty()) remove_session(s, it);
}

// Moves c into session `to` (which exists) and sends everything a move causes.
void move_into(Hub& hub, Connection& c, uint16_t to) {
    SessionsState& s = state(hub);
    auto from = s.session_of.find(c.id());
    if (from != s.session_of.end() && from->second == to) {
        wire::Writer w;
        w.u16(to);
        c.send(wire::msg_session, w);
        return;
    }
    // The mover needs a sync window no member of the new session holds; when every
    // window is held there, it stays where it is.
    int window = c.sync_window;
    if (auto target = s.sessions.find(to); target != s.sessions.end()) {
        window = hub.pick_sync_window(c, open_members(hub, target->second, &c),
                                      [&](int w) { return sync_window_has_instances(hub, to, w); });
        if (window < 0) {
            log_warning("session " + std::to_string(to) + " (" + target->second.tag + "): all " +
                        std::to_string(kSyncWindows) + " sync windows are held by its members, so " + c.name +
                        " (connection " + std::to_string(c.id()) + ") cannot join");
            return;
        }
    }
    // The mover first hears that the members of the old session are gone.
    if (from != s.session_of.end()) {
        if (auto old = s.sessions.find(from->second); old != s.sessions.end())
            for (Connection* m : open_members(hub, old->second, &c)) send_presence(hub, c, *m, left);
    }
    detach(hub, c, left);
    auto found = s.sessions.find(to);
    if (found == s.sessions.end()) return;
    // A send that ended c's own connection has run its leave already; a session made
    // for it stays empty and goes.
    if (!c.is_open()) {
        if (found->second.members.empty()) remove_session(s, found);
        return;
    }
    SessionInfo& target = found->second;
    const std::vector<Connection*> others = open_members(hub, target, &c);
    target.members.push_back(c.id());
    s.session_of[c.id()] = to;

    if (window != c.sync_window) hub.give_sync_window(c, window);
    wire::Writer w;
    w.u16(to);
    c.send(wire::msg_session, w);
    for (Connection* m : others) send_presence(hub, c, *m, present);
    for (Connection* m : others) send_presence(hub, *m, c, joined);
    log_debug("session: " + c.name + " is in session " + std::to_string(to) + " (" + target.tag + ")");
    push_list_to_all(hub);
}

void on_create(Hub& hub, Connection& c, wire::Reader& r) {
    const uint8_t type = r.u8();
    std::string tag = r.string();
    if (!r.ok() || !c.logged_in) return;
    if (tag.size() > kMaxTagBytes) {
        log_debug("session: connection " + std::to_string(c.id()) + " asked for a tag of " +
                  std::to_string(tag.size()) + " bytes");
        return;
    }
    SessionsState& s = state(hub);
    if (type == 1) {
        if (auto found = s.by_tag.find(fold_case(tag)); found != s.by_tag.end()) return move_into(hub, c, found->second);
    }
    const uint16_t id = allocate_id(s);
    if (id == 0) {
        log_warning("session: every session id is in use");
        return;
    }
    SessionInfo info;
    info.id = id;
    info.type = type;
    info.tag = std::move(tag);
    if (type == 1) s.by_tag.emplace(fold_case(info.tag), id);
    s.sessions.emplace(id, std::move(info));
    move_into(hub, c, id);
}

void on_join(Hub& hub, Connection& c, wire::Reader& r) {
    const uint16_t id = r.u16();
    if (!r.ok() || !c.logged_in) return;
    const SessionInfo* target = find_session(hub, id);
    if (target == nullptr || target->type != 1) {
        log_debug("session: connection " + std::to_string(c.id()) + " cannot join session " + std::to_string(id));
        return;
    }
    move_into(hub, c, id);
}

} // namespace

uint16_t current_session(Hub& hub, const Connection& c) {
    SessionsState& s = state(hub);
    auto it = s.session_of.find(c.id());
    return it == s.session_of.end() ? 0 : it->second;
}

const SessionInfo* find_session(Hub& hub, uint16_t id) {
    SessionsState& s = state(hub);
    auto it = s.sessions.find(id);
    return it == s.sessions.end() ? nullptr : &it->second;
}

std::vector<Connection*> session_members(Hub& hub, const Connection& c, bool include_self) {
    const SessionInfo* s = find_session(hub, current_session(hub, c));
    if (s == nullptr) return {};
    return open_members(hub, *s, include_self ? nullptr : &c);
}

void set_member_state_writer(Hub& hub, MemberStateWriter writer) { state(hub).member_state = std::move(writer); }

namespace {

wire::Writer list_body(Hub& hub) {
    SessionsState& s = state(hub);
    std::vector<const SessionInfo*> order;
    order.reserve(s.sessions.size());
    for (const auto& [id, info] : s.sessions) order.push_back(&info);
    // The fullest first; ties by id, so the order is the same for every client.
    std::stable_sort(order.begin(), order.end(),
                     [](const SessionInfo* a, const SessionInfo* b) { return a->members.size() > b->members.size(); });
    if (order.size() > kMaxListed) order.resize(kMaxListed);
    wire::Writer w(16 + order.size() * 16);
    w.u8(static_cast<uint8_t>(order.size()));
    for (const SessionInfo* info : order) {
        w.u32(info->id);
        w.u8(info->type);
        w.u8(static_cast<uint8_t>(std::min<size_t>(info->members.size(), 255)));
        w.string(info->tag);
    }
    return w;
}

} // namespace

void send_session_list(Hub& hub, Connection& c) {
    const wire::Writer body = list_body(hub);
    state(hub).list_sent[c.id()] = digest(body);
    c.send(wire::msg_session_list, body);
}

void leave_session(Hub& hub, Connection& c) {
    if (current_session(hub, c) == 0) return;
    detach(hub, c, logged_out);
    push_list_to_all(hub);
}

void register_sessions_handlers(Hub& hub) {
    (void)state(hub);
    hub.set_handler(wire::msg_session, on_create);
    hub.set_handler(wire::msg_session_join, on_join);
    // A fresh login sees the sessions at once; the client never asks for the list.
    hub.on_login.push_back([&hub](Connection& c) { send_session_list(hub, c); });
    hub.on_logout.push_back([&hub](Connection& c) {
        leave_session(hub, c);
        state(hub).list_sent.erase(c.id());
    });
    hub.on_closed.push_back([&hub](Connection& c) {
        leave_session(hub, c);
        state(hub).list_sent.erase(c.id());
    });
}

} // namespace server
