// game/players/social/trade_deal.cpp
#include "game/players/social/trade_deal.h"

#include <cmath>

namespace game {

namespace {

// The count of a key over the slots, keys compared as the inventory compares them.
double total_of(const std::vector<TradeItem>& slots, const std::string& key) {
    // Slots with the same key add up: 3 in one slot and 2 in another give 5.
    double n = 0;
    for (const TradeItem& t : slots)
        if (!t.key.empty() && inventory_keys_match(t.key, key)) n += t.count;
    return n;
}

} // namespace

std::vector<TradeItem> trade_empty_slots() { return std::vector<TradeItem>(trade_slots); }

std::vector<rt::Value> trade_offer_values(const std::vector<TradeItem>& slots) {
    std::vector<rt::Value> v;
    // The result has eight values whatever the size of the list: missing slots go out as an empty
    // key with 0, and slots past the fourth are left out.
    for (int i = 0; i < trade_slots; ++i) {
        const TradeItem t = i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)] : TradeItem{};
        v.emplace_back(t.key);
        v.emplace_back(t.key.empty() ? 0.0 : t.count);
    }
    return v;
}

// The order is the action, eight values for gives, eight for gets, then the flag and the ticket.
// An accept therefore has 19 values and an exchanged 18, which has no flag.
std::vector<rt::Value> trade_deal_values(TradeAction action, const TradeDeal& deal, double ticket, bool waits) {
    std::vector<rt::Value> v{rt::Value(static_cast<double>(action))};
    for (const auto* slots : {&deal.gives, &deal.gets}) {
        const std::vector<rt::Value> part = trade_offer_values(*slots);
        v.insert(v.end(), part.begin(), part.end());
    }
    if (action == trade_action_accept) v.emplace_back(waits ? 1.0 : 0.0);
    v.emplace_back(ticket);
    return v;
}

bool trade_deals_match(const TradeDeal& ours, const TradeDeal& partners) {
    // The vectors are compared slot by slot, so the same items laid out in other slots count as a
    // different deal.
    return ours.gives == partners.gets && ours.gets == partners.gives;
}

std::optional<double> trade_count_answer(double answer, double held) {
    // Zero is answered first because the range test below would refuse it as less than 1.
    if (answer == 0) return 0.0;
    // With 5 held, 5 passes, while 2.5 and 6 are refused; not-a-number fails the finite test.
    if (!std::isfinite(answer) || answer < 1 || answer != std::floor(answer) || answer > held) return std::nullopt;
    return answer;
}

TradeCheck trade_check(const Inventory& inv, const TradeDeal& deal, std::string* refused) {
    // Without a store nothing can be moved, so the deal is refused like one that is short.
    if (inv.store == nullptr) return TradeCheck::short_of_items;
    // The held count is compared with the sum over all slots of the key. Offering 3 and 2 of a
    // kind with 4 held is short, although each slot alone would pass.
    for (const TradeItem& t : deal.gives)
        if (!t.key.empty() && inventory_item_get(inv, rt::Value(t.key)) < total_of(deal.gives, t.key))
            return TradeCheck::short_of_items;
    // A kind given away whole frees its slot before the other's items come in.
    std::vector<ItemChange> changes;
    for (const TradeItem& t : deal.gives)
        if (!t.key.empty()) changes.push_back({t.key, -t.count});
    for (const TradeItem& t : deal.gets)
        if (!t.key.empty() && t.count >= 1) changes.push_back({t.key, t.count});
    return inventory_has_room(inv, changes, refused) ? TradeCheck::ok : TradeCheck::no_room;
}

void trade_exchange(Inventory& inv, const TradeDeal& deal) {
    for (const TradeItem& t : deal.gives) {
        if (t.key.empty() || t.count < 1) continue;
        // The held count is read anew for each slot, so a key in two slots is taken in turn: 5
        // held, minus 3, leaves 2, and minus 2 leaves 0.
        const double left = inventory_item_get(inv, rt::Value(t.key)) - t.count;
        inventory_item_set(inv, rt::Value(t.key), rt::Value(left < 0 ? 0.0 : left));
    }
    for (const TradeItem& t : deal.gets) {
        if (t.key.empty() || t.count < 1) continue;
        inventory_item_add(inv, rt::Value(t.key), t.count);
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
