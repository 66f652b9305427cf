// game/players/menus/obj_form_planets.h
// The planet form of the menu: it draws its sprite, the menu's backdrop with the card
// that holds the planet box and the planet button, and nothing else.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class obj_form_planets final : public rt::Instance {
public:
    void on_create() override;
};

void register_obj_form_planets(rt::Game& g);

} // namespace game
