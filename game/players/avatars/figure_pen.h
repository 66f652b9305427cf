// game/players/avatars/figure_pen.h
// The pen the figure art is painted with: anti-aliased shapes (game/items' paint kit) in
// figure coordinates, where (0, 0) is the figure's drawn position and the figure stands
// in the 32 × 32 box below and right of it, with a finishing pass that gives every part
// the same dark outline as the item icons. Right-facing art is painted once; the left
// picture is its mirror about the figure's middle (x 15.5), where the hands at x + 8 and
// x + 23 mirror onto each other.
#pragma once

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

#include <initializer_list>

namespace game::figure_art {

using paint::Ink;

constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }
inline Ink ink(rt::Color c, double a = 1) { return Ink{c, a}; }
// Moves a colour toward white (amount > 0) or black (amount < 0).
rt::Color shade(rt::Color c, double amount);

class Pen {
public:
    // ox, oy: where the figure's (0, 0) lies in the pixmap (the sprite's origin).
    Pen(rt::Pixmap& p, double ox, double oy) : p_(p), ox_(ox), oy_(oy) {}
    void rect(double x, double y, double w, double h, double r, Ink top, Ink bottom);
    void rect(double x, double y, double w, double h, double r, Ink i) { rect(x, y, w, h, r, i, i); }
    void circle(double cx, double cy, double r, Ink i);
    void ellipse(double cx, double cy, double rx, double ry, Ink i);
    void line(double x1, double y1, double x2, double y2, double width, Ink i);
    // A convex polygon: x0, y0, x1, y1, ... in order around it.
    void poly(std::initializer_list<double> pts, Ink i);
    void dot(int x, int y, Ink i);   // one pixel
    rt::Pixmap& pixmap() { return p_; }

private:
    rt::Pixmap& p_;
    double ox_, oy_;
};

// A one-pixel dark outline around everything painted, drawn under it.
void outline(rt::Pixmap& p, rt::Color c = rgb(34, 30, 40), double alpha = 0.85);
// Mirrors the pixmap left to right about the vertical line x = axis, in pixmap coordinates
// (23.5 mirrors column 23 onto 24).
void mirror(rt::Pixmap& p, double axis);

} // namespace game::figure_art
