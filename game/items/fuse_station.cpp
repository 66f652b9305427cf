// game/items/fuse_station.cpp
// The fuse of a station (see fuse_station.h).
#include "game/items/fuse_station.h"

#include "game/items/fuse_recipes.h"
#include "game/items/quest_progress.h"
#include "runtime/platform.h"

namespace game {

bool fuse_station(ItemsContext& items, std::string& first, std::string& second) {
    const std::string result = on_fuse(first, second);
    if (result.empty()) return false;
    Inventory& inv = items.inventory;
    const double a = inventory_item_get(inv, rt::Value(first));
    const double b = inventory_item_get(inv, rt::Value(second));
    if (a < 1 || b < 1) return false;
    // The result needs a slot once both inputs are taken; at a full inventory nothing is used up.
    const ItemChange change[] = {{first, -1}, {second, -1}, {result, 1}};
    if (!inventory_room_or_tell(inv, change)) return false;
    if (items.hooks.notify) items.hooks.notify(std::string(fuse_notification));
    if (auto* sound = items.game.platform().sound.get()) sound->play(fuse_sound);
    inventory_item_set(inv, rt::Value(first), a - 1);
    inventory_item_set(inv, rt::Value(second), b - 1);
    inventory_item_add(inv, rt::Value(result), 1);
    if (inventory_item_get(inv, rt::Value(first)) < 1) first.clear();
    if (inventory_item_get(inv, rt::Value(second)) < 1) second.clear();
    if (inv.store) quest_progress(*inv.store, QuestNumber::fuses);
    return true;
}

} // namespace game
