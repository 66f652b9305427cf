// game/players/menus/obj_checker.h
// The tamper-check object: keeps a banned account out of the game (check_ban sends it
// to the login room) and compares the stored gem count with the game's copy (the global
// `gems`, Base64 of the stored text); a difference bans the account (tamper_checks.h).
// It stands in the side rooms.
#pragma once

#include "runtime/instance.h"

namespace rt {
class Game;
}

namespace game {

class obj_checker final : public rt::Instance {
public:
    void on_step() override;
    void on_draw(rt::Canvas&) override {}
};

void register_obj_checker(rt::Game& g);

} // namespace game
