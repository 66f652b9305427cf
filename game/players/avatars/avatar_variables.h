// game/players/avatars/avatar_variables.h
// The 34 avatar variables: what the local player publishes through the service client
// every step, in this order, and what every avatar of it reads back into fields of the
// same names. Sprite numbers among them (the wear slots) mean the same on every client.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 34> avatar_variables = {
    "player_health", "username", "message", "region", "invisible", "skin", "level", "hsp", "vsp",
    "hand_1", "hand_2", "facing", "leg", "dead",
    "hat_left", "hat_right", "face_left", "face_right", "body_left", "body_hand_left", "body_right",
    "body_hand_right", "hand_left", "hand_right", "leg1_left", "leg1_right", "leg2_left", "leg2_right",
    "pants_left", "pants_right", "back_left", "back_right",
    "tag", "team"};

} // namespace game
