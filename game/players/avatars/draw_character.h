// game/players/avatars/draw_character.h
// The five figure scripts: draw_character (the default skin), draw_character_brown,
// draw_character_white, draw_character_invisible and draw_character_ghost. Each picks one
// of eight poses from the figure's speeds and facing, then draws the figure's layers in
// the skin's order: back item, head, hat, legs and shoes, back hand, body with shirt and
// pants, front hand with the held item, face. The layers are worked out first
// (`character_layers`) so that tests can check the order without a canvas.
#pragma once

#include "game/players/avatars/figure_art.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/canvas.h"

#include <array>
#include <optional>

namespace game {

enum class Pose { walking_left, walking_right, standing_left, standing_right, rising_left, rising_right,
                  falling_left, falling_right };

// The eight tests in their order, each on its own: walking needs vsp 0 and any facing,
// the others facing 0 or 1, so with another facing a figure that is not walking has no pose.
std::optional<Pose> figure_pose(double hsp, double vsp, double facing);

// What a figure script reads from the instance it draws.
struct FigureState {
    double x = 0, y = 0;
    double hsp = 0, vsp = 0, facing = 1, leg = 0, hand_1 = 0, hand_2 = 0;
    WearSprites wear = blank_wear();
};

struct FigureLayer {
    rt::SpriteId sprite;
    int frame;
    double x, y, angle;   // angle in degrees, counter-clockwise
};
struct FigureLayers {
    std::array<FigureLayer, 24> layer{};
    int count = 0;
};

// The layers of a skin's figure (1 brown ... 5 ghost; another number has none), with the
// shoes flag of this client (it hides the default skin's legs while riding).
FigureLayers character_layers(int skin, const SkinSprites& body, const FigureState& f, double shoes);
void draw_layers(rt::Canvas& c, const FigureLayers& layers);

void draw_character(rt::Canvas& c, const SkinSprites& body, const FigureState& f, double shoes);
void draw_character_brown(rt::Canvas& c, const SkinSprites& body, const FigureState& f);
void draw_character_white(rt::Canvas& c, const SkinSprites& body, const FigureState& f);
void draw_character_invisible(rt::Canvas& c, const SkinSprites& body, const FigureState& f);
void draw_character_ghost(rt::Canvas& c, const SkinSprites& body, const FigureState& f);

} // namespace game
