// game/players/login/login_screen.h
// The login screen of rm_login as one piece: it registers the screen's kinds, sprites,
// fonts and result scripts with a game, lists the instances rm_login places, and holds
// the screen's state per game (the service seam, the result scripts, the name of a
// registration on its way).
#pragma once

#include "game/players/login/login_backend.h"
#include "runtime/game.h"
#include "service/orb_scripts.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct GameContext;

struct LoginScreen {
    std::unique_ptr<LoginBackend> backend;
    service::ScriptRef on_login_script = service::script_none;
    service::ScriptRef on_register_script = service::script_none;
    // The user name of the registration last sent, for its result's text.
    std::string pending_register_name;
};

// The screen's state of a game; null before register_login_screen.
LoginScreen* find_login_screen(const rt::Game& g);

// Registers the fonts, sprites and kinds of the screen and of the notification, the
// scripts on_login and on_register, the general-icon notification hook and the keyboard's
// start (unless the game set them already). Call before the rooms are added.
void register_login_screen(rt::Game& g, GameContext& ctx);

// The instances rm_login places, in creation order.
std::vector<rt::RoomInfo::Placement> login_room_instances(const rt::Game& g);

// Where the screen's parts stand in rm_login (room pixels, top-left corners).
namespace login_layout {
inline constexpr double box_x = 576;
inline constexpr double username_y = 286, password_y = 348, checkbox_y = 418, email_y = 462;
// The Continue button stands below the e-mail box while it is shown, and moves up into its
// place while it is hidden; the card behind the form grows and shrinks with it.
inline constexpr double button_y = 540, button_y_compact = 484;
inline constexpr double card_y = 110, card_height = 560, card_height_compact = 500;
inline constexpr double checkbox_x = 580;
inline constexpr double link_x = 20, link_y = 630;
} // namespace login_layout

} // namespace game
