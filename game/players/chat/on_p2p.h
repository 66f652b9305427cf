// game/players/chat/on_p2p.h
// The game's handler of peer messages, one call per message in the order the service
// delivered them. Kinds and arguments (peer_kinds.h): the sender's id and rights are the
// ones the service stamped, never what the message says, and each kind is checked
// against them before it changes anything:
//
//   1 place, 2 remove, 4 owner, 5 notice, 20 access,      a sender with access here
//                     (2 picks up an item stack from anyone)
//   8 pull, 22 kick
//   21 warning, 23 server down, 9 online query, 3 broadcast  a sender with rights
//   12 offer, 13 trade action                             the open trade's partner
//   14 trade open, 16 friend accept, 17 friend confirm     an answer to our own request
//   24 hit                                                PvP on; damage 0..10; the
//                                                         attacker named by the service
//   8, 11, 15, 22 from this client itself are ignored; a message with fewer arguments
//   than its kind has, and every kind the game does not use, changes nothing.
//
// Kind 12 is four (item key, count) pairs. Kind 13 is an action, then for an accept (2)
// and an exchanged (3) the deal as the sender saw it: its own four pairs, the four pairs
// it last received from us, and for an accept a flag (1 when it accepted after our own
// acceptance reached it, so it waits for our exchange). Keys are catalogue keys or "",
// counts whole numbers of at least 0; an offer or deal that breaks this is ignored whole.
//
// Names in messages are matched as the addressed-name rule says (peer_names.h); names
// shown to the player are those the service announced for the sender where it can.
#pragma once

#include "runtime/value.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameContext;

void on_p2p(GameContext& ctx, int kind, int64_t sender, double rights, const std::vector<rt::Value>& args);

// Keeps a request of our own (a name key) that an answer must match; bounded.
void remember_request(std::set<std::string>& requests, const std::string& key);

// The most pending removals (kind 2) kept; a flood beyond them is dropped.
inline constexpr std::size_t destroy_pending_max = 4096;

} // namespace game
