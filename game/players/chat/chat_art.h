// game/players/chat/chat_art.h
// The chat panel's code-painted sprites: the translucent panel behind the 14 lines, the
// input field of the typed line and the drag handle. Numbers are the next free ones,
// found by name.
#pragma once

namespace rt {
class SpriteTable;
}

namespace game {

inline constexpr int chat_panel_width = 560, chat_panel_height = 288;
inline constexpr int chat_input_width = 512, chat_input_height = 28;
inline constexpr int chat_drag_width = 128, chat_drag_height = 24;

// Adds spr_chat, spr_chat_input and spr_chat_drag; sprites already there by name are kept.
void register_chat_sprites(rt::SpriteTable& sprites);

} // namespace game
