// game/items/item_catalogue.cpp
// Lookups over the constant tables of item_catalogue_data.cpp. The indexes are built
// once, on first use, and never change afterwards.
#include "game/items/item_catalogue.h"

#include <array>
#include <cmath>
#include <unordered_map>

namespace game {
namespace {

// Answers item questions from four indexes that one constructor fills from the constant tables.
// Lookups by key go through item_catalogue_find, and the icon functions go on to the extra icon
// rows when the catalogue has no row. Wearables and tile numbers have indexes of their own. The
// indexes hold views and pointers into the tables, so the tables must outlive them.
struct CatalogueIndex {
    std::unordered_map<std::string_view, const ItemRow*> by_key;
    std::unordered_map<std::string_view, const ItemRow*> extra_icons;
    std::unordered_map<std::string_view, BodySlot> wearables;
    std::array<std::string_view, block_index_max + 1> by_tile{};

    CatalogueIndex() {
        for (const auto& r : item_data::item_rows()) {
            by_key.emplace(r.key, &r);
            // The range check keeps the array access in bounds and leaves out tile 0. With two
            // rows on one tile the later key wins, whereas emplace keeps the first row of a key.
            if (r.tile >= block_index_min && r.tile <= block_index_max) by_tile[static_cast<size_t>(r.tile)] = r.key;
        }
        for (const auto& r : item_data::extra_icon_rows()) extra_icons.emplace(r.key, &r);
        for (const auto& r : item_data::wearable_rows()) wearables.emplace(r.key, r.slot);
    }
};

const CatalogueIndex& index() {
    static const CatalogueIndex idx;
    return idx;
}

const ItemRow* icon_row(std::string_view key) {
    // A catalogue row wins even if its icons are icon_none; the extra rows are then not asked.
    if (const ItemRow* r = item_catalogue_find(key)) return r;
    const auto& extra = index().extra_icons;
    const auto it = extra.find(key);
    return it == extra.end() ? nullptr : it->second;
}

} // namespace

const ItemRow* item_catalogue_find(std::string_view key) {
    const auto& by_key = index().by_key;
    const auto it = by_key.find(key);
    return it == by_key.end() ? nullptr : it->second;
}

bool item_in_catalogue(std::string_view key) { return item_catalogue_find(key) != nullptr; }

bool item_known(std::string_view key) {
    return item_in_catalogue(key) || item_body_slot(key).has_value() || icon_row(key) != nullptr;
}

std::string item_name(std::string_view key) {
    const ItemRow* r = item_catalogue_find(key);
    return std::string(r != nullptr && !r->title.empty() ? r->title : key);
}

int block_index(std::string_view key) {
    const ItemRow* r = item_catalogue_find(key);
    return r != nullptr ? r->tile : 0;
}

std::string_view block_index_key(double tile) {
    // The range test is negated so that NaN, which fails both comparisons, is turned away before
    // the cast. 90.5 is in range, but its floor is 90, so it gives an empty view too.
    if (!(tile >= block_index_min && tile <= block_index_max) || std::floor(tile) != tile) return {};
    return index().by_tile[static_cast<size_t>(tile)];
}

std::optional<BodySlot> item_body_slot(std::string_view key) {
    const auto& w = index().wearables;
    const auto it = w.find(key);
    if (it == w.end()) return std::nullopt;
    return it->second;
}

std::string_view body_slot_name(BodySlot slot) {
    switch (slot) {
    case BodySlot::hat: return "hat";
    case BodySlot::face: return "face";
    case BodySlot::shirt: return "shirt";
    case BodySlot::pants: return "pants";
    case BodySlot::hand: return "hand";
    case BodySlot::back: return "back";
    case BodySlot::legs: return "legs";
    }
    return {};
}

uint8_t item_icon_lookups(std::string_view key) {
    const ItemRow* r = icon_row(key);
    return r != nullptr ? r->icons : static_cast<uint8_t>(icon_none);
}

std::string_view item_icon_key(std::string_view key) {
    const ItemRow* r = icon_row(key);
    // Tested before the key is chosen, since a row without an icon still has a key.
    if (r == nullptr || r->icons == icon_none) return {};
    return r->icon_of.empty() ? r->key : r->icon_of;
}

} // namespace game
