// service/orb_others.h
// Queries over the other players of the session (their records, by player id, answered
// with defaults for a player without a record) and over the own player.
#pragma once

#include "service/orb_state.h"

#include <string>
#include <string_view>

namespace service {

int orb_other_count(const Orb& o);
// The player id of the i-th record in order of arrival; 0 outside 0 <= i < count.
int64_t orb_other_find(const Orb& o, int i);
// The first record whose name equals name ignoring letter case; -1 when none.
int64_t orb_other_find_by_name(const Orb& o, std::string_view name);
int orb_other_exists(const Orb& o, int64_t id, std::string_view variable);
// 0 when the variable holds a text; 1 for a number and for a missing player or variable.
int orb_other_isreal(const Orb& o, int64_t id, std::string_view variable);
// The number or the text by its kind; a missing player or variable gives 0.
rt::Value orb_other_get(Orb& o, int64_t id, std::string_view variable);
double orb_other_admin_rights(const Orb& o, int64_t id);
double orb_other_has_changed(const Orb& o, int64_t id);

std::string orb_self_name(const Orb& o);
int64_t orb_self_playerid(const Orb& o);
int orb_self_admin_rights(const Orb& o);
int orb_self_isguest(const Orb& o);
int orb_self_ismaster(const Orb& o);
int64_t orb_master_player(const Orb& o);
// Replaces the precision of an existing own variable.
void orb_self_set_precision(Orb& o, std::string_view name, double precision);

} // namespace service
