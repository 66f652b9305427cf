// game/players/setup/game_setup.h
// Registers the game's object kinds and rooms with a runtime game, so that main()
// (and the end-to-end tests) can start the game the same way.
#pragma once

#include "game/players/core/game_options.h"
#include "runtime/game.h"

namespace game {

// Fills g's kind and room tables; g.start() then enters the first room.
void register_game(rt::Game& g, const GameOptions& options);

} // namespace game
