// game/planets/tile_ladder.h
// obj_block_wx (ladder): a solid tile whose shape follows the local player's height. For
// a player level with it or below it (the player's y + 12 past the ladder's top) it has
// no shape, so the player walks and rises through it; for a player above it, its
// foothold (special_tile_art.h) carries the player. A column of ladders is climbed by
// jumping from foothold to foothold. The shape is chosen in the begin step, before the
// player moves. The held button takes the ladder anywhere on its cell, as any tile
// there, so a ladder beside the player can still be broken.
#pragma once

#include "game/planets/obj_tile.h"

namespace game {

inline constexpr double ladder_level = 12;   // the player counts as above while y + 12 <= the ladder's y

class obj_ladder final : public obj_tile {
public:
    void on_create() override;
    void on_begin_step() override;
    bool under_point(double px, double py) const override;

private:
    void choose_shape();
};

void register_ladder_tiles(rt::Game& g);

} // namespace game
