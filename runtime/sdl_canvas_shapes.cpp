// runtime/sdl_canvas_shapes.cpp: the canvas's shapes on an SDL2 renderer (lines,
// rectangles, round rectangles, circles, triangles) and their fast paths.
#include "runtime/sdl_canvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;

SDL_Color sdl_color(Color c, double alpha) {
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))};
}

// Where SDL's software rasteriser puts a vertex: the float position truncated to a
// whole pixel. The fast paths below cut their spans from the same corners, so they
// cover the pixels the triangles did.
int px(double v) { return static_cast<int>(static_cast<float>(v)); }

// One channel of a two-colour gradient at the centre of pixel row (or column) i of
// the band [a, b): the triangles weigh the ends by the distance of the centre and
// truncate, which this does in exact integers.
uint8_t ramp(uint8_t from, uint8_t to, int i, int a, int b) {
    const int64_t den = 2 * static_cast<int64_t>(b - a);
    const int64_t num = from * static_cast<int64_t>(2 * b - 2 * i - 1) + to * static_cast<int64_t>(2 * i + 1 - 2 * a);
    return static_cast<uint8_t>(std::clamp<int64_t>(num / den, 0, 255));
}

} // namespace

// ---- shapes ----

void RendererCanvas::geometry(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    SDL_RenderGeometry(r_, nullptr, v, nv, idx, ni);
}

void RendererCanvas::quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          Color c1, Color c2, Color c3, Color c4) {
    const SDL_Vertex v[4] = {
        {{static_cast<float>(x1 + dx_), static_cast<float>(y1 + dy_)}, sdl_color(c1, alpha_), {0, 0}},
        {{static_cast<float>(x2 + dx_), static_cast<float>(y2 + dy_)}, sdl_color(c2, alpha_), {0, 0}},
        {{static_cast<float>(x3 + dx_), static_cast<float>(y3 + dy_)}, sdl_color(c3, alpha_), {0, 0}},
        {{static_cast<float>(x4 + dx_), static_cast<float>(y4 + dy_)}, sdl_color(c4, alpha_), {0, 0}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    geometry(v, 4, idx, 6);
}

void RendererCanvas::draw_line_width(double x1, double y1, double x2, double y2, double width) {
    if (!r_ || alpha_ <= 0) return;
    double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    const double hw = std::max(0.5, width / 2);
    if (len == 0) {
        quad(x1 - hw, y1 - hw, x1 + hw, y1 - hw, x1 + hw, y1 + hw, x1 - hw, y1 + hw, color_, color_, color_, color_);
        return;
    }
    const double nx = -dy / len * hw, ny = dx / len * hw;
    quad(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny, color_, color_, color_, color_);
}

void RendererCanvas::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    draw_rectangle_colour(x1, y1, x2, y2, color_, color_, color_, color_, outline);
}

void RendererCanvas::draw_rectangle_colour(double x1, double y1, double x2, double y2, Color c1, Color c2,
                                           Color c3, Color c4, bool outline) {
    if (!r_ || alpha_ <= 0) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Corners are inclusive pixels: the rectangle covers x1 .. x2 and y1 .. y2.
    const double l = x1, t = y1, r = x2 + 1, b = y2 + 1;
    const bool flat = c1 == c2 && c1 == c3 && c1 == c4;
    // The float rectangle SDL makes of an axis-aligned quad in one colour (its own
    // quad-to-rectangle step), so a direct fill covers the same pixels.
    auto frect = [this](double a, double top, double c, double bottom) {
        const float fa = static_cast<float>(a + dx_), ft = static_cast<float>(top + dy_);
        return SDL_FRect{fa, ft, static_cast<float>(c + dx_) - fa, static_cast<float>(bottom + dy_) - ft};
    };
    if (!outline) {
        if (flat) {
            const SDL_FRect rc = frect(l, t, r, b);
            fill_rects_f(&rc, 1, c1, alpha_);
            return;
        }
        if (gradient_strips(l, t, r, b, c1, c2, c3, c4)) return;
        quad(l, t, r, t, r, b, l, b, c1, c2, c3, c4);
        return;
    }
    if (flat && r - l >= 2 && b - t >= 2) {
        const SDL_FRect rc[4] = {frect(l, t, r, t + 1), frect(l, b - 1, r, b), frect(l, t + 1, l + 1, b - 1),
                                 frect(r - 1, t + 1, r, b - 1)};
        fill_rects_f(rc, b - t > 2 ? 4 : 2, c1, alpha_);
        return;
    }
    quad(l, t, r, t, r, t + 1, l, t + 1, c1, c2, c2, c1);
    quad(l, b - 1, r, b - 1, r, b, l, b, c4, c3, c3, c4);
    quad(l, t + 1, l + 1, t + 1, l + 1, b - 1, l, b - 1, c1, c1, c4, c4);
    quad(r - 1, t + 1, r, t + 1, r, b - 1, r - 1, b - 1, c2, c2, c3, c3);
}

// ---- shape fast paths ----
// SDL's software renderer fills a blended triangle through a scratch surface of its
// bounding box (allocated, filled, then blended back), and a polygon fan's triangles
// each span from the centre to the rim; plain rectangle fills are far cheaper, and
// without blending an opaque fill is a straight store (blending at alpha 255 gives
// the same pixels).

void RendererCanvas::fill_rects(const SDL_Rect* rc, int n, Color c, double alpha) {
    if (n <= 0) return;
    if (blend_direct(rc, n, c, alpha)) return;
    const SDL_Color sc = sdl_color(c, alpha);
    SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
    if (sc.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(r_, rc, n);
    if (sc.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

void RendererCanvas::fill_rects_f(const SDL_FRect* rc, int n, Color c, double alpha) {
    if (n <= 0) return;
    if (direct_ && targets_.empty() && n <= 4) {
        // SDL's own float-to-pixel step for filled rectangles: truncated, at least one pixel.
        SDL_Rect ir[4];
        for (int i = 0; i < n; ++i)
            ir[i] = SDL_Rect{static_cast<int>(rc[i].x), static_cast<int>(rc[i].y),
                             std::max(static_cast<int>(rc[i].w), 1), std::max(static_cast<int>(rc[i].h), 1)};
        if (blend_direct(ir, n, c, alpha)) return;
    }
    const SDL_Color sc = sdl_color(c, alpha);
    SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
    if (sc.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectsF(r_, rc, n);
    if (sc.a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// A translucent fill on the off-screen target, blended straight into its pixels with
// the arithmetic of SDL's blended fill for this layout (premultiplied source, each
// channel d * (255 - a) / 255 + s * a / 255, truncated), in a loop the compiler can
// widen. False when SDL has to do it: a surface target, or an opaque fill (already a
// plain store).
bool RendererCanvas::blend_direct(const SDL_Rect* rc, int n, Color c, double alpha) {
    if (!direct_ || !targets_.empty()) return false;
    const SDL_Color sc = sdl_color(c, alpha);
    if (sc.a == 255) return false;
    if (sc.a == 0) return true;
    int cx0 = 0, cy0 = 0, cx1 = direct_->w, cy1 = direct_->h;
    if (!clips_.empty()) {
        const ClipRect& k = clips_.back();
        cx0 = std::max(cx0, k.x);
        cy0 = std::max(cy0, k.y);
        cx1 = std::min(cx1, k.x + std::max(0, k.w));
        cy1 = std::min(cy1, k.y + std::max(0, k.h));
    }
    SDL_RenderFlush(r_);
    // Two channels per multiply (alpha and green, red and blue, each in 16 bits), and
    // x / 255 exactly as (x + 1 + (x >> 8)) >> 8 for x up to 255 * 255.
    const uint32_t a = sc.a, ia = 255 - a;
    const uint32_t src_ag = (a << 16) | (sc.g * a / 255), src_rb = ((sc.r * a / 255) << 16) | (sc.b * a / 255);
    auto* base = static_cast<uint8_t*>(direct_->pixels);
    for (int i = 0; i < n; ++i) {
        const int x0 = std::max(cx0, rc[i].x), x1 = std::min(cx1, rc[i].x + rc[i].w);
        const int y0 = std::max(cy0, rc[i].y), y1 = std::min(cy1, rc[i].y + rc[i].h);
        if (x1 <= x0 || y1 <= y0) continue;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(direct_->pitch));
            for (int x = x0; x < x1; ++x) {
                const uint32_t d = row[x];
                uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia;
                uint32_t rb = (d & 0x00FF00FFu) * ia;
                ag = (((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) + src_ag;
                rb = (((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu) + src_rb;
                row[x] = (ag << 8) | rb;
            }
        }
    }
    return true;
}

// Pixel rows that can show anything: the target, cut to the clip rectangle.
void RendererCanvas::row_band(int& y0, int& y1) const {
    y0 = 0;
    y1 = height();
    const size_t base = targets_.empty() ? 0 : targets_.back().clips;
    if (clips_.size() > base) {
        y0 = std::max(y0, clips_.back().y);
        y1 = std::min(y1, clips_.back().y + clips_.back().h);
    }
}

// Fills the polygon (points without the offset) as row spans: a pixel is inside when
// its centre is, left edges inclusive, right edges exclusive; rows with the same span
// merge into one rectangle and all go to SDL in one call.
void RendererCanvas::fill_polygon_spans(const std::vector<double>& pts) {
    const size_t n = pts.size() / 2;
    if (n < 3) return;
    std::vector<int>& v = idx_;
    v.resize(2 * n);
    int ymin = INT32_MAX, ymax = INT32_MIN;
    for (size_t i = 0; i < n; ++i) {
        v[2 * i] = px(pts[2 * i] + dx_);
        v[2 * i + 1] = px(pts[2 * i + 1] + dy_);
        ymin = std::min(ymin, v[2 * i + 1]);
        ymax = std::max(ymax, v[2 * i + 1]);
    }
    int y0 = 0, y1 = 0;
    row_band(y0, y1);
    y0 = std::max(y0, ymin);
    y1 = std::min(y1, ymax);
    auto& out = *rects_;
    out.clear();
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        xs_.clear();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const double ya = v[2 * i + 1], yb = v[2 * j + 1];
            if ((ya <= cy) == (yb <= cy)) continue;
            const double xa = v[2 * i], xb = v[2 * j];
            xs_.push_back(static_cast<int>(std::ceil(xa + (xb - xa) * (cy - ya) / (yb - ya) - 0.5)));
        }
        std::sort(xs_.begin(), xs_.end());
        for (size_t k = 0; k + 1 < xs_.size(); k += 2) {
            const int a = xs_[k], w = xs_[k + 1] - xs_[k];
            if (w <= 0) continue;
            if (!out.empty() && out.back().x == a && out.back().w == w && out.back().y + out.back().h == y) {
                ++out.back().h;
                continue;
            }
            out.push_back(SDL_Rect{a, y, w, 1});
        }
    }
    fill_rects(out.data(), static_cast<int>(out.size()), color_, alpha_);
}

// A four-colour rectangle whose colours only change top to bottom (or left to right)
// is a stack of one-colour strips; false for any other mix.
bool RendererCanvas::gradient_strips(double l, double t, double r, double b, Color c1, Color c2, Color c3,
                                     Color c4) {
    const bool vertical = c1 == c2 && c4 == c3;
    const bool horizontal = c1 == c4 && c2 == c3;
    if (!vertical && !horizontal) return false;
    const int L = px(l + dx_), T = px(t + dy_), R = px(r + dx_), B = px(b + dy_);
    if (R <= L || B <= T) return true;
    int y0 = 0, y1 = 0;
    row_band(y0, y1);
    y0 = std::max(y0, T);
    y1 = std::min(y1, B);
    if (y1 <= y0) return true;
    const Color from = c1, to = vertical ? c4 : c2;
    const int a = vertical ? T : L, z = vertical ? B : R;
    const int i0 = vertical ? y0 : L, i1 = vertical ? y1 : R;
    int start = i0;
    Color run = Color{ramp(from.r, to.r, i0, a, z), ramp(from.g, to.g, i0, a, z), ramp(from.b, to.b, i0, a, z)};
    for (int i = i0 + 1; i <= i1; ++i) {
        Color c = run;
        if (i < i1) c = Color{ramp(from.r, to.r, i, a, z), ramp(from.g, to.g, i, a, z), ramp(from.b, to.b, i, a, z)};
        if (i < i1 && c == run) continue;
        const SDL_Rect rc = vertical ? SDL_Rect{L, start, R - L, i - start} : SDL_Rect{start, y0, i - start, y1 - y0};
        fill_rects(&rc, 1, run, alpha_);
        start = i;
        run = c;
    }
    return true;
}

void RendererCanvas::polyline(const std::vector<double>& pts, bool closed, double width) {
    const size_t n = pts.size() / 2;
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i) draw_line_width(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], width);
    if (closed) draw_line_width(pts[2 * n - 2], pts[2 * n - 1], pts[0], pts[1], width);
}

void RendererCanvas::draw_roundrect_ext(double x1, double y1, double x2, double y2, double radius_x,
                                        double radius_y, bool outline) {
    if (!r_ || alpha_ <= 0) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double l = x1, t = y1, r = x2 + 1, b = y2 + 1;
    const double rx = std::clamp(radius_x, 0.0, (r - l) / 2), ry = std::clamp(radius_y, 0.0, (b - t) / 2);
    pts_.clear();
    const int seg = 6;
    auto arc = [&](double cx, double cy, double a0) {
        for (int i = 0; i <= seg; ++i) {
            const double a = (a0 + 90.0 * i / seg) * kPi / 180.0;
            pts_.push_back(cx + rx * std::cos(a));
            pts_.push_back(cy - ry * std::sin(a));
        }
    };
    arc(r - rx, t + ry, 0);     // top-right
    arc(l + rx, t + ry, 90);    // top-left
    arc(l + rx, b - ry, 180);   // bottom-left
    arc(r - rx, b - ry, 270);   // bottom-right
    if (outline) polyline(pts_, true, 1);
    else fill_polygon_spans(pts_);
}

void RendererCanvas::draw_circle(double x, double y, double r, bool outline) {
    if (!r_ || alpha_ <= 0 || r <= 0) return;
    const int seg = std::clamp(static_cast<int>(r * 0.75), 12, 96);
    pts_.clear();
    for (int i = 0; i < seg; ++i) {
        const double a = 2 * kPi * i / seg;
        pts_.push_back(x + r * std::cos(a));
        pts_.push_back(y + r * std::sin(a));
    }
    if (outline) polyline(pts_, true, 1);
    else fill_polygon_spans(pts_);
}

void RendererCanvas::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    if (!r_ || alpha_ <= 0) return;
    if (outline) {
        pts_.assign({x1, y1, x2, y2, x3, y3});
        polyline(pts_, true, 1);
        return;
    }
    pts_.assign({x1, y1, x2, y2, x3, y3});
    fill_polygon_spans(pts_);
}

void RendererCanvas::draw_arrow(double x1, double y1, double x2, double y2, double size) {
    if (!r_ || alpha_ <= 0) return;
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) return;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double s = std::min(size, len);
    const double bx = x2 - ux * s, by = y2 - uy * s;
    draw_line_width(x1, y1, bx, by, 1);
    draw_triangle(x2, y2, bx - uy * s / 3, by + ux * s / 3, bx + uy * s / 3, by - ux * s / 3, false);
}

} // namespace rt
