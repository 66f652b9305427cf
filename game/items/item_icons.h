// game/items/item_icons.h
// The item icons: one code-painted sprite per key with an icon (the keys that share an
// icon share one sprite), registered at fixed numbers, and `scr_itembox`, the lookup the
// Display Block and the Chest draw with. Every icon has two frames of the same size:
// frame 1 the cell picture that the slot drawers stretch into a cell, frame 0 the picture
// drawn everywhere else (planet tiles, item stacks, shop cards).
//
// Numbering: the icons take the numbers item_icon_first .. item_icon_first + item_icon_count - 1
// in the order of the catalogue's rows (then the keys outside it); rows are only ever
// appended, so a published icon keeps its number. The blank sprite keeps its number 457.
#pragma once

#include "runtime/canvas.h"
#include "runtime/value.h"

#include <concepts>
#include <cstdint>
#include <string_view>

namespace rt {
class Pixmap;
class SpriteTable;
}

namespace game {

inline constexpr rt::SpriteId spr_item_blank = 457;    // the blank sprite, shared with character drawing
inline constexpr rt::SpriteId item_icon_first = 600;   // clear of the wear sprites and the login art
inline constexpr int item_icon_count = 202;            // 204 keys with an icon, two pairs sharing one
inline constexpr int item_icon_pixels = 80;            // width and height of every icon frame

// Adds every icon to the table at its fixed number, and the blank sprite at 457 when the
// table has none yet. Icons already there by name are kept, so a second call changes nothing.
void register_item_icons(rt::SpriteTable& sprites);

// The sprite name of a key's icon ("spr_item_" and the key whose picture it shows).
std::string item_icon_sprite_name(std::string_view icon_key);

// The icon sprite of a key for one lookup (an IconLookups bit): the key's icon when that
// lookup knows it, else the blank sprite. Keys compare exactly.
rt::SpriteId item_icon_for(std::string_view key, uint8_t lookup);

// A tile kind's picture where no item icon gives it, painted like the icons (frame 0 of
// an icon, item_icon_pixels square, the block square where the icons have it): bedrock,
// the bedrock under the spawn, the mars and moon walls, and frame 1 of the Dirt block
// (under a solid tile). False, leaving the pixmap empty, for any other kind or frame.
bool paint_tile_look(std::string_view kind, int frame, rt::Pixmap& p);

// The icon of an item stored in a Display Block or a Chest; the blank sprite for a key
// that it does not know. Draws nothing.
rt::SpriteId scr_itembox(std::string_view key);
template <std::same_as<rt::Value> V>
rt::SpriteId scr_itembox(const V& key) { return key.is_string() ? scr_itembox(std::string_view(key.text())) : spr_item_blank; }

} // namespace game
