// game/planets/play_tiles.h
// The tile kinds that shape play on a planet: hazards, ladder, team doors, checkpoint
// and race flags, the PvP block, the snowglobe and the seeds; their shapes and classes.
#pragma once

namespace rt {
class Game;
}

namespace game {

// After register_planet_sprites and register_tile_kinds.
void register_play_tiles(rt::Game& g);

} // namespace game
