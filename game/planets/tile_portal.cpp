// game/planets/tile_portal.cpp
// The portals (see tile_portal.h).
#include "game/planets/tile_portal.h"

#include "game/items/obj_inventory.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_interactive.h"
#include "game/planets/tile_rules.h"
#include "game/planets/tile_store_keys.h"
#include "runtime/canvas.h"
#include "runtime/game.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

namespace game {

namespace {

// Turns a held button on a portal tile into a move to another planet. The destination text is read
// from the store under the planet name and tile code, and the tile's kind picks the section.
// Drawing and entering both read it afresh, so an edited name takes effect at once. Entering runs
// the refusal checks first and changes the globals and the selected tool only after they pass.
std::string_view section_of(const obj_tile& t) {
    return t.tile && t.tile->name == "obj_wall_ge" ? section_gingerbread : section_portal_text;
}

} // namespace

std::string portal_refusal(rt::Game& g, std::string_view destination) {
    PlanetContext& p = planets(g);
    // The filter must return the name unchanged, so a text it would alter is refused, not quietly
    // corrected into another planet's name.
    if (destination.empty() || portal_text_filter(destination) != destination) return std::string(text_land_does_not_exist);
    const std::string name = planet_name_upper(destination);
    if (p.hooks.name_inappropriate && p.hooks.name_inappropriate(name)) return std::string(text_name_not_allowed);
    if (service::orb_ini_game_exists(p.orb, "planet_bdb_index", rt::Value(name)) != 1)
        return std::string(text_land_does_not_exist);
    // Rights are asked first, so a player who has them skips the lock lookup and enters a locked
    // planet.
    if (service::orb_self_admin_rights(p.orb) <= 0 && service::orb_ini_game_exists(p.orb, "Locked", rt::Value(name)) == 1)
        return std::string(text_portal_locked);
    return "";
}

std::string obj_portal::destination() const {
    return game_entry_text(*game, section_of(*this), planet_tile_key(planet().globals.planet_name, code));
}

bool obj_portal::enter() {
    PlanetContext& p = planet();
    const std::string to = destination();
    const std::string refused = portal_refusal(*game, to);
    if (!refused.empty()) {
        // Said once for a hold, not on every frame the button stays down.
        const int64_t now = game->frame_count();
        // A refusal at frame 100 speaks; at 101 it equals refused_frame + 1 and stays quiet, yet
        // still moves the mark on. After a gap, say at 103, it speaks again.
        if (now != refused_frame + 1 && p.hooks.add_chat_line) p.hooks.add_chat_line(refused);
        refused_frame = now;
        return false;
    }
    // Building stays locked until the new planet's player lifts it.
    p.globals.allowed = 0;
    p.globals.currentworld = to;
    inventory_select_break_tool(*game);
    return planet_enter_saved(*game, to) == 1;
}

void obj_portal::on_hold(HoldStage stage, const TileHold&) {
    if (stage != HoldStage::done || broken) return;
    if (inventory_selected_item(*game) == "editing_tool" || !local_player_on(*this)) return;
    enter();
}

void obj_portal::on_draw(rt::Canvas& c) {
    draw_tile(c);
    if (!local_player_on(*this) || inventory_selected_item(*game) == "editing_tool") return;
    PlanetContext& p = planet();
    const std::string to = destination();
    // The bubble is left out for an empty destination, but the enter sign is still drawn.
    if (!to.empty() && p.hooks.draw_speech) p.hooks.draw_speech(c, x + 16, y - 16, portal_text_filter(to));
    c.draw_sprite(game->sprites.find("spr_portalenter"), 0, x, y - 8);
}

void register_portal_tiles(rt::Game& g) {
    for (const char* kind : {"obj_wall_f0", "obj_wall_ge"})
        set_tile_class(g, kind, [] { return std::make_unique<obj_portal>(); });
}

} // namespace game
