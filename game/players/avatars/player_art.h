// game/players/avatars/player_art.h
// The code-painted sprites around the figures: the speech bubble's outline and fill, the
// region flags (32 regions and the default flag, in flag_frame's order), the cover plate
// behind item titles, the health bar, the avatar's info panel with its trade and friend
// buttons, the typing marker and the PvP team logos. Registered by name, at the next free numbers.
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

void register_player_sprites(rt::SpriteTable& sprites);

} // namespace game
