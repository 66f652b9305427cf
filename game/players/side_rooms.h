// game/players/side_rooms.h
// The menu's side rooms rm_friends and rm_info: the backdrop, the notification and the
// row of room buttons as rm_menu has them, the tamper check, and each room's own pieces: the friends list
// in rm_friends; the advert banner, the watch-an-advert button and the planet
// maintenance tool (which shows and acts for admins only) in rm_info.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <vector>

namespace game {

struct GameContext;

// Where the side rooms' parts stand (room pixels, top-left corners).
namespace side_layout {
inline constexpr double friends_x = 504, friends_y = 130, friends_w = 400, friends_h = 470;
inline constexpr double info_card_x = 404, info_card_y = 150, info_card_w = 600, info_card_h = 400;
inline constexpr double advert_x = 564, advert_y = 420;
inline constexpr int advert_w = 280, advert_h = 72;
inline constexpr double tool_x = 440, tool_y = 200;
inline constexpr double banner_y = 730;
} // namespace side_layout

// The backdrop of a side room: its sprite depends on the room it stands in.
class obj_form_side final : public rt::Instance {
public:
    void on_create() override;
};

// Registers the side rooms' sprites and kinds (once per game). Call before the rooms are added.
void register_side_rooms(rt::Game& g, GameContext& ctx);

// The instances each room places, in creation order.
std::vector<rt::RoomInfo::Placement> friends_room_instances(const rt::Game& g);
std::vector<rt::RoomInfo::Placement> info_room_instances(const rt::Game& g);

} // namespace game
