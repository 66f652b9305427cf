// server/settings.h
// The server's settings: defaults that match the game client's, optionally read from
// an ini file ([section] then key=value lines; ';' or '#' starts a comment line).
//
//   [network]    address, port, data (folder of the database)
//   [handshake]  game_id, protocol_version, constant1..constant4
//   [timing]     ping_interval_ms
//   [limits]     frame_cap, max_output_bytes, game_store_limit, player_store_limit
//   [version]    update_available (0 or 1)
//   [log]        level (debug, info, warning)
//
// Unknown sections and keys are ignored with a warning; a malformed value keeps its
// default and is reported, so a typo never starts the server with a half-read value
// silently.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct Settings {
    std::string address = "127.0.0.1";
    int port = 25500;
    std::string data_dir = "data";

    // What the connection request must carry.
    double protocol_version = 2.01;
    double game_id = 0;
    std::array<double, 4> handshake = {0, 0, 0, 0};

    int ping_interval_ms = 2000;

    uint32_t frame_cap = 64 * 1024;              // largest size field (payload + 1) accepted
    size_t max_output_bytes = 16u << 20;         // unsent bytes after which a client is dropped
    int32_t game_store_limit = 4'000'000;        // sent in message 35
    int32_t player_store_limit = 250'000;

    bool update_available = false;               // version reports are answered with 65
    std::string log_level = "info";
};

// Reads an ini text over the defaults in `s`; answers the problems found (empty: none).
std::vector<std::string> parse_settings(const std::string& text, Settings& s);
// Reads a file; a missing or unreadable file is one problem.
std::vector<std::string> load_settings(const std::string& path, Settings& s);

} // namespace server
