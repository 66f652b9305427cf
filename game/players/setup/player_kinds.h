// game/players/setup/player_kinds.h
// Registers the players' sprites and kinds with a game: the figure art and the sprites
// around it, obj_player, obj_other_player, the five skin pickers, the HUD obj_gui, the
// dialog obj_options, obj_pan and the two music objects.
#pragma once

namespace rt {
class Game;
}

namespace game {

void register_players(rt::Game& g);

} // namespace game
