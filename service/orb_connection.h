// service/orb_connection.h
// Initialisation, configuration and the TCP connection of the client.
#pragma once

#include "runtime/instance.h"
#include "service/orb_state.h"

#include <optional>

namespace service {

void orb_init(Orb& o, int object_kind);
void XRelay_init_front(Orb& o);
void XRelay_init(Orb& o);
void orb_settings(Orb& o, const rt::Value& simple_mode, const rt::Value& version, int player_object,
                  int other_player_object);

void orb_connect(Orb& o);
int XRelay_network_init(Orb& o);
void XRelay_connectdebug(Orb& o);
void orb_network(Orb& o, const rt::NetworkEvent& e);

// Queues the connection-lost action (19, from 0).
void XRelay_disconnected(Orb& o);
// The connection is gone (a failed send, a peer's close, a read error, a bad frame):
// the socket counts as disconnected and one connection-lost action is queued per loss.
void XRelay_connection_lost(Orb& o, std::string_view why);

// Once per protocol step: a connection the back-off deferred is made once it may be; a
// connection request or a login the service leaves unanswered past its deadline is given
// up (orb_state.h, OrbConfig), the waiting login answered, so the player can try again.
void XRelay_check_deadlines(Orb& o);
// The service accepted the connection (message 1); answered a login (message 2), which
// ends the back-off when it succeeded; a login request starts its deadline.
void XRelay_connection_accepted(Orb& o);
void XRelay_login_answered(Orb& o, bool success);
void XRelay_login_deadline_start(Orb& o);

bool XRelay_is_real(const rt::Value& v);
// Whether a value is undefined: the end of a key walk gives no value.
bool XOrb_undef_ined(const std::optional<rt::Value>& v);

} // namespace service
