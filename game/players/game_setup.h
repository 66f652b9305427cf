// game/players/game_setup.h
// Registers the game's object kinds and rooms with a runtime game, so that main()
// (and the end-to-end tests) can start the game the same way.
#pragma once

#include "runtime/game.h"

#include <string>

namespace game {

struct GameOptions {
    std::string server_host;   // "" keeps the configured host
    int server_port = 0;       // 0 keeps the configured port
    std::string save_dir = ".";
    bool headless = false;
};

// Fills g's kind and room tables; g.start() then enters the first room.
void register_game(rt::Game& g, const GameOptions& options);

} // namespace game
