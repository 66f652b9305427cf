// game/players/login/login_results.cpp
// on_login and on_register (see login_results.h).
#include "game/players/login/login_results.h"

#include "game/items/inventory_store.h"
#include "game/items/safe_ini_player.h"
#include "game/players/core/game_context.h"
#include "game/players/login/login_backend.h"
#include "game/players/login/login_screen.h"
#include "game/players/login/obj_button_login.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "game/players/core/screen_keyboard.h"
#include "runtime/platform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr std::string_view oops_wrong = "`4Oops`1, something went wrong, try again!";
constexpr std::string_view oops_no_account = "`4Oops`1, account with that name doesn't exist!";
constexpr std::string_view oops_password = "`4Oops`1, the password you entered is wrong!";
constexpr std::string_view oops_full = "`4Oops`1, too much players are online, come back later!";
constexpr std::string_view oops_online = "`4Oops`1, this account is already online!";
constexpr std::string_view oops_banned = "`4Oops`1, your account is banned!";
constexpr std::string_view oops_try_again = "`4Oops`1, try again!";
constexpr std::string_view oops_offline = "`4Oops`1, no internet connection, try again later!";

// Results arrive as numbers; only whole numbers name a result.
bool whole(double code, int& out) {
    if (!std::isfinite(code) || code != std::floor(code) || std::abs(code) > 1e6) return false;
    out = static_cast<int>(code);
    return true;
}

// Whether two names are one account's, which the service matches ignoring ASCII letter case.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The first three characters ("TL_") cut from an account name.
std::string without_prefix(const std::string& account) { return utf8_from(account, 3); }

void first_login_defaults(GameContext& ctx, LoginBackend& b) {
    PlayerStore& store = b.player_store();
    rt::Random& random = ctx.game.platform().random;
    if (!store.orb_ini_player_exists(inventory_item_section, "1")) {
        Inventory inv{&store, {}};
        inventory_item_set(inv, rt::Value("break_tool"), rt::Value(1));
        inventory_item_set(inv, rt::Value("editing_tool"), rt::Value(1));
    }
    if (!safe_ini_player_exists(store, "status", "level")) safe_ini_player_write(store, random, "status", "level", 1);
    if (!safe_ini_player_exists(store, "status", "gems")) safe_ini_player_write(store, random, "status", "gems", 0);
}

} // namespace

std::string_view login_result_text(int code) {
    switch (code) {
    case 1: return oops_wrong;
    case 2: return oops_no_account;
    case 3: return oops_password;
    case 4: return oops_full;
    case 5:
    case 6: return oops_online;
    case 7:
    case 8:
    case 10: return oops_banned;
    case 9: return oops_try_again;
    case 11: return oops_no_account;
    case 12:
    case 13:
    // The client's own code for a connection that is down when the result is read.
    case 24: return oops_offline;
    default: return {};
    }
}

std::string_view register_result_text(int code) {
    switch (code) {
    case 2: return "`4Oops`1, unexpected error.";
    case 3: return "`4Oops`1, please enter a valid email address before you can create account!";
    case 4: return "`4Oops`1, someone has already taken this username!";
    case 5: return "`4Oops`1, this email address is already being used by another account!";
    case 6: return "`4Oops`1, that username is too short!";
    case 7: return "`4Oops`1, your password is too short, choose a longer one!";
    case 8: return "`4Oops`1, that username is not allowed!";
    case 9: return "`4Oops`1, you've created too much accounts on this device, try again later!";
    default: return {};
    }
}

std::string register_success_text(std::string_view name) {
    return "`1Your account `2" + std::string(name) + "`1 was created successfully!";
}

void on_login(GameContext& ctx, double code_in) {
    rt::Game& g = ctx.game;
    set_button_login_loading(g, 0);
    LoginScreen* screen = find_login_screen(g);
    if (!screen || !screen->backend) return;
    LoginBackend& b = *screen->backend;
    int code = -1;
    if (!whole(code_in, code)) return;
    if (code != 0) {
        const std::string_view text = login_result_text(code);
        if (!text.empty()) show_notification(g, NotificationIcon::form, text);
        return;
    }
    // A missing version entry does not block.
    if (b.game_exists("system", "version") && b.game_read("system", "version").to_number() > ctx.globals.version) {
        show_notification(g, NotificationIcon::general, text_update_required);
        b.logout();
        return;
    }
    if (b.game_exists("system", "maintenance") && b.admin_rights() == 0) {
        show_notification(g, NotificationIcon::general, text_maintenance);
        b.logout();
        return;
    }
    const std::string name = without_prefix(b.own_name());
    b.set_own_name(name);
    // The name registry keeps the first name seen for the id, whatever case is typed later. The
    // own name is the login answer's: a registry entry that is another name (which the server
    // refuses to store, but an older one may hold) is never adopted, and is put right.
    const std::string id = std::to_string(b.own_id());
    const std::string registered =
        b.game_exists("player_username", id) ? b.game_read("player_username", id).to_string() : std::string();
    if (!registered.empty() && same_name(registered, name)) {
        b.set_own_name(registered);
    } else {
        b.game_write("player_username", id, rt::Value(name));
    }
    if (b.check_ban()) {
        b.logout();
        return;
    }
    g.room_goto(ctx.rm_menu);
    show_notification(g, NotificationIcon::form, text_logged_in);
    first_login_defaults(ctx, b);
    // A trade accepted before the last session ended moves now if the partner moved its side.
    if (const auto& settle = ctx.social.hooks.trade_settle_at_login) settle();
}

void on_register(GameContext& ctx, double code_in) {
    rt::Game& g = ctx.game;
    set_button_login_loading(g, 0);
    int code = -1;
    if (!whole(code_in, code)) return;
    if (code == 1) {
        // The name the player typed for this registration; the own name is set only by a login.
        LoginScreen* screen = find_login_screen(g);
        std::string name = screen ? screen->pending_register_name : std::string();
        if (name.empty()) name = textbox_text(g, "obj_textbox_username");
        show_notification(g, NotificationIcon::general, register_success_text(name));
        return;
    }
    const std::string_view text = register_result_text(code);
    if (!text.empty()) show_notification(g, NotificationIcon::form, text);
}

} // namespace game
