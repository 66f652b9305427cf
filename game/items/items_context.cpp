// game/items/items_context.cpp
// One items context per game, found through a registry of weak references (as the game's
// own context is), so it ends with its game and a later game at the same address never
// sees a stale one.
#include "game/items/items_context.h"

#include <map>
#include <mutex>

namespace game {

namespace {
std::mutex registry_mu;
std::map<const rt::Game*, std::weak_ptr<ItemsContext>>& registry() {
    static std::map<const rt::Game*, std::weak_ptr<ItemsContext>> r;
    return r;
}
} // namespace

std::shared_ptr<ItemsContext> make_items_context_shared(rt::Game& g) {
    auto items = std::make_shared<ItemsContext>(g);
    std::lock_guard<std::mutex> lock(registry_mu);
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) it = it->second.expired() ? r.erase(it) : std::next(it);
    r[&g] = items;
    return items;
}

ItemsContext* find_items_context(const rt::Game& g) {
    std::lock_guard<std::mutex> lock(registry_mu);
    auto it = registry().find(&g);
    if (it == registry().end()) return nullptr;
    return it->second.lock().get();
}

void bind_player_store(ItemsContext& items, std::unique_ptr<PlayerStore> store) {
    items.player_store = std::move(store);
    items.inventory.store = items.player_store.get();
}

void chat_add(ItemsContext& items, const std::string& line) {
    if (items.hooks.chat_add) items.hooks.chat_add(line);
}

} // namespace game
