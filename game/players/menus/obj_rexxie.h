// game/players/menus/obj_rexxie.h
// The creature: with no block tile 3 pixels below it, it falls 5 pixels a step and stands
// still horizontally; on the ground it walks towards the local player's x at 3 pixels a
// step, keeping its own y. No code of the game creates it; it serves where it is placed.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

class obj_rexxie final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;

    double hp = 100, max_hp = 100;
    std::string state = "idle";

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
};

void register_obj_rexxie(rt::Game& g);

} // namespace game
