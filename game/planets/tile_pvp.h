// game/planets/tile_pvp.h
// obj_block_pvp (PVP Block): its creation turns the planet into a team battle ground
// (the global `pvp` becomes 1), and 5 frames later, while `pvp` is still 1, it writes
// both team scores as 0 when the blue one is missing:
//   game   pvp > NAME + "blue"    blue team's score
//   game   pvp > NAME + "red"     red team's score
// The world ends the mode when no block stands 15 frames after its creation, and the
// last player to leave deletes the scores; scoring on a death is pvp_death's.
#pragma once

#include "game/planets/obj_tile.h"

#include <string>

namespace game {

inline constexpr int pvp_scores_after = 5;   // frames from creation to the score check

class obj_pvp_block final : public obj_tile {
public:
    void on_create() override;
    void on_alarm(int index) override;
};

// The score keys of a planet.
std::string pvp_key_blue(const std::string& planet_name);
std::string pvp_key_red(const std::string& planet_name);

// A death of the local player in PvP mode, before the respawn: the player's team
// loses 10 points and the other gains 50 (both told in the chat), and the respawn point
// becomes the nearest gravestone of the player's team when one stands (red:
// obj_wall_pr, blue: obj_wall_pb). Nothing for a player of no team or outside PvP mode.
void pvp_death(rt::Game& g, const std::string& team);

void register_pvp_tiles(rt::Game& g);

} // namespace game
