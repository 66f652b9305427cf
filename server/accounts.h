// server/accounts.h
// What the account family offers the other handler families: logging a player out,
// kicking, and the parts of the login push that each family owns (called by the login
// in the contract's order).
#pragma once

#include <cstdint>
#include <string_view>

#include "server/storage_types.h"
#include "wire/compact_value.h"

namespace server {

class Connection;
class Hub;

// Ends the login on c (no-op when not logged in): runs the hub's on_logout hooks, then
// forgets the player; the connection stays open.
void log_out(Hub& hub, Connection& c);
// Sends 255 (status, reason), logs the player out and ends the connection.
void kick(Hub& hub, Connection& c, uint8_t status, std::string_view reason);

// Kick status bytes (the client keeps the last one as orb_status).
inline constexpr uint8_t kick_status_kicked = 2;
inline constexpr uint8_t kick_status_banned = 3;

// Login push parts, each in its family's file.
void push_game_store(Hub& hub, Connection& c);       // 14 per entry
void push_player_store(Hub& hub, Connection& c);     // 12 per entry
void push_globals(Hub& hub, Connection& c);          // 6 per global
void push_social(Hub& hub, Connection& c);           // 46/47, 40/41, 54/55, 42/43

// Conversions between the wire's compact values and stored values.
StoreValue to_store_value(const wire::CompactValue& v);
wire::CompactValue to_compact(const StoreValue& v);

} // namespace server
