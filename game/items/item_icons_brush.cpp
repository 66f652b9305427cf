// game/items/item_icons_brush.cpp
// The item icons' painting kit (see item_icons_brush.h).
#include "game/items/item_icons_brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

namespace game::icon_art {

using std::numbers::pi;

rt::Color shade(rt::Color c, double amount) {
    if (amount >= 0) return rt::merge_color(c, rt::c_white, std::min(amount, 1.0));
    return rt::merge_color(c, rt::c_black, std::min(-amount, 1.0));
}

double hash01(int x, int y, int seed) {
    // The casts come before the multiplications because unsigned arithmetic wraps by definition,
    // while a signed overflow would be undefined. Negative cells are valid input for the same
    // reason.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Sixteen bits over 65535 give 0 and 1 as possible results, both ends included.
    return (h & 0xFFFFu) / 65535.0;
}

// Blends the hashes of the four corners of the cell around the point, so the result stays within
// 0..1. `size` must not be zero, as it divides.
double value_noise(double u, double v, double size, int seed) {
    const double fu = u / size, fv = v / size;
    // floor, not a plain cast, keeps the position in the cell within 0..1 for negative coordinates
    // too: -0.25 belongs to cell -1 at 0.75.
    const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
    double tu = fu - iu, tv = fv - iv;
    // Smoothstep flattens the slope at both ends of the cell, so no crease shows along cell
    // borders: 0.25 becomes 0.156, and 0.5 stays 0.5.
    tu = tu * tu * (3 - 2 * tu);
    tv = tv * tv * (3 - 2 * tv);
    const double a = hash01(iu, iv, seed), b = hash01(iu + 1, iv, seed);
    const double c = hash01(iu, iv + 1, seed), d = hash01(iu + 1, iv + 1, seed);
    return (a + (b - a) * tu) + ((c + (d - c) * tu) - (a + (b - a) * tu)) * tv;
}

void Brush::rect(double x, double y, double w, double h, double r, Ink top, Ink bottom) {
    paint::round_rect(p_, x * k_, y * k_, w * k_, h * k_, r * k_, top, bottom);
}

void Brush::rect_outline(double x, double y, double w, double h, double r, double width, Ink i) {
    paint::round_rect_outline(p_, x * k_, y * k_, w * k_, h * k_, r * k_, width * k_, i);
}

void Brush::circle(double cx, double cy, double r, Ink i) { paint::circle(p_, cx * k_, cy * k_, r * k_, i); }

void Brush::ring(double cx, double cy, double r, double width, Ink i) {
    paint::ring(p_, cx * k_, cy * k_, r * k_, width * k_, i);
}

void Brush::ellipse(double cx, double cy, double rx, double ry, Ink i, double angle) {
    // The box reaches the larger radius on both axes, so it holds the ellipse at any angle.
    const double ca = std::cos(angle), sa = std::sin(angle), m = std::max(rx, ry);
    shape(
        cx - m - 1, cy - m - 1, cx + m + 1, cy + m + 1,
        [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double lx = dx * ca + dy * sa, ly = -dx * sa + dy * ca;
            return (std::hypot(lx / rx, ly / ry) - 1) * std::min(rx, ry);
        },
        [=](double, double) { return i; });
}

void Brush::line(double x1, double y1, double x2, double y2, double width, Ink i) {
    paint::stroke(p_, x1 * k_, y1 * k_, x2 * k_, y2 * k_, width * k_, i);
}

void Brush::poly(std::initializer_list<double> pts, Ink i) {
    std::vector<double> xs, ys;
    // The second test drops a lone last number, so an odd count never reads past the list.
    for (auto it = pts.begin(); it != pts.end() && it + 1 != pts.end(); it += 2) {
        xs.push_back(*it * k_);
        ys.push_back(*(it + 1) * k_);
    }
    paint::polygon(p_, xs.data(), ys.data(), static_cast<int>(xs.size()), i);
}

void Brush::arc(double cx, double cy, double r, double a0, double a1, double width, Ink i) {
    const double lo = std::min(a0, a1), hi = std::max(a0, a1), mid = (lo + hi) / 2, half = (hi - lo) / 2;
    shape(
        cx - r - width, cy - r - width, cx + r + width, cy + r + width,
        [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            // atan2 answers within -pi..pi while the middle of the arc may lie outside it, so the
            // difference is wrapped by the loops below. For an arc from pi to 2 pi the middle is
            // 1.5 pi; straight up is -pi/2, the difference -2 pi, wrapped to 0.
            double a = std::atan2(dy, dx) - mid;
            while (a > pi) a -= 2 * pi;
            while (a < -pi) a += 2 * pi;
            if (std::abs(a) <= half) return std::abs(std::hypot(dx, dy) - r) - width / 2;
            // Beyond the ends: distance to the nearer end point, so the ends are round.
            const double ex0 = cx + r * std::cos(lo), ey0 = cy + r * std::sin(lo);
            const double ex1 = cx + r * std::cos(hi), ey1 = cy + r * std::sin(hi);
            return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - width / 2;
        },
        [=](double, double) { return i; });
}

void Brush::shape(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& distance,
                  const std::function<Ink(double, double)>& ink_at) {
    const double k = k_;
    // The box is rounded outward and widened by a pixel on each side so a soft edge is not cut.
    // The callbacks get positions in units, and the distance is multiplied by k to turn it back
    // into pixels.
    paint::fill_shape(
        p_, static_cast<int>(std::floor(x0 * k)) - 1, static_cast<int>(std::floor(y0 * k)) - 1,
        static_cast<int>(std::ceil(x1 * k)) + 1, static_cast<int>(std::ceil(y1 * k)) + 1,
        [&](double px, double py) { return distance(px / k, py / k) * k; },
        [&](double px, double py) { return ink_at(px / k, py / k); });
}

// Reads the picture's alpha, grows it, then builds a new pixmap from the bottom up: shadow,
// outline, picture. It belongs after the last brush stroke, and once only: a second run would
// outline the outline.
void finish_icon(rt::Pixmap& p, bool with_shadow) {
    const int w = p.width(), h = p.height();
    const double k = w / grid;
    std::vector<double> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = ((p.get(x, y) >> 24) & 0xFF) / 255.0;

    // The outline is the picture's alpha grown by a disc; its edge is smoothed by the
    // distance of each neighbour, so it stays anti-aliased.
    const double radius = 1.5 * k;
    const int reach = static_cast<int>(std::ceil(radius));
    std::vector<double> grown(alpha.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = 0;
            // 1 is the highest possible value, so the search stops after the row that reached it.
            for (int dy = -reach; dy <= reach && best < 1; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    // The disc fades over its last pixel. At 64 pixels wide the radius is 1.5: a
                    // direct neighbour counts fully, a diagonal one 0.59, and one two pixels away
                    // nothing.
                    const double weight = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
                    best = std::max(best, alpha[static_cast<size_t>(sy) * w + sx] * weight);
                }
            grown[static_cast<size_t>(y) * w + x] = best;
        }

    rt::Pixmap out(w, h);
    if (with_shadow) {
        // The shadow moves down by whole pixels: 3 on a 64-pixel icon, 1 on a 32-pixel one.
        const int drop = static_cast<int>(std::lround(2.5 * k));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sy = y - drop;
                if (sy < 0) continue;
                const double a = grown[static_cast<size_t>(sy) * w + x];
                if (a > 0) paint::blend(out, x, y, Ink{rgb(0, 0, 0), 0.28}, a);
            }
    }
    const rt::Color edge = rgb(24, 20, 36);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only the part of the grown alpha beyond the picture's own is outline, so a
            // see-through picture (glass) is not darkened from behind.
            const uint32_t px = p.get(x, y);
            const double pa = ((px >> 24) & 0xFF) / 255.0;
            const double g = grown[static_cast<size_t>(y) * w + x];
            // Dividing by what the picture leaves uncovered makes up for the picture being blended
            // on top. An edge pixel of alpha 0.5 inside the full outline gets (1 - 0.5) / 0.5 = 1.
            // The test for pa < 1 also avoids a division by zero.
            const double a = pa < 1 ? std::max(0.0, g - pa) / (1 - pa) : 0;
            if (a > 0) paint::blend(out, x, y, Ink{edge, 0.92}, a);
            if (pa > 0) {
                const rt::Color c{static_cast<uint8_t>(px & 0xFF), static_cast<uint8_t>((px >> 8) & 0xFF),
                                  static_cast<uint8_t>((px >> 16) & 0xFF)};
                paint::blend(out, x, y, Ink{c, pa}, 1);
            }
        }
    p = std::move(out);
}

} // namespace game::icon_art
