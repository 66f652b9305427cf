// service/orb_social.h
// Friends, highscores, achievements and statistics: the local copies the service
// pushes (filled in xrelay_msg_data.cpp), the queries answered from them, and the
// player's own changes sent to the service.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <string>
#include <string_view>

namespace service {

double orb_friend_count(const Orb& o);
rt::Value orb_friend_get(const Orb& o, double position);   // 0 when out of range
double orb_friend_isonline(const Orb& o, double user_id);
// Empty text for an unknown id.
std::string orb_friend_name(const Orb& o, double user_id);
// name must be text and script a number, the callback's script resource; otherwise an error is
// reported and nothing is sent.
void orb_friend_send_request(Orb& o, const rt::Value& name, const rt::Value& script);
void XRelay_friend_send_request(Orb& o, std::string_view name);

double orb_highscore_list_count(const Orb& o);
// Positions start at 0; the result is the list_id that the calls below expect.
double orb_highscore_list_id(const Orb& o, double position);
int orb_highscore_list_exists(const Orb& o, double list_id);
std::string orb_highscore_list_title(const Orb& o, double list_id);
double orb_highscore_count(const Orb& o, double list_id);
// Empty text when the list is unknown or the position lies outside it.
std::string orb_highscore_name(const Orb& o, double list_id, double position);
// A number for a known list, 0 past its end; empty text for an unknown list, so check the type
// before calculating with it.
rt::Value orb_highscore_score(const Orb& o, double list_id, double position);
double orb_highscore_find_pos(const Orb& o, double list_id, std::string_view name);
double orb_highscore_self_score(const Orb& o, double list_id);
// Adding and replacing both report an error and send nothing for a list that was not pushed. The
// local list does not change on sending.
void orb_highscore_add(Orb& o, double list_id, double score);
void orb_highscore_replace(Orb& o, double list_id, double score);
void orb_highscore_add_guest(Orb& o, double list_id, std::string_view name, double score, const rt::Value& script);
void XOrb_highscore_add_guest(Orb& o, double list_id, std::string_view name, double score);

double orb_achievement_count(const Orb& o);
// Gives the short name that the other achievement calls take as their key; empty outside the
// range.
std::string orb_achievement_find(const Orb& o, double position);
std::string orb_achievement_description(const Orb& o, std::string_view short_name);
double orb_achievement_isreached(const Orb& o, std::string_view short_name);
// Marks the local copy at once, so orb_achievement_isreached answers 1 from then on.
void orb_achievement_reach(Orb& o, std::string_view short_name);

double orb_statistic_count(const Orb& o);
std::string orb_statistic_find(const Orb& o, double position);
std::string orb_statistic_description(const Orb& o, std::string_view short_name);
double orb_statistic_get(const Orb& o, std::string_view short_name);
// Only a number is stored; orb_statistic_get returns it right away.
void orb_statistic_set(Orb& o, std::string_view short_name, const rt::Value& value);

} // namespace service
