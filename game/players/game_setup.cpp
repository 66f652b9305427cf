#include "game/players/game_setup.h"

namespace game {

// The first room; replaced by the start-up room once the start-up object exists.
void register_game(rt::Game& g, const GameOptions&) {
    rt::RoomInfo first;
    first.name = "rm_init";
    first.background = rt::make_color_rgb(24, 28, 48);
    g.rooms.add(std::move(first));
}

} // namespace game
