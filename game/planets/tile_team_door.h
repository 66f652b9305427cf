// game/planets/tile_team_door.h
// obj_block_pb (Blue Door) and obj_block_pr (Red Door): decorations drawn for everyone
// whose collision shape is their image only while the local player's `team` is the
// door's ("blue", "red"); otherwise they have none, so they are neither touched nor
// clicked, and only a player of the door's team can break one. The row writer stores a
// door by its cell, so a save by a player of another team (or none) keeps it.
#pragma once

#include "game/planets/obj_tile.h"

#include <string_view>

namespace game {

class obj_team_door final : public obj_tile {
public:
    void on_create() override;
    void on_begin_step() override;

    // The team the door answers: "blue" or "red".
    std::string_view team() const;

private:
    void choose_shape();
};

void register_team_door_tiles(rt::Game& g);

} // namespace game
