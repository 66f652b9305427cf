// game/items/quest_progress.h
// The random quest board's counter as every counted action moves it: when the running
// quest (`current` of section `quests`) is the action's quest number, `progress` rises
// by 1. The boards themselves are in quest_boards.h.
#pragma once

#include "game/items/player_store.h"

#include <string_view>

namespace game {

inline constexpr std::string_view quests_section = "quests";

// The random board's quests by the action they count.
enum class QuestNumber { breaks = 1, fuses = 2, level_ups = 3, placements = 4, gems = 5 };

// Adds 1 to `progress` when `current` exists and equals the quest's number; else nothing.
void quest_progress(PlayerStore& store, QuestNumber quest);

} // namespace game
