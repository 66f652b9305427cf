// game/items/item_icons_brush.h
// The small painting kit the item icons are drawn with: shapes in a 64-unit design grid
// scaled to the icon's pixel size, colour shading, deterministic noise, and the finishing
// pass that gives every icon the same dark outline and (in the cell picture) a soft shadow.
// Private to the item icon painters.
#pragma once

#include "game/items/paint_kit.h"
#include "runtime/color.h"
#include "runtime/sprites.h"

#include <functional>
#include <initializer_list>

namespace game::icon_art {

using paint::Ink;

// Design units: every painter draws in a 64 × 64 grid; the brush scales to the pixmap.
inline constexpr double grid = 64;

// Moves a colour toward white (amount > 0) or black (amount < 0), |amount| up to 1.
rt::Color shade(rt::Color c, double amount);
constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }
inline Ink ink(rt::Color c, double a = 1) { return Ink{c, a}; }

// Noise that is the same on every machine: a hash in 0..1 per integer cell, and a
// smooth value noise over cells of `size` units.
double hash01(int x, int y, int seed);
double value_noise(double u, double v, double size, int seed);

class Brush {
public:
    explicit Brush(rt::Pixmap& p) : p_(p), k_(p.width() / grid) {}
    double scale() const { return k_; }
    rt::Pixmap& pixmap() { return p_; }

    void rect(double x, double y, double w, double h, double r, Ink top, Ink bottom);
    void rect(double x, double y, double w, double h, double r, Ink i) { rect(x, y, w, h, r, i, i); }
    void rect_outline(double x, double y, double w, double h, double r, double width, Ink i);
    void circle(double cx, double cy, double r, Ink i);
    void ring(double cx, double cy, double r, double width, Ink i);
    // An ellipse turned by `angle` radians about its centre.
    void ellipse(double cx, double cy, double rx, double ry, Ink i, double angle = 0);
    void line(double x1, double y1, double x2, double y2, double width, Ink i);
    // A convex polygon, x0, y0, x1, y1, ... in order around it.
    void poly(std::initializer_list<double> pts, Ink i);
    // An arc of radius r about (cx, cy) from angle a0 to a1 (radians, y down), `width` wide.
    void arc(double cx, double cy, double r, double a0, double a1, double width, Ink i);
    // Any shape: `distance` in units (negative inside), ink per point in units, inside the box.
    void shape(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& distance,
               const std::function<Ink(double, double)>& ink_at);

private:
    rt::Pixmap& p_;
    double k_;
};

// Puts a dark outline around everything painted so far and, for the cell picture, a soft
// shadow below it, so icons read on any backdrop and at any size.
void finish_icon(rt::Pixmap& p, bool with_shadow);

} // namespace game::icon_art
