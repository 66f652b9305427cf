// game/players/login/obj_form_login.h
// The login form: it sets the game's `version` to 69 when it is created, draws the
// screen's backdrop, card and title behind the other parts, and shows "Version 0.977"
// 180 pixels from the right edge and 50 from the bottom of the room.
#pragma once

#include "runtime/instance.h"

#include <string_view>

namespace rt {
class Game;
}

namespace game {

inline constexpr double login_form_version = 69;
inline constexpr std::string_view text_version = "Version 0.977";

class obj_form_login final : public rt::Instance {
public:
    void on_create() override;
    void on_draw(rt::Canvas& c) override;
};

void register_obj_form_login(rt::Game& g);

} // namespace game
