// game/items/item_icons.cpp
// Registration and numbering of the item icons, and the per-lookup icon choice (see
// item_icons.h). Which lookup knows which key is the catalogue's table; this file only
// turns a key into a sprite number.
#include "game/items/item_icons.h"

#include "game/items/item_catalogue.h"
#include "game/items/item_icons_art.h"
#include "runtime/sprites.h"

#include <string>
#include <unordered_map>

namespace game {

namespace {

// Icon key (a key with a picture of its own) -> sprite number, in row order.
const std::unordered_map<std::string_view, rt::SpriteId>& icon_numbers() {
    static const std::unordered_map<std::string_view, rt::SpriteId> numbers = [] {
        std::unordered_map<std::string_view, rt::SpriteId> m;
        rt::SpriteId next = item_icon_first;
        auto take = [&](const ItemRow& r) {
            if (r.icons != icon_none && r.icon_of.empty()) m.emplace(r.key, next++);
        };
        for (const ItemRow& r : item_data::item_rows()) take(r);
        for (const ItemRow& r : item_data::extra_icon_rows()) take(r);
        return m;
    }();
    return numbers;
}

} // namespace

std::string item_icon_sprite_name(std::string_view icon_key) { return "spr_item_" + std::string(icon_key); }

void register_item_icons(rt::SpriteTable& t) {
    if (!t.exists(spr_item_blank)) {
        rt::SpriteInfo blank;
        blank.name = "spr_blank";
        blank.width = blank.height = 32;
        blank.painter = [](rt::Pixmap&, int) {};
        t.add(std::move(blank), spr_item_blank);
    }
    for (const auto& [key, number] : icon_numbers()) {
        std::string name = item_icon_sprite_name(key);
        if (t.find(name) >= 0) continue;
        rt::SpriteInfo s;
        s.name = std::move(name);
        s.width = s.height = item_icon_pixels;
        s.frames = 2;
        s.painter = [icon_key = key](rt::Pixmap& p, int frame) { icon_art::paint_item_icon(icon_key, p, frame); };
        t.add(std::move(s), number);
    }
}

rt::SpriteId item_icon_for(std::string_view key, uint8_t lookup) {
    if ((item_icon_lookups(key) & lookup) == 0) return spr_item_blank;
    const auto& numbers = icon_numbers();
    const auto it = numbers.find(item_icon_key(key));
    return it == numbers.end() ? spr_item_blank : it->second;
}

bool paint_tile_look(std::string_view kind, int frame, rt::Pixmap& p) { return icon_art::paint_look(kind, frame, p); }

rt::SpriteId scr_itembox(std::string_view key) { return item_icon_for(key, icon_itembox); }

} // namespace game
