// game/items/items_context.cpp
// The items layer's state of one game (see items_context.h).
#include "game/items/items_context.h"

namespace game {

ItemsContext* find_items_context(const rt::Game& g) {
    auto* e = dynamic_cast<ItemsExtension*>(g.extension());
    return e ? &e->items_context() : nullptr;
}

void bind_player_store(ItemsContext& items, std::unique_ptr<PlayerStore> store) {
    items.player_store = std::move(store);
    items.inventory.store = items.player_store.get();
}

void chat_add(ItemsContext& items, const std::string& line) {
    if (items.hooks.chat_add) items.hooks.chat_add(line);
}

} // namespace game
