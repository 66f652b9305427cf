// service/orb_state.h
// One service client: every global of the client is a field of Orb, grouped by family
// (connection, accounts and data, players and sync, options and chat), each family in
// its own header so that its owner can extend it. The free functions of the client
// (orb_*, XRelay_*, XOrb_*) take the Orb as their first argument, so several clients can
// run side by side in one process.
//
// orb_init re-creates everything in OrbState. The script table, the hooks and the
// configuration belong to the game around the client and survive it.
#pragma once

#include "service/orb_state_connection.h"
#include "service/orb_state_data.h"
#include "service/orb_state_options.h"
#include "service/orb_state_players.h"

#include "wire/login_defaults.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace rt {
class Game;
class Platform;
}

namespace service {

struct OrbState : OrbConnectionState,
                  OrbAccountState,
                  OrbDataState,
                  OrbPlayersState,
                  OrbOptionsState,
                  OrbChatState {};

class Orb;

// Calls into the layers above the client (the service windows, the layout engine) and
// into later client families, set at start-up; every one defaults to doing nothing.
struct OrbHooks {
    std::function<void(Orb&)> wle_init;
    std::function<void(Orb&)> XWindow_totalstep;
    std::function<void(Orb&)> XWindow_totaldraw;
    std::function<void(Orb&, double, double, double, double)> orb_show_set_position;
    std::function<void(Orb&, const std::string&)> orb_show_message;
    std::function<void(Orb&, int)> XHandler_login_callback;
    std::function<void(Orb&, int)> XHandler_register_callback;
    // The network-update hook that begins every protocol step.
    std::function<void(Orb&)> network_update;
    // The queued login (-3 on the queued work), run once the connection stands.
    std::function<void(Orb&)> XRelay_login_execute;
    // The chat box's draw (`orb_chat_draw`).
    std::function<void(Orb&)> orb_chat_draw;
    // Another player left the session or logged out (its presence leave), with its id; called
    // whether or not it has an avatar, before the avatar goes.
    std::function<void(Orb&, int64_t)> player_left;
    // Extra clearing at logout, one per family that keeps per-login state.
    std::vector<std::function<void(Orb&)>> on_logout;
    // Where debug lines go; the default writes them to standard error.
    std::function<void(Orb&, std::string_view)> debug_sink;
};

// Settings of the build: where the service is and how the client introduces itself.
struct OrbConfig {
    // The service's host name in the four forms tried in turn.
    std::array<std::string, 4> host_forms = {"localhost", "127.0.0.1", "localhost.", "::1"};
    int port = 25500;
    int fallback_port = 110;   // 0: no second attempt
    int connect_timeout_ms = 2500;
    double game_id = 0;
    std::array<double, 4> handshake = {0, 0, 0, 0};
    std::string website = "http://localhost";
    // The two salts of the login digests; they must equal the service's. The first is
    // Base64 text, decoded at each use.
    std::string login_salt1_base64 = std::string(wire::default_login_salt1_base64);
    std::string login_salt2 = std::string(wire::default_login_salt2);
    // The largest frame the client accepts: the size varint's three-byte range.
    uint32_t frame_cap = (1u << 21) - 1;
    // Bytes the receive buffer may hold before the connection is dropped.
    size_t receive_cap = 4u << 21;
    // Bytes the send buffer may hold unsent; past it the service is taken to have stopped
    // reading and the connection counts as lost (the bytes are dropped).
    size_t send_cap = 4u << 21;
    // How long the service may take to answer the connection request, and a login; past
    // them the connection is given up (a waiting login is answered with 13, "Could not
    // connect to server") and a login is answered with 13.
    int handshake_timeout_ms = 10000;
    int login_timeout_ms = 15000;
    // Connecting again after a failed or lost connection waits, doubling from the first
    // delay up to the last, until a login succeeds.
    int reconnect_first_delay_ms = 500;
    int reconnect_max_delay_ms = 30000;
};

class Orb : public OrbState {
public:
    explicit Orb(rt::Game& g) : game(g) {}
    Orb(const Orb&) = delete;
    Orb& operator=(const Orb&) = delete;

    rt::Game& game;
    rt::Platform& platform() const;
    ScriptTable scripts;
    OrbHooks hooks;
    OrbConfig config;
    // The last debug lines (bounded), for tests and the debug console.
    std::deque<std::string> debug_log;
    // Counts connection-lost actions ever queued (tests read it).
    int lost_count = 0;
    // Set by orb_init; the driver does nothing before it.
    bool initialised = false;
    // Counts initialisations: a dispatch that finds it changed stops (the game restarted).
    uint64_t generation = 0;
    // The reconnect back-off, kept across initialisations (a lost connection restarts the
    // game): connections failed or lost since the last login, and the client-clock time
    // (microseconds) before which no new connection is made.
    int connect_failures = 0;
    int64_t next_connect_us = 0;
    // Connection attempts made (tests read it).
    int connect_attempts = 0;

    // Puts every field of OrbState back to its start value.
    void reset_state() { static_cast<OrbState&>(*this) = OrbState{}; }
};

} // namespace service
