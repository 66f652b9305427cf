// game/players/p2p_dispatch.h
// Until the game's full peer-message handler stands, the peer messages that the planets
// receive: kind 1 (a placed tile) goes to world_on_place, every other kind is ignored.
#pragma once

namespace game {

struct GameContext;

// Sets the game's on_p2p hook to the dispatch, unless a handler is set already.
void p2p_dispatch_install(GameContext& ctx);

} // namespace game
