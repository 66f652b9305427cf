// game/players/login/obj_checkbox_no_account.h
// The check box "I don't have an account": a mouse release on it toggles `checked`.
// While it is checked the Continue button registers instead of logging in, and the
// e-mail box is shown (its visibility follows `checked` every step).
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

class obj_checkbox_no_account final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    int checked = 0;
    std::string name = "I don't have an account";

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;
};

// Whether the check box of the room exists and is checked.
bool no_account_checked(const rt::Game& g);

void register_obj_checkbox_no_account(rt::Game& g);

} // namespace game
