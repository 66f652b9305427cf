// service/orb_sessions.h
// Sessions: asking the service to create or join one, and the session list that the
// service pushes (message 94, parsed by the dispatcher into __session and
// __sessionList). Lookups take a session id or, when no session has that id, a
// position in the list; ids are tried first.
#pragma once

#include "service/orb_state.h"

#include <string>

namespace service {

void orb_session_create_ext(Orb& o, int type, const std::string& tag);
void orb_session_create(Orb& o, int type);
void orb_session_join(Orb& o, double session_id);

int orb_session_count(const Orb& o);
// The id at a position of the list; -1 outside it.
double orb_session_id(const Orb& o, double position);
int orb_session_exists(const Orb& o, double session_id);
double orb_session_current_id(const Orb& o);
// By id, else by position; null when neither finds a record.
const OrbSessionEntry* xOrb_session_find(const Orb& o, double id_or_position);
double orb_session_player_count(const Orb& o, double id_or_position);
double orb_session_type(const Orb& o, double id_or_position);
std::string orb_session_tag(const Orb& o, double id_or_position);

} // namespace service
