// game/planets/obj_bloc.h
// `obj_bloc`: a lone Dirt block picture with the count 1 beside it, a stack look that
// nothing in the game creates. It has no tile code, no count entry and no behaviour: it
// only draws the Dirt block's image at half size above its position and the 1 above that.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class obj_bloc final : public rt::Instance {
public:
    void on_draw(rt::Canvas& c) override;
};

// Adds the kind (after the tile sprites are registered).
rt::KindIndex register_obj_bloc(rt::Game& g);

} // namespace game
