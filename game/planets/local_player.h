// game/planets/local_player.h
// The local player as the tiles see it: the `obj_player` instance of this client (found
// by kind name, since the players layer builds on this one), its fields by name, and
// the two contact tests the tiles run for it every frame.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

// The local player, or null off a planet or before it stands on one.
rt::Instance* local_player(rt::Game& g);

// Whether the player's shape overlaps the tile's collision shape (a tile without a
// shape is never touched).
bool player_touches(rt::Game& g, const rt::Instance& tile);
// Whether the player's shape overlaps the rectangle from (x1, y1) to (x2, y2), edges in.
bool player_in_rect(rt::Game& g, double x1, double y1, double x2, double y2);

// The player's `team` ("" without a player).
std::string player_team(rt::Game& g);
// Takes `amount` from the player's `player_health`; nothing without a player.
void player_hurt(rt::Game& g, double amount);

} // namespace game
