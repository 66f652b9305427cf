// game/players/social/trade_pending.cpp
#include "game/players/social/trade_pending.h"

#include "game/planets/local_player.h"
#include "game/players/core/game_context.h"
#include "game/players/core/rlog.h"
#include "game/players/social/trade_deal.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_stores.h"
#include "service/orb_others.h"

#include <cmath>
#include <sstream>

namespace game {

namespace {

// A deal as one text: the eight slots (own first), each key and count, separated by tabs.
// Keys are catalogue keys, which hold no tab.
std::string deal_text(const TradeDeal& d) {
    // Every field ends with a tab, the last one too, so a full deal has 16 tabs. An empty slot
    // keeps its place as an empty key and a zero count, which lets deal_from go by position alone.
    std::string out;
    for (const auto* slots : {&d.gives, &d.gets})
        for (int i = 0; i < trade_slots; ++i) {
            const TradeItem t = i < static_cast<int>(slots->size()) ? (*slots)[static_cast<size_t>(i)] : TradeItem{};
            out += t.key + '\t' + rt::format_number(t.key.empty() ? 0.0 : t.count) + '\t';
        }
    return out;
}

std::optional<TradeDeal> deal_from(const std::string& text) {
    TradeDeal d;
    std::istringstream in(text);
    for (auto* slots : {&d.gives, &d.gets})
        for (int i = 0; i < trade_slots; ++i) {
            std::string key, count;
            // An empty key still reads successfully because its tab is consumed; a text that runs
            // out before the eighth slot yields no deal.
            if (!std::getline(in, key, '\t') || !std::getline(in, count, '\t')) return std::nullopt;
            const double n = rt::Value(count).to_number();
            if (!std::isfinite(n) || n < 0) return std::nullopt;
            slots->push_back({key, key.empty() ? 0.0 : n});
        }
    return d;
}

PlayerStore* store_of(GameContext& ctx) { return ctx.items.inventory.store; }

// Both sides must build the same text: the mover passes its partner's id in trade_mark_done, the
// waiter its own id when it looks for the record or deletes it.
std::string done_key(int64_t waiter, double ticket) {
    return std::to_string(waiter) + "_" + rt::format_number(ticket);
}

} // namespace

// Tickets stay below 2^24, so they keep every digit in any number form the wire may choose.
double trade_ticket(GameContext& ctx) {
    return static_cast<double>(ctx.game.platform().random.irandom_range(1, (1 << 24) - 1));
}

void trade_pending_write(GameContext& ctx, const TradePending& p) {
    PlayerStore* s = store_of(ctx);
    if (!s) return;
    // The id is stored as text because a double would lose digits of ids above 2^53.
    s->orb_ini_player_write(trade_pending_section, "partner", rt::Value(std::to_string(p.partner)));
    s->orb_ini_player_write(trade_pending_section, "deal", rt::Value(deal_text(p.deal)));
    // The ticket goes last because trade_pending_read takes its presence as the sign of a record;
    // a first write cut short before this line reads as no record.
    s->orb_ini_player_write(trade_pending_section, "ticket", rt::Value(p.ticket));
}

std::optional<TradePending> trade_pending_read(GameContext& ctx) {
    PlayerStore* s = store_of(ctx);
    if (!s || !s->orb_ini_player_exists(trade_pending_section, "ticket")) return std::nullopt;
    TradePending p;
    const std::string partner = s->orb_ini_player_read(trade_pending_section, "partner").to_string();
    char* end = nullptr;
    p.partner = std::strtoll(partner.c_str(), &end, 10);
    // The whole text must be a positive number: "12x" stops at the x and is refused, as are an
    // empty text and 0.
    if (partner.empty() || !end || *end != '\0' || p.partner <= 0) return std::nullopt;
    auto deal = deal_from(s->orb_ini_player_read(trade_pending_section, "deal").to_string());
    if (!deal) return std::nullopt;
    p.deal = std::move(*deal);
    p.ticket = s->orb_ini_player_read(trade_pending_section, "ticket").to_number();
    return p;
}

void trade_pending_clear(GameContext& ctx) {
    PlayerStore* s = store_of(ctx);
    if (!s) return;
    // The ticket is deleted last. If clearing stops halfway, the remaining ticket still marks the
    // remnant, and trade_pending_resolve clears it at the next login.
    for (const char* key : {"partner", "deal", "ticket"}) s->orb_ini_player_delete(trade_pending_section, key);
}

void trade_pending_drop(GameContext& ctx, int64_t partner) {
    // A record that names another partner stays, so a late message from an earlier partner can't
    // remove it.
    if (auto p = trade_pending_read(ctx); p && p->partner == partner) trade_pending_clear(ctx);
}

void trade_mark_done(GameContext& ctx, int64_t waiter, double ticket) {
    service::orb_ini_game_write(ctx.orb, rt::Value(trade_done_section), rt::Value(done_key(waiter, ticket)),
                                rt::Value(std::to_string(service::orb_self_playerid(ctx.orb))));
}

bool trade_pending_settle(GameContext& ctx, int64_t partner, const TradeDeal& done, double ticket) {
    const auto p = trade_pending_read(ctx);
    // The ticket tells apart two acceptances of the same deal with the same partner. Once the
    // record is cleared below, a repeated "exchanged" finds none and returns false, so the items
    // don't move a second time.
    if (!p || p->partner != partner || p->ticket != ticket || !trade_deals_match(p->deal, done)) return false;
    trade_exchange(ctx.items.inventory, p->deal);
    trade_pending_clear(ctx);
    // This side is the waiter, so the mover's record is filed under its own id. It goes after the
    // items have moved, as it is what a later login would need to finish the deal.
    service::orb_ini_game_delete(ctx.orb, rt::Value(trade_done_section),
                                 rt::Value(done_key(service::orb_self_playerid(ctx.orb), ticket)));
    trade_log(ctx, p->deal);
    return true;
}

void trade_log(GameContext& ctx, const TradeDeal& deal) {
    // The account name stands in when no player instance exists in the room.
    std::string user = service::orb_self_name(ctx.orb);
    if (rt::Instance* player = local_player(ctx.game)) user = player->get("username").to_string();
    rlog_log(ctx, "Trade", user, trade_log_text(deal));
}

void trade_pending_resolve(GameContext& ctx) {
    const auto p = trade_pending_read(ctx);
    if (!p) {
        // A record that cannot be read names no deal to move.
        if (PlayerStore* s = store_of(ctx); s && s->orb_ini_player_exists(trade_pending_section, "ticket"))
            trade_pending_clear(ctx);
        return;
    }
    const rt::Value section(trade_done_section), key(done_key(service::orb_self_playerid(ctx.orb), p->ticket));
    // The mover's record alone decides here, since no message from the partner is at hand at
    // login.
    if (service::orb_ini_game_exists(ctx.orb, section, key) == 1) {
        // The partner moved its side: the deal it moved is the one recorded here, seen from there.
        trade_pending_settle(ctx, p->partner, TradeDeal{p->deal.gets, p->deal.gives}, p->ticket);
        return;
    }
    // With no mover's record the partner hasn't moved its items, so the own items stay and only
    // the record goes.
    trade_pending_clear(ctx);
}

} // namespace game
