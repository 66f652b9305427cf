// game/items/item_actions.cpp
// The item actions (see item_actions.h).
#include "game/items/item_actions.h"

#include "game/items/item_catalogue.h"
#include "game/items/obj_inventory.h"
#include "game/items/safe_ini_player.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <cmath>

namespace game {

namespace {

bool is_tool(std::string_view key) { return key == key_break_tool || key == key_editing_tool; }

// One exchange: take `take_n` of one lock, then give `give_n` of another. The take comes
// first, so a slot it empties can hold the gift.
bool exchange(ItemsContext& items, std::string_view take_key, double take_n, std::string_view give_key,
              double give_n) {
    Inventory& inv = items.inventory;
    const ItemChange change[] = {{take_key, -take_n}, {give_key, give_n}};
    if (!inventory_room_or_tell(inv, change)) return false;
    inventory_item_set(inv, rt::Value(take_key), inventory_item_get(inv, rt::Value(take_key)) - take_n);
    inventory_item_add(inv, rt::Value(give_key), give_n);
    return true;
}

} // namespace

bool item_worn(const PlayerStore& store, std::string_view key) {
    for (BodySlot s : body_slots)
        if (safe_ini_player_read_string(store, wearing_section, body_slot_name(s)) == key) return true;
    return false;
}

void on_use(ItemsContext& items, const rt::Value& key_value) {
    const std::string key = key_value.to_string();
    Inventory& inv = items.inventory;
    if (key == key_planet_lock) {
        const double held = inventory_item_get(inv, key_value);
        if (held > 99) {
            if (exchange(items, key_planet_lock, 100, key_crystal_lock, 1))
                chat_add(items, "You exchanged `2100 Planet locks `1into `21 Crystal lock`1.");
        } else if (held > 9) {
            if (exchange(items, key_planet_lock, 10, key_ruby_lock, 1))
                chat_add(items, "You exchanged `210 Planet locks `1into `21 Ruby lock`1.");
        } else {
            chat_add(items, "Not enough items to exchange.");
        }
        return;
    }
    if (key == key_ruby_lock) {
        // Held 0 times (the hand kept the key after the last one went) there is nothing to change.
        if (inventory_item_get(inv, key_value) < 1) {
            chat_add(items, "Not enough items to exchange.");
            return;
        }
        if (!exchange(items, key_ruby_lock, 1, key_planet_lock, 10)) return;
        chat_add(items, "You exchanged `21 Ruby lock `1into `210 Planet locks`1.");
        if (inventory_item_get(inv, rt::Value(key_ruby_lock)) < 1) inventory_select_break_tool(items.game);
        return;
    }
    on_wear(items, key_value);
}

int on_wear(ItemsContext& items, const rt::Value& key_value) {
    rt::Game& g = items.game;
    if (rt::Instance* player = g.instance_first(g.kinds.find("obj_player"))) player->alarm[3] = 1;
    if (!key_value.is_string() || items.inventory.store == nullptr) return 0;
    const std::string& key = key_value.text();
    const std::optional<BodySlot> slot = item_body_slot(key);
    if (!slot) return 0;
    PlayerStore& store = *items.inventory.store;
    const std::string_view slot_name = body_slot_name(*slot);
    if (safe_ini_player_read_string(store, wearing_section, slot_name) == key) {
        safe_ini_player_write(store, g.platform().random, wearing_section, slot_name, rt::Value(""));
        return 1;
    }
    if (inventory_item_get(items.inventory, key_value) < 1) return 0;
    safe_ini_player_write(store, g.platform().random, wearing_section, slot_name, key_value);
    return 0;
}

std::string on_slot_select(ItemsContext& items) {
    const std::string key = inventory_selected_item(items.game);
    if (key.empty() || is_tool(key) || items.inventory.store == nullptr) return "";
    // The plain entries, not the shadow copies: what the service holds as worn.
    for (BodySlot s : body_slots)
        if (items.inventory.store->orb_ini_player_read(wearing_section, body_slot_name(s)).to_string() == key)
            return "";
    return key;
}

void on_delete(ItemsContext& items, const rt::Value& key, const rt::Value& n_value) {
    if (is_tool(key.to_string())) {
        chat_add(items, "You can not delete this");
        return;
    }
    // Counts are whole: a fraction or no number at all deletes nothing, like 0.
    const double n = n_value.to_number();
    if (!(n > 0) || !std::isfinite(n) || n != std::floor(n)) {
        chat_add(items, "You can not delete 0 items");
        return;
    }
    const double held = inventory_item_get(items.inventory, key);
    if (n > held) {
        chat_add(items, "You can not delete more than you have");
        return;
    }
    // A worn item may go; its `wearing` entry stays.
    inventory_item_set(items.inventory, key, held - n);
}

double typed_count(std::string_view answer) {
    size_t b = 0, e = answer.size();
    while (b < e && (answer[b] == ' ' || answer[b] == '\t')) ++b;
    while (e > b && (answer[e - 1] == ' ' || answer[e - 1] == '\t')) --e;
    const std::string_view digits = answer.substr(b, e - b);
    if (digits.empty()) return 0;
    double n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // Past 15 digits a double no longer holds every whole number; such a count is more than
    // anyone holds, and stays one.
    return digits.size() > 15 ? 1e15 : n;
}

} // namespace game
