// game/players/menus/obj_checker.h
// The tamper-check object: keeps a banned account out of the game (check_ban sends it
// to the login room) and compares the stored gem count with the game's copy (the global
// `gems`, Base64 of the stored text). The rule that would ban for a difference is not
// the game's to guess, so a difference is only written to the client's debug log, once
// per differing pair; it bans no one. No code of the game creates it; it serves where it
// is placed.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

class obj_checker final : public rt::Instance {
public:
    void on_step() override;
    void on_draw(rt::Canvas&) override {}

    // The last difference written to the log ("" when none yet).
    std::string reported;
};

void register_obj_checker(rt::Game& g);

} // namespace game
