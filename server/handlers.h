// server/handlers.h
// Registration of request handlers, one function per family, each in its own
// handlers_<family>.cpp. register_all_handlers (handlers.cpp) calls them all.
#pragma once

namespace server {

class Hub;

// Connection upkeep: ping replies, cache definitions, version report.
void register_core_handlers(Hub& hub);
// Login, registration, has-account, logout (handlers_accounts.cpp).
void register_accounts_handlers(Hub& hub);
// The game store and the player stores (handlers_stores.cpp).
void register_stores_handlers(Hub& hub);
// Global variables (handlers_globals.cpp).
void register_globals_handlers(Hub& hub);
// Friends, highscores, achievements, statistics (handlers_social.cpp).
void register_social_handlers(Hub& hub);
// Kick, ban, unban and team scores (handlers_admin.cpp).
void register_admin_handlers(Hub& hub);
// Sessions: create, join, presence and the session list (handlers_sessions.cpp).
void register_sessions_handlers(Hub& hub);
// Peer messages (handlers_p2p.cpp).
void register_p2p_handlers(Hub& hub);
// Data blocks and their locks (handlers_blocks.cpp).
void register_blocks_handlers(Hub& hub);
// Variables, positions, chat and instance sync relayed to the session (handlers_relay.cpp).
void register_relay_handlers(Hub& hub);

} // namespace server
