// game/players/setup/player_kinds.cpp
#include "game/players/setup/player_kinds.h"

#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_pvp.h"
#include "game/players/avatars/figure_art.h"
#include "game/players/core/game_context.h"
#include "game/players/hud/hud_art.h"
#include "game/players/hud/obj_gui.h"
#include "game/players/hud/obj_options.h"
#include "game/players/hud/obj_pan.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/avatars/obj_player.h"
#include "game/players/avatars/player_art.h"
#include "game/players/avatars/player_skins.h"
#include "runtime/game.h"

namespace game {

void register_players(rt::Game& g) {
    // Sprites first: the kinds take their masks from them.
    register_figure_sprites(g.sprites);
    register_player_sprites(g.sprites);
    register_hud_sprites(g.sprites);
    register_obj_player(g);
    register_obj_other_player(g);
    register_skin_pickers(g);
    register_obj_gui(g);
    register_obj_options(g);
    register_obj_pan_and_music(g);
    // The player's respawn (with its PvP scoring) and the planet dialog's answers go to
    // the planets' lifecycle.
    GameContext& ctx = context(g);
    rt::Game* game = &g;
    if (!ctx.hooks.planet_restart) ctx.hooks.planet_restart = [game] { planet_restart(*game); };
    if (!ctx.hooks.pvp_death) ctx.hooks.pvp_death = [game](const std::string& team) { pvp_death(*game, team); };
    if (!ctx.hooks.on_option)
        ctx.hooks.on_option = [game](const std::string& name, int choice) { return on_option(*game, name, choice); };
}

} // namespace game
