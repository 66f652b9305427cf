// game/players/game_context.cpp
// One context per game. The context is kept alive by the game's own kind table (the
// obj_server kind holds it), and found through a registry of weak references, so it
// ends with its game and a later game at the same address never sees a stale one.
#include "game/players/game_context.h"

#include <map>
#include <mutex>

namespace game {

namespace {
std::mutex registry_mu;
std::map<const rt::Game*, std::weak_ptr<GameContext>>& registry() {
    static std::map<const rt::Game*, std::weak_ptr<GameContext>> r;
    return r;
}
} // namespace

std::shared_ptr<GameContext> make_context_shared(rt::Game& g) {
    auto ctx = std::make_shared<GameContext>(g);
    std::lock_guard<std::mutex> lock(registry_mu);
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) it = it->second.expired() ? r.erase(it) : std::next(it);
    r[&g] = ctx;
    return ctx;
}

GameContext* find_context(const rt::Game& g) {
    std::lock_guard<std::mutex> lock(registry_mu);
    auto it = registry().find(&g);
    if (it == registry().end()) return nullptr;
    auto p = it->second.lock();
    return p.get();
}

GameContext& context(rt::Game& g) { return *find_context(g); }

} // namespace game
