// game/players/core/obj_server.cpp
// obj_server, on_disconnect and check_ban.
#include "game/players/core/obj_server.h"

#include "game/players/core/game_context.h"
#include "game/players/core/tamper_checks.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_connection.h"
#include "service/orb_driver.h"
#include "service/orb_errors.h"
#include "service/orb_logout.h"
#include "service/orb_time.h"

#include <algorithm>
#include <cctype>

namespace game {

// Passes the runtime's events to the service client kept in the game's context, which also holds
// the state these methods share. Creation initialises the client; game start configures it, resets
// the start globals and asks for the next room. From then on steps, network events and drawing
// feed the client until game end logs it out. A disconnect restarts the whole game, and the ban
// check reads a record from the client's stored data.
GameContext& obj_server::ctx() const { return context(*game); }

void obj_server::on_create() { service::orb_init(ctx().orb, kind); }

void obj_server::on_game_start() {
    GameContext& c = ctx();
    service::Orb& orb = c.orb;
    // Nothing happened since the creation event, so this starts from a fresh state.
    service::orb_init(orb, kind);
    service::orb_settings(orb, 1.0, 1.0, game->kinds.find("obj_player"), game->kinds.find("obj_other_player"));
    // Adverts are optional: when the platform has none, the start goes on without them.
    if (auto& ads = game->platform().adverts) {
        ads->init(c.settings.ad_app_id);
        ads->interstitial_load(c.settings.interstitial_unit_id);
    }
    service::orb_script_set_p2p(orb, c.on_p2p_script);
    // Kicks and lost connections run the same script, so both are handled alike.
    service::orb_script_set_kick(orb, c.on_disconnect_script);
    service::orb_script_set_connection_lost(orb, c.on_disconnect_script);
    service::orb_message_reporting(orb, 0.0);
    game->gui_width = 1408;
    game->gui_height = 800;
    if (c.hooks.keyboard_init) c.hooks.keyboard_init();
    service::orb_debug_hide_errors(orb);
    service::orb_debug_enable(orb);
    GameGlobals& g = c.globals;
    g.destroy = "";
    g.access = 0;
    g.weapon_power = 0;
    g.planet_name = "<Menu>";
    g.version = 32;
    g.friend_ = "";
    c.items.drag = 0;
    // Answers to requests of a run before a restart never come.
    c.planets.session_requests = 0;
    c.planets.destroy_pending.clear();
    // Asked for last, once the callbacks, settings and globals are set for the next room.
    game->room_goto_next();
}

void obj_server::on_step() { service::orb_step(ctx().orb); }

// What the frame's tamper checks asked for is done once, after every step has run.
void obj_server::on_end_step() { tamper_flush(ctx()); }

void obj_server::on_async_networking(const rt::NetworkEvent& e) { service::orb_network(ctx().orb, e); }

void obj_server::on_draw(rt::Canvas&) { service::orb_draw(ctx().orb); }

void obj_server::on_room_start() {
    GameContext& c = ctx();
    if (c.hooks.keyboard_init) c.hooks.keyboard_init();
}

void obj_server::on_game_end() { service::orb_logout(ctx().orb); }

// Alarm 1 names whatever receiver holds when it fires, not when it was set, and without a chat
// hook it does nothing.
void obj_server::on_alarm(int index) {
    GameContext& c = ctx();
    if (index == 0) {
        c.globals.destroy = "";
    } else if (index == 1 && c.hooks.add_chat_line) {
        c.hooks.add_chat_line("`1Sorry, `2" + receiver + "`1 is offline and did not receive your private message.");
    }
}

void on_disconnect(GameContext& ctx, const std::string&) {
    if (auto& d = ctx.game.platform().dialogs) d->show_message("Connection lost!");
    ctx.game.game_restart();
}

bool check_ban(GameContext& ctx) {
    service::Orb& orb = ctx.orb;
    auto it = orb.__ini_game.find(ban_record_key(orb.__name));
    if (it == orb.__ini_game.end()) return false;
    const double until = it->second.to_number();
    const double now = service::orb_time(orb);
    // The record holds the time the ban ends: with 500 stored and the clock at 440 the notice says
    // 60, and at 500 the ban is over. Written as a negation, the test also treats a NaN as no ban.
    if (!(until > now)) return false;
    if (auto& d = ctx.game.platform().dialogs) d->show_message("You are banned");
    if (ctx.hooks.notify)
        ctx.hooks.notify("Your account is banned for `2" + rt::format_number(until - now) + " `1seconds.");
    ctx.game.room_goto(ctx.rm_login);
    return true;
}

} // namespace game
