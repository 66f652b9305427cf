// runtime/sdl_canvas.h
// The canvas on an SDL2 renderer, and its two homes: a window for players, and an
// off-screen RGBA surface drawn by SDL's software renderer for tests and PNG
// screenshots (no display needed). Sprites become one texture per sprite (frames in
// a grid), painted from the sprite table on first use and repainted when a sprite is
// replaced; text lines are rendered once and kept in a bounded cache. Flat shapes
// (one-colour and two-colour rectangles, round rectangles, circles, triangles) skip
// SDL's triangle rasteriser for rectangle fills covering the same pixels.
#pragma once

#include "runtime/canvas.h"
#include "runtime/fonts.h"
#include "runtime/sprites.h"
#include "runtime/text_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace rt {

class RendererCanvas : public Canvas {
public:
    RendererCanvas(const SpriteTable* sprites, const FontTable* fonts);
    ~RendererCanvas() override;
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    bool ok() const { return r_ != nullptr; }
    void set_sprites(const SpriteTable* s) { sprites_ = s; }
    void set_fonts(const FontTable* f) { fonts_ = f; }

    int width() const override;
    int height() const override;
    void clear(Color c, double alpha = 1.0) override;
    void draw_sprite_ext(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                         double angle, Color blend, double alpha) override;
    void draw_sprite_stretched_ext(SpriteId sprite, double frame, double x, double y, double w, double h,
                                   Color blend, double alpha) override;
    void draw_sprite_part_ext(SpriteId sprite, double frame, double left, double top, double w, double h,
                              double x, double y, double xscale, double yscale, Color blend,
                              double alpha) override;
    void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double wrap_width,
                                   double xscale, double yscale, double angle) override;
    void draw_line_width(double x1, double y1, double x2, double y2, double width) override;
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) override;
    void draw_rectangle_colour(double x1, double y1, double x2, double y2, Color c1, Color c2, Color c3,
                               Color c4, bool outline) override;
    void draw_roundrect_ext(double x1, double y1, double x2, double y2, double radius_x, double radius_y,
                            bool outline) override;
    void draw_circle(double x, double y, double r, bool outline) override;
    void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) override;
    void draw_arrow(double x1, double y1, double x2, double y2, double size) override;
    SurfaceId surface_create(int w, int h) override;
    bool surface_exists(SurfaceId s) const override;
    void surface_free(SurfaceId s) override;
    int surface_get_width(SurfaceId s) const override;
    int surface_get_height(SurfaceId s) const override;
    bool surface_set_target(SurfaceId s) override;
    void surface_reset_target() override;
    void draw_surface_ext(SurfaceId s, double x, double y, double xscale, double yscale, Color blend,
                          double alpha) override;
    void draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                           double y) override;
    void draw_surface_part_stretched(SurfaceId s, double left, double top, double w, double h, double x, double y,
                                     double dest_w, double dest_h) override;
    void push_clip(int x, int y, int w, int h) override;
    void pop_clip() override;
    void set_offset(double dx, double dy) override { dx_ = dx; dy_ = dy; }
    double offset_x() const { return dx_; }
    double offset_y() const { return dy_; }
    void present() override;

    // Number of text lines kept rendered, and the bytes their textures and texts take (for
    // tests of the cache bounds).
    size_t cached_text_lines() const { return text_cache_.size(); }
    size_t cached_text_bytes() const { return text_cache_bytes_; }
    // The bytes the rendered lines may take together: past it, lines not drawn this frame or
    // the last go, the longest unused first; a line that alone is past a quarter of it is
    // drawn but not kept. Lines unused for a few seconds go anyway once the cache is past a
    // small size, so a burst of long lines does not stay resident.
    static constexpr size_t text_cache_max_bytes = 24u << 20;
    static constexpr size_t text_cache_idle_bytes = 4u << 20;
    static constexpr uint64_t text_idle_frames = 180;

protected:
    void attach(SDL_Renderer* r, int w, int h);
    // Frees every texture; derived classes call it before destroying the renderer.
    void release_textures();
    virtual void show() {}
    SDL_Renderer* r_ = nullptr;
    // The off-screen target's pixels, blended into directly by translucent fills.
    SDL_Surface* direct_ = nullptr;
    int base_w_ = 0, base_h_ = 0;

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        uint32_t version = 0;
        int cols = 1;
        bool opaque = false;   // every pixel of every frame has alpha 255
    };
    struct TextTex {
        std::string text;
        FontId font = -1;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
        size_t bytes() const { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + text.capacity(); }
    };
    struct Surf {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        // Cleared to an opaque colour since its creation: what the canvas draws into it
        // (blended, or copied from opaque sources) keeps every pixel opaque.
        bool opaque = false;
    };
    struct Target {
        SurfaceId surface;
        double dx, dy;
        size_t clips;
    };
    SDL_Texture* sprite_texture(SpriteId s, const SpriteInfo& info, int& cols, bool* opaque = nullptr);
    const TextTex* text_texture(FontId font, std::string_view line);
    void geometry(const SDL_Vertex* v, int nv, const int* idx, int ni);
    void quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, Color c1,
              Color c2, Color c3, Color c4);
    void polyline(const std::vector<double>& pts, bool closed, double width);
    // Fast paths of the shapes (see sdl_canvas.cpp): rectangles in one colour, without
    // blending when opaque; polygons as merged row spans; two-colour gradients as strips.
    void fill_rects(const SDL_Rect* rc, int n, Color c, double alpha);
    void fill_rects_f(const SDL_FRect* rc, int n, Color c, double alpha);
    bool blend_direct(const SDL_Rect* rc, int n, Color c, double alpha);
    void fill_polygon_spans(const std::vector<double>& pts);
    bool gradient_strips(double l, double t, double r, double b, Color c1, Color c2, Color c3, Color c4);
    void row_band(int& y0, int& y1) const;
    void apply_clip();

    const SpriteTable* sprites_;
    const FontTable* fonts_;
    std::vector<SpriteTex> sprite_tex_;
    std::unordered_map<uint64_t, TextTex> text_cache_;
    size_t text_cache_bytes_ = 0;
    // A line rendered but too big to keep: freed at the next present.
    SDL_Texture* text_uncached_ = nullptr;
    TextTex text_scratch_;
    // Frees cached lines not used since `before` until the cache takes at most `bytes`.
    void evict_text(size_t bytes, uint64_t before);
    std::vector<Surf> surfaces_;
    std::vector<Target> targets_;
    struct ClipRect { int x, y, w, h; };
    std::vector<ClipRect> clips_;
    std::vector<TextLine> lines_;
    std::string shown_;   // unescaped text the lines point into
    std::vector<double> pts_;
    std::vector<int> idx_;
    std::vector<SDL_Rect>* rects_;
    std::vector<int> xs_;
    std::vector<uint32_t> upload_;
    double dx_ = 0, dy_ = 0;
    uint64_t frame_ = 0;
};

// Draws into an RGBA surface of w × h with SDL's software renderer.
class OffscreenCanvas final : public RendererCanvas {
public:
    OffscreenCanvas(int w, int h, const SpriteTable* sprites, const FontTable* fonts);
    ~OffscreenCanvas() override;
    bool save_png(const std::string& path) override;
    // The pixel at (x, y) of the main target as colour and alpha (0 outside).
    Color pixel(int x, int y, uint8_t* alpha = nullptr) const;
    // How many pixels of the main target differ from the colour.
    int64_t count_pixels_not(Color c) const;

private:
    SDL_Surface* surface_ = nullptr;
};

// A resizable window whose drawing area keeps the logical size w × h (letterboxed),
// so mouse positions arrive in those coordinates. A slot >= 0 places it among windows
// side by side: slot 0 in the left half of the screen, 1 in the right half, and so on,
// each as large as its half allows; a slot of -1 opens it centred at w × h.
class WindowCanvas final : public RendererCanvas {
public:
    static std::unique_ptr<WindowCanvas> open(const std::string& title, int w, int h, const SpriteTable* sprites,
                                              const FontTable* fonts, std::string& error, int slot = -1);
    ~WindowCanvas() override;
    SDL_Window* window() const { return window_; }
    // The next present() also writes the frame to a PNG.
    void capture_next_present(const std::string& path) { capture_path_ = path; }

private:
    WindowCanvas(const SpriteTable* sprites, const FontTable* fonts) : RendererCanvas(sprites, fonts) {}
    void show() override;
    SDL_Window* window_ = nullptr;
    std::string capture_path_;
};

} // namespace rt
