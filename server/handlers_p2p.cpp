// server/handlers_p2p.cpp
// Handler of peer messages:
//   22  player reference target, u8 message id, u8 count, then count compact values
//       with their type bytes
// The target is replaced by the sender's reference (in each receiver's own player
// cache) and the rest goes on byte for byte. Each relayed message is preceded by 51
// (player reference, u8 rights) for its sender, so a receiver checks what the sender may
// do from what the service says, also for a sender outside its session. Target 0: every member of the sender's
// session, the sender included; -1: every logged-in client, the sender included; any
// other id: that player alone, dropped when nobody of that id is logged in.
//
// The values are checked before anything is relayed: a malformed message would make
// every receiver drop its connection, so it ends only the sender's (a bad frame).
//
// Each connection relays within its budget (peer_budget.h, settings [limits] p2p_*): a
// rate of messages, a lower one for messages to everyone, and the bytes of all copies,
// so one flooding client cannot fill every other client's queue. A message past the
// budget is dropped whole; the drops are logged once per interval.
#include <algorithm>
#include <span>
#include <vector>

#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/peer_budget.h"
#include "server/settings.h"
#include "server/sessions.h"
#include "wire/compact_value.h"
#include "wire/message_ids.h"

namespace server {

namespace {

constexpr int64_t kTargetSession = 0;
constexpr int64_t kTargetEveryone = -1;

// True when rest is exactly u8 id, u8 count and count well-formed values.
bool well_formed(std::span<const uint8_t> rest) {
    wire::Reader r(rest);
    (void)r.u8();
    const uint8_t count = r.u8();
    for (int i = 0; i < count && r.ok(); ++i) (void)wire::read_compact(r);
    return r.ok() && r.at_end();
}

void relay(Connection& to, int64_t sender, int rights, std::span<const uint8_t> rest) {
    wire::Writer stamp(4);
    to.write_player(stamp, sender);
    stamp.u8(static_cast<uint8_t>(std::clamp(rights, 0, 255)));
    to.send(wire::msg_player_rights, stamp);
    wire::Writer body(rest.size() + 1);
    to.write_player(body, sender);
    body.bytes(rest);
    to.send(wire::msg_p2p, body);
}

// Whether the sender's budget covers a message of `bytes` to `receivers` clients; counts
// and, once per interval, logs what it drops.
bool within_budget(Hub& hub, Connection& c, bool broadcast, size_t bytes, size_t receivers) {
    const Settings& s = hub.settings();
    const int64_t now = hub.steady_ms ? hub.steady_ms() : 0;
    PeerBudget& b = c.peer_budget;
    const double copies = static_cast<double>(bytes + 8) * static_cast<double>(receivers);
    // Each bucket is asked only when the ones before let the message through, so a refused
    // message spends nothing of the later ones.
    const bool ok = b.messages.take(1, s.p2p_rate, s.p2p_burst, now) &&
                    (!broadcast || b.broadcasts.take(1, s.p2p_broadcast_rate, s.p2p_broadcast_burst, now)) &&
                    b.bytes.take(copies, s.p2p_relay_bytes_per_second, s.p2p_relay_bytes_burst, now);
    if (ok) return true;
    ++b.dropped;
    if (b.logged_ms < 0 || now - b.logged_ms >= s.p2p_drop_log_interval_ms) {
        log_warning("p2p: " + c.name + " (connection " + std::to_string(c.id()) + ") is past its peer-message budget; " +
                    std::to_string(b.dropped) + " message(s) dropped");
        b.logged_ms = now;
        b.dropped = 0;
    }
    return false;
}

void on_p2p(Hub& hub, Connection& c, wire::Reader& r) {
    const int64_t target = c.player_table().read(r);
    const std::span<const uint8_t> rest = r.bytes(r.remaining());
    if (!r.ok()) return;
    if (!well_formed(rest)) {
        r.fail();
        return;
    }
    if (!c.logged_in) return;
    const int64_t sender = c.player_id;
    std::vector<Connection*> to;
    if (target == kTargetSession) {
        to = session_members(hub, c, true);
    } else if (target == kTargetEveryone) {
        hub.for_each([&](Connection& other) {
            if (other.logged_in && other.is_open()) to.push_back(&other);
        });
    } else if (Connection* one = hub.find_player(target); one != nullptr && one->logged_in && one->is_open()) {
        to.push_back(one);
    } else {
        log_debug("p2p: no player " + std::to_string(target) + " for a message of " + std::to_string(sender));
        return;
    }
    if (!within_budget(hub, c, target == kTargetEveryone, rest.size(), to.size())) return;
    for (Connection* m : to) relay(*m, sender, c.rights, rest);
}

} // namespace

void register_p2p_handlers(Hub& hub) { hub.set_handler(wire::msg_p2p, on_p2p); }

} // namespace server
