// server/settings.h
// The server's settings: defaults that match the game client's, optionally read from
// an ini file ([section] then key=value lines; ';' or '#' starts a comment line).
//
//   [network]    address, port, data (folder of the database), io_threads (0: half the cores,
//                at most 8, fewer when the descriptor limit is low)
//   [handshake]  game_id, protocol_version, constant1..constant4
//   [timing]     ping_interval_ms, block_lock_timeout_ms, frame_timeout_ms, write_wait_ms,
//                session_list_interval_ms
//   [limits]     frame_cap, max_output_bytes, game_store_limit, player_store_limit,
//                block_store_limit, block_growth_per_minute, p2p_rate, p2p_burst,
//                p2p_broadcast_rate, p2p_broadcast_burst, p2p_relay_bytes_per_second,
//                p2p_relay_bytes_burst, p2p_drop_log_interval_ms
//   [version]    update_available (0 or 1)
//   [log]        level (debug, info, warning), remote_port (the game's remote-log posts on
//                127.0.0.1; -1: off, 0: a free port), remote_file (default DATA/remote.log)
//   [accounts]   salt1 (Base64), salt2, hash_memory_kib, hash_passes, max_accounts_per_address,
//                registration_exempt_loopback, throttle_loopback, restricted_sections,
//                creator_sections
//   [rights]     one line per account name: NAME = rights (moderators > 0)
//   [achievements], [statistics]   one line per definition: ID = short_name: description
//   [highscores] one line per list: ID = title
//
// Unknown sections and keys are ignored with a warning; a malformed value keeps its
// default and is reported, so a typo never starts the server with a half-read value
// silently.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wire/login_defaults.h"

namespace server {

struct Settings {
    std::string address = "127.0.0.1";
    int port = 25500;
    std::string data_dir = "data";
    int io_threads = 0;   // threads that read and write the sockets; 0: half the cores, at most 8

    // What the connection request must carry.
    double protocol_version = 2.01;
    double game_id = 0;
    std::array<double, 4> handshake = {0, 0, 0, 0};

    int ping_interval_ms = 2000;
    int block_lock_timeout_ms = 10'000;          // a data-block lock is taken back after this long
    int frame_timeout_ms = 30'000;               // a frame part-way in must be whole within this
    int write_wait_ms = 60'000;                  // a write waits this long for a database another process locked
    int session_list_interval_ms = 1000;         // a client gets at most one session list push per interval

    uint32_t frame_cap = 64 * 1024;              // largest size field (payload + 1) accepted
    size_t max_output_bytes = 16u << 20;         // unsent bytes after which a client is dropped
    int32_t game_store_limit = 4'000'000;        // sent in message 35
    int32_t player_store_limit = 250'000;
    int64_t block_store_limit = 1ll << 30;       // bytes all data blocks together may hold
    int64_t block_growth_per_minute = 4ll << 20; // bytes one account or address may add to the blocks a minute
    // Peer messages (22) one connection may have relayed: messages a second and the burst
    // above that rate, the same for messages to everyone online (target -1), and the bytes
    // of all the copies made (size times receivers). Excess is dropped, logged once per interval.
    double p2p_rate = 300;
    double p2p_burst = 600;
    double p2p_broadcast_rate = 20;
    double p2p_broadcast_burst = 40;
    double p2p_relay_bytes_per_second = 1 << 20;
    double p2p_relay_bytes_burst = 4 << 20;
    int p2p_drop_log_interval_ms = 10'000;

    bool update_available = false;               // version reports are answered with 65
    std::string log_level = "info";
    int remote_log_port = -1;
    std::string remote_log_file;

    // Accounts. The salts must equal the game's; the first is Base64 text.
    std::string login_salt1_base64 = std::string(wire::default_login_salt1_base64);
    std::string login_salt2 = std::string(wire::default_login_salt2);
    uint32_t hash_memory_kib = 19 * 1024;        // Argon2id memory of a new password hash
    uint32_t hash_passes = 2;                    // Argon2id passes
    // PBKDF2 rounds of earlier servers: every record keeps its own, so this is only accepted
    // (older settings files still load) and does nothing.
    int hash_iterations = 210'000;
    int max_accounts_per_address = 5;
    bool registration_exempt_loopback = true;
    bool throttle_loopback = false;              // failed logins from loopback count per address
    // Game-store sections that only accounts with rights > 0 may write.
    std::vector<std::string> restricted_sections{"system", "Locked", "qk5m3tzv9pbxn4c"};
    // Game-store sections whose entries are created once and then changed or deleted only by
    // the account that created them or by an account with rights > 0: the planet index and
    // the owner a lock gives a planet.
    std::vector<std::string> creator_sections{"planet_bdb_index", "bdb_planet_index", "planet_lock_owner"};
    // Rights per account name (compared ignoring case); accounts not listed have 0.
    std::vector<std::pair<std::string, int>> rights;
    // Social definitions the server makes at start-up (ids are u32).
    struct Definition {
        uint32_t id = 0;
        std::string short_name;   // empty for highscore lists
        std::string text;         // description, or the list's title
    };
    std::vector<Definition> achievements, statistics, highscore_lists;
};

// Reads an ini text over the defaults in `s`; answers the problems found (empty: none).
std::vector<std::string> parse_settings(const std::string& text, Settings& s);
// Reads a file; a missing or unreadable file is one problem.
std::vector<std::string> load_settings(const std::string& path, Settings& s);

} // namespace server
