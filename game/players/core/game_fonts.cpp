// game/players/core/game_fonts.cpp
// The game's font set (see game_fonts.h), all DejaVu Sans.
#include "game/players/core/game_fonts.h"

#include "runtime/game.h"

namespace game {

void register_game_fonts(rt::Game& g) {
    if (g.fonts.find("fnt_main") >= 0) return;
    struct Row {
        const char* name;
        int size;
        bool bold;
    };
    static constexpr Row rows[] = {
        {"fnt_main", 20, false},   {"fnt_name", 14, true},
        {"fnt_medium", 16, false}, {"fnt_speech", 14, false},
        {"fnt_shop", 20, true},    {"fnt_big", 22, true},
        {"fnt_title", 64, true},
    };
    // The ids are what every draw call passes, so the set goes first into the table.
    for (const Row& r : rows) g.fonts.add(rt::FontInfo{r.name, "DejaVu Sans", r.size, r.bold, false});
}

} // namespace game
