// game/items/slot_draw.cpp
// The slot drawers (see slot_draw.h).
#include "game/items/slot_draw.h"

#include "game/items/item_catalogue_data.h"
#include "game/items/item_icons.h"

namespace game {

namespace {

void draw_cell(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, std::string_view key,
               const rt::Value& count, uint8_t lookup, double icon_size) {
    c.draw_sprite_stretched_ext(item_icon_for(key, lookup), 1, x + 6, y + 6, icon_size, icon_size, rt::c_white,
                                c.alpha());

    // The count's anchor is its top-right corner, the same in both cells, so a long count
    // grows leftwards over the icon rather than out of the cell.
    const std::string text = count.to_string();
    c.set_font(assets.fnt_default);
    c.set_halign(rt::HAlign::right);
    c.set_valign(rt::VAlign::top);
    c.set_color(rt::c_black);
    c.draw_text(x + 60, y + 39, text);
    c.draw_text(x + 60, y + 41, text);
    c.draw_text(x + 59, y + 40, text);
    c.draw_text(x + 61, y + 40, text);
    c.set_color(rt::c_white);
    c.draw_text(x + 60, y + 40, text);
    c.set_halign(rt::HAlign::left);
}

} // namespace

void on_item_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, std::string_view key,
                  const rt::Value& count) {
    draw_cell(c, assets, x, y, key, count, icon_inventory, item_cell_icon_size);
}

void on_fuse_draw(rt::Canvas& c, const SlotDrawAssets& assets, double x, double y, std::string_view key,
                  const rt::Value& count) {
    draw_cell(c, assets, x, y, key, count, icon_fuse, fuse_cell_icon_size);
}

} // namespace game
