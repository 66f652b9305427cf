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

// What a figure shows above itself: its speech bubble, name tag and (when `flag`) region
// flag, for the figure drawn at room point (x, y). Drawn in the label phase, at the room's
// points mapped onto the GUI layer and in fonts of the zoom's scale, so the texts stay sharp
// at every zoom and under the HUD.
struct FigureLabels {
    std::string message;   // "" shows no bubble
    std::string label;     // "" shows no tag
    rt::Value region;
    bool flag = false;
    SpeechRows* speech = nullptr;   // the figure's own wrapped bubble, kept between frames
};
void draw_figure_labels(rt::Game& g, rt::Canvas& c, double x, double y, const FigureLabels& labels);

// The body sprites of one skin, looked up again only when the skin changes.
class FigureBody {
public:
    const SkinSprites& get(const rt::Game& g, int skin);
private:
    SkinSprites sprites_;
    int skin_ = -1;
};

} // namespace game
