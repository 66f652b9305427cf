// service/orb_state_connection.h
// Connection and protocol state of one client: the socket and its flags, the wire
// buffers, the two caches of the wire protocol, the queued work and the action queue.
#pragma once

#include "service/orb_buffer.h"
#include "wire/buffer.h"
#include "service/orb_scripts.h"
#include "runtime/value.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace service {

// One variable kind's name cache, both directions. The send side maps a key (the name
// followed by the value's type byte) to an index 2-255 and back, with a recency list
// (least recently used first) and the keys seen once; the receive side is the table
// the service fills with its definition messages.
struct OrbNameCache {
    std::unordered_map<std::string, int> index;
    std::array<std::string, 256> key_of{};
    std::vector<int> recency;
    std::unordered_set<std::string> seen_once;
    std::array<std::string, 256> recv_name{};
    std::array<uint8_t, 256> recv_type{};
    std::array<bool, 256> recv_defined{};
    OrbNameCache();
};

// The player-id cache: a 64-bit id stands as one index byte.
struct OrbPlayerCache {
    std::unordered_map<int64_t, int> index;
    std::array<int64_t, 256> id_of{};
    std::array<bool, 256> id_used{};
    std::vector<int> recency;
    std::array<int64_t, 256> recv{};
    std::array<bool, 256> recv_defined{};
    OrbPlayerCache();
};

inline constexpr int var_kind_self = 0, var_kind_global = 1, var_kind_ini_player = 2, var_kind_ini_game = 3,
                     var_kind_sync = 4, var_kind_instance = 5;

// One queued action (see orb_actions.h).
struct OrbAction {
    int type = 0;
    rt::Value from = 0.0;
    std::vector<rt::Value> args;
    std::vector<std::string> names;
};

struct OrbConnectionState {
    wire::Writer _b{512};   // the body of the message being built
    OrbBuffer __send_buffer{16384};
    OrbBuffer _rr{512};
    OrbBuffer _rb{512};
    OrbBuffer _sb{512};

    int __socket = -1;
    int __socket_connecting = 0;
    int __socket_connected = 0;
    int __connection_accepted = 0;
    std::deque<ScriptRef> __socket_script_queue;
    double __socket_ping = 0;
    double __orb_version = 2.01;
    int __debugging = 0;
    int __statuscode = 1;
    double __subtract_time = 0;
    double __timer_threshold = 1000000.0 / 30;
    int __spc = 9;
    std::string __sprite_resource = "0";
    std::deque<OrbAction> __actions;

    OrbPlayerCache __player_cache;
    std::array<OrbNameCache, 6> __var_cache;

    // One connection-lost action per loss: set when it is queued, cleared by a new
    // connection request.
    bool connection_lost_queued = false;
    // Pings received from the service (message 100 or 101), counted for tests.
    int ping_count = 0;
    // Set while the receive buffer is being parsed; a drop during the parse stops it.
    bool parse_dropped = false;
};

} // namespace service
