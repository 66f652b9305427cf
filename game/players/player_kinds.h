// game/players/player_kinds.h
// Registers the players' sprites and kinds with a game: the figure art and the sprites
// around it, obj_player, obj_other_player and the five skin pickers.
#pragma once

namespace rt {
class Game;
}

namespace game {

void register_players(rt::Game& g);

} // namespace game
