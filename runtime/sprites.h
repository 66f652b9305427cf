// runtime/sprites.h
// The sprite table: index -> name, size, origin, frames, bounding box and a painter
// that paints each frame's RGBA pixels by code. There is no art on disk; every client
// builds the same table, so sprite numbers that travel between clients agree. Fixed
// numbers (the blank sprite, the notification icon, the wear sprites) are placed with
// add(info, index); unknown numbers are simply absent and draw nothing.
#pragma once

#include "runtime/canvas.h"
#include "runtime/color.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One frame's pixels, row-major, 0xAABBGGRR in memory order R, G, B, A (SDL's RGBA32).
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0), 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    uint32_t* data() { return px_.data(); }
    const uint32_t* data() const { return px_.data(); }

    static constexpr uint32_t rgba(Color c, uint8_t a = 255) {
        return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(a) << 24);
    }
    uint32_t get(int x, int y) const {
        return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0 : px_[static_cast<size_t>(y) * w_ + x];
    }
    void set(int x, int y, uint32_t v) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = v;
    }
    // Painting helpers for the code-painted art; everything clips to the pixmap.
    void fill(uint32_t v);
    void fill_rect(int x, int y, int w, int h, uint32_t v);
    void outline_rect(int x, int y, int w, int h, uint32_t v);
    void fill_circle(double cx, double cy, double r, uint32_t v);
    void line(int x1, int y1, int x2, int y2, uint32_t v);
    // Vertical gradient from top colour to bottom colour.
    void gradient_rect(int x, int y, int w, int h, Color top, Color bottom, uint8_t a = 255);

private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
};

struct BBox {
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive pixel bounds in the sprite
};

struct SpriteInfo {
    SpriteId index = -1;
    std::string name;
    int width = 1, height = 1;
    int xorigin = 0, yorigin = 0;
    int frames = 1;
    // Mask bounds; left empty (right < left) it becomes the whole sprite.
    BBox bbox;
    // Precise masks test painted pixels (alpha > 0) rather than the rectangle.
    bool precise = false;
    // Paints frame `frame` into a pixmap of width × height, already cleared to transparent.
    std::function<void(Pixmap&, int frame)> painter;
};

class SpriteTable {
public:
    // Adds a sprite at its fixed index (index >= 0) or at the next free index past every
    // used one (index < 0). An index already taken is replaced. Returns the index.
    SpriteId add(SpriteInfo info, SpriteId index = -1);
    // Replaces a sprite at run time; canvases notice by its version and repaint.
    void replace(SpriteId index, SpriteInfo info) { add(std::move(info), index); }
    // Adds a code-painted sprite once: a name already in the table keeps its sprite, since
    // every art module registers its sprites on each game start. Returns the sprite's index.
    SpriteId add_painted(std::string_view name, int width, int height, int frames,
                         std::function<void(Pixmap&, int frame)> painter, int xorigin = 0, int yorigin = 0,
                         SpriteId index = -1);
    bool exists(SpriteId s) const { return get(s) != nullptr; }
    const SpriteInfo* get(SpriteId s) const;
    SpriteId find(std::string_view name) const;   // -1 when unknown
    // One past the highest index in use; the resource walk goes 0 .. size()-1.
    SpriteId size() const { return static_cast<SpriteId>(sprites_.size()); }

    // Frame pixels, painted on first use. Frame wraps to the frame count; null when unknown.
    const Pixmap* frame_pixels(SpriteId s, int frame) const;
    // Counts up on every add or replace of that sprite, so that texture caches refresh.
    uint32_t version(SpriteId s) const;
    int frame_count(SpriteId s) const;
    // Mask test for precise sprites, in sprite pixel coordinates.
    bool mask_pixel(SpriteId s, int frame, int px, int py) const;

private:
    struct Entry {
        SpriteInfo info;
        uint32_t version = 0;
        mutable std::vector<std::optional<Pixmap>> pixels;
    };
    std::vector<std::unique_ptr<Entry>> sprites_;
    std::map<std::string, SpriteId, std::less<>> by_name_;
};

// Wraps a frame number (a double, as image_index is) into 0 .. frames-1.
int wrap_frame(double frame, int frames);

} // namespace rt
