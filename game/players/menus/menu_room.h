// game/players/menus/menu_room.h
// The menu room rm_menu as one piece: the planet form (obj_form_planets), the planet-name
// box, the planet button, the list of busy planets, the row of room buttons and the skin
// pickers on their panel. It
// registers their kinds and sprites with a game and lists the instances rm_menu places.
#pragma once

#include "runtime/game.h"

#include <vector>

namespace game {

struct GameContext;

// Registers the menu's sprites and kinds (once per game). Call before the rooms are added.
void register_menu_room(rt::Game& g, GameContext& ctx);

// The instances rm_menu places, in creation order.
std::vector<rt::RoomInfo::Placement> menu_room_instances(const rt::Game& g);
// The row of five room buttons across the top, as rm_menu and the other menu rooms place it.
std::vector<rt::RoomInfo::Placement> room_button_instances(const rt::Game& g);

// Where the menu's parts stand (room pixels, top-left corners).
namespace menu_layout {
inline constexpr double card_x = 440, card_y = 150, card_w = 528, card_h = 400;
inline constexpr double box_x = 576, box_y = 320;
inline constexpr double button_x = 576, button_y = 400;
inline constexpr double list_x = 1024, list_y = 200, list_step = 30;
inline constexpr double room_button_x = 24, room_button_y = 24, room_button_step = 176;
inline constexpr int room_button_w = 160, room_button_h = 56;
} // namespace menu_layout

} // namespace game
