// game/players/login/object150.h
// The community link button of the login screen: a mouse release inside its area,
// (x + 28, y + 45) to (x + 92, y + 110), opens the community chat's invitation link
// (setting `community_link`) in the system browser.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class object150 final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    // Whether the room point lies in the button's area.
    bool in_area(double px, double py) const;
};

void register_object150(rt::Game& g);

} // namespace game
