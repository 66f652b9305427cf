// game/players/menus/obj_checker.cpp
// The tamper-check object (see obj_checker.h).
#include "game/players/menus/obj_checker.h"

#include "game/players/core/game_context.h"
#include "game/players/core/obj_server.h"
#include "game/players/core/tamper_checks.h"
#include "runtime/game.h"

namespace game {

// Each step runs the ban check first and compares the stored gems only when it returns false, so a
// step that finds a ban ends before the gem comparison.
void obj_checker::on_step() {
    GameContext& c = context(*game);
    if (check_ban(c)) return;
    tamper_check_stored_gems(c);
}

void register_obj_checker(rt::Game& g) {
    if (g.kinds.find("obj_checker") == rt::kind_none) g.kinds.add<obj_checker>("obj_checker");
}

} // namespace game
