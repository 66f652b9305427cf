// game/items/paint_kit.cpp
// Anti-aliased shapes by signed distance (see paint_kit.h).
#include "game/items/paint_kit.h"

#include <algorithm>
#include <cmath>

namespace game::paint {

namespace {

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Coverage of a pixel whose centre lies at distance d from the edge.
double coverage_of(double d) { return clamp01(0.5 - d); }

// Projects the point on the segment and clamps the position t to its ends, which is what gives
// strokes their round caps. From (0, 0) to (10, 0), the point (13, 4) has t = 1.3, clamped to 1,
// and the distance to the end is 5. A segment of no length keeps t at 0 and acts as a point.
double segment_distance(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? clamp01(((px - x1) * dx + (py - y1) * dy) / len2) : 0;
    const double ex = px - (x1 + t * dx), ey = py - (y1 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

void blend(rt::Pixmap& p, int x, int y, Ink ink, double coverage) {
    // Pixels outside the picture are ignored, so callers may paint past its edges.
    if (x < 0 || y < 0 || x >= p.width() || y >= p.height()) return;
    const double sa = clamp01(ink.a * coverage);
    if (sa <= 0) return;
    const uint32_t d = p.get(x, y);
    // A pixel holds red in its lowest byte, then green and blue, with the opacity in the highest.
    const double dr = d & 0xFF, dg = (d >> 8) & 0xFF, db = (d >> 16) & 0xFF, da = ((d >> 24) & 0xFF) / 255.0;
    const double oa = sa + da * (1 - sa);
    // Colours are stored without their opacity multiplied in, so the weighted sum is divided by
    // the resulting opacity. Half-opaque white over opaque black gives 127.5, rounded to 128; over
    // an empty pixel the ink keeps its full colour and just the opacity is low. Without the
    // division, smoothed edges would turn dark.
    auto mix = [&](double s, double dc) { return oa > 0 ? (s * sa + dc * da * (1 - sa)) / oa : 0.0; };
    const auto r = static_cast<uint8_t>(std::lround(mix(ink.c.r, dr)));
    const auto g = static_cast<uint8_t>(std::lround(mix(ink.c.g, dg)));
    const auto b = static_cast<uint8_t>(std::lround(mix(ink.c.b, db)));
    p.set(x, y, rt::Pixmap::rgba(rt::Color{r, g, b}, static_cast<uint8_t>(std::lround(oa * 255))));
}

double round_rect_distance(double px, double py, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side is cut to that half, so a large r gives a pill or a
    // circle.
    r = std::min({r, w / 2, h / 2});
    const double cx = x + w / 2, cy = y + h / 2;
    // Symmetry folds the point into one quarter, measured from the centre of the corner's arc. For
    // a 20 by 10 rectangle with r = 2, the middle has qx = -8 and qy = -3, which gives -3 - 2 =
    // -5, its distance to the nearest long edge. The square corner point has qx = qy = 2 and gives
    // about 0.83, just outside the arc.
    const double qx = std::abs(px - cx) - (w / 2 - r), qy = std::abs(py - cy) - (h / 2 - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

void fill_shape(rt::Pixmap& p, int x0, int y0, int x1, int y1, const std::function<double(double, double)>& distance,
                const std::function<Ink(double, double)>& ink_at) {
    // The box is clipped to the picture, and x1 and y1 are exclusive. It must hold the shape with
    // its smoothed edge, since nothing beyond it is painted.
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(p.width(), x1);
    y1 = std::min(p.height(), y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // A centre right on the edge gets coverage 0.5; half a pixel inside it is 1 and half a
            // pixel outside 0. The ink is asked for just where something will be painted.
            const double cov = coverage_of(distance(cx, cy));
            if (cov > 0) blend(p, x, y, ink_at(cx, cy), cov);
        }
}

namespace {
// The box is widened by a pixel because centres up to half a pixel outside the shape still get
// some coverage. For a shape from 10 to 20, lo gives 9 and hi gives 21, the exclusive end.
// Rounding with floor keeps this right for negative positions too.
int lo(double v) { return static_cast<int>(std::floor(v)) - 1; }
int hi(double v) { return static_cast<int>(std::ceil(v)) + 1; }
// Clamping t keeps the edge rows just above and below the shape at the end inks instead of running
// past them.
Ink mix_ink(Ink a, Ink b, double t) { return Ink{rt::merge_color(a.c, b.c, clamp01(t)), a.a + (b.a - a.a) * clamp01(t)}; }
} // namespace

void round_rect(rt::Pixmap& p, double x, double y, double w, double h, double r, Ink top, Ink bottom) {
    fill_shape(
        p, lo(x), lo(y), hi(x + w), hi(y + h),
        [=](double px, double py) { return round_rect_distance(px, py, x, y, w, h, r); },
        [=](double, double py) { return mix_ink(top, bottom, h > 0 ? (py - y) / h : 0); });
}

void round_rect(rt::Pixmap& p, double x, double y, double w, double h, double r, Ink ink) {
    round_rect(p, x, y, w, h, r, ink, ink);
}

void round_rect_outline(rt::Pixmap& p, double x, double y, double w, double h, double r, double width, Ink ink) {
    fill_shape(
        p, lo(x), lo(y), hi(x + w), hi(y + h),
        [=](double px, double py) {
            const double d = round_rect_distance(px, py, x, y, w, h, r);
            // Joins the rectangle with the outside of its copy shrunk by `width`. With a width of
            // 2, a point at d = -1 gives -1 and is painted, while one at d = -3 gives 1 and stays
            // clear.
            return std::max(d, -d - width);
        },
        [=](double, double) { return ink; });
}

void round_rect_glow(rt::Pixmap& p, double x, double y, double w, double h, double r, double spread, Ink ink) {
    for (int py = std::max(0, lo(y - spread)); py < std::min(p.height(), hi(y + h + spread)); ++py)
        for (int px = std::max(0, lo(x - spread)); px < std::min(p.width(), hi(x + w + spread)); ++px) {
            const double d = round_rect_distance(px + 0.5, py + 0.5, x, y, w, h, r);
            // The inside is left untouched, so a glow can be painted before or after its
            // rectangle.
            if (d <= 0) continue;
            // The fade is squared to make it softer towards the outside: halfway through the
            // spread, t is 0.5 and the coverage 0.25.
            const double t = 1 - clamp01(d / spread);
            blend(p, px, py, ink, t * t);
        }
}

void circle(rt::Pixmap& p, double cx, double cy, double r, Ink ink) {
    fill_shape(
        p, lo(cx - r), lo(cy - r), hi(cx + r), hi(cy + r),
        [=](double px, double py) { return std::hypot(px - cx, py - cy) - r; }, [=](double, double) { return ink; });
}

// `r` is the outer radius and the band grows inwards. With r = 10 and a width of 4 the middle of
// the band is at 8, and the distance is 0 at both 6 and 10.
void ring(rt::Pixmap& p, double cx, double cy, double r, double width, Ink ink) {
    fill_shape(
        p, lo(cx - r), lo(cy - r), hi(cx + r), hi(cy + r),
        [=](double px, double py) { return std::abs(std::hypot(px - cx, py - cy) - (r - width / 2)) - width / 2; },
        [=](double, double) { return ink; });
}

void stroke(rt::Pixmap& p, double x1, double y1, double x2, double y2, double width, Ink ink) {
    // Half the width lies on each side of the line and also beyond its ends, so the box grows by
    // it all round. Equal end points paint a dot.
    const double h = width / 2;
    fill_shape(
        p, lo(std::min(x1, x2) - h), lo(std::min(y1, y2) - h), hi(std::max(x1, x2) + h), hi(std::max(y1, y2) + h),
        [=](double px, double py) { return segment_distance(px, py, x1, y1, x2, y2) - h; },
        [=](double, double) { return ink; });
}

void polygon(rt::Pixmap& p, const double* xs, const double* ys, int n, Ink ink) {
    if (n < 3) return;
    double minx = xs[0], maxx = xs[0], miny = ys[0], maxy = ys[0];
    for (int i = 1; i < n; ++i) {
        minx = std::min(minx, xs[i]);
        maxx = std::max(maxx, xs[i]);
        miny = std::min(miny, ys[i]);
        maxy = std::max(maxy, ys[i]);
    }
    // The winding of the points decides which side of each edge is inside.
    double area = 0;
    // The sum is twice the signed area. The square (0, 0), (1, 0), (1, 1), (0, 1) gives 2, so
    // `side` is 1; the same points in reverse give -2 and -1. Either order therefore paints the
    // same shape.
    for (int i = 0; i < n; ++i) area += xs[i] * ys[(i + 1) % n] - xs[(i + 1) % n] * ys[i];
    const double side = area >= 0 ? 1 : -1;
    fill_shape(
        p, lo(minx), lo(miny), hi(maxx), hi(maxy),
        [=](double px, double py) {
            // The largest distance over the edges counts, so a point is inside when it is on the
            // inner side of them all. That holds for convex shapes alone.
            double d = -1e9;
            for (int i = 0; i < n; ++i) {
                const double ax = xs[i], ay = ys[i], bx = xs[(i + 1) % n], by = ys[(i + 1) % n];
                const double ex = bx - ax, ey = by - ay;
                const double len = std::hypot(ex, ey);
                // A repeated point makes an edge without length, which has no direction and would
                // divide by zero.
                if (len <= 0) continue;
                // Distance to the edge's line, positive outside.
                d = std::max(d, side * ((px - ax) * ey - (py - ay) * ex) / len);
            }
            return d;
        },
        [=](double, double) { return ink; });
}

} // namespace game::paint
