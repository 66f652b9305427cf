// game/players/core/peer_social.h
// What the peer-message handler, the chat and the commands keep between messages, and
// their calls into the families that own what a message changes (trade, friends,
// inventory, leaving the planet). The local player is reached by kind name and read by
// its variable names, so a missing one is simply absent; every hook may be empty, and a
// message whose target is missing then changes nothing.
#pragma once

#include "runtime/value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game {

// One of the four offered items of a trade: an item key (or "") and a whole count.
struct TradeItem {
    std::string key;
    double count = 0;
    bool operator==(const TradeItem&) const = default;
};

// A trade as one trader saw it when it accepted or exchanged: its own four slots (what it
// gives) and the other's four slots as it last received them (what it gets).
struct TradeDeal {
    std::vector<TradeItem> gives, gets;
};

struct PeerHooks {
    // Leaves the planet being played (kind 22, /leave, /banplanet); planet_leave by default.
    std::function<void()> planet_leave;

    // Trade: the partner of the open trade window, or -1 when none is open.
    std::function<int64_t()> trade_partner;
    // Opens the trade window with the partner.
    std::function<void(int64_t partner)> trade_open;
    // The partner's new offer (both acceptances are cleared by it).
    std::function<void(const std::vector<TradeItem>& offer)> trade_offer;
    // The partner cancelled (the window closes).
    std::function<void()> trade_cancelled;
    // The partner accepted the deal as it saw it; `waits` when it accepted after our own
    // acceptance and exchanges only once we have. True when the acceptance holds, that is
    // when it saw both offers as they stand here.
    // `ticket` names that acceptance (see trade_pending.h).
    std::function<bool(const TradeDeal& seen, bool waits, double ticket)> trade_accepted;
    // The partner exchanged the deal as it saw it, on our acceptance of that ticket; we
    // exchange the same one.
    std::function<void(const TradeDeal& done, double ticket)> trade_exchanged;
    // A cancel (deal empty) or an exchanged from a player who is not the partner of an open
    // window: a trade whose window has gone with its room may still owe its move.
    std::function<void(int64_t sender, int action, const TradeDeal& deal, double ticket)> trade_unwindowed;
    // After a login: settles a trade accepted before the last session ended.
    std::function<void()> trade_settle_at_login;

    // Friends: whether the player id is among the own friends; add one.
    std::function<bool(int64_t id)> is_friend;
    std::function<void(int64_t id)> friend_add;
    // The friends list's row of the player shows the planet (kind 19); only while the list exists.
    std::function<void(int64_t id, const std::string& name, const std::string& planet)> friend_status;

    // Inventory: adds n of the item key (/modset, /give).
    std::function<void(const std::string& key, double n)> inventory_add;
};

// Requests of our own that an answer must match (names lower-cased, colour codes removed).
struct PeerRequests {
    std::set<std::string> trade_asked;      // /trade sent to these names (kind 14 answers)
    std::set<std::string> friend_asked;     // friend requests sent (kind 16 answers)
    std::set<std::string> friend_accepted;  // acceptances sent (kind 17 answers)
};

// Answers sent without the player doing anything (acknowledgements, status, notices),
// counted per second: a flood of questions gets a bounded number of them, so it neither
// floods back nor spends the budget the service keeps for this client's own messages.
struct PeerAnswers {
    static constexpr int per_second = 40, per_sender_per_second = 5;
    int64_t second = -1;
    int sent = 0;
    std::map<int64_t, int> by_sender;   // this second's answers per asker
};

struct PeerSocial {
    PeerHooks hooks;
    PeerRequests requests;
    PeerAnswers answers;
};

} // namespace game
