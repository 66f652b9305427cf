// game/players/hud/hud_art.h
// The code-painted sprites of the play room's heads-up display: the three on-screen
// movement keys (left, right, up), the chat button (frame 1 while the chat keyboard is
// open), the options button, the gem icon, the zoom-in and zoom-out buttons and the
// three-choice dialog. Registered by name at the next free numbers.
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

void register_hud_sprites(rt::SpriteTable& sprites);

} // namespace game
