// game/planets/tile_interactive.cpp
// The interactive tiles' shared helpers and registration (see tile_interactive.h).
#include "game/planets/tile_interactive.h"

#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/tile_art.h"
#include "game/planets/tile_atm.h"
#include "game/planets/tile_chest.h"
#include "game/planets/tile_portal.h"
#include "game/planets/tile_sign.h"
#include "runtime/game.h"
#include "service/orb_stores.h"

namespace game {

// Answers the questions the interactive tiles share about the player, the slot and the store, and
// registers their classes. Store lookups go through the planet context's orb, and callers build
// their keys from planet_slot, skipping the store when it gives nothing.
bool local_player_on(const obj_tile& t) {
    const rt::KindIndex player = t.game->kinds.find("obj_player");
    return player != rt::kind_none && t.game->instance_place(t, t.x, t.y, player) != nullptr;
}

std::optional<int> planet_slot(rt::Game& g) {
    const obj_world* w = world_find(g);
    return w ? w->planet_index : std::nullopt;
}

bool game_entry_exists(rt::Game& g, std::string_view section, const std::string& key) {
    return service::orb_ini_game_exists(planets(g).orb, section, key) == 1;
}

std::string game_entry_text(rt::Game& g, std::string_view section, const std::string& key) {
    // Tested first, so a missing entry gives empty text whatever a read of it would return.
    if (!game_entry_exists(g, section, key)) return "";
    return service::orb_ini_game_read(planets(g).orb, section, key).to_string();
}

void register_interactive_tiles(rt::Game& g) {
    register_interactive_tile_sprites(g.sprites);
    register_sign_tiles(g);
    register_portal_tiles(g);
    register_chest_tiles(g);
    register_atm_tiles(g);
}

} // namespace game
