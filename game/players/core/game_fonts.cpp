// game/players/core/game_fonts.cpp
// The game's font set (see game_fonts.h), all DejaVu Sans.
#include "game/players/core/game_fonts.h"

#include "runtime/game.h"

#include <algorithm>
#include <cmath>
#include <string>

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
    g.dialog_font = fnt_main;   // the runtime's dialogs speak in the game's own font
}

rt::FontId scaled_font(rt::Game& g, rt::FontId font, double scale) {
    const double snapped = std::clamp(std::round(scale * 2) / 2, 1.0, 4.0);
    if (snapped == 1 || !g.fonts.exists(font) || font < 0) return font;
    const rt::FontInfo& base = g.fonts.info(font);
    const std::string name = base.name + "@" + std::to_string(static_cast<int>(snapped * 2));
    const rt::FontId found = g.fonts.find(name);
    if (found >= 0) return found;
    rt::FontInfo bigger = base;
    bigger.name = name;
    bigger.size = static_cast<int>(std::lround(base.size * snapped));
    return g.fonts.add(std::move(bigger));
}

} // namespace game
