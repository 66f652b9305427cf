// game/players/menus/obj_delete.cpp
// The planet maintenance tool (see obj_delete.h).
#include "game/players/menus/obj_delete.h"

#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/obj_notification.h"
#include "runtime/game.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

namespace game {

namespace {
// Steps through the planet slots by one number, `viewing`, whose text form is the key of the slot
// in the store. Each step reads the name in that slot, may remove the planet and then handles the
// arrow keys; drawing reads the same slot again. Both stop at once without admin rights.
std::string slot_key(double viewing) { return rt::Value(viewing).to_string(); }
} // namespace

bool obj_delete::admin() const { return service::orb_self_admin_rights(context(*game).orb) > 0; }

// The name must be the one read from the current slot: the first entry is deleted by slot number,
// the other three by name. The number may move on only after the slot's own entry is gone.
void obj_delete::remove(const std::string& name, const char* text) {
    service::Orb& o = context(*game).orb;
    service::orb_ini_game_delete(o, "bdb_planet_index", slot_key(viewing));
    service::orb_ini_game_delete(o, "planet_bdb_index", name);
    service::orb_ini_game_delete(o, "planet_owner", name);
    service::orb_ini_game_delete(o, "planet_lock_owner", name);
    show_notification(*game, NotificationIcon::tool, text);
    viewing += 1;
}

void obj_delete::on_step() {
    if (!admin()) return;
    service::Orb& o = context(*game).orb;
    const std::string name = service::orb_ini_game_read(o, "bdb_planet_index", slot_key(viewing)).to_string();
    // With owner records for the planets in slots 3 and 4 but not 5, one step removes 3, the next
    // removes 4, and the tool rests at 5. An empty slot is left alone, even when Space is pressed.
    if (!name.empty() && service::orb_ini_game_exists(o, "planet_owner", name) == 1) remove(name, "Auto deleted!");
    else if (!name.empty() && game->input.keyboard_check_pressed(rt::vk::space)) remove(name, "Manual deleted!");
    if (game->input.keyboard_check_pressed(rt::vk::right)) viewing += 1;
    if (game->input.keyboard_check_pressed(rt::vk::left) && viewing > 0) viewing -= 1;
}

void obj_delete::on_draw(rt::Canvas& c) {
    if (!admin()) return;
    service::Orb& o = context(*game).orb;
    const rt::Color col = c.color();
    c.set_font(fnt_main);
    c.set_color(rt::c_white);
    c.draw_text(x, y, service::orb_ini_game_read(o, "bdb_planet_index", slot_key(viewing)).to_string());
    c.draw_text(x, y + 64, slot_key(viewing));
    c.set_color(col);
}

bool obj_delete::get_own(std::string_view key, rt::Value& out) const {
    if (key != "viewing") return false;
    out = rt::Value(viewing);
    return true;
}

void register_obj_delete(rt::Game& g) {
    if (g.kinds.find("obj_delete") == rt::kind_none) g.kinds.add<obj_delete>("obj_delete");
}

} // namespace game
