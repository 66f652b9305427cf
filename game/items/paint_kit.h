// game/items/paint_kit.h
// Anti-aliased painting on a sprite frame's pixels for the game's code-painted art:
// every shape is described by its signed distance (negative inside, in pixels) and
// blended over what is already painted, so shapes layer like strokes of a brush.
#pragma once

#include "runtime/color.h"
#include "runtime/sprites.h"

#include <functional>

namespace game::paint {

// A colour with its opacity, 0 to 1.
struct Ink {
    rt::Color c;
    double a = 1;
};

// Blends the ink over pixel (x, y) with the given coverage (0 to 1).
void blend(rt::Pixmap& p, int x, int y, Ink ink, double coverage);

// Signed distance of point (px, py) to a rounded rectangle [x, x+w] × [y, y+h] with corner radius r.
double round_rect_distance(double px, double py, double x, double y, double w, double h, double r);

// Fills every pixel whose centre lies inside the shape, the edge smoothed over one pixel.
// `ink_at` gives the ink at a pixel centre (gradients); `distance` the shape.
void fill_shape(rt::Pixmap& p, int x0, int y0, int x1, int y1, const std::function<double(double, double)>& distance,
                const std::function<Ink(double, double)>& ink_at);

// Rounded rectangle filled with a vertical gradient from top to bottom ink.
void round_rect(rt::Pixmap& p, double x, double y, double w, double h, double r, Ink top, Ink bottom);
void round_rect(rt::Pixmap& p, double x, double y, double w, double h, double r, Ink ink);
// Its outline, `width` pixels wide, inside the rectangle's edge.
void round_rect_outline(rt::Pixmap& p, double x, double y, double w, double h, double r, double width, Ink ink);
// A soft shadow or glow: the rectangle's coverage fading out over `spread` pixels.
void round_rect_glow(rt::Pixmap& p, double x, double y, double w, double h, double r, double spread, Ink ink);

void circle(rt::Pixmap& p, double cx, double cy, double r, Ink ink);
void ring(rt::Pixmap& p, double cx, double cy, double r, double width, Ink ink);
// A line with round ends.
void stroke(rt::Pixmap& p, double x1, double y1, double x2, double y2, double width, Ink ink);
// A convex polygon (points in order around it).
void polygon(rt::Pixmap& p, const double* xs, const double* ys, int n, Ink ink);

} // namespace game::paint
