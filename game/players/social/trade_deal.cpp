// game/players/social/trade_deal.cpp
#include "game/players/social/trade_deal.h"

#include "game/items/safe_ini_player.h"

#include <cmath>

namespace game {

namespace {

// The count of a key over the slots, keys compared as the inventory compares them.
double total_of(const std::vector<TradeItem>& slots, const std::string& key) {
    double n = 0;
    for (const TradeItem& t : slots)
        if (!t.key.empty() && inventory_keys_match(t.key, key)) n += t.count;
    return n;
}

bool slot_stored(const Inventory& inv, int slot) {
    return safe_ini_player_exists(*inv.store, inventory_item_section, std::to_string(slot));
}

// The stored slot of the key, 0 when no slot holds it.
int held_slot(const Inventory& inv, const std::string& key) {
    const int slot = inventory_item_find(inv, rt::Value(key));
    if (slot == 0 || !slot_stored(inv, slot)) return 0;
    return slot;
}

} // namespace

std::vector<TradeItem> trade_empty_slots() { return std::vector<TradeItem>(trade_slots); }

std::vector<rt::Value> trade_offer_values(const std::vector<TradeItem>& slots) {
    std::vector<rt::Value> v;
    for (int i = 0; i < trade_slots; ++i) {
        const TradeItem t = i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)] : TradeItem{};
        v.emplace_back(t.key);
        v.emplace_back(t.key.empty() ? 0.0 : t.count);
    }
    return v;
}

std::vector<rt::Value> trade_deal_values(TradeAction action, const TradeDeal& deal, bool waits) {
    std::vector<rt::Value> v{rt::Value(static_cast<double>(action))};
    for (const auto* slots : {&deal.gives, &deal.gets}) {
        const std::vector<rt::Value> part = trade_offer_values(*slots);
        v.insert(v.end(), part.begin(), part.end());
    }
    if (action == trade_action_accept) v.emplace_back(waits ? 1.0 : 0.0);
    return v;
}

bool trade_deals_match(const TradeDeal& ours, const TradeDeal& partners) {
    return ours.gives == partners.gets && ours.gets == partners.gives;
}

std::optional<double> trade_count_answer(double answer, double held) {
    if (answer == 0) return 0.0;
    if (!std::isfinite(answer) || answer < 1 || answer != std::floor(answer) || answer > held) return std::nullopt;
    return answer;
}

TradeCheck trade_check(const Inventory& inv, const TradeDeal& deal) {
    if (inv.store == nullptr) return TradeCheck::short_of_items;
    for (const TradeItem& t : deal.gives)
        if (!t.key.empty() && inventory_item_get(inv, rt::Value(t.key)) < total_of(deal.gives, t.key))
            return TradeCheck::short_of_items;
    int free = 0;
    for (int slot = 1; slot <= inventory_slot_count; ++slot) free += slot_stored(inv, slot) ? 0 : 1;
    // A kind given away whole frees its slot before the other's items come in.
    std::vector<std::string> counted;
    auto seen = [&counted](const std::string& key) {
        for (const std::string& k : counted)
            if (inventory_keys_match(k, key)) return true;
        counted.push_back(key);
        return false;
    };
    for (const TradeItem& t : deal.gives) {
        if (t.key.empty() || seen(t.key)) continue;
        if (inventory_item_get(inv, rt::Value(t.key)) - total_of(deal.gives, t.key) < 1) ++free;
    }
    counted.clear();
    for (const TradeItem& t : deal.gets) {
        if (t.key.empty() || t.count < 1 || seen(t.key)) continue;
        const bool stays = held_slot(inv, t.key) != 0 &&
                           inventory_item_get(inv, rt::Value(t.key)) - total_of(deal.gives, t.key) >= 1;
        if (!stays && --free < 0) return TradeCheck::no_room;
    }
    return TradeCheck::ok;
}

void trade_exchange(Inventory& inv, const TradeDeal& deal) {
    for (const TradeItem& t : deal.gives) {
        if (t.key.empty() || t.count < 1) continue;
        const double left = inventory_item_get(inv, rt::Value(t.key)) - t.count;
        inventory_item_set(inv, rt::Value(t.key), rt::Value(left < 0 ? 0.0 : left));
    }
    for (const TradeItem& t : deal.gets) {
        if (t.key.empty() || t.count < 1) continue;
        inventory_item_set(inv, rt::Value(t.key), rt::Value(inventory_item_get(inv, rt::Value(t.key)) + t.count));
    }
}

std::string trade_log_text(const TradeDeal& deal) {
    auto side = [](const std::vector<TradeItem>& slots) {
        std::string out;
        for (int i = 0; i < trade_slots; ++i) {
            const TradeItem t = i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)] : TradeItem{};
            if (i > 0) out += "   ";
            out += t.key + rt::format_number(t.key.empty() ? 0.0 : t.count);
        }
        return out;
    };
    return side(deal.gives) + "    " + side(deal.gets);
}

} // namespace game
