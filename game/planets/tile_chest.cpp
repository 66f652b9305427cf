// game/planets/tile_chest.cpp
// The display block and the chest (see tile_chest.h).
#include "game/planets/tile_chest.h"

#include "game/items/item_icons.h"
#include "game/items/obj_inventory.h"
#include "game/planets/planet_context.h"
#include "game/planets/tile_interactive.h"
#include "game/planets/tile_store_keys.h"
#include "runtime/canvas.h"
#include "runtime/game.h"
#include "service/orb_stores.h"

#include <cmath>

namespace game {

namespace {

// Stores, reloads and draws the item shown by display blocks and chests. Both classes keep the
// item key in image, filled at creation and replaced by a hold, while the chest reads its count
// again on each step. Store access is keyed through tile_slot_key: with an unknown slot, writes
// and deletes do nothing and entries count as missing. tile_hold drives the changes, reaching the
// display block after its access check and the chest before it.
constexpr double display_icon = 24, chest_icon = 16;

void write_entry(obj_tile& t, std::string_view section, const std::string& value) {
    const std::string key = tile_slot_key(t);
    if (!key.empty()) service::orb_ini_game_write(planets(*t.game).orb, section, key, rt::Value(value));
}

void delete_entry(obj_tile& t, std::string_view section) {
    const std::string key = tile_slot_key(t);
    if (!key.empty()) service::orb_ini_game_delete(planets(*t.game).orb, section, key);
}

bool entry_held(obj_tile& t, std::string_view section) {
    const std::string key = tile_slot_key(t);
    return !key.empty() && game_entry_exists(*t.game, section, key);
}

// An item's icon; nothing for a key without one.
void draw_icon(rt::Canvas& c, const std::string& key, double x, double y, double side) {
    const rt::SpriteId icon = scr_itembox(key);
    if (key.empty() || icon == spr_item_blank) return;
    c.draw_sprite_stretched_ext(icon, 0, x, y, side, side, rt::c_white, 1);
}

// The count as drawn: a number, whatever another client wrote into the entry.
std::string count_text(const rt::Value& amount) {
    // A missing count is an empty string and draws nothing, whereas a stored 0 draws as a number.
    if (amount.is_string() && amount.text().empty()) return "";
    const double n = amount.to_number();
    return std::isfinite(n) ? rt::format_number(n) : "";
}

} // namespace

std::string tile_slot_key(const obj_tile& t) {
    const std::optional<int> slot = planet_slot(*t.game);
    // Built anew on each call, so a slot that becomes known after creation is used from the next
    // call on.
    return slot ? slot_cell_key(*slot, t.x, t.y) : std::string();
}

void obj_display_block::on_create() {
    obj_tile::on_create();
    const std::string key = tile_slot_key(*this);
    image = key.empty() ? "" : game_entry_text(*game, section_itembox, key);
}

void obj_display_block::on_hold(HoldStage stage, const TileHold&) {
    if (stage == HoldStage::checked) {
        // Runs on each held frame that passes the checks, not just on the press. On the frame that
        // completes a break this write comes first, and the breaking stage then deletes the entry.
        image = inventory_selected_item(*game);
        write_entry(*this, section_itembox, image);
    } else if (stage == HoldStage::breaking) {
        delete_entry(*this, section_itembox);
    }
}

void obj_display_block::on_draw(rt::Canvas& c) {
    draw_tile(c);
    // The entry is looked up on each draw because image keeps its text after a delete. The offset
    // 4 centres a 24-pixel icon in the 32-pixel cell.
    if (entry_held(*this, section_itembox)) draw_icon(c, image, x + 4, y + 4, display_icon);
}

bool obj_display_block::get_own(std::string_view key, rt::Value& out) const {
    if (key != "image") return obj_tile::get_own(key, out);
    out = rt::Value(image);
    return true;
}

void obj_chest::on_create() {
    obj_tile::on_create();
    if (entry_held(*this, section_chest)) {
        image = game_entry_text(*game, section_chest, tile_slot_key(*this));
        read_amount();
    } else {
        image = "";
        // Holds until the first step, when read_amount replaces it with the stored count or an
        // empty string.
        amount = rt::Value(0.0);
    }
}

void obj_chest::read_amount() {
    const std::string key = tile_slot_key(*this);
    amount = !key.empty() && game_entry_exists(*game, section_chest_amount, key)
                 ? service::orb_ini_game_read(planet().orb, section_chest_amount, key)
                 : rt::Value("");
}

bool obj_chest::empty() const {
    if (amount.is_string() && amount.text().empty()) return true;
    // Written as "not above 0" so that a count that is not a number also makes the chest empty, as
    // 0 and negatives do.
    return !(amount.to_number() > 0);
}

void obj_chest::on_step() { read_amount(); }

void obj_chest::on_hold(HoldStage stage, const TileHold&) {
    if (stage == HoldStage::unchecked) {
        // Read again at the hold, so the decision does not rest on the value from the last step.
        read_amount();
        // A chest with a count of 3, say, keeps both its image and its entry.
        if (!empty()) return;
        image = inventory_selected_item(*game);
        write_entry(*this, section_chest, image);
    } else if (stage == HoldStage::breaking) {
        delete_entry(*this, section_chest);
        delete_entry(*this, section_chest_amount);
    }
}

void obj_chest::on_draw(rt::Canvas& c) {
    // The image is drawn directly and the crack last, so the crack lies over the icon and the
    // count.
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, 0, image_blend, image_alpha);
    if (local_player_on(*this)) {
        // The plate is 64 wide, so starting 16 to the left centres it on the cell; the 16-pixel
        // icon at x + 8 shares that centre.
        c.draw_sprite(game->sprites.find("spr_chestinput"), 0, x - 16, y - 32);
        draw_icon(c, image, x + 8, y - 32, chest_icon);
    }
    if (entry_held(*this, section_chest)) {
        draw_icon(c, image, x + 8, y + 9, chest_icon);
        // Saved because the canvas is shared: the green of the count must not colour later
        // drawing.
        const rt::Color old = c.color();
        c.set_font(0);
        c.set_halign(rt::HAlign::left);
        c.set_valign(rt::VAlign::top);
        c.set_color(rt::make_color_rgb(0x00, 0x80, 0x00));
        c.draw_text(x + 11, y + 6, count_text(amount));
        c.set_color(old);
    }
    draw_tile_crack(c);
}

bool obj_chest::get_own(std::string_view key, rt::Value& out) const {
    if (key == "image") out = rt::Value(image);
    else if (key == "amount") out = amount;
    else return obj_tile::get_own(key, out);
    return true;
}

void register_chest_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_wz", [] { return std::make_unique<obj_display_block>(); });
    set_tile_class(g, "obj_wall_c0", [] { return std::make_unique<obj_chest>(); });
}

} // namespace game
