// game/players/avatars/player_drawing.h
// What the local player and the avatars draw alike: the name tag (a black outline of the
// plain label at four one-pixel offsets, then the marked-up label in white, centred on
// (x + 24, y - 16) in font 1), the drawing helpers' assets, and a figure's body sprites
// remembered per skin.
#pragma once

#include "game/players/core/draw_helpers.h"
#include "game/players/avatars/figure_art.h"

#include <string>

namespace rt {
class Game;
}

namespace game {

DrawAssets player_draw_assets(const rt::Game& g);
void draw_name_tag(DrawContext& dc, double x, double y, const std::string& label);

// The body sprites of one skin, looked up again only when the skin changes.
class FigureBody {
public:
    const SkinSprites& get(const rt::Game& g, int skin);
private:
    SkinSprites sprites_;
    int skin_ = -1;
};

} // namespace game
