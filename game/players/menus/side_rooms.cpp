// game/players/menus/side_rooms.cpp
// The side rooms' kinds and instances (see side_rooms.h).
#include "game/players/menus/side_rooms.h"

#include "game/players/core/game_context.h"
#include "game/players/menus/obj_adverts.h"
#include "game/players/menus/obj_checker.h"
#include "game/players/menus/obj_delete.h"
#include "game/players/social/obj_friends.h"
#include "game/players/menus/obj_rexxie.h"
#include "game/players/menus/side_rooms_art.h"

namespace game {

void obj_form_side::on_create() {
    sprite_index = game->sprites.find(game->room() == context(*game).rm_friends ? "spr_form_friends" : "spr_form_info");
    depth = 1000;
}

void register_side_rooms(rt::Game& g, GameContext&) {
    register_side_room_sprites(g.sprites);
    if (g.kinds.find("obj_form_side") == rt::kind_none) g.kinds.add<obj_form_side>("obj_form_side");
    register_obj_friends(g);
    register_adverts(g);
    register_obj_delete(g);
    register_obj_checker(g);
    // The creature is placed on planets, never by the game's code; its kind lives here with
    // the other kinds that serve where they are placed.
    register_obj_rexxie(g);
}

namespace {

// What both side rooms hold besides the notification and the room buttons: the backdrop
// and the tamper check.
std::vector<rt::RoomInfo::Placement> side_room_base(const rt::Game& g) {
    return {{g.kinds.find("obj_form_side"), 0, 0}, {g.kinds.find("obj_checker"), 0, 0}};
}

} // namespace

std::vector<rt::RoomInfo::Placement> friends_room_instances(const rt::Game& g) {
    namespace S = side_layout;
    auto out = side_room_base(g);
    out.push_back({g.kinds.find("obj_friends"), S::friends_x, S::friends_y});
    return out;
}

std::vector<rt::RoomInfo::Placement> info_room_instances(const rt::Game& g,
                                                       const std::vector<rt::RoomInfo::Placement>& boards) {
    namespace S = side_layout;
    auto out = side_room_base(g);
    out.insert(out.end(), boards.begin(), boards.end());
    out.push_back({g.kinds.find("obj_banner"), 0, S::banner_y});
    out.push_back({g.kinds.find("obj_interstitial"), S::advert_x, S::advert_y});
    out.push_back({g.kinds.find("obj_delete"), S::tool_x, S::tool_y});
    return out;
}

} // namespace game
