// game/players/social/obj_trade.h
// The trade window: the own offer of up to four items on the left of the GUI layer, the
// partner's on the right. At most one exists; the peer handler opens it (kinds 11 and 14)
// and feeds it the partner's offers and actions through the trade hooks, which
// register_obj_trade binds. Its six on-screen keys act as F1-F4 (the own slots), F5 (cancel)
// and F6 (accept).
//
// An acceptance is tied to the deal it saw: it carries both offers, and one that does not
// match both offers as they stand here (or that arrives while an own change waits to go
// out) counts for nothing. Any change of either offer clears both acceptances and the
// freeze. The items move in two steps so that both sides move the same deal or neither:
// when both acceptances stand, one side (the one that accepted first, or of two that
// accepted at once the lower player id) checks that it still holds what it gives and has
// room for what it gets, moves the items and sends "exchanged" with the deal; the other,
// waiting with its offer frozen, moves the same deal when that arrives. A check that
// fails cancels the trade before anything moved. Cancel does nothing while waiting, as the
// partner may already have moved its items. An acceptance is also on record in the player
// store, so a waiter whose window, room or game ends first still moves (trade_pending.h).
#pragma once

#include "game/players/core/peer_social.h"
#include "runtime/instance.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class obj_trade final : public rt::Instance {
public:
    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_alarm(int alarm) override;
    void on_draw(rt::Canvas&) override {}
    void on_draw_gui(rt::Canvas& c) override;
    void on_room_end() override;

    // What the peer handler passes on from the partner.
    void partner_offer(const std::vector<TradeItem>& offer);
    bool partner_accepted(const TradeDeal& seen, bool waits, double ticket);
    void partner_exchanged(const TradeDeal& done, double ticket);
    void partner_cancelled();

    // The deal as this side sees it: the own slots and the partner's.
    TradeDeal deal() const { return {item, otheritem}; }

    int64_t otherid = -1;
    // Slot n (1-4) is item[n - 1]: `item<n>` and `item<n>count`; the partner's likewise.
    std::vector<TradeItem> item, otheritem;
    double accepted = 0;        // this player accepted the deal as it stands
    double otheraccepted = 0;   // the partner's acceptance of the deal as it stands
    double freeze = 0;          // the partner accepted: the own offer can no longer change
    double waiting = 0;         // both accepted; the partner moves its items first
    double partner_ticket = 0;  // the ticket of the partner's standing acceptance

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
    bool set_own(std::string_view key, const rt::Value& v) override;

private:
    void choose_slot(int n);
    void accept();
    void send_offer();
    void finish();
    void cancel_and_close();
    void close();
    void release_keys();

    std::array<int, 6> vkeys_{};
    bool closed_ = false;   // the partner has been told the window closed
};

// The open trade window, or null.
obj_trade* trade_window(rt::Game& g);

// The kind, its panel sprite, and the peer handler's trade hooks.
void register_obj_trade(rt::Game& g);

} // namespace game
