// game/players/setup/planet_hooks.h
// What the game gives the planets: their hooks into the chat, the notifications, the
// inventory drawer, the dialogs and the build rules, and the play room's shape and
// instances (the world object and the sky).
#pragma once

#include "runtime/game.h"

#include <vector>

namespace game {

struct GameContext;

// Fills the planets' hooks that are still empty; each looks its target up when called,
// so parts registered later (the drawer, the chat) are reached too.
void bind_planet_hooks(GameContext& ctx);

// rm_play: the planet's 1536 × 1024 pixels seen through a 1408 × 800 view.
void play_room_shape(rt::RoomInfo& room);
std::vector<rt::RoomInfo::Placement> play_room_instances(const rt::Game& g);

} // namespace game
