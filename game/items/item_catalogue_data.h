// game/items/item_catalogue_data.h
// Row types of the item catalogue's constant tables (item_catalogue_data.cpp). Code
// outside game/items asks the lookups of item_catalogue.h instead of reading rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// The body slots of the player-store section `wearing`; the names are the store keys.
enum class BodySlot : uint8_t { hat, face, shirt, pants, hand, back, legs };
inline constexpr int body_slot_count = 7;

// Which of the three icon lookups know a key's icon. The inventory cells and the trade
// window know every icon; the Display Block and the Chest all but one; the fuse cells
// a smaller set. A key that a lookup does not know is drawn with the blank sprite.
enum IconLookups : uint8_t {
    icon_none = 0,
    icon_inventory = 1,   // on_item_draw
    icon_itembox = 2,     // scr_itembox
    icon_fuse = 4,        // on_fuse_draw
};

struct ItemRow {
    std::string_view key;     // compared exactly, letter case included
    std::string_view title;   // "" when the key is shown as itself
    int tile;                 // tile number 90..212, 0 when the item cannot be placed
    uint8_t icons;            // IconLookups bits
    std::string_view icon_of; // "" when the key has an icon of its own, else the key whose icon it shares
};

struct WearableRow {
    std::string_view key;
    BodySlot slot;
};

namespace item_data {
std::span<const ItemRow> item_rows();
std::span<const ItemRow> extra_icon_rows();
std::span<const WearableRow> wearable_rows();
} // namespace item_data

} // namespace game
