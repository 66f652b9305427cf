// game/players/menus/side_rooms.h
// The menu's side rooms rm_friends and rm_info: a backdrop, the tamper check, and each
// room's own pieces: the friends list in rm_friends; beside the quest boards of rm_info,
// the advert banner, the watch-an-advert button and the planet maintenance tool (which
// shows and acts for admins only). The game adds the notification and the room buttons.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"

#include <vector>

namespace game {

struct GameContext;

// Where the side rooms' parts stand (room pixels, top-left corners).
namespace side_layout {
inline constexpr double friends_x = 504, friends_y = 130, friends_w = 400, friends_h = 470;
// rm_info: the quest boards stand in a column at x 520 to 920; the advert button to their
// right, the maintenance tool to their left.
inline constexpr double advert_x = 1000, advert_y = 300;
inline constexpr int advert_w = 280, advert_h = 72;
inline constexpr double tool_x = 120, tool_y = 200;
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
// rm_info's pieces around the quest boards (placed as given).
std::vector<rt::RoomInfo::Placement> info_room_instances(const rt::Game& g,
                                                       const std::vector<rt::RoomInfo::Placement>& boards);

} // namespace game
