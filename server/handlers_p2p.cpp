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
#include <algorithm>
#include <span>
#include <vector>

#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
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
    if (target == kTargetSession) {
        for (Connection* m : session_members(hub, c, true)) relay(*m, sender, c.rights, rest);
    } else if (target == kTargetEveryone) {
        hub.for_each([&](Connection& to) {
            if (to.logged_in && to.is_open()) relay(to, sender, c.rights, rest);
        });
    } else if (Connection* to = hub.find_player(target); to != nullptr && to->logged_in && to->is_open()) {
        relay(*to, sender, c.rights, rest);
    } else {
        log_debug("p2p: no player " + std::to_string(target) + " for a message of " + std::to_string(sender));
    }
}

} // namespace

void register_p2p_handlers(Hub& hub) { hub.set_handler(wire::msg_p2p, on_p2p); }

} // namespace server
