// game/players/core/game_context.cpp
// One context per game, owned by the game itself (its extension slot), so it ends with
// its game and a later game at the same address never sees a stale one.
#include "game/players/core/game_context.h"

namespace game {

GameContext& make_context(rt::Game& g) {
    auto ctx = std::make_unique<GameContext>(g);
    GameContext& c = *ctx;
    g.set_extension(std::move(ctx));
    return c;
}

GameContext* find_context(const rt::Game& g) { return dynamic_cast<GameContext*>(g.extension()); }

GameContext& context(rt::Game& g) { return *find_context(g); }

} // namespace game
