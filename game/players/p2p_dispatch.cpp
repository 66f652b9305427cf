// game/players/p2p_dispatch.cpp
// The planets' peer messages (see p2p_dispatch.h).
#include "game/players/p2p_dispatch.h"

#include "game/planets/item_stack.h"
#include "game/planets/obj_world.h"
#include "game/players/game_context.h"

#include <cmath>

namespace game {

void p2p_dispatch_install(GameContext& ctx) {
    if (ctx.hooks.on_p2p) return;
    rt::Game* g = &ctx.game;
    ctx.hooks.on_p2p = [g](double kind, double sender, const std::vector<rt::Value>& args) {
        if (!std::isfinite(sender)) return;
        if (kind == 1) world_on_place(*g, static_cast<int64_t>(sender), args);
        if (kind == 2) item_stack_on_removal(*g, static_cast<int64_t>(sender), args);
    };
}

} // namespace game
