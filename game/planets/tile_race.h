// game/planets/tile_race.h
// The tiles that act when the local player touches them (on every frame of contact):
//   obj_block_wy (checkpoint): the world's checkpoint becomes its code and position, so
//     the next respawn is there instead of at the spawn block; breaking it later keeps it.
//   obj_block_wu (race start flag): starts a race (the world's `race` 0 becomes 1).
//   obj_block_wi (race end flag): ends a running race and tells everyone on the planet
//     "`2NAME`1 has finished at `2M:S`1!", M and S the minute and second of the device's
//     local time of day (whole numbers, no leading zeros): the time of the finish, not
//     the time the race took. Without a race it sends nothing.
// Each client keeps its own race and checkpoint; entering a planet starts with neither.
#pragma once

#include "game/planets/obj_tile.h"

#include <cstdint>
#include <string>

namespace game {

class obj_checkpoint final : public obj_tile {
public:
    void on_step() override;
};

class obj_race_flag final : public obj_tile {
public:
    void on_step() override;
    bool is_end() const;
};

// The race line for a finisher at a local time of day (minute and second 0 to 59).
std::string race_finish_line(const std::string& name, int minute, int second);
// The minute and second of the local time of day at a Unix time.
void local_minute_second(int64_t unix_seconds, int& minute, int& second);

void register_race_tiles(rt::Game& g);

} // namespace game
