// game/players/menus/side_rooms_art.h
// The code-painted sprites of the side rooms: the backdrops of rm_friends
// (`spr_form_friends`, a card behind the friends list) and rm_info (`spr_form_info`), the
// watch-an-advert button (`spr_advert_button`, two frames: idle, hover), the darkening
// cover (`spr_darken`, stretched over the screen) and the spinner (`spr_loading`, origin
// at its centre), and the creature placed on planets (`spr_rexxie`, two frames).
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

void register_side_room_sprites(rt::SpriteTable& sprites);

} // namespace game
