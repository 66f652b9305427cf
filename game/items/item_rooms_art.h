// game/items/item_rooms_art.h
// The code-painted pictures of the fuse room, the quest boards and the gem shop. They are
// drawn on this client only, so they take the next free sprite numbers and are found by
// name. Every registration is idempotent (a name already in the table keeps its sprite).
//   spr_fuse_slot      a fuse slot's well, 92 × 92 (the fuse icon, 78 × 78, lands at + 8)
//   spr_fuse_handle    the result preview's well, 92 × 92, gold-rimmed, with an equals sign in
//                      the 36 pixels left of it (the origin is the well's corner)
//   spr_button_fuse    the Fuse button, 200 × 44, frame 0 normal, frame 1 under the pointer
//   spr_quests, spr_halloweenquests, spr_winterquests
//                      the boards, 400 × 140, origin (16, 14) so the text drawn at the board's
//                      position sits inside; frames 0 idle, 1 claimable, 2 running
//   spr_shop_card      a shop card, 264 × 200
//   spr_shop_nav       the "Blasts" and "Pets" buttons, 200 × 48, frames as the Fuse button
//   spr_shop_back      the back arrow button, 120 × 48, frames as the Fuse button
//   spr_pack_prehistoric, spr_pack_christmas, spr_pack_race, spr_pack_space
//                      the pack cards' icons, 80 × 80 like the item icons, two frames alike
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

inline constexpr int fuse_well_size = 92, fuse_handle_sign = 36;
inline constexpr int fuse_button_w = 200, fuse_button_h = 44;
inline constexpr int board_w = 400, board_h = 140, board_text_x = 16, board_text_y = 14;
inline constexpr int shop_card_w = 264, shop_card_h = 200;
inline constexpr int shop_nav_w = 200, shop_nav_h = 48, shop_back_w = 120;

void register_fuse_room_art(rt::SpriteTable& t);
void register_quest_board_art(rt::SpriteTable& t);
void register_shop_art(rt::SpriteTable& t);

} // namespace game
