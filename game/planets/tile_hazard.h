// game/planets/tile_hazard.h
// The two hazards, which take health from the local player on every frame of contact
// unless no-clip is on (a moderator crosses them unharmed):
//   obj_block_wo (buzzsaw): stands at its cell's centre, its image (the saw) its shape,
//     turning 3 degrees every 2 frames; -15 while the player meets the 40 × 40 square
//     around the centre, so three frames take a full player below 0.
//   obj_block_wp (lava): -1 while the player meets the cell grown by one pixel each way.
// The damage is dealt in the begin step, before the player's own step, so a player
// brought below 0 respawns on that same frame whichever of the two was created first.
#pragma once

#include "game/planets/obj_tile.h"

namespace game {

inline constexpr double buzzsaw_damage = 15, lava_damage = 1;
inline constexpr double buzzsaw_reach = 20;     // half the side of the square around the centre
inline constexpr double buzzsaw_turn = 3;       // degrees per turn, counter-clockwise
inline constexpr int buzzsaw_turn_frames = 2;

class obj_buzzsaw final : public obj_tile {
public:
    void on_create() override;
    void on_begin_step() override;
    void on_alarm(int index) override;
    void on_draw(rt::Canvas& c) override;
};

class obj_lava final : public obj_tile {
public:
    void on_begin_step() override;
};

// Binds the classes to their kinds; after register_tile_kinds.
void register_hazard_tiles(rt::Game& g);

} // namespace game
