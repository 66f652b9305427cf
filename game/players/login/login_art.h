// game/players/login/login_art.h
// The code-painted sprites of the login room and of the notification toast: text boxes,
// the check box, the Continue button with its hover frame, the loading spinner and the
// darkening behind it, the community link, the form's card and the room's backdrop, the
// toast and its icons. Fixed numbers: 457 the blank sprite, 465 the general notification
// icon. Every other sprite gets the next free number, found by name.
#pragma once

#include "runtime/canvas.h"

namespace rt {
class SpriteTable;
}

namespace game {

inline constexpr rt::SpriteId spr_blank = 457;
inline constexpr rt::SpriteId spr_notification_general = 465;

// Sizes that the objects place their texts by.
inline constexpr int textbox_width = 256, textbox_height = 48;
inline constexpr int checkbox_size = 32;
inline constexpr int button_login_width = 256, button_login_height = 64;

// Adds the sprites to the table; sprites already there by name are kept.
void register_login_sprites(rt::SpriteTable& sprites);

} // namespace game
