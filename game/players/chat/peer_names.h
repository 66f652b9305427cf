// game/players/chat/peer_names.h
// Names and objects as peer messages and commands see them: the addressed-name match,
// the name the service knows a sender by, the privileged lists, the local player's name
// (the player itself is game/planets/local_player.h's), and who may change the planet.
#pragma once

#include "runtime/instance.h"
#include "runtime/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameContext;

// A name as names are compared: colour codes removed, lower-cased.
std::string name_key(const rt::Value& name);
// Whether a message naming `name` concerns this client: it equals the own name
// (orb_self_name) once both are compared as name_key.
bool addressed_to_me(const GameContext& ctx, const rt::Value& name);
// The name the service announced the player by, its account prefix "TL_" cut; "" for a
// player who is not in the session.
std::string sender_name(const GameContext& ctx, int64_t id);
// The id of the player of the session whose name matches (as addressed-name), or 0.
int64_t session_player_named(const GameContext& ctx, const rt::Value& name);
// Whether the name is on the list, ignoring letter case.
bool on_name_list(const std::vector<std::string>& list, std::string_view name);

// The local player's `username`, or the own name while the player does not exist.
std::string own_username(GameContext& ctx);

// Whether the sender may change this planet: a moderator (rights above 0, as stamped on
// the message), or one the world accepts (world_sender_has_access: anyone on an unowned
// planet, the owner, a player granted temporary access; the own client by its own
// access). False while no planet is played.
bool sender_has_access(GameContext& ctx, int64_t sender, double rights);

} // namespace game
