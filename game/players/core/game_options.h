// game/players/core/game_options.h
// How the game was started (server override, save folder, headless); the context keeps
// them, and register_game takes them.
#pragma once

#include <string>

namespace game {

struct GameOptions {
    std::string server_host;   // "" keeps the configured host
    int server_port = 0;       // 0 keeps the configured port
    std::string save_dir = ".";
    bool headless = false;
};

} // namespace game
