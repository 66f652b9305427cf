// game/players/login/obj_button_login.h
// The Continue button of the login screen. Pressed, it checks that the user name and
// the password are filled, then logs in as "TL_" + the user name with on_login as the
// result script, or, while "I don't have an account" is checked, registers that account
// with on_register. While the request waits for its result (`loading`), the screen is
// darkened and a spinner turns by -3 degrees a frame.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

inline constexpr std::string_view text_fill_username = "Please fill username textbox";
inline constexpr std::string_view text_fill_password = "Please fill password textbox";
// The prefix of every account name of the game.
inline constexpr std::string_view account_prefix = "TL_";

class obj_button_login final : public rt::Instance {
public:
    void on_create() override;
    void on_mouse_pressed(rt::MouseButton b) override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_draw_gui(rt::Canvas& c) override;

    std::string hint = "Continue";
    int loading = 0;
    double rot = 0;

    // What a press does (also called by tests).
    void press();

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;
};

// Sets `loading` of the Continue button when it exists.
void set_button_login_loading(rt::Game& g, int loading);

// The green button's face (the sprite in its hover frame) with its caption centred on it
// and a dark shade under the caption; the menu's planet button has the same look.
void draw_green_button(rt::Canvas& c, const rt::Instance& button, const std::string& caption);

void register_obj_button_login(rt::Game& g);

} // namespace game
