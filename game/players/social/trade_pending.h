// game/players/social/trade_pending.h
// What keeps a trade that both accepted whole when a room, a connection or the game ends in
// between. The two sides move their items one after the other: the one that accepted first
// (the mover) moves as soon as the other's acceptance reaches it; the other (the waiter)
// moves when it learns that the mover did. So that the waiter learns it even when its window,
// its room or its game has gone in the meantime:
//   - every acceptance first records the deal in the own player store (`trade_pending`: the
//     partner, the deal, a ticket that names this acceptance) and carries the ticket;
//   - the mover, before it moves, records the ticket it moved on in the game store
//     (`trade_done` > "<waiter id>_<ticket>") and then tells the waiter ("exchanged");
//   - the waiter moves its side when "exchanged" arrives for its record, window or not, or at
//     its next login when the mover's record is there; a cancel from the partner, a changed
//     offer of the partner or a login that finds no mover's record drops it.
// A partner sends a cancel only before it moved, and never moves after one, so dropping the
// record on a cancel loses nothing.
#pragma once

#include "game/players/core/peer_social.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct GameContext;

inline constexpr std::string_view trade_pending_section = "trade_pending";
inline constexpr std::string_view trade_done_section = "trade_done";

struct TradePending {
    int64_t partner = -1;
    TradeDeal deal;   // from this side: gives = own slots, gets = the partner's
    double ticket = 0;
};

// A new ticket for an acceptance: a whole number from 1 to 2^24 - 1.
double trade_ticket(GameContext& ctx);
// Records the acceptance in the own player store (before it is sent).
void trade_pending_write(GameContext& ctx, const TradePending& p);
std::optional<TradePending> trade_pending_read(GameContext& ctx);
void trade_pending_clear(GameContext& ctx);
// Drops the record when it names this partner (a cancel or a changed offer from it).
void trade_pending_drop(GameContext& ctx, int64_t partner);

// The mover's record that it moves the deal the waiter accepted with the ticket.
void trade_mark_done(GameContext& ctx, int64_t waiter, double ticket);

// The waiter's move: when the own record names this partner, deal and ticket, moves the own
// side (the items, the remote log line), clears the record and the mover's; true when it moved.
bool trade_pending_settle(GameContext& ctx, int64_t partner, const TradeDeal& done, double ticket);
// The remote-log line of a completed trade, under the local player's name.
void trade_log(GameContext& ctx, const TradeDeal& deal);
// At login: moves a recorded deal whose mover's record is there, and drops one whose is not.
void trade_pending_resolve(GameContext& ctx);

} // namespace game
