// game/players/menus/menu_art.h
// The code-painted sprites of the menu room: the planet form (`spr_form_planets`, the
// login room's night sky with a card for the planet box and button, and a panel for the
// list of busy planets) and the room button (`spr_room_button`, two frames: idle, hover).
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

// Adds the sprites; the login art must be registered first (the form starts from its sky).
void register_menu_sprites(rt::SpriteTable& sprites);

} // namespace game
