// game/planets/obj_placed.cpp
// The placement flash (see obj_placed.h).
#include "game/planets/obj_placed.h"

#include "runtime/game.h"

#include <cmath>

namespace game {

void obj_placed::on_create() {
    // Rounds to the nearest cell corner: x = 70 gives 64, x = 80 gives 96.
    x = std::round(x / 32.0) * 32.0;
    y = std::round(y / 32.0) * 32.0;
    image_speed = 1;
    // Lower depths draw in front, so the flash covers tiles at depths 0 and 10.
    depth = -10;
}

void obj_placed::on_animation_end() { game->instance_destroy(id); }

rt::KindIndex register_obj_placed(rt::Game& g) {
    rt::KindInfo k;
    k.name = "obj_placed";
    k.sprite = g.sprites.find("spr_placed");
    k.make = [] { return std::make_unique<obj_placed>(); };
    return g.kinds.add(std::move(k));
}

} // namespace game
