// service/orb_state_players.h
// Own player, other players and synced instances: own variables and position, the
// other-player records and the synced-instance records (typed, see orb_records.h).
#pragma once

#include "runtime/value.h"
#include "service/orb_records.h"
#include "service/orb_state_data.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace service {

struct OrbPlayersState {
    OrbValueMap __self;
    std::map<std::string, double, std::less<>> __self_prec;
    std::vector<std::string> __self_changed;
    double __self_x = 0, __self_y = 0, __self_speed = 0, __self_direction = 0;
    double __self_prev_x = 0, __self_prev_y = 0, __self_prev_speed = 0, __self_prev_direction = 0;
    int __self_position_changed = 15;
    int __max_skip = 3;
    int __current_skip = 0;
    double __default_prec = 0.01;
    OrbPlayerTable __player;
    // Presence past max_other_players was refused (and logged once).
    bool players_flood_told = false;
    // Rights of senders as the service told them (51), also of players outside the
    // session, whose peer messages it relays with their rights; bounded, see player_rights.
    std::unordered_map<int64_t, double> __player_rights;
    int __p2p_argument_count = 0;
    // 16 slots at start; grows when a higher slot is set (orb_p2p.cpp).
    std::vector<rt::Value> __p2p_argument = std::vector<rt::Value>(16);

    std::unordered_map<int64_t, OrbInstanceRecord> __instance;
    // Entries of destroyed instances, kept for the next one (copies come and go all session).
    std::vector<std::unordered_map<int64_t, OrbInstanceRecord>::node_type> __instance_spare;
    std::unordered_map<int64_t, int64_t> __instance_map;
    std::vector<int64_t> __instance_idmap;
    int __sync_pos = 0, __sync_pos_max = 0, __sync_pos_start = 0;
    std::array<std::string, 14> __instance_var{};
    std::array<rt::Value, 14> __instance_val{};
    std::array<double, 14> __instance_prec{};
    int __instance_varcount = 0;
};

} // namespace service
