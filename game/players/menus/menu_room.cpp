// game/players/menus/menu_room.cpp
// Registration of the menu room with a game (see menu_room.h).
#include "game/players/menus/menu_room.h"

#include "game/players/avatars/player_skins.h"
#include "game/players/menus/menu_art.h"
#include "game/players/menus/obj_button_planet.h"
#include "game/players/menus/obj_form_planets.h"
#include "game/players/menus/obj_room_buttons.h"
#include "game/players/menus/obj_world_list.h"

namespace game {

// Registers the menu's sprites and kinds, and builds the placement lists that put instances of
// them into a room. The lists look kinds up by name at the time of the call, so registration has
// to come before them.
void register_menu_room(rt::Game& g, GameContext&) {
    register_menu_sprites(g.sprites);
    register_obj_form_planets(g);
    register_obj_button_planet(g);
    register_obj_world_list(g);
    register_room_buttons(g);
}

std::vector<rt::RoomInfo::Placement> menu_room_instances(const rt::Game& g) {
    namespace L = menu_layout;
    // The notification and the planet text box are not registered by register_menu_room, so their
    // own register functions must have run before this lookup.
    const auto k = [&g](const char* name) { return g.kinds.find(name); };
    std::vector<rt::RoomInfo::Placement> out = {
        {k("obj_form_planets"), 0, 0},
        {k("obj_notification"), 0, 0},
        {k("obj_textbox_planet"), L::box_x, L::box_y},
        {k("obj_button_planet"), L::button_x, L::button_y},
        {k("obj_world_list"), L::list_x, L::list_y},
    };
    // The buttons come from the shared helper, so this room's row matches that of the other rooms
    // using it.
    for (const auto& b : room_button_instances(g)) out.push_back(b);
    // The skin pickers, where a player looks first after the login.
    for (const auto& p : skin_picker_instances(g)) out.push_back(p);
    return out;
}

std::vector<rt::RoomInfo::Placement> room_button_instances(const rt::Game& g) {
    namespace L = menu_layout;
    const char* buttons[] = {"obj_planetbutton", "obj_fusebutton", "obj_infobutton", "obj_friendbutton", "obj_shopbutton"};
    std::vector<rt::RoomInfo::Placement> out;
    // The step of 176 is the button width of 160 plus a gap of 16: the five stand at x = 24, 200,
    // 376, 552 and 728.
    for (int i = 0; i < 5; ++i)
        out.push_back({g.kinds.find(buttons[i]), L::room_button_x + L::room_button_step * i, L::room_button_y});
    return out;
}

} // namespace game
