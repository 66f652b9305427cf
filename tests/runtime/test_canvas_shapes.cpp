// The off-screen canvas's shape fast paths (rectangle fills, gradient strips, row
// spans, direct blending) against SDL's own triangle rasteriser drawing the same
// triangles on the same kind of surface: opaque shapes must cover exactly the same
// pixels in exactly the same colours, translucent ones may differ by SDL's rounding.
#include "runtime/sdl_canvas.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Both surfaces are made at this size, and the test compares all 19200 pixels of them. Several
// cases reach past the edges on purpose, such as the rectangle from -20 to 60 across and -5 to 200
// down.
constexpr int kW = 160, kH = 120;
constexpr double kPi = 3.14159265358979323846;

// SDL's software renderer on an ARGB8888 surface, fed triangles.
struct Reference {
    // Members initialise in the order they are declared, so the surface exists before the renderer
    // is made from it. If either creation fails, r ends up null, and the test asserts on that
    // before drawing.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    Reference() {
        // An SDL renderer starts with blending off, which would make translucent vertices
        // overwrite the background instead of mixing with it.
        if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    ~Reference() {
        // The renderer draws into the surface, so it has to go first.
        if (r) SDL_DestroyRenderer(r);
        if (s) SDL_FreeSurface(s);
    }
    // Alpha is rounded, not truncated, to a byte: 0.45 gives 114.75 and becomes 115, 0.04 gives
    // 10.2 and becomes 10.
    static SDL_Color col(rt::Color c, double a) { return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))}; }
    // Corners and their colours run clockwise from the top left. rr and b are the far edges
    // themselves, so callers add one pixel to inclusive coordinates first.
    void quad(double l, double t, double rr, double b, rt::Color c1, rt::Color c2, rt::Color c3, rt::Color c4, double a) {
        const SDL_Vertex v[4] = {{{float(l), float(t)}, col(c1, a), {0, 0}}, {{float(rr), float(t)}, col(c2, a), {0, 0}},
                                 {{float(rr), float(b)}, col(c3, a), {0, 0}}, {{float(l), float(b)}, col(c4, a), {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
    }
    // p holds x, y pairs of the rim in order. The centre becomes vertex 0 and rim point i becomes
    // vertex i + 1.
    void fan(double cx, double cy, const std::vector<double>& p, rt::Color c, double a) {
        std::vector<SDL_Vertex> v{{{float(cx), float(cy)}, col(c, a), {0, 0}}};
        std::vector<int> idx;
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) v.push_back({{float(p[2 * i]), float(p[2 * i + 1])}, col(c, a), {0, 0}});
        // The modulo closes the shape: with 12 rim points the last triangle uses vertices 0, 12
        // and 1.
        for (size_t i = 0; i < n; ++i) idx.insert(idx.end(), {0, int(1 + i), int(1 + (i + 1) % n)});
        SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
    }
    rt::Color pixel(int x, int y) const {
        // The pitch is in bytes and a pixel takes four, hence the division. With a pitch of 640,
        // pixel (3, 2) is element 2 * 160 + 3 = 323.
        const uint32_t v = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        return rt::Color{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
};

enum class Shape { rect, vgradient, hgradient, outline, roundrect, circle, triangle };

struct Case {
    const char* name;
    Shape shape;
    // Circles take x1, y1 as the centre and ignore x2, y2. Triangles have only two corners here;
    // the third is fixed at (30, 110) in both drawing functions, which must agree.
    double x1, y1, x2, y2, extra;  // extra: corner radius or circle radius
    double alpha;
    bool clip;                     // draw inside a clip rectangle (20, 15, 100, 70)
};

// The background differs from both drawing colours in every channel, so a missing or extra pixel
// shows up as a difference.
const rt::Color kBack = rt::make_color_rgb(30, 60, 90), kA = rt::make_color_rgb(220, 120, 40),
                kB = rt::make_color_rgb(20, 200, 160);

const Case kCases[] = {
    {"opaque rectangle", Shape::rect, 10, 12, 90, 70, 0, 1, false},
    {"rectangle at fractions", Shape::rect, 10.6, 12.3, 90.2, 70.9, 0, 1, false},
    {"translucent rectangle over the edge", Shape::rect, -20, -5, 60, 200, 0, 0.3, false},
    {"clipped translucent rectangle", Shape::rect, 0, 0, 159, 119, 0, 0.45, true},
    {"vertical gradient", Shape::vgradient, 5, 7.5, 150, 101, 0, 1, false},
    {"translucent vertical gradient", Shape::vgradient, 5, 7, 150, 101, 0, 0.6, false},
    {"clipped horizontal gradient", Shape::hgradient, -10, 3, 140.4, 90, 0, 1, true},
    {"outline", Shape::outline, 8, 9, 120, 100, 0, 1, false},
    {"translucent outline at fractions", Shape::outline, 8.5, 9.7, 120.2, 100.1, 0, 0.5, false},
    {"round rectangle", Shape::roundrect, 10, 10, 140, 100, 6, 1, false},
    {"round rectangle at fractions", Shape::roundrect, 10.3, 9.8, 120.6, 80.4, 13, 1, false},
    {"translucent round rectangle past the target", Shape::roundrect, -6, -6, 170, 130, 6, 0.04, false},
    {"clipped round rectangle", Shape::roundrect, 0, 0, 150, 110, 30, 1, true},
    {"tiny round rectangle", Shape::roundrect, 50, 50, 52, 51, 6, 1, false},
    {"circle", Shape::circle, 80, 60, 0, 0, 37, 1, false},
    {"small circle at fractions", Shape::circle, 20.4, 30.7, 0, 0, 5.5, 1, false},
    {"translucent circle", Shape::circle, 70, 50, 0, 0, 60, 0.25, false},
    {"triangle", Shape::triangle, 5, 5, 150, 40, 0, 1, false},
};

// Colour and alpha are canvas state and must be set before the shape. The gradient calls bring
// their own corner colours, in the same clockwise order as Reference::quad, but still rely on the
// alpha set here.
void draw_new(rt::OffscreenCanvas& cv, const Case& c) {
    cv.set_color(kA);
    cv.set_alpha(c.alpha);
    switch (c.shape) {
    case Shape::rect: cv.draw_rectangle(c.x1, c.y1, c.x2, c.y2, false); break;
    case Shape::vgradient: cv.draw_rectangle_colour(c.x1, c.y1, c.x2, c.y2, kA, kA, kB, kB, false); break;
    case Shape::hgradient: cv.draw_rectangle_colour(c.x1, c.y1, c.x2, c.y2, kA, kB, kB, kA, false); break;
    case Shape::outline: cv.draw_rectangle(c.x1, c.y1, c.x2, c.y2, true); break;
    case Shape::roundrect: cv.draw_roundrect_ext(c.x1, c.y1, c.x2, c.y2, c.extra, c.extra, false); break;
    case Shape::circle: cv.draw_circle(c.x1, c.y1, c.extra, false); break;
    case Shape::triangle: cv.draw_triangle(c.x1, c.y1, c.x2, c.y2, 30, 110, false); break;
    }
}

// The triangles the canvas drew before it had fast paths.
void draw_reference(Reference& ref, const Case& c) {
    // The canvas treats x2, y2 as the last covered pixel, while triangles need the far edge. A
    // rectangle from 10 to 90 therefore becomes 10 to 91, which is 81 columns.
    const double l = c.x1, t = c.y1, r = c.x2 + 1, b = c.y2 + 1, a = c.alpha;
    std::vector<double> p;
    switch (c.shape) {
    case Shape::rect: ref.quad(l, t, r, b, kA, kA, kA, kA, a); break;
    case Shape::vgradient: ref.quad(l, t, r, b, kA, kA, kB, kB, a); break;
    case Shape::hgradient: ref.quad(l, t, r, b, kA, kB, kB, kA, a); break;
    case Shape::outline:
        // The side strips start below the top strip and stop above the bottom one. Overlapping
        // corners would be blended twice in the translucent case and come out darker or lighter
        // than the rest.
        ref.quad(l, t, r, t + 1, kA, kA, kA, kA, a);
        ref.quad(l, b - 1, r, b, kA, kA, kA, kA, a);
        ref.quad(l, t + 1, l + 1, b - 1, kA, kA, kA, kA, a);
        ref.quad(r - 1, t + 1, r, b - 1, kA, kA, kA, kA, a);
        break;
    case Shape::roundrect: {
        // Radii are limited to half the size. The tiny case is 3 by 2 pixels, so its radius of 6
        // shrinks to 1.5 across and 1 down.
        const double rx = std::clamp(c.extra, 0.0, (r - l) / 2), ry = std::clamp(c.extra, 0.0, (b - t) / 2);
        auto arc = [&](double cx, double cy, double a0) {
            // Seven points, 15 degrees apart, make each quarter circle. The sine is subtracted
            // below because y grows downwards, so angles turn counter-clockwise on screen.
            for (int i = 0; i <= 6; ++i) {
                const double an = (a0 + 90.0 * i / 6) * kPi / 180.0;
                p.push_back(cx + rx * std::cos(an));
                p.push_back(cy - ry * std::sin(an));
            }
        };
        // The corners follow one another counter-clockwise from the top right, so the 28 points
        // form one unbroken rim that the fan can close.
        arc(r - rx, t + ry, 0);
        arc(l + rx, t + ry, 90);
        arc(l + rx, b - ry, 180);
        arc(r - rx, b - ry, 270);
        ref.fan((l + r) / 2, (t + b) / 2, p, kA, a);
        break;
    }
    case Shape::circle: {
        // The polygon must have as many sides as the canvas gives its circle for the opaque cases
        // to match exactly. Radius 37 gives 27 segments, 60 gives 45, and 5.5 is raised from 4 to
        // the minimum of 12.
        const int seg = std::clamp(static_cast<int>(c.extra * 0.75), 12, 96);
        for (int i = 0; i < seg; ++i) {
            p.push_back(c.x1 + c.extra * std::cos(2 * kPi * i / seg));
            p.push_back(c.y1 + c.extra * std::sin(2 * kPi * i / seg));
        }
        ref.fan(c.x1, c.y1, p, kA, a);
        break;
    }
    case Shape::triangle: {
        const SDL_Color k = Reference::col(kA, a);
        const SDL_Vertex v[3] = {{{float(c.x1), float(c.y1)}, k, {0, 0}}, {{float(c.x2), float(c.y2)}, k, {0, 0}},
                                 {{30.f, 110.f}, k, {0, 0}}};
        SDL_RenderGeometry(ref.r, nullptr, v, 3, nullptr, 0);
        break;
    }
    }
}

TEST(CanvasShapes, FastPathsMatchTheTriangleRasteriser) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new pair of surfaces, so nothing blended by an earlier case can affect
        // it.
        rt::OffscreenCanvas cv(kW, kH, nullptr, nullptr);
        Reference ref;
        ASSERT_TRUE(cv.ok());
        ASSERT_NE(ref.r, nullptr);
        cv.clear(kBack);
        SDL_SetRenderDrawColor(ref.r, kBack.r, kBack.g, kBack.b, 255);
        SDL_RenderClear(ref.r);
        if (c.clip) {
            // The numbers are x, y, width and height, so columns 20 to 119 and rows 15 to 84 stay
            // open. Both backgrounds were cleared before this and are filled outside the clip too.
            cv.push_clip(20, 15, 100, 70);
            const SDL_Rect rc{20, 15, 100, 70};
            SDL_RenderSetClipRect(ref.r, &rc);
        }
        draw_new(cv, c);
        draw_reference(ref, c);
        // SDL may queue drawing commands, and the pixels are read straight from the surface, so
        // the queue has to be emptied first.
        SDL_RenderFlush(ref.r);
        // Blending through SDL's scratch surface rounds slightly differently.
        const int tolerance = c.alpha < 1 ? 2 : 0;
        int worst = 0, bad = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const rt::Color n = cv.pixel(x, y), o = ref.pixel(x, y);
                // The channels are bytes but subtract as int, so a negative difference survives
                // until abs.
                const int d = std::max({std::abs(n.r - o.r), std::abs(n.g - o.g), std::abs(n.b - o.b)});
                worst = std::max(worst, d);
                bad += d > tolerance ? 1 : 0;
            }
        EXPECT_EQ(bad, 0) << "worst channel difference " << worst;
        // Two untouched backgrounds would also match, so the canvas must have drawn something.
        EXPECT_GT(cv.count_pixels_not(kBack), 0);
    }
}

} // namespace
