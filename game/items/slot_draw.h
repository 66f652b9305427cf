// game/items/slot_draw.h
// The two slot drawers that put an item icon and its count into a cell: `on_item_draw`
// for the 64-pixel inventory and trade cells, `on_fuse_draw` for the fuse slots and
// result previews. Each looks the key up in its own subset of the icons (a key it does
// not know, the empty key included, draws the blank sprite) and always draws the count.
// They draw in whatever layer the caller is drawing.
#pragma once

#include "runtime/canvas.h"
#include "runtime/value.h"

#include <concepts>
#include <string_view>

namespace game {

// The font the count is drawn in: the game's default font, whose id the game's font set
// gives (game/players registers it); the drawers leave it set after the call.
struct SlotDrawAssets {
    rt::FontId fnt_default = 0;
};

inline constexpr double item_cell_icon_size = 52;   // on_item_draw
inline constexpr double fuse_cell_icon_size = 78;   // on_fuse_draw

// Draws frame 1 of the key's icon stretched to 52 × 52 at (x + 6, y + 6), then the count
// right-aligned with its top-right corner at (x + 60, y + 40), white over a one-pixel black
// outline. Leaves the colour white, the font fnt_default and the alignment left.
void on_item_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, std::string_view key,
                  const rt::Value& count);
// The same with a 78 × 78 icon and the fuse cells' subset of the icons.
void on_fuse_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, std::string_view key,
                  const rt::Value& count);

// A key held as a value (a number names no item, so it draws the blank sprite).
template <std::same_as<rt::Value> V>
void on_item_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, const V& key, const rt::Value& count) {
    on_item_draw(c, assets, x, y, key.to_string(), count);
}
template <std::same_as<rt::Value> V>
void on_fuse_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, const V& key, const rt::Value& count) {
    on_fuse_draw(c, assets, x, y, key.to_string(), count);
}

} // namespace game
