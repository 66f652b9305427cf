// game/players/menus/obj_button_planet.h
// The planet button of the menu: "Enter planet" while the game store knows the name in
// the planet box, else "Create planet". Pressed, it enters that planet (refused for a
// locked planet unless the player is a moderator) or creates it from the template the
// player's blasts choose (moon, mars, else an ordinary planet); creating does not enter.
#pragma once

#include "runtime/instance.h"

#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

inline constexpr std::string_view text_fill_planet = "Please fill planet name textbox";
inline constexpr std::string_view text_planet_locked = "This Planet is Locked";
inline constexpr std::string_view text_enter_planet = "Enter planet";
inline constexpr std::string_view text_create_planet = "Create planet";

class obj_button_planet final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_mouse_pressed(rt::MouseButton b) override;

    std::string hint = std::string(text_create_planet);

    // What a press does (also called by tests).
    void press();

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
};

void register_obj_button_planet(rt::Game& g);

} // namespace game
