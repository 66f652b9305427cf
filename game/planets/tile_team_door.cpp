// game/planets/tile_team_door.cpp
// The team doors' shape by the local player's team (see tile_team_door.h).
#include "game/planets/tile_team_door.h"

#include "game/planets/local_player.h"
#include "runtime/game.h"

namespace game {

// Gives a door its image as collision mask while the player's team matches, and an empty shape
// otherwise; a door without a tile counts as blue.
std::string_view obj_team_door::team() const { return tile && tile->name == "obj_block_pr" ? "red" : "blue"; }

void obj_team_door::on_create() {
    obj_tile::on_create();
    choose_shape();
}

// Chosen again at each begin step, so a team changed since creation takes effect.
void obj_team_door::on_begin_step() { choose_shape(); }

void obj_team_door::choose_shape() {
    mask_index = player_team(*game) == team() ? sprite_index : game->sprites.find("spr_shape_none");
}

void register_team_door_tiles(rt::Game& g) {
    for (const char* door : {"obj_block_pb", "obj_block_pr"})
        set_tile_class(g, door, [] { return std::make_unique<obj_team_door>(); });
}

} // namespace game
