// game/players/menus/obj_form_planets.cpp
// The planet form (see obj_form_planets.h).
#include "game/players/menus/obj_form_planets.h"

#include "runtime/game.h"

namespace game {

void obj_form_planets::on_create() {
    sprite_index = game->sprites.find("spr_form_planets");
    // Behind everything else of the room.
    depth = 1000;
}

void register_obj_form_planets(rt::Game& g) {
    if (g.kinds.find("obj_form_planets") == rt::kind_none) g.kinds.add<obj_form_planets>("obj_form_planets");
}

} // namespace game
