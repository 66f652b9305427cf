// runtime/sdl_canvas.cpp: the canvas on an SDL2 renderer (window and off-screen).
#include "runtime/sdl_canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kTextCacheMax = 2048;
// Every surface, texture and the off-screen target share one layout, and it is the one
// SDL's software blitter and blended fill have tuned loops for (a blended copy
// between two other layouts costs several times as much per pixel).
constexpr uint32_t kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Color sdl_color(Color c, double alpha) {
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))};
}

uint64_t text_key(FontId font, std::string_view s) {
    return std::hash<std::string_view>{}(s) * 1000003u ^ static_cast<uint64_t>(static_cast<uint32_t>(font));
}

void set_mods(SDL_Texture* t, Color blend, double alpha) {
    SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    SDL_SetTextureAlphaMod(t, static_cast<uint8_t>(std::lround(a * 255)));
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

RendererCanvas::RendererCanvas(const SpriteTable* sprites, const FontTable* fonts)
    : sprites_(sprites), fonts_(fonts), verts_(new std::vector<SDL_Vertex>()), rects_(new std::vector<SDL_Rect>()) {}

RendererCanvas::~RendererCanvas() {
    release_textures();
    delete verts_;
    delete rects_;
}

void RendererCanvas::release_textures() {
    for (auto& s : sprite_tex_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    sprite_tex_.clear();
    for (auto& [k, t] : text_cache_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    text_cache_.clear();
    for (auto& s : surfaces_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    surfaces_.clear();
    targets_.clear();
    clips_.clear();
}

void RendererCanvas::attach(SDL_Renderer* r, int w, int h) {
    r_ = r;
    base_w_ = w;
    base_h_ = h;
    if (r_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

int RendererCanvas::width() const {
    if (!targets_.empty()) return surface_get_width(targets_.back().surface);
    return base_w_;
}
int RendererCanvas::height() const {
    if (!targets_.empty()) return surface_get_height(targets_.back().surface);
    return base_h_;
}

void RendererCanvas::clear(Color c, double alpha) {
    if (!r_) return;
    const SDL_Color sc = sdl_color(c, alpha);
    SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
    SDL_RenderClear(r_);
}

// ---- sprites ----

SDL_Texture* RendererCanvas::sprite_texture(SpriteId s, const SpriteInfo& info, int& cols) {
    if (static_cast<size_t>(s) >= sprite_tex_.size()) sprite_tex_.resize(static_cast<size_t>(s) + 1);
    SpriteTex& st = sprite_tex_[static_cast<size_t>(s)];
    const uint32_t version = sprites_->version(s);
    if (st.tex && st.version == version) {
        cols = st.cols;
        return st.tex;
    }
    if (st.tex) SDL_DestroyTexture(st.tex);
    st.tex = nullptr;
    st.version = version;
    st.cols = std::max(1, std::min(info.frames, 4096 / std::max(1, info.width)));
    const int rows = (info.frames + st.cols - 1) / st.cols;
    st.tex = SDL_CreateTexture(r_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, info.width * st.cols,
                               info.height * rows);
    if (!st.tex) return nullptr;
    SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_BLEND);
    for (int f = 0; f < info.frames; ++f) {
        const Pixmap* p = sprites_->frame_pixels(s, f);
        if (!p) continue;
        SDL_Rect rc{(f % st.cols) * info.width, (f / st.cols) * info.height, info.width, info.height};
        // Pixmaps hold R in the low byte; the texture wants it in the third.
        const size_t n = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        if (static_cast<size_t>(p->width()) * static_cast<size_t>(std::max(0, p->height())) < n) continue;
        upload_.resize(n);
        const uint32_t* src = p->data();
        for (size_t i = 0; i < n; ++i)
            upload_[i] = (src[i] & 0xFF00FF00u) | ((src[i] & 0xFFu) << 16) | ((src[i] >> 16) & 0xFFu);
        SDL_UpdateTexture(st.tex, &rc, upload_.data(), info.width * 4);
    }
    cols = st.cols;
    return st.tex;
}

void RendererCanvas::draw_sprite_ext(SpriteId sprite, double frame, double x, double y, double xscale,
                                     double yscale, double angle, Color blend, double alpha) {
    if (!r_ || !sprites_ || alpha <= 0 || xscale == 0 || yscale == 0) return;
    const SpriteInfo* info = sprites_->get(sprite);
    if (!info) return;
    int cols = 1;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width, (f / cols) * info->height, info->width, info->height};
    x += dx_;
    y += dy_;
    const double ax = x + (0 - info->xorigin) * xscale, bx = x + (info->width - info->xorigin) * xscale;
    const double ay = y + (0 - info->yorigin) * yscale, by = y + (info->height - info->yorigin) * yscale;
    const SDL_FRect dst{static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by)),
                        static_cast<float>(std::fabs(bx - ax)), static_cast<float>(std::fabs(by - ay))};
    set_mods(tex, blend, alpha);
    const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0 && flip == 0) {
        SDL_RenderCopyF(r_, tex, &src, &dst);
        return;
    }
    const SDL_FPoint center{static_cast<float>(x - dst.x), static_cast<float>(y - dst.y)};
    SDL_RenderCopyExF(r_, tex, &src, &dst, -angle, &center, static_cast<SDL_RendererFlip>(flip));
}

void RendererCanvas::draw_sprite_stretched_ext(SpriteId sprite, double frame, double x, double y, double w,
                                               double h, Color blend, double alpha) {
    if (!r_ || !sprites_ || alpha <= 0) return;
    const SpriteInfo* info = sprites_->get(sprite);
    if (!info) return;
    int cols = 1;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width, (f / cols) * info->height, info->width, info->height};
    const SDL_FRect dst{static_cast<float>(x + dx_), static_cast<float>(y + dy_), static_cast<float>(w),
                        static_cast<float>(h)};
    set_mods(tex, blend, alpha);
    SDL_RenderCopyF(r_, tex, &src, &dst);
}

void RendererCanvas::draw_sprite_part_ext(SpriteId sprite, double frame, double left, double top, double w,
                                          double h, double x, double y, double xscale, double yscale,
                                          Color blend, double alpha) {
    if (!r_ || !sprites_ || alpha <= 0) return;
    const SpriteInfo* info = sprites_->get(sprite);
    if (!info) return;
    // The part is clipped to the frame; the screen position moves with a clipped left/top.
    double l = std::max(0.0, left), t = std::max(0.0, top);
    double r = std::min<double>(info->width, left + w), b = std::min<double>(info->height, top + h);
    if (r <= l || b <= t) return;
    x += (l - left) * xscale;
    y += (t - top) * yscale;
    int cols = 1;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width + static_cast<int>(l), (f / cols) * info->height + static_cast<int>(t),
                       static_cast<int>(r - l), static_cast<int>(b - t)};
    const double ax = x + dx_, bx = ax + (r - l) * xscale, ay = y + dy_, by = ay + (b - t) * yscale;
    const SDL_FRect dst{static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by)),
                        static_cast<float>(std::fabs(bx - ax)), static_cast<float>(std::fabs(by - ay))};
    set_mods(tex, blend, alpha);
    const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) SDL_RenderCopyF(r_, tex, &src, &dst);
    else SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// ---- text ----

const RendererCanvas::TextTex* RendererCanvas::text_texture(FontId font, std::string_view line) {
    const uint64_t key = text_key(font, line);
    auto it = text_cache_.find(key);
    if (it != text_cache_.end() && it->second.font == font && it->second.text == line) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = fonts_->ttf(font);
    if (!f) return nullptr;
    const std::string s(line);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    TextTex t{s, font, tex, surf->w, surf->h, frame_};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Scaled text is smoothed; sprites stay crisp (nearest) as pixel art should.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (it != text_cache_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it->second = std::move(t);
        return &it->second;
    }
    return &text_cache_.emplace(key, std::move(t)).first->second;
}

void RendererCanvas::draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                               double wrap_width, double xscale, double yscale, double angle) {
    if (!r_ || !fonts_ || alpha_ <= 0 || text.empty()) return;
    const FontId font = font_;
    const FontTable* fonts = fonts_;
    layout_lines(text, wrap_width, [fonts, font](std::string_view l) { return fonts->line_width(font, l); }, lines_);
    const double lh = sep < 0 ? fonts_->line_height(font) : sep;
    const double total = lh * static_cast<double>(lines_.size());
    const double y0 = valign_ == VAlign::top ? 0 : valign_ == VAlign::middle ? -total / 2 : -total;
    const double rad = angle * kPi / 180.0, ca = std::cos(rad), sa = std::sin(rad);
    x += dx_;
    y += dy_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        if (line.text.empty()) continue;
        const TextTex* t = text_texture(font, line.text);
        if (!t) continue;
        const double lx = halign_ == HAlign::left ? 0 : halign_ == HAlign::center ? -line.width / 2 : -line.width;
        const double ly = y0 + lh * static_cast<double>(i);
        const double ox = lx * xscale, oy = ly * yscale;
        // Counter-clockwise rotation with y growing downwards.
        const double px = x + ox * ca + oy * sa, py = y - ox * sa + oy * ca;
        set_mods(t->tex, color_, alpha_);
        const SDL_FRect dst{static_cast<float>(px), static_cast<float>(py), static_cast<float>(t->w * xscale),
                            static_cast<float>(t->h * yscale)};
        if (angle == 0 && xscale > 0 && yscale > 0) {
            SDL_RenderCopyF(r_, t->tex, nullptr, &dst);
        } else {
            SDL_FRect d = dst;
            int flip = 0;
            if (d.w < 0) { d.w = -d.w; d.x -= d.w; flip |= SDL_FLIP_HORIZONTAL; }
            if (d.h < 0) { d.h = -d.h; d.y -= d.h; flip |= SDL_FLIP_VERTICAL; }
            const SDL_FPoint c{static_cast<float>(px - d.x), static_cast<float>(py - d.y)};
            SDL_RenderCopyExF(r_, t->tex, nullptr, &d, -angle, &c, static_cast<SDL_RendererFlip>(flip));
        }
    }
}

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

void RendererCanvas::fill_polygon_fan(double cx, double cy, const std::vector<double>& pts) {
    const size_t n = pts.size() / 2;
    if (n < 2) return;
    auto& v = *verts_;
    v.clear();
    idx_.clear();
    const SDL_Color col = sdl_color(color_, alpha_);
    v.push_back({{static_cast<float>(cx + dx_), static_cast<float>(cy + dy_)}, col, {0, 0}});
    for (size_t i = 0; i < n; ++i)
        v.push_back({{static_cast<float>(pts[2 * i] + dx_), static_cast<float>(pts[2 * i + 1] + dy_)}, col, {0, 0}});
    for (size_t i = 0; i < n; ++i) {
        idx_.push_back(0);
        idx_.push_back(static_cast<int>(1 + i));
        idx_.push_back(static_cast<int>(1 + (i + 1) % n));
    }
    geometry(v.data(), static_cast<int>(v.size()), idx_.data(), static_cast<int>(idx_.size()));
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

// ---- surfaces ----

SurfaceId RendererCanvas::surface_create(int w, int h) {
    if (!r_) return -1;
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    SDL_Texture* t = SDL_CreateTexture(r_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return -1;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A new surface starts transparent.
    SDL_Texture* prev = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, t);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    SDL_SetRenderTarget(r_, prev);
    apply_clip();
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (!surfaces_[i].tex) {
            surfaces_[i] = Surf{t, w, h};
            return static_cast<SurfaceId>(i);
        }
    surfaces_.push_back(Surf{t, w, h});
    return static_cast<SurfaceId>(surfaces_.size() - 1);
}

bool RendererCanvas::surface_exists(SurfaceId s) const {
    return s >= 0 && static_cast<size_t>(s) < surfaces_.size() && surfaces_[static_cast<size_t>(s)].tex;
}

void RendererCanvas::surface_free(SurfaceId s) {
    if (!surface_exists(s)) return;
    for (const auto& t : targets_)
        if (t.surface == s) return;   // never free the surface being drawn into
    SDL_DestroyTexture(surfaces_[static_cast<size_t>(s)].tex);
    surfaces_[static_cast<size_t>(s)] = Surf{};
}

int RendererCanvas::surface_get_width(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].w : 0;
}
int RendererCanvas::surface_get_height(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].h : 0;
}

bool RendererCanvas::surface_set_target(SurfaceId s) {
    if (!surface_exists(s)) return false;
    targets_.push_back(Target{s, dx_, dy_, clips_.size()});
    SDL_SetRenderTarget(r_, surfaces_[static_cast<size_t>(s)].tex);
    // Drawing into a surface is in the surface's own coordinates.
    dx_ = dy_ = 0;
    SDL_RenderSetClipRect(r_, nullptr);
    return true;
}

void RendererCanvas::surface_reset_target() {
    if (targets_.empty()) return;
    const Target t = targets_.back();
    targets_.pop_back();
    dx_ = t.dx;
    dy_ = t.dy;
    clips_.resize(std::min(clips_.size(), t.clips));
    SDL_SetRenderTarget(r_, targets_.empty() ? nullptr : surfaces_[static_cast<size_t>(targets_.back().surface)].tex);
    apply_clip();
}

void RendererCanvas::draw_surface_ext(SurfaceId s, double x, double y, double xscale, double yscale, Color blend,
                                      double alpha) {
    if (!surface_exists(s) || alpha <= 0) return;
    const Surf& sf = surfaces_[static_cast<size_t>(s)];
    for (const auto& t : targets_)
        if (t.surface == s) return;   // a surface cannot be drawn into itself
    set_mods(sf.tex, blend, alpha);
    const SDL_FRect dst{static_cast<float>(x + dx_), static_cast<float>(y + dy_), static_cast<float>(sf.w * xscale),
                        static_cast<float>(sf.h * yscale)};
    SDL_RenderCopyF(r_, sf.tex, nullptr, &dst);
}

void RendererCanvas::draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                                       double y) {
    if (!surface_exists(s) || alpha_ <= 0) return;
    const Surf& sf = surfaces_[static_cast<size_t>(s)];
    for (const auto& t : targets_)
        if (t.surface == s) return;
    const double l = std::max(0.0, left), t = std::max(0.0, top);
    const double r = std::min<double>(sf.w, left + w), b = std::min<double>(sf.h, top + h);
    if (r <= l || b <= t) return;
    const SDL_Rect src{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)};
    const SDL_FRect dst{static_cast<float>(x + (l - left) + dx_), static_cast<float>(y + (t - top) + dy_),
                        static_cast<float>(r - l), static_cast<float>(b - t)};
    set_mods(sf.tex, c_white, alpha_);
    SDL_RenderCopyF(r_, sf.tex, &src, &dst);
}

// ---- clipping ----

void RendererCanvas::apply_clip() {
    if (!r_) return;
    const size_t base = targets_.empty() ? 0 : targets_.back().clips;
    if (clips_.size() <= base) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const ClipRect& c = clips_.back();
    const SDL_Rect rc{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
    SDL_RenderSetClipRect(r_, &rc);
}

void RendererCanvas::push_clip(int x, int y, int w, int h) {
    ClipRect c{x + static_cast<int>(std::lround(dx_)), y + static_cast<int>(std::lround(dy_)), w, h};
    const size_t base = targets_.empty() ? 0 : targets_.back().clips;
    if (clips_.size() > base) {
        const ClipRect& p = clips_.back();
        const int l = std::max(c.x, p.x), t = std::max(c.y, p.y);
        const int r = std::min(c.x + c.w, p.x + p.w), b = std::min(c.y + c.h, p.y + p.h);
        c = ClipRect{l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    clips_.push_back(c);
    apply_clip();
}

void RendererCanvas::pop_clip() {
    const size_t base = targets_.empty() ? 0 : targets_.back().clips;
    if (clips_.size() > base) clips_.pop_back();
    apply_clip();
}

void RendererCanvas::present() {
    ++frame_;
    // Lines not drawn for a while leave the cache once it is full.
    if (text_cache_.size() > kTextCacheMax) {
        for (auto it = text_cache_.begin(); it != text_cache_.end();) {
            if (it->second.used + 2 < frame_) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = text_cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
    show();
}

// ---- off-screen ----

OffscreenCanvas::OffscreenCanvas(int w, int h, const SpriteTable* sprites, const FontTable* fonts)
    : RendererCanvas(sprites, fonts) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat);
    if (!surface_) return;
    attach(SDL_CreateSoftwareRenderer(surface_), w, h);
    if (r_ && surface_->format->format == kPixelFormat && !SDL_MUSTLOCK(surface_)) direct_ = surface_;
}

OffscreenCanvas::~OffscreenCanvas() {
    // Textures belong to the renderer: free them before it.
    release_textures();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::save_png(const std::string& path) {
    if (!surface_ || !r_) return false;
    SDL_RenderFlush(r_);
    return IMG_SavePNG(surface_, path.c_str()) == 0;
}

Color OffscreenCanvas::pixel(int x, int y, uint8_t* alpha) const {
    if (alpha) *alpha = 0;
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c_black;
    SDL_RenderFlush(r_);
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t v = 0;
    std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
    if (alpha) *alpha = static_cast<uint8_t>(v >> 24);
    return Color{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

int64_t OffscreenCanvas::count_pixels_not(Color c) const {
    if (!surface_) return 0;
    SDL_RenderFlush(r_);
    const uint32_t want = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    int64_t n = 0;
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
        for (int x = 0; x < surface_->w; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
            if ((v & 0xFFFFFFu) != want) ++n;
        }
    }
    return n;
}

// ---- window ----

std::unique_ptr<WindowCanvas> WindowCanvas::open(const std::string& title, int w, int h, const SpriteTable* sprites,
                                                 const FontTable* fonts, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WindowCanvas> c(new WindowCanvas(sprites, fonts));
    c->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!c->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, w, h);
    c->attach(r, w, h);
    return c;
}

WindowCanvas::~WindowCanvas() {
    release_textures();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
}

void WindowCanvas::show() {
    if (!capture_path_.empty()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, base_w_, base_h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
            IMG_SavePNG(s, capture_path_.c_str());
            SDL_FreeSurface(s);
        }
        capture_path_.clear();
    }
    SDL_RenderPresent(r_);
}

} // namespace rt
