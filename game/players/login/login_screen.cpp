// game/players/login/login_screen.cpp
// Registration of the login screen with a game (see login_screen.h).
#include "game/players/login/login_screen.h"

#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "game/players/login/login_results.h"
#include "game/players/login/obj_button_login.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "game/players/login/obj_form_login.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "game/players/login/object150.h"
#include "game/players/core/screen_keyboard.h"

#include <map>
#include <mutex>

namespace game {

namespace {

// One screen state per game, found by the game's address. The state itself is kept alive
// by the game's kind table (the Continue button's kind holds it), so it ends with its game.
std::mutex registry_mu;
std::map<const rt::Game*, std::weak_ptr<LoginScreen>>& registry() {
    static std::map<const rt::Game*, std::weak_ptr<LoginScreen>> r;
    return r;
}

} // namespace

LoginScreen* find_login_screen(const rt::Game& g) {
    std::lock_guard<std::mutex> lock(registry_mu);
    const auto it = registry().find(&g);
    if (it == registry().end()) return nullptr;
    return it->second.lock().get();
}

void register_login_screen(rt::Game& g, GameContext& ctx) {
    if (find_login_screen(g)) return;
    auto screen = std::make_shared<LoginScreen>();
    screen->backend = make_orb_login_backend(ctx);
    {
        std::lock_guard<std::mutex> lock(registry_mu);
        auto& r = registry();
        for (auto it = r.begin(); it != r.end();) it = it->second.expired() ? r.erase(it) : std::next(it);
        r[&g] = screen;
    }

    register_game_fonts(g);
    register_login_sprites(g.sprites);
    register_obj_notification(g);
    register_obj_textbox(g);
    register_obj_checkbox_no_account(g);
    register_obj_form_login(g);
    register_object150(g);
    register_obj_button_login(g);
    if (rt::KindInfo* k = g.kinds.get_mut(g.kinds.find("obj_button_login"))) {
        std::shared_ptr<LoginScreen> keep = screen;
        k->make = [keep] { return std::make_unique<obj_button_login>(); };
    }

    GameContext* c = &ctx;
    screen->on_login_script = ctx.orb.scripts.add("on_login", [c](const service::ScriptCall& call) {
        on_login(*c, call.args.empty() ? -1.0 : call.args[0].to_number());
        return rt::Value(0.0);
    });
    screen->on_register_script = ctx.orb.scripts.add("on_register", [c](const service::ScriptCall& call) {
        on_register(*c, call.args.empty() ? -1.0 : call.args[0].to_number());
        return rt::Value(0.0);
    });
    // Starting the keyboard (at game start and every room start) leaves it hidden, so no
    // field of the last room keeps receiving text.
    if (!ctx.hooks.keyboard_init) ctx.hooks.keyboard_init = [&g] { keyboard_virtual_hide(g); };
    if (!ctx.hooks.notify)
        ctx.hooks.notify = [&g](const std::string& text) { show_notification(g, NotificationIcon::general, text); };
}

std::vector<rt::RoomInfo::Placement> login_room_instances(const rt::Game& g) {
    namespace L = login_layout;
    const auto k = [&g](const char* name) { return g.kinds.find(name); };
    // The check box comes before the e-mail box, so the box's visibility is right from the first step.
    return {
        {k("obj_form_login"), 0, 0},
        {k("obj_notification"), 0, 0},
        {k("obj_textbox_username"), L::box_x, L::username_y},
        {k("obj_textbox_password"), L::box_x, L::password_y},
        {k("obj_checkbox_no_account"), L::checkbox_x, L::checkbox_y},
        {k("obj_textbox_email"), L::box_x, L::email_y},
        {k("obj_button_login"), L::box_x, L::button_y},
        {k("object150"), L::link_x, L::link_y},
    };
}

} // namespace game
