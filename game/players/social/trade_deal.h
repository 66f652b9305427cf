// game/players/social/trade_deal.h
// The parts of a trade that need no window: the messages' values, the comparison that ties
// an acceptance to the offers it saw, the count a player may set, the check made when the
// items move, the move itself, and the remote log's text of a completed trade.
//
// Both traders hold a TradeDeal from their own side (gives = own slots, gets = the other's
// slots as last received), so the partner's deal matches ours when its `gives` is our
// `gets` and the other way round.
#pragma once

#include "game/items/inventory_store.h"
#include "game/players/chat/peer_kinds.h"
#include "game/players/core/peer_social.h"
#include "runtime/value.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

inline constexpr int trade_slots = 4;

// Four empty slots.
std::vector<TradeItem> trade_empty_slots();

// The values of p2p_trade_offer: the four keys and counts in slot order.
std::vector<rt::Value> trade_offer_values(const std::vector<TradeItem>& slots);
// The values of p2p_trade_action for an accept (with the waits flag and its ticket) or an
// exchanged (with the ticket of the acceptance it answers).
std::vector<rt::Value> trade_deal_values(TradeAction action, const TradeDeal& deal, double ticket, bool waits = false);

// Whether the partner's deal is ours seen from the other side.
bool trade_deals_match(const TradeDeal& ours, const TradeDeal& partners);

// The count a slot takes from the player's answer at the prompt, holding `held` of its item:
// 0 empties the slot; a whole number from 1 to `held` is the new count; anything else
// (a fraction, a negative number, more than is held, no number) is refused (nullopt).
std::optional<double> trade_count_answer(double answer, double held);

enum class TradeCheck {
    ok,
    short_of_items,   // an item given is no longer held as many times as offered
    no_room,          // an item got would find no free inventory slot
};
// Whether the inventory can carry out the deal now: it holds every given item as many times
// as offered, and after giving has a slot for every new kind it gets.
// Without room, the first kind that finds no slot goes to `refused` when given.
TradeCheck trade_check(const Inventory& inv, const TradeDeal& deal, std::string* refused = nullptr);
// Takes the given items out and adds the got ones. Call only after trade_check said ok.
void trade_exchange(Inventory& inv, const TradeDeal& deal);

// The remote log's text: each own slot as key + count, three blanks between slots, four
// blanks, then the other's slots the same way.
std::string trade_log_text(const TradeDeal& deal);

} // namespace game
