// game/players/social/friends.h
// The own friends: the player-store section "friends", keys "1" to "25", each value a
// friend's player id. Entries compare as text, so an id stored as the number 42 and one
// stored as the text "42" are the same friend; a key without an entry is a free place.
// New entries are written as exact decimal text, so a 64-bit id never loses digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace service {
class Orb;
}

namespace game {

struct GameContext;

inline constexpr int friend_places = 25;

// The row 1..25 whose entry, as text, equals the text; for "" the first free place; else 0.
int friend_find(service::Orb& o, std::string_view text);
// 1 when the id was written to the first free place; 0 when it is there already or no place is free.
int friend_add(service::Orb& o, int64_t id);
// 1 when one of the entries equals the id as text, else 0.
int friend_exists(service::Orb& o, int64_t id);
// The entry of a row as text ("" for a free place or a row outside 1..25).
std::string friend_entry(service::Orb& o, int row);

// Binds the peer messages' friend hooks of the game (is a friend, add one, a friend's status).
void bind_friend_hooks(GameContext& ctx);

} // namespace game
