// service/orb_state_connection.h
// Connection and protocol state of one client: the socket and its flags, the wire
// buffers, the two caches of the wire protocol, the queued work and the action queue.
#pragma once

#include "service/orb_action_queue.h"
#include "service/orb_buffer.h"
#include "wire/buffer.h"
#include "wire/player_cache.h"
#include "wire/sync_body.h"
#include "wire/variable_entry.h"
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

// One variable kind's name cache, both directions: the client's own table for what it
// sends (key = name + type, recency order, keys seen once) and the table the service
// fills with its definition messages. The codecs are wire's, shared with the server.
struct OrbNameCache {
    wire::VariableNameEncodeCache send;
    wire::VariableNameDecodeTable recv;
};

// The player-id cache: a 64-bit id stands as one index byte.
struct OrbPlayerCache {
    wire::PlayerIdEncodeCache send;
    wire::PlayerIdDecodeTable recv;
};

inline constexpr int var_kind_self = 0, var_kind_global = 1, var_kind_ini_player = 2, var_kind_ini_game = 3,
                     var_kind_sync = 4, var_kind_instance = 5;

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
    OrbActionQueue __actions;

    OrbPlayerCache __player_cache;
    std::array<OrbNameCache, 6> __var_cache;

    // One connection-lost action per loss: set when it is queued, cleared by a new
    // connection request.
    bool connection_lost_queued = false;
    // Pings received from the service (message 100 or 101), counted for tests.
    int ping_count = 0;
    // Set while the receive buffer is being parsed; a drop during the parse stops it.
    bool parse_dropped = false;
    // The sync handlers' body, kept from one message to the next for its storage.
    wire::SyncBodyView sync_body;

    // Deadlines on the client clock (microseconds; -1: none running): the service's answer
    // to the connection request, and to a login (orb_connection.h, XRelay_check_deadlines).
    int64_t handshake_deadline_us = -1;
    int64_t login_deadline_us = -1;
    // A connection asked for while the back-off waits: made once it is over.
    bool connect_deferred = false;
};

} // namespace service
