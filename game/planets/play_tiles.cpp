// game/planets/play_tiles.cpp
// Registration of the play tiles (see play_tiles.h).
#include "game/planets/play_tiles.h"

#include "game/planets/special_tile_art.h"
#include "game/planets/tile_hazard.h"
#include "game/planets/tile_ladder.h"
#include "game/planets/tile_pvp.h"
#include "game/planets/tile_race.h"
#include "game/planets/tile_seed.h"
#include "game/planets/tile_snowglobe.h"
#include "game/planets/tile_team_door.h"
#include "runtime/game.h"

namespace game {

void register_play_tiles(rt::Game& g) {
    // The adjusted shapes go in before the tile kinds are registered. A tile image that is not in
    // the table yet is skipped without an error, so the planet sprites must already be there.
    register_special_tile_sprites(g.sprites);
    register_hazard_tiles(g);
    register_ladder_tiles(g);
    register_team_door_tiles(g);
    register_race_tiles(g);
    register_pvp_tiles(g);
    register_snowglobe_tiles(g);
    register_seed_tiles(g);
}

} // namespace game
