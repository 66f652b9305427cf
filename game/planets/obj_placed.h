// game/planets/obj_placed.h
// The flash where a tile was placed: it stands on its cell, plays its frames once and
// removes itself at the end of its animation. Not saved with the planet.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class obj_placed final : public rt::Instance {
public:
    void on_create() override;
    void on_animation_end() override;
};

// Registers the kind; answers its index.
rt::KindIndex register_obj_placed(rt::Game& g);

} // namespace game
