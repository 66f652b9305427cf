// service/orb_admin.h
// Teams with their scores, the versus match state, and the administration requests
// (kick, ban, unban). The client sends administration requests without checking any
// rights: the service decides.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <cstdint>
#include <string_view>

namespace service {

void orb_team_set_max(Orb& o, double count);
void orb_team_join(Orb& o, double team);
double orb_team_get_current(Orb& o);
rt::Value orb_team_find_player(const Orb& o, int64_t player_id);
double orb_team_player_is_friend(Orb& o, int64_t player_id);
double orb_team_player_count(const Orb& o, double team);
double orb_team_player_get(const Orb& o, double team, double n);
double orb_team_score_get(const Orb& o, double team);
void orb_team_score_set(Orb& o, double team, double score);
void orb_team_score_add(Orb& o, const rt::Value& team, const rt::Value& amount);
void orb_team_auto_join(Orb& o);

double orb_vs_ready(const Orb& o);
double orb_vs_time(const Orb& o);
void orb_vs_end(Orb& o);

void orb_admin_kick(Orb& o, int64_t player_id, std::string_view reason);
// duration in seconds; values outside the signed 32-bit range are clamped to it.
void orb_admin_ban(Orb& o, int64_t player_id, std::string_view reason, double duration);
void orb_admin_unban(Orb& o, std::string_view account_name);

} // namespace service
