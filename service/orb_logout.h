// service/orb_logout.h
// Logout (the client tells the service and clears everything of the login) and the two
// result codes that the driver hands to the login and registration result scripts.
#pragma once

#include "service/orb_state.h"

namespace service {

void orb_logout(Orb& o);
void XRelay_logout(Orb& o);
// The last login code, or 24 while the client is not connected.
int orb_login_errorcode(const Orb& o);
// The last registration status, -2 before any.
int orb_register_errorcode(const Orb& o);

} // namespace service
