// game/players/p2p_dispatch.cpp
// The planets' peer messages (see p2p_dispatch.h).
#include "game/players/p2p_dispatch.h"

#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/tile_code.h"
#include "game/players/game_context.h"

#include <cmath>

namespace game {

void p2p_dispatch_install(GameContext& ctx) {
    if (ctx.hooks.on_p2p) return;
    rt::Game* g = &ctx.game;
    ctx.hooks.on_p2p = [g](double kind, double sender, const std::vector<rt::Value>& args) {
        if (!std::isfinite(sender)) return;
        const auto from = static_cast<int64_t>(sender);
        if (kind == 1) world_on_place(*g, from, args);
        obj_world* w = world_find(*g);
        if (!w || !world_sender_has_access(*g, *w, from) || args.empty()) return;
        // A removal, and an owner change to nobody or to the sender itself.
        if (kind == 2 && parse_tile_code(args[0].to_string())) tile_destroy_by_code(*g, args[0].to_string());
        const std::string owner = args[0].to_string();
        if (kind == 4 && (owner.empty() || owner == std::to_string(from))) {
            w->planet_owner = owner;
            world_arm_save(*g, save_after_owner);
        }
    };
}

} // namespace game
