// game/players/menus/obj_button_planet.cpp
// The planet button (see obj_button_planet.h).
#include "game/players/menus/obj_button_planet.h"

#include "game/items/gui_press.h"
#include "game/items/obj_inventory.h"
#include "game/planets/planet_lifecycle.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/obj_button_login.h"
#include "game/players/login/login_art.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

namespace game {

namespace {

// Each step turns the text of the planet box into an upper-case key, asks the game store whether
// that planet exists, and sets the caption and hover frame from the result. A press reads the box
// and the store again instead of relying on the caption, then enters, refuses or creates. The
// upper-case form serves only the store lookups; the current world, entering and creating all
// receive the name as typed.
constexpr const char* kind_name = "obj_button_planet";

// The caller must pass the result of planet_name_upper, as both callers here do.
bool planet_exists(GameContext& ctx, const std::string& upper) {
    return service::orb_ini_game_exists(ctx.orb, "planet_bdb_index", rt::Value(upper)) == 1;
}

} // namespace

void obj_button_planet::on_create() {
    sprite_index = game->sprites.find("spr_button_login");
    image_speed = 0;
}

void obj_button_planet::on_step() {
    GameContext& ctx = context(*game);
    const std::string name = planet_name_upper(textbox_text(*game, "obj_textbox_planet"));
    // An empty box skips the store lookup and shows the create caption.
    hint = std::string(!name.empty() && planet_exists(ctx, name) ? text_enter_planet : text_create_planet);
    image_index = mask_contains(game->input.mouse_x, game->input.mouse_y) ? 1 : 0;
}

void obj_button_planet::press() {
    GameContext& ctx = context(*game);
    const std::string typed = textbox_text(*game, "obj_textbox_planet");
    if (typed.empty()) {
        show_notification(*game, NotificationIcon::form, text_fill_planet);
        return;
    }
    const std::string name = planet_name_upper(typed);
    if (planet_exists(ctx, name)) {
        ctx.globals.allowed = 0;
        ctx.globals.currentworld = typed;
        inventory_select_break_tool(*game);
        // Admin rights above 0 end the test early, so the lock entry is looked up only for other
        // players.
        if (service::orb_self_admin_rights(ctx.orb) <= 0 &&
            service::orb_ini_game_exists(ctx.orb, "Locked", rt::Value(name)) == 1) {
            // The return stands outside the dialog test, so a platform without dialogs still
            // refuses the locked planet, just silently.
            if (auto& d = game->platform().dialogs) d->show_message(text_planet_locked);
            return;
        }
        planet_enter(*game, typed);
        return;
    }
    ctx.globals.currentworld = typed;
    inventory_select_break_tool(*game);
    // The order decides when both entries exist: moonblast is asked first, so such a player gets a
    // moon.
    if (service::orb_ini_player_exists(ctx.orb, "status", "moonblast") == 1)
        moon_create(*game, typed);
    else if (service::orb_ini_player_exists(ctx.orb, "status", "marsblast") == 1)
        mars_create(*game, typed);
    else
        planet_create(*game, typed);
}

void obj_button_planet::on_mouse_pressed(rt::MouseButton b) {
    // A press on the raised drawer is the drawer's, not the hidden button's.
    if (b == rt::MouseButton::left && !gui_owns_press(*game)) press();
}

void obj_button_planet::on_draw(rt::Canvas& c) { draw_green_button(c, *this, hint); }

bool obj_button_planet::get_own(std::string_view key, rt::Value& out) const {
    if (key != "hint") return false;
    out = rt::Value(hint);
    return true;
}

void register_obj_button_planet(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_button_planet>(kind_name);
}

} // namespace game
