// game/players/avatars/figure_pen.cpp
#include "game/players/avatars/figure_pen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game::figure_art {

// Paints shapes given in figure coordinates and finishes the painted sprite. The Pen shape methods
// add the sprite's origin and leave the pixels to the paint kit, so art code needs no canvas
// offsets. The outline and mirror passes instead take a whole pixmap in its own coordinates and
// derive their result from what is already painted, so they come after the shapes. The colour
// helper touches no pixmap.
rt::Color shade(rt::Color c, double amount) {
    auto mix = [&](uint8_t v) {
        // Channel 100 gives 177.5, stored as 178, at amount 0.5, and 75 at -0.25. Amounts beyond 1
        // or -1 end at 255 or 0 through the clamp.
        const double t = amount > 0 ? v + (255 - v) * amount : v * (1 + amount);
        return static_cast<uint8_t>(std::clamp(std::lround(t), 0L, 255L));
    };
    return rt::Color{mix(c.r), mix(c.g), mix(c.b)};
}

void Pen::rect(double x, double y, double w, double h, double r, Ink top, Ink bottom) {
    x += ox_;
    y += oy_;
    paint::round_rect(p_, x, y, w, h, r, top, bottom);
}

void Pen::circle(double cx, double cy, double r, Ink i) { paint::circle(p_, cx + ox_, cy + oy_, r, i); }

void Pen::ellipse(double cx, double cy, double rx, double ry, Ink i) {
    cx += ox_;
    cy += oy_;
    // Turns the normalised distance back into roughly pixels; it is exact along the shorter axis
    // only. Both radii must be non-zero, as the shape function divides by them.
    const double k = std::min(rx, ry);
    paint::fill_shape(
        p_, static_cast<int>(cx - rx - 1), static_cast<int>(cy - ry - 1), static_cast<int>(cx + rx + 2),
        static_cast<int>(cy + ry + 2),
        [=](double px, double py) { return (std::hypot((px - cx) / rx, (py - cy) / ry) - 1) * k; },
        [=](double, double) { return i; });
}

void Pen::line(double x1, double y1, double x2, double y2, double width, Ink i) {
    paint::stroke(p_, x1 + ox_, y1 + oy_, x2 + ox_, y2 + oy_, width, i);
}

void Pen::poly(std::initializer_list<double> pts, Ink i) {
    std::vector<double> xs, ys;
    bool is_x = true;
    for (double v : pts) {
        (is_x ? xs : ys).push_back(v + (is_x ? ox_ : oy_));
        is_x = !is_x;
    }
    // An odd count leaves one x without a y; the smaller size drops it, so 7 values make 3
    // corners.
    paint::polygon(p_, xs.data(), ys.data(), static_cast<int>(std::min(xs.size(), ys.size())), i);
}

void Pen::dot(int x, int y, Ink i) {
    paint::blend(p_, x + static_cast<int>(std::lround(ox_)), y + static_cast<int>(std::lround(oy_)), i, 1);
}

void outline(rt::Pixmap& p, rt::Color c, double alpha) {
    const int w = p.width(), h = p.height();
    // Neighbours are judged by this copy of the alpha. Read live, a freshly written outline pixel
    // would count as paint and the outline would creep right and down.
    std::vector<uint8_t> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(p.get(x, y) >> 24);
    auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int own = at(x, y);
            if (own >= 250) continue;
            const int near = std::max({at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)});
            // Only the four side neighbours count, and faint ones cast no outline. A neighbour of
            // 255 gives alpha 217 at the default strength, one of 96 gives 82.
            if (near < 96) continue;
            // The outline goes under the pixel's own paint: blend the pixel over it.
            const uint32_t top = p.get(x, y);
            const double cov = alpha * near / 255.0;
            p.set(x, y, rt::Pixmap::rgba(c, static_cast<uint8_t>(std::lround(cov * 255))));
            if (own > 0) {
                const rt::Color tc{static_cast<uint8_t>(top & 0xFF), static_cast<uint8_t>((top >> 8) & 0xFF),
                                   static_cast<uint8_t>((top >> 16) & 0xFF)};
                paint::blend(p, x, y, Ink{tc, 1}, own / 255.0);
            }
        }
}

void mirror(rt::Pixmap& p, double axis) {
    // Reading from the pixmap itself would pick up columns already overwritten. With axis 16,
    // column 0 takes column 31 and column 15 takes column 16.
    rt::Pixmap copy = p;
    p.fill(0);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // Pixel centres x + 0.5 mirror onto 2 * axis - (x + 0.5).
            const int from = static_cast<int>(std::lround(2 * axis - x - 1));
            p.set(x, y, copy.get(from, y));
        }
}

} // namespace game::figure_art
