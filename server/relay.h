// server/relay.h
// What the relay family (handlers_relay.cpp) tells the sessions family about synced
// instances. Sync numbers are kept per session: each member takes them from its own
// window of kSyncWindowSize numbers, distinct from every other member's, and only the
// window's holder (or, after a hand-over, the instance's owner) speaks for a number.
#pragma once

#include <cstdint>

namespace server {

class Connection;
class Hub;

// Whether an instance synced in session lies in window (a hand-over can leave one in a
// window whose holder left): a joiner is given such a window last.
bool sync_window_has_instances(Hub& hub, uint16_t session, int window);

// c leaves session: the instances it owns there go (their numbers are free again).
void forget_session_instances(Hub& hub, Connection& c, uint16_t session);

} // namespace server
