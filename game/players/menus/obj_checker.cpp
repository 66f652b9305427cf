// game/players/menus/obj_checker.cpp
// The tamper-check object (see obj_checker.h).
#include "game/players/menus/obj_checker.h"

#include "game/items/safe_ini_player.h"
#include "game/players/core/game_context.h"
#include "game/players/core/obj_server.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_errors.h"

namespace game {

void obj_checker::on_step() {
    GameContext& c = context(*game);
    if (check_ban(c)) return;
    // The game's copy is set at the first change of the balance; before that there is nothing to compare.
    if (c.globals.gems.empty() || !c.items.player_store) return;
    const std::string stored = safe_ini_player_read_string(*c.items.player_store, "status", "gems");
    if (rt::base64_encode(stored) == c.globals.gems) return;
    const std::string pair = stored + " / " + rt::base64_decode(c.globals.gems);
    if (pair == reported) return;
    reported = pair;
    service::XRelay_debug(c.orb, "gem count differs from the game's copy (stored / copy): " + pair + " for " +
                                     service::orb_self_name(c.orb));
}

void register_obj_checker(rt::Game& g) {
    if (g.kinds.find("obj_checker") == rt::kind_none) g.kinds.add<obj_checker>("obj_checker");
}

} // namespace game
