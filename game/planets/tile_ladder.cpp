// game/planets/tile_ladder.cpp
// The ladder's shape by the player's height (see tile_ladder.h).
#include "game/planets/tile_ladder.h"

#include "game/planets/local_player.h"
#include "runtime/game.h"

namespace game {

// Picks the tile's collision mask from the local player's height, once at creation and again in
// every begin step, so the choice follows the player as they climb or fall.
void obj_ladder::on_create() {
    obj_tile::on_create();
    choose_shape();
}

void obj_ladder::on_begin_step() { choose_shape(); }

void obj_ladder::choose_shape() {
    const rt::Instance* p = local_player(*game);
    // For a ladder at y 320, a player at y 308 still counts as above; at 309 the masked sprite
    // takes over.
    const bool level_or_below = p && p->y + ladder_level > y;
    mask_index = game->sprites.find(level_or_below ? "spr_block_wxmasked" : "spr_block_wx");
}

bool obj_ladder::under_point(double px, double py) const { return px >= x && px < x + 32 && py >= y && py < y + 32; }

void register_ladder_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_wx", [] { return std::make_unique<obj_ladder>(); });
}

} // namespace game
