// game/players/menus/obj_room_buttons.cpp
// The room buttons (see obj_room_buttons.h).
#include "game/players/menus/obj_room_buttons.h"

#include "game/items/canvas_text.h"
#include "game/items/obj_inventory.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/menus/menu_room.h"
#include "runtime/game.h"

namespace game {

// The base class does the hovering, releasing and drawing for all room buttons, while each derived
// class supplies only a caption and a target room. The step sets the hover frame and, on a mouse
// release, hands over to release(), which asks for the room at that moment.
void obj_room_button::on_create() {
    sprite_index = game->sprites.find("spr_room_button");
    image_speed = 0;
}

void obj_room_button::on_step() {
    image_index = mask_contains(game->input.mouse_x, game->input.mouse_y) ? 1 : 0;
    // This relies on the frame set just above. Only the release is tested, so a press that began
    // elsewhere counts too.
    if (image_index == 1 && game->input.mouse_check_button_released(rt::MouseButton::left)) release();
}

void obj_room_button::release() {
    if (!inventory_drawer_lowered(*game)) return;
    const int room = target_room();
    // A negative room number means there is nowhere to go, and the release does nothing.
    if (room >= 0) game->room_goto(room);
}

void obj_room_button::on_draw(rt::Canvas& c) {
    c.draw_sprite(sprite_index, image_index, x, y);
    // Taking 4 off the height puts the caption 2 pixels above the middle of the button.
    draw_text_styled(c, x + menu_layout::room_button_w / 2.0, y + (menu_layout::room_button_h - 4) / 2.0, caption(),
                     fnt_medium, rt::c_white, rt::HAlign::center, rt::VAlign::middle);
}

int obj_planetbutton::target_room() const { return context(*game).rm_menu; }
int obj_fusebutton::target_room() const { return context(*game).rm_fuse; }
int obj_infobutton::target_room() const { return context(*game).rm_info; }
int obj_friendbutton::target_room() const { return context(*game).rm_friends; }
int obj_shopbutton::target_room() const { return context(*game).rm_shop; }

void register_room_buttons(rt::Game& g) {
    // The five kinds are added together, so finding the first one stands for all of them.
    if (g.kinds.find("obj_planetbutton") != rt::kind_none) return;
    g.kinds.add<obj_planetbutton>("obj_planetbutton");
    g.kinds.add<obj_fusebutton>("obj_fusebutton");
    g.kinds.add<obj_infobutton>("obj_infobutton");
    g.kinds.add<obj_friendbutton>("obj_friendbutton");
    g.kinds.add<obj_shopbutton>("obj_shopbutton");
}

} // namespace game
