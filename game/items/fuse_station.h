// game/items/fuse_station.h
// The fuse of one station: the items named by its two slots fuse by the recipe table into
// one piece of the result. Slots hold item keys only; the counts are read when the Fuse
// button is pressed, so a slot whose item was used up or given away since it was filled
// fuses nothing.
#pragma once

#include "game/items/items_context.h"

#include <string>

namespace game {

inline constexpr std::string_view fuse_notification = "Item fused.";
inline constexpr std::string_view fuse_sound = "snd_complete";

// Fuses one of `first` and one of `second` when they are a recipe and both are held:
// the notification and its sound, the two counts lowered and the result's raised, a slot
// emptied when its item is no longer held, and the fusing quest's progress. Returns
// whether it fused; a refused fuse changes and shows nothing, except at a full inventory
// with no slot for the result, where the player is told and nothing is used up.
bool fuse_station(ItemsContext& items, std::string& first, std::string& second);

} // namespace game
