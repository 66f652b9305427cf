// game/items/inventory_store.cpp
// The inventory store (see inventory_store.h). Reads go through the shadow-aware readers,
// so a shadow copy of an inventory entry wins over the plain entry; writes go straight to
// the player store, since inventory entries carry no shadow copies; freeing a slot deletes
// both entries with any shadow copies they have.
#include "game/items/inventory_store.h"

#include "game/items/item_catalogue.h"
#include "game/items/safe_ini_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace game {
namespace {

std::string slot_key(int slot) { return std::to_string(slot); }

bool slot_has_any_entry(const PlayerStore& s, const std::string& slot) {
    return s.orb_ini_player_exists(inventory_item_section, slot) ||
           s.orb_ini_player_exists(inventory_item_count_section, slot) ||
           s.orb_ini_player_exists(safe_ini_section(inventory_item_section), slot) ||
           s.orb_ini_player_exists(safe_ini_section(inventory_item_count_section), slot);
}

} // namespace

// Item keys are folded letter by letter in the ASCII range only, as the store has always
// compared them; other bytes compare as they are.
bool inventory_keys_match(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int inventory_item_find(const Inventory& inv, const rt::Value& key) {
    if (inv.store == nullptr) return 0;
    const PlayerStore& s = *inv.store;
    const std::string wanted = key.to_string();
    for (int slot = 1; slot <= inventory_slot_count; ++slot) {
        // A free slot reads as "", so the empty key finds the first free slot here.
        if (inventory_keys_match(safe_ini_player_read_string(s, inventory_item_section, slot_key(slot)), wanted))
            return slot;
    }
    for (int slot = 1; slot <= inventory_slot_count; ++slot) {
        if (!safe_ini_player_exists(s, inventory_item_section, slot_key(slot))) return slot;
    }
    return 0;
}

double inventory_item_get(const Inventory& inv, const rt::Value& key) {
    const int slot = inventory_item_find(inv, key);
    if (slot == 0) return 0;
    const std::string k = slot_key(slot);
    if (!safe_ini_player_exists(*inv.store, inventory_item_count_section, k)) return 0;
    const double n = safe_ini_player_read_real(*inv.store, inventory_item_count_section, k);
    return n > 0 ? n : 0;
}

void inventory_item_set(Inventory& inv, const rt::Value& key, const rt::Value& count) {
    if (inv.store == nullptr) return;
    const double n = count.to_number();
    // A count that is no number at all (an overflow upstream) would store "inf" or "nan";
    // leave the slot as it is.
    if (!std::isfinite(n)) return;
    const int slot = inventory_item_find(inv, key);
    std::string key_text = key.to_string();
    if (slot == 0) {
        if (n >= 1 && inv.hooks.inventory_full) inv.hooks.inventory_full(key_text);
        return;
    }
    const std::string k = slot_key(slot);
    PlayerStore& s = *inv.store;
    if (n >= 1) {
        if (safe_ini_player_exists(s, inventory_item_section, k))
            key_text = safe_ini_player_read_string(s, inventory_item_section, k);
        if (inv.hooks.drawer_slot_set) inv.hooks.drawer_slot_set(slot, key_text, n);
        s.orb_ini_player_write(inventory_item_section, k, rt::Value(key_text));
        s.orb_ini_player_write(inventory_item_count_section, k, rt::Value(rt::format_number(n)));
        return;
    }
    // Freeing a slot that holds nothing (a key that is not held) changes nothing and sends nothing.
    if (!slot_has_any_entry(s, k)) return;
    if (inv.hooks.drawer_slot_clear) inv.hooks.drawer_slot_clear(slot);
    safe_ini_player_delete(s, inventory_item_section, k);
    safe_ini_player_delete(s, inventory_item_count_section, k);
}

void inventory_item_add(Inventory& inv, const rt::Value& key, double n) {
    inventory_item_set(inv, key, rt::Value(inventory_item_get(inv, key) + n));
}

bool inventory_has_room(const Inventory& inv, std::span<const ItemChange> changes, std::string* refused) {
    if (inv.store == nullptr) return false;
    const PlayerStore& s = *inv.store;
    // The net change of each kind, kinds compared as the store compares them.
    std::vector<std::pair<std::string_view, double>> net;
    for (const ItemChange& c : changes) {
        auto it = std::find_if(net.begin(), net.end(), [&](const auto& e) { return inventory_keys_match(e.first, c.key); });
        if (it == net.end()) net.emplace_back(c.key, c.count);
        else it->second += c.count;
    }
    int free = 0;
    for (int slot = 1; slot <= inventory_slot_count; ++slot)
        free += safe_ini_player_exists(s, inventory_item_section, slot_key(slot)) ? 0 : 1;
    auto held_slot = [&](std::string_view key) {
        const int slot = inventory_item_find(inv, rt::Value(key));
        return slot != 0 && safe_ini_player_exists(s, inventory_item_section, slot_key(slot));
    };
    // A kind whose count falls below 1 frees its slot first.
    for (const auto& [key, n] : net)
        if (n < 0 && held_slot(key) && inventory_item_get(inv, rt::Value(key)) + n < 1) ++free;
    for (const auto& [key, n] : net) {
        // Held and kept, or a gift below 1 (it stores nothing): no new slot.
        if (n <= 0 || held_slot(key) || inventory_item_get(inv, rt::Value(key)) + n < 1) continue;
        if (--free < 0) {
            if (refused) *refused = std::string(key);
            return false;
        }
    }
    return true;
}

bool inventory_room_or_tell(Inventory& inv, std::span<const ItemChange> changes) {
    std::string refused;
    if (inventory_has_room(inv, changes, &refused)) return true;
    if (inv.hooks.inventory_full && !refused.empty()) inv.hooks.inventory_full(refused);
    return false;
}

bool inventory_item_give(Inventory& inv, std::string_view key, double n) {
    const ItemChange gift[] = {{key, n}};
    if (!inventory_room_or_tell(inv, gift)) return false;
    inventory_item_add(inv, rt::Value(key), n);
    return true;
}

std::string inventory_full_text(std::string_view key) {
    return "`4Your inventory is full! `1There is no room for " + item_name(key) + ".";
}

} // namespace game
