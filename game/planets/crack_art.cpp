// game/planets/crack_art.cpp
// The crack frames (see crack_art.h).
#include "game/planets/crack_art.h"

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

#include <array>

namespace game {

namespace {

constexpr int cell = 32;

// Crack segments from the cell's centre outwards; frame n draws the first n + 1 of them
// and darkens the whole a little more with every stage.
struct Segment {
    double x1, y1, x2, y2;
};
constexpr std::array<Segment, 11> segments = {{
    {16, 16, 20, 12},  {20, 12, 27, 9},  {16, 16, 11, 21}, {11, 21, 5, 23},  {16, 16, 13, 8},
    {13, 8, 14, 2},    {16, 16, 23, 22}, {23, 22, 29, 28}, {11, 21, 9, 30},  {20, 12, 30, 15},
    {13, 8, 4, 6},
}};

void paint_crack(rt::Pixmap& p, int frame) {
    const paint::Ink dark{rt::make_color_rgb(24, 18, 14), 0.55 + 0.04 * frame};
    const paint::Ink light{rt::make_color_rgb(255, 255, 255), 0.25};
    for (int i = 0; i <= frame && i < static_cast<int>(segments.size()); ++i) {
        const Segment& s = segments[static_cast<size_t>(i)];
        paint::stroke(p, s.x1 + 1, s.y1 + 1, s.x2 + 1, s.y2 + 1, 1.2, light);
        paint::stroke(p, s.x1, s.y1, s.x2, s.y2, 1.4 + 0.08 * frame, dark);
    }
}

} // namespace

void register_crack_sprite(rt::SpriteTable& t) {
    if (t.find("spr_break") >= 0) return;
    rt::SpriteInfo s;
    s.name = "spr_break";
    s.width = cell;
    s.height = cell;
    s.frames = crack_stages;
    s.painter = paint_crack;
    t.add(std::move(s));
}

} // namespace game
