// service/orb_globals.h
// Global variables: named values of the whole game. Any client sets one, the service
// relays it, every client keeps a copy. Changes are compared by their text forms and
// sent (message 6) in the send phase while logged in (orb_players.cpp).
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <string>
#include <string_view>

namespace service {

void orb_global_set(Orb& o, std::string_view name, const rt::Value& value);
void orb_global_set_real(Orb& o, std::string_view name, double value);
void orb_global_set_string(Orb& o, std::string_view name, const std::string& value);
rt::Value orb_global_get(Orb& o, std::string_view name);
int orb_global_exists(const Orb& o, std::string_view name);
int orb_global_isreal(const Orb& o, std::string_view name);
double orb_global_get_real(const Orb& o, std::string_view name);
std::string orb_global_get_string(const Orb& o, std::string_view name);

} // namespace service
