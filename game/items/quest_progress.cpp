// game/items/quest_progress.cpp
// The progress rule of the random quest board (see quest_progress.h).
#include "game/items/quest_progress.h"

namespace game {

void quest_progress(PlayerStore& store, QuestNumber quest) {
    if (!store.orb_ini_player_exists(quests_section, "current")) return;
    if (store.orb_ini_player_read(quests_section, "current").to_number() != static_cast<double>(quest)) return;
    const double progress = store.orb_ini_player_read(quests_section, "progress").to_number();
    store.orb_ini_player_write(quests_section, "progress", rt::Value(progress + 1));
}

} // namespace game
