// runtime/sdl_canvas.cpp: the canvas on an SDL2 renderer (window and off-screen):
// sprites, text, surfaces, clipping and the two homes; shapes are in sdl_canvas_shapes.cpp.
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
// This counts cached lines, not bytes. text_texture does not check it, so the cache can grow past
// it during a frame; present sweeps stale lines once the count is above it.
constexpr size_t kTextCacheMax = 2048;
// Every surface, texture and the off-screen target share one layout, and it is the one
// SDL's software blitter and blended fill have tuned loops for (a blended copy
// between two other layouts costs several times as much per pixel).
constexpr uint32_t kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// Alpha is clamped to 0..1 before scaling, so the cast to a byte cannot wrap; 0.5 gives 127.5,
// which rounds to 128.
SDL_Color sdl_color(Color c, double alpha) {
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))};
}

// Different lines can share a key, so a hit has to be confirmed against the stored font and text.
// Casting the font through uint32_t keeps a negative id such as -1 from flipping the upper 32 bits
// of the hash.
uint64_t text_key(FontId font, std::string_view s) {
    return std::hash<std::string_view>{}(s) * 1000003u ^ static_cast<uint64_t>(static_cast<uint32_t>(font));
}

// Sets the colour and alpha modulation. An opaque source drawn unmodulated and unrotated
// is copied without blending: the same pixels (its alpha is 255 everywhere), at a
// fraction of the blended path's cost in SDL's software blitter.
void set_mods(SDL_Texture* t, Color blend, double alpha, bool opaque_copy = false) {
    // Modulation and blend mode stay on the texture after a draw, and cached textures are shared
    // between draws, so all three are set anew here each time.
    SDL_SetTextureColorMod(t, blend.r, blend.g, blend.b);
    const double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    const auto a8 = static_cast<uint8_t>(std::lround(a * 255));
    SDL_SetTextureAlphaMod(t, a8);
    // The test uses the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) still counts as
    // full.
    const bool copy = opaque_copy && a8 == 255 && blend.r == 255 && blend.g == 255 && blend.b == 255;
    SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

} // namespace

// There is no renderer until a subclass calls attach. rects_ is an owned raw pointer, deleted in
// the destructor.
RendererCanvas::RendererCanvas(const SpriteTable* sprites, const FontTable* fonts)
    : sprites_(sprites), fonts_(fonts), rects_(new std::vector<SDL_Rect>()) {}

RendererCanvas::~RendererCanvas() {
    // Subclasses that destroy their renderer call this first in their own destructors; the call
    // here then finds empty containers and does nothing.
    release_textures();
    delete rects_;
}

// Must run while the renderer still exists, since SDL destroys a renderer's textures along with
// it. Sprite and text textures are rebuilt on their next draw, but surface ids handed out earlier
// are no longer valid.
void RendererCanvas::release_textures() {
    for (auto& s : sprite_tex_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    sprite_tex_.clear();
    for (auto& [k, t] : text_cache_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    text_cache_.clear();
    // The byte count has to follow the map, or later evictions would work from a total that no
    // longer matches it.
    text_cache_bytes_ = 0;
    if (text_uncached_) SDL_DestroyTexture(text_uncached_);
    text_uncached_ = nullptr;
    for (auto& s : surfaces_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    surfaces_.clear();
    targets_.clear();
    clips_.clear();
}

// r may be null when creating the renderer failed; r_ then stays null and the drawing methods
// return early. The blend mode set here affects fills and lines, while texture copies use the mode
// of their own texture.
void RendererCanvas::attach(SDL_Renderer* r, int w, int h) {
    r_ = r;
    base_w_ = w;
    base_h_ = h;
    if (r_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

int RendererCanvas::width() const {
    // While a surface is the target, the canvas reports that surface's size; with nested targets
    // the innermost one counts.
    if (!targets_.empty()) return surface_get_width(targets_.back().surface);
    return base_w_;
}
int RendererCanvas::height() const {
    if (!targets_.empty()) return surface_get_height(targets_.back().surface);
    return base_h_;
}

// The target's pixels are replaced, alpha included, not blended over. A surface cleared at full
// alpha is marked opaque, which lets later draws of it skip blending; a clear at lower alpha takes
// the mark away.
void RendererCanvas::clear(Color c, double alpha) {
    if (!r_) return;
    const SDL_Color sc = sdl_color(c, alpha);
    SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
    SDL_RenderClear(r_);
    // A clear fills the whole target, whatever the clip.
    if (!targets_.empty()) surfaces_[static_cast<size_t>(targets_.back().surface)].opaque = sc.a == 255;
}

// ---- sprites ----

SDL_Texture* RendererCanvas::sprite_texture(SpriteId s, const SpriteInfo& info, int& cols, bool* opaque) {
    // Each sprite has one sheet texture holding all its frames in a grid, at the index given by
    // its id. The sheet is built on first use and again when the table reports another version.
    if (static_cast<size_t>(s) >= sprite_tex_.size()) sprite_tex_.resize(static_cast<size_t>(s) + 1);
    SpriteTex& st = sprite_tex_[static_cast<size_t>(s)];
    const uint32_t version = sprites_->version(s);
    // A slot without a texture fails this test too, so a sheet that could not be created is tried
    // again at the next draw.
    if (st.tex && st.version == version) {
        cols = st.cols;
        if (opaque) *opaque = st.opaque;
        return st.tex;
    }
    if (st.tex) SDL_DestroyTexture(st.tex);
    st.tex = nullptr;
    st.version = version;
    // Columns are limited so the sheet stays within 4096 pixels wide, but there is at least one.
    // With 60 frames 100 wide, 4096 / 100 gives 40 columns and (60 + 39) / 40 gives 2 rows; frame
    // 45 sits in column 5 of row 1. A frame wider than 4096 gets one column.
    st.cols = std::max(1, std::min(info.frames, 4096 / std::max(1, info.width)));
    const int rows = (info.frames + st.cols - 1) / st.cols;
    st.tex = SDL_CreateTexture(r_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, info.width * st.cols,
                               info.height * rows);
    if (!st.tex) return nullptr;
    SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_BLEND);
    // Opaque when every pixel of every frame is (a frame without pixels stays transparent).
    st.opaque = true;
    for (int f = 0; f < info.frames; ++f) {
        const Pixmap* p = sprites_->frame_pixels(s, f);
        if (!p) {
            st.opaque = false;
            continue;
        }
        // The draw methods compute their source rectangle with the same column and row formula, so
        // both must change together.
        SDL_Rect rc{(f % st.cols) * info.width, (f / st.cols) * info.height, info.width, info.height};
        // Pixmaps hold R in the low byte; the texture wants it in the third.
        const size_t n = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        // The loop below reads n pixels, so a pixmap holding fewer is skipped to avoid reading
        // past its end. The max keeps a negative height from turning into a huge unsigned count.
        if (static_cast<size_t>(p->width()) * static_cast<size_t>(std::max(0, p->height())) < n) {
            st.opaque = false;
            continue;
        }
        upload_.resize(n);
        const uint32_t* src = p->data();
        // Every pixel is ANDed in, so the top byte stays 0xFF only if each alpha is 255. The
        // colour bits start at zero and remain zero.
        uint32_t alpha_all = 0xFF000000u;
        for (size_t i = 0; i < n; ++i) {
            // Alpha and green stay in place while red and blue swap: 0xFF332211 becomes
            // 0xFF112233.
            upload_[i] = (src[i] & 0xFF00FF00u) | ((src[i] & 0xFFu) << 16) | ((src[i] >> 16) & 0xFFu);
            alpha_all &= src[i];
        }
        if (alpha_all != 0xFF000000u) st.opaque = false;
        // upload_ is packed without row padding, so the pitch is exactly the frame width times
        // four bytes.
        SDL_UpdateTexture(st.tex, &rc, upload_.data(), info.width * 4);
    }
    cols = st.cols;
    if (opaque) *opaque = st.opaque;
    return st.tex;
}

void RendererCanvas::draw_sprite_ext(SpriteId sprite, double frame, double x, double y, double xscale,
                                     double yscale, double angle, Color blend, double alpha) {
    // A zero scale would give an empty rectangle, so it is dropped before a texture is built for
    // it.
    if (!r_ || !sprites_ || alpha <= 0 || xscale == 0 || yscale == 0) return;
    const SpriteInfo* info = sprites_->get(sprite);
    if (!info) return;
    int cols = 1;
    bool opaque = false;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols, &opaque);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width, (f / cols) * info->height, info->width, info->height};
    x += dx_;
    y += dy_;
    // The frame's edges are placed around the origin, and a negative scale swaps them. With width
    // 32, origin 16, x 100 and xscale -2, ax is 132 and bx is 68, so the rectangle starts at 68
    // and is 64 wide.
    const double ax = x + (0 - info->xorigin) * xscale, bx = x + (info->width - info->xorigin) * xscale;
    const double ay = y + (0 - info->yorigin) * yscale, by = y + (info->height - info->yorigin) * yscale;
    const SDL_FRect dst{static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by)),
                        static_cast<float>(std::fabs(bx - ax)), static_cast<float>(std::fabs(by - ay))};
    // The rectangle always has a positive size, so mirroring has to be passed to SDL as flip
    // flags.
    const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0 && flip == 0) {
        set_mods(tex, blend, alpha, opaque);
        SDL_RenderCopyF(r_, tex, &src, &dst);
        return;
    }
    // The opaque hint is left out here, so rotated or mirrored sprites are blended.
    set_mods(tex, blend, alpha);
    // SDL wants the pivot relative to the rectangle's corner. In the mirrored case above that is
    // 100 - 68 = 32, which is still the sprite's origin on screen.
    const SDL_FPoint center{static_cast<float>(x - dst.x), static_cast<float>(y - dst.y)};
    // SDL turns clockwise for positive angles, while angles here run counter-clockwise, hence the
    // minus sign.
    SDL_RenderCopyExF(r_, tex, &src, &dst, -angle, &center, static_cast<SDL_RendererFlip>(flip));
}

void RendererCanvas::draw_sprite_stretched_ext(SpriteId sprite, double frame, double x, double y, double w,
                                               double h, Color blend, double alpha) {
    // The sprite's origin plays no part here: x and y are the top left corner of the stretched
    // frame.
    if (!r_ || !sprites_ || alpha <= 0) return;
    const SpriteInfo* info = sprites_->get(sprite);
    if (!info) return;
    int cols = 1;
    bool opaque = false;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols, &opaque);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width, (f / cols) * info->height, info->width, info->height};
    const SDL_FRect dst{static_cast<float>(x + dx_), static_cast<float>(y + dy_), static_cast<float>(w),
                        static_cast<float>(h)};
    set_mods(tex, blend, alpha, opaque && w > 0 && h > 0);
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
    // With left -4, w 20 and a frame 32 wide, l is 0 and r is 16. At xscale 2 the drawing position
    // then moves 8 to the right, so the remaining pixels land where they would have been without
    // the cut.
    double r = std::min<double>(info->width, left + w), b = std::min<double>(info->height, top + h);
    if (r <= l || b <= t) return;
    x += (l - left) * xscale;
    y += (t - top) * yscale;
    int cols = 1;
    bool opaque = false;
    SDL_Texture* tex = sprite_texture(sprite, *info, cols, &opaque);
    if (!tex) return;
    const int f = wrap_frame(frame, info->frames);
    const SDL_Rect src{(f % cols) * info->width + static_cast<int>(l), (f / cols) * info->height + static_cast<int>(t),
                       static_cast<int>(r - l), static_cast<int>(b - t)};
    const double ax = x + dx_, bx = ax + (r - l) * xscale, ay = y + dy_, by = ay + (b - t) * yscale;
    const SDL_FRect dst{static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by)),
                        static_cast<float>(std::fabs(bx - ax)), static_cast<float>(std::fabs(by - ay))};
    const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    set_mods(tex, blend, alpha, opaque && flip == 0);
    // The rotation is 0, so the pivot does not matter and can be null.
    if (flip == 0) SDL_RenderCopyF(r_, tex, &src, &dst);
    else SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// ---- text ----

const RendererCanvas::TextTex* RendererCanvas::text_texture(FontId font, std::string_view line) {
    // The returned pointer refers to a cache entry or to the single scratch entry. A later call
    // may evict or overwrite it, so the caller must finish with it before asking for the next
    // line.
    const uint64_t key = text_key(font, line);
    auto it = text_cache_.find(key);
    if (it != text_cache_.end() && it->second.font == font && it->second.text == line) {
        // Stamping the current frame protects the line from eviction while this frame is still
        // being drawn.
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = fonts_->ttf(font);
    if (!f) return nullptr;
    // SDL_ttf needs a null-terminated string, which a string_view does not guarantee. The copy is
    // also kept in the entry for the comparison above.
    const std::string s(line);
    // The text is rendered in white so that the colour modulation at draw time can tint it; one
    // cached texture serves every colour and alpha.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    TextTex t{s, font, tex, surf->w, surf->h, frame_};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Scaled text is smoothed; sprites stay crisp (nearest) as pixel art should.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const size_t bytes = t.bytes();
    // A line taking more than a quarter of the budget would push out many others. Only one such
    // texture is held at a time, so the next oversized line replaces it.
    if (bytes > text_cache_max_bytes / 4) {
        // Too big to keep: drawn this once, freed at the next present.
        if (text_uncached_) SDL_DestroyTexture(text_uncached_);
        text_uncached_ = tex;
        text_scratch_ = std::move(t);
        return &text_scratch_;
    }
    // Getting here with an existing entry means another line has the same key. It is replaced, and
    // its bytes are taken off the total first; the min keeps the unsigned counter from wrapping
    // below zero.
    if (it != text_cache_.end()) {
        text_cache_bytes_ -= std::min(text_cache_bytes_, it->second.bytes());
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it->second = std::move(t);
        text_cache_bytes_ += bytes;
        return &it->second;
    }
    // The oversize check above ensures that bytes is at most a quarter of the budget, so the
    // subtraction cannot wrap. Lines already drawn this frame are spared, so the total may exceed
    // the budget until present trims it.
    if (text_cache_bytes_ + bytes > text_cache_max_bytes) evict_text(text_cache_max_bytes - bytes, frame_);
    text_cache_bytes_ += bytes;
    return &text_cache_.emplace(key, std::move(t)).first->second;
}

// Removes the least recently used lines until the cache holds at most the given number of bytes.
// Only lines last used before the given frame are candidates, so the target may not be reached.
void RendererCanvas::evict_text(size_t bytes, uint64_t before) {
    std::vector<std::pair<uint64_t, uint64_t>> unused;   // (last use, key)
    // Candidates are collected first because they are erased in order of age, not in map order.
    for (const auto& [k, t] : text_cache_)
        if (t.used < before) unused.emplace_back(t.used, k);
    std::sort(unused.begin(), unused.end());
    for (const auto& [used, k] : unused) {
        if (text_cache_bytes_ <= bytes) break;
        auto it = text_cache_.find(k);
        text_cache_bytes_ -= std::min(text_cache_bytes_, it->second.bytes());
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        text_cache_.erase(it);
    }
}

void RendererCanvas::draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                               double wrap_width, double xscale, double yscale, double angle) {
    if (!r_ || !fonts_ || alpha_ <= 0 || text.empty()) return;
    const FontId font = font_;
    const FontTable* fonts = fonts_;
    layout_lines(text, wrap_width, [fonts, font](std::string_view l) { return fonts->line_width(font, l); }, lines_, shown_);
    // A negative sep asks for the font's own line height; zero is taken literally and puts all
    // lines on top of each other.
    const double lh = sep < 0 ? fonts_->line_height(font) : sep;
    const double total = lh * static_cast<double>(lines_.size());
    // For three lines of height 20 aligned to the middle, total is 60 and y0 is -30, so the lines
    // start at -30, -10 and 10.
    const double y0 = valign_ == VAlign::top ? 0 : valign_ == VAlign::middle ? -total / 2 : -total;
    const double rad = angle * kPi / 180.0, ca = std::cos(rad), sa = std::sin(rad);
    x += dx_;
    y += dy_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        if (line.text.empty()) continue;
        const TextTex* t = text_texture(font, line.text);
        if (!t) continue;
        // Each line is aligned by its own width, so centred or right-aligned lines of different
        // lengths start at different places.
        const double lx = halign_ == HAlign::left ? 0 : halign_ == HAlign::center ? -line.width / 2 : -line.width;
        const double ly = y0 + lh * static_cast<double>(i);
        // Offsets are scaled first and rotated after. At angle 90 an offset of ox 10, oy 0 ends up
        // at (x, y - 10), so the text runs upwards.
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
            // The size is made positive before the position moves: x 100 with width -40 becomes x
            // 60 with width 40, covering the same span, and the flag mirrors the content.
            if (d.w < 0) { d.w = -d.w; d.x -= d.w; flip |= SDL_FLIP_HORIZONTAL; }
            if (d.h < 0) { d.h = -d.h; d.y -= d.h; flip |= SDL_FLIP_VERTICAL; }
            // Each line turns about its own anchor (px, py), which was itself rotated about (x,
            // y), so the whole block turns as one piece.
            const SDL_FPoint c{static_cast<float>(px - d.x), static_cast<float>(py - d.y)};
            SDL_RenderCopyExF(r_, t->tex, nullptr, &d, -angle, &c, static_cast<SDL_RendererFlip>(flip));
        }
    }
}

// ---- surfaces ----

SurfaceId RendererCanvas::surface_create(int w, int h) {
    if (!r_) return -1;
    // Sizes of zero or less become 1, so the surface may differ from what was asked for;
    // surface_get_width and surface_get_height give the actual size.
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
    // Switching targets also changes the renderer's clip, so the clip that belongs to the restored
    // target is set again.
    apply_clip();
    // The first freed slot is reused, so the id of a freed surface may later name a new one.
    // Callers should drop an id once they free it.
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (!surfaces_[i].tex) {
            surfaces_[i] = Surf{t, w, h};
            return static_cast<SurfaceId>(i);
        }
    surfaces_.push_back(Surf{t, w, h});
    return static_cast<SurfaceId>(surfaces_.size() - 1);
}

bool RendererCanvas::surface_exists(SurfaceId s) const {
    // A null texture marks a free slot. The sign is checked before the cast, which would turn -1
    // into a huge index.
    return s >= 0 && static_cast<size_t>(s) < surfaces_.size() && surfaces_[static_cast<size_t>(s)].tex;
}

void RendererCanvas::surface_free(SurfaceId s) {
    if (!surface_exists(s)) return;
    // The whole stack is searched, not just its top, because surface_reset_target goes back to the
    // outer targets later.
    for (const auto& t : targets_)
        if (t.surface == s) return;   // never free the surface being drawn into
    SDL_DestroyTexture(surfaces_[static_cast<size_t>(s)].tex);
    // The slot is emptied rather than erased, since ids are indices and erasing would shift those
    // of the surfaces after it.
    surfaces_[static_cast<size_t>(s)] = Surf{};
}

int RendererCanvas::surface_get_width(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].w : 0;
}
int RendererCanvas::surface_get_height(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].h : 0;
}

// On false nothing is pushed, so the caller must not follow with surface_reset_target: that would
// end an outer target instead.
bool RendererCanvas::surface_set_target(SurfaceId s) {
    if (!surface_exists(s)) return false;
    // The offset and the current clip depth are saved. Clips below that depth belong to the outer
    // target and are ignored until this one ends.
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
    // Clips left over from drawing into the surface are dropped: if the depth was 1 on entry and
    // is now 3, it goes back to 1. The min means the stack can only shrink.
    clips_.resize(std::min(clips_.size(), t.clips));
    SDL_SetRenderTarget(r_, targets_.empty() ? nullptr : surfaces_[static_cast<size_t>(targets_.back().surface)].tex);
    // Must come after the pop, because apply_clip reads the clip depth of whichever target is now
    // on top.
    apply_clip();
}

void RendererCanvas::draw_surface_ext(SurfaceId s, double x, double y, double xscale, double yscale, Color blend,
                                      double alpha) {
    if (!surface_exists(s) || alpha <= 0) return;
    const Surf& sf = surfaces_[static_cast<size_t>(s)];
    for (const auto& t : targets_)
        if (t.surface == s) return;   // a surface cannot be drawn into itself
    set_mods(sf.tex, blend, alpha, sf.opaque && xscale > 0 && yscale > 0);
    const SDL_FRect dst{static_cast<float>(x + dx_), static_cast<float>(y + dy_), static_cast<float>(sf.w * xscale),
                        static_cast<float>(sf.h * yscale)};
    SDL_RenderCopyF(r_, sf.tex, nullptr, &dst);
}

void RendererCanvas::draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                                       double y) {
    // Unlike draw_surface_ext, this takes its opacity from the canvas's draw alpha.
    if (!surface_exists(s) || alpha_ <= 0) return;
    const Surf& sf = surfaces_[static_cast<size_t>(s)];
    for (const auto& t : targets_)
        if (t.surface == s) return;
    const double l = std::max(0.0, left), t = std::max(0.0, top);
    const double r = std::min<double>(sf.w, left + w), b = std::min<double>(sf.h, top + h);
    if (r <= l || b <= t) return;
    const SDL_Rect src{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)};
    // The position follows the cut: with left -5 and w 20, pixels 0 to 15 are drawn, starting 5 to
    // the right of x.
    const SDL_FRect dst{static_cast<float>(x + (l - left) + dx_), static_cast<float>(y + (t - top) + dy_),
                        static_cast<float>(r - l), static_cast<float>(b - t)};
    set_mods(sf.tex, c_white, alpha_, sf.opaque);
    SDL_RenderCopyF(r_, sf.tex, &src, &dst);
}

// The part is copied as it is when the surface is opaque, else blended.
void RendererCanvas::draw_surface_part_stretched(SurfaceId s, double left, double top, double w, double h, double x,
                                                 double y, double dest_w, double dest_h) {
    if (!surface_exists(s) || w <= 0 || h <= 0) return;
    const Surf& sf = surfaces_[static_cast<size_t>(s)];
    for (const auto& t : targets_)
        if (t.surface == s) return;
    const SDL_Rect src{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w), static_cast<int>(h)};
    const SDL_FRect dst{static_cast<float>(x + dx_), static_cast<float>(y + dy_), static_cast<float>(dest_w),
                        static_cast<float>(dest_h)};
    // The alpha is fixed at 1, so the canvas's draw alpha has no effect on this copy.
    set_mods(sf.tex, c_white, 1, sf.opaque);
    SDL_RenderCopyF(r_, sf.tex, &src, &dst);
}

// ---- clipping ----

void RendererCanvas::apply_clip() {
    if (!r_) return;
    // base is the number of clips that belong to outer targets. With none above it, the current
    // target is drawn unclipped.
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
    // The offset is added when the clip is pushed, so a later set_offset does not move clips
    // already on the stack.
    ClipRect c{x + static_cast<int>(std::lround(dx_)), y + static_cast<int>(std::lround(dy_)), w, h};
    const size_t base = targets_.empty() ? 0 : targets_.back().clips;
    // The stored rectangle is already cut down by its parent, so the top entry alone is the
    // effective clip and popping just uncovers the previous one. (0, 0, 100, 100) followed by (50,
    // 50, 100, 100) stores (50, 50, 50, 50); rectangles that do not meet get a zero size.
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
    // One pop too many inside a surface is ignored, so it cannot remove the outer target's clips.
    if (clips_.size() > base) clips_.pop_back();
    apply_clip();
}

void RendererCanvas::present() {
    // The counter moves first, so lines drawn in the frame being shown now carry frame_ - 1.
    ++frame_;
    if (text_uncached_) SDL_DestroyTexture(text_uncached_);
    text_uncached_ = nullptr;
    // The scratch entry holds the same texture pointer that was just destroyed, so it is reset
    // along with it.
    text_scratch_ = TextTex{};
    // Lines not drawn for a while leave the cache once it is full.
    if (text_cache_.size() > kTextCacheMax) {
        for (auto it = text_cache_.begin(); it != text_cache_.end();) {
            // When frame_ is 10, lines last used in frame 7 or earlier go and those from frame 8
            // onwards stay.
            if (it->second.used + 2 < frame_) {
                text_cache_bytes_ -= std::min(text_cache_bytes_, it->second.bytes());
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = text_cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Passing frame_ - 1 spares the lines of the frame just drawn, which are likely to be needed
    // again in the next one.
    if (text_cache_bytes_ > text_cache_max_bytes) evict_text(text_cache_max_bytes, frame_ - 1);
    // Every 60 presents, lines idle for longer than text_idle_frames are trimmed down to the lower
    // idle size. The last condition keeps the unsigned subtraction below from wrapping during the
    // first frames.
    if (text_cache_bytes_ > text_cache_idle_bytes && frame_ % 60 == 0 && frame_ > text_idle_frames)
        evict_text(text_cache_idle_bytes, frame_ - text_idle_frames);
    show();
}

// ---- off-screen ----

OffscreenCanvas::OffscreenCanvas(int w, int h, const SpriteTable* sprites, const FontTable* fonts)
    : RendererCanvas(sprites, fonts) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat);
    // Without a surface r_ stays null, so drawing does nothing, save_png returns false and the
    // pixel queries return their defaults.
    if (!surface_) return;
    attach(SDL_CreateSoftwareRenderer(surface_), w, h);
    // direct_ is set only if the pixels have the expected layout and can be reached without
    // locking the surface. The check needs r_, so it follows attach.
    if (r_ && surface_->format->format == kPixelFormat && !SDL_MUSTLOCK(surface_)) direct_ = surface_;
}

OffscreenCanvas::~OffscreenCanvas() {
    // Textures belong to the renderer: free them before it.
    release_textures();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
    // The software renderer draws into this surface, so the surface has to outlive it.
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::save_png(const std::string& path) {
    if (!surface_ || !r_) return false;
    // SDL may batch draw commands; flushing makes sure the surface holds everything drawn so far
    // before it is read.
    SDL_RenderFlush(r_);
    return IMG_SavePNG(surface_, path.c_str()) == 0;
}

Color OffscreenCanvas::pixel(int x, int y, uint8_t* alpha) const {
    if (alpha) *alpha = 0;
    // A position outside the image gives black with alpha 0.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c_black;
    SDL_RenderFlush(r_);
    // Rows are stepped by the pitch because SDL may pad them beyond four bytes per pixel.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t v = 0;
    std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
    // The value reads as 0xAARRGGBB: 0xFF112233 gives alpha 0xFF, red 0x11, green 0x22 and blue
    // 0x33.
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
            // The mask drops the alpha, so a fully transparent black pixel still counts as black.
            if ((v & 0xFFFFFFu) != want) ++n;
        }
    }
    return n;
}

// ---- window ----

std::unique_ptr<WindowCanvas> WindowCanvas::open(const std::string& title, int w, int h, const SpriteTable* sprites,
                                                 const FontTable* fonts, std::string& error, int slot) {
    // Video is started only if nobody has done so yet, which lets several windows be opened in one
    // process.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Held by a unique_ptr from the start, so each failure return below also cleans up what was
    // made so far; the destructor copes with a missing window or renderer.
    std::unique_ptr<WindowCanvas> c(new WindowCanvas(sprites, fonts));
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, win_w = w, win_h = h;
    SDL_Rect screen{};
    // Slots place windows in pairs side by side, even ones on the left half and odd ones on the
    // right. A negative slot, or a failed bounds query, leaves a centred window of the requested
    // size.
    if (slot >= 0 && SDL_GetDisplayUsableBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
        const int half = screen.w / 2;
        win_w = std::min(w, half);
        // For 1408 x 800 on a usable area of 1920 x 1040, win_w starts at 960, win_h becomes 545
        // and win_w is then recomputed as 959. Working the width back from the height keeps the
        // proportions when the screen height is the limit.
        win_h = std::min(screen.h, win_w * h / std::max(1, w));
        win_w = win_h * w / std::max(1, h);
        x = screen.x + (slot % 2) * half + (half - win_w) / 2;
        y = screen.y + (screen.h - win_h) / 2 + (slot / 2) * 32;   // later pairs a little lower
    }
    c->window_ = SDL_CreateWindow(title.c_str(), x, y, win_w, win_h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!c->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Without an accelerated renderer that supports render targets, SDL's software renderer is
    // used instead.
    if (!r) r = SDL_CreateRenderer(c->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = SDL_GetError();
        return nullptr;
    }
    // Drawing stays in w by h coordinates whatever the window's real size; SDL scales the picture
    // to fit and keeps its proportions.
    SDL_RenderSetLogicalSize(r, w, h);
    c->attach(r, w, h);
    return c;
}

WindowCanvas::~WindowCanvas() {
    // Textures go before the renderer and the renderer before its window, as each depends on the
    // next.
    release_textures();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
}

void WindowCanvas::show() {
    // The capture reads the finished frame before SDL_RenderPresent, since the back buffer's
    // contents are not reliable afterwards.
    if (!capture_path_.empty()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, base_w_, base_h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
            IMG_SavePNG(s, capture_path_.c_str());
            SDL_FreeSurface(s);
        }
        // The path is cleared even if the capture failed, so one request leads to one attempt and
        // not to one on every frame.
        capture_path_.clear();
    }
    SDL_RenderPresent(r_);
}

} // namespace rt
