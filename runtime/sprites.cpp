// runtime/sprites.cpp: the sprite table and the pixel painting helpers.
#include "runtime/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt {

// Paints sprites by code and keeps them in a table reached by index or name. The shape helpers
// clip, so a painter may draw past the edges. Adding a sprite stores only its description and
// empty frame slots; a frame is painted when its pixels are first asked for, which a precise mask
// test can also cause, and is then kept until the sprite is replaced. Frame numbers wrap first:
// with 4 frames, -1 becomes 3 and 5.7 becomes 1.
int wrap_frame(double frame, int frames) {
    if (frames <= 1 || !std::isfinite(frame)) return 0;
    const double f = std::floor(frame);
    const double m = std::fmod(f, static_cast<double>(frames));
    const int i = static_cast<int>(m < 0 ? m + frames : m);
    return i < 0 ? 0 : i >= frames ? frames - 1 : i;
}

void Pixmap::fill(uint32_t v) { std::fill(px_.begin(), px_.end(), v); }

// The right and bottom edges are exclusive, and a zero or negative size paints nothing.
void Pixmap::fill_rect(int x, int y, int w, int h, uint32_t v) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w_, x + w), y1 = std::min(h_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) px_[static_cast<size_t>(yy) * w_ + xx] = v;
}

void Pixmap::outline_rect(int x, int y, int w, int h, uint32_t v) {
    fill_rect(x, y, w, 1, v);
    fill_rect(x, y + h - 1, w, 1, v);
    fill_rect(x, y, 1, h, v);
    fill_rect(x + w - 1, y, 1, h, v);
}

// A pixel is painted when its centre, half a pixel in from its corner, lies within the radius.
// Centre (1, 1) with radius 1 fills the 2 by 2 block from (0, 0) to (1, 1).
void Pixmap::fill_circle(double cx, double cy, double r, uint32_t v) {
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx) {
            const double dx = xx + 0.5 - cx, dy = yy + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) set(xx, yy, v);
        }
}

// Integer Bresenham line with both ends included. dy is kept negative so that one error term
// serves both axes. From (0, 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1).
void Pixmap::line(int x1, int y1, int x2, int y2, uint32_t v) {
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        set(x1, y1, v);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void Pixmap::gradient_rect(int x, int y, int w, int h, Color top, Color bottom, uint8_t a) {
    for (int i = 0; i < h; ++i) {
        // Dividing by h - 1 lets the last row reach the bottom colour: 5 rows use 0, 0.25, 0.5,
        // 0.75 and 1. A single row uses 0, which avoids dividing by zero.
        const Color c = merge_color(top, bottom, h > 1 ? static_cast<double>(i) / (h - 1) : 0);
        fill_rect(x, y + i, w, 1, rgba(c, a));
    }
}

SpriteId SpriteTable::add(SpriteInfo info, SpriteId index) {
    if (index < 0) index = static_cast<SpriteId>(sprites_.size());
    info.index = index;
    info.width = std::clamp(info.width, 1, 4096);
    info.height = std::clamp(info.height, 1, 4096);
    info.frames = std::clamp(info.frames, 1, 256);
    // Comes after the clamps so the default box fits the stored size; 32 by 16 gives right 31 and
    // bottom 15.
    if (info.bbox.right < info.bbox.left || info.bbox.bottom < info.bbox.top)
        info.bbox = BBox{0, 0, info.width - 1, info.height - 1};
    // A fixed index past the end leaves empty slots in between, which get reports as unknown.
    if (static_cast<size_t>(index) >= sprites_.size()) sprites_.resize(static_cast<size_t>(index) + 1);
    auto& slot = sprites_[static_cast<size_t>(index)];
    uint32_t version = 0;
    if (slot) {
        version = slot->version + 1;
        auto it = by_name_.find(slot->info.name);
        // The name may since have passed to a sprite at another index; that entry must survive.
        if (it != by_name_.end() && it->second == index) by_name_.erase(it);
    }
    // A new entry drops the painted frames, so pointers from get or frame_pixels for this index
    // end here.
    slot = std::make_unique<Entry>();
    slot->version = version;
    slot->pixels.resize(static_cast<size_t>(info.frames));
    if (!info.name.empty()) by_name_[info.name] = index;
    slot->info = std::move(info);
    return index;
}

SpriteId SpriteTable::add_painted(std::string_view name, int width, int height, int frames,
                                  std::function<void(Pixmap&, int frame)> painter, int xorigin, int yorigin,
                                  SpriteId index) {
    // For a known name the size, painter and requested index are all ignored.
    if (const SpriteId have = find(name); have >= 0) return have;
    SpriteInfo s;
    s.name = std::string(name);
    s.width = width;
    s.height = height;
    s.frames = frames;
    s.xorigin = xorigin;
    s.yorigin = yorigin;
    s.painter = std::move(painter);
    return add(std::move(s), index);
}

const SpriteInfo* SpriteTable::get(SpriteId s) const {
    if (s < 0 || static_cast<size_t>(s) >= sprites_.size() || !sprites_[static_cast<size_t>(s)]) return nullptr;
    return &sprites_[static_cast<size_t>(s)]->info;
}

SpriteId SpriteTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

const Pixmap* SpriteTable::frame_pixels(SpriteId s, int frame) const {
    if (!get(s)) return nullptr;
    const Entry& e = *sprites_[static_cast<size_t>(s)];
    const int f = wrap_frame(frame, e.info.frames);
    auto& slot = e.pixels[static_cast<size_t>(f)];
    // Without a painter the frame stays fully transparent. The slot list keeps its length after
    // add, so painting other frames does not move this one.
    if (!slot) {
        slot.emplace(e.info.width, e.info.height);
        if (e.info.painter) e.info.painter(*slot, f);
    }
    return &*slot;
}

uint32_t SpriteTable::version(SpriteId s) const {
    return get(s) ? sprites_[static_cast<size_t>(s)]->version : 0;
}

int SpriteTable::frame_count(SpriteId s) const {
    const SpriteInfo* i = get(s);
    return i ? i->frames : 0;
}

bool SpriteTable::mask_pixel(SpriteId s, int frame, int px, int py) const {
    const SpriteInfo* i = get(s);
    if (!i) return false;
    // Checked before the pixels, so a miss outside the box does not paint the frame.
    if (px < i->bbox.left || px > i->bbox.right || py < i->bbox.top || py > i->bbox.bottom) return false;
    if (!i->precise) return true;
    const Pixmap* p = frame_pixels(s, frame);
    return p && (p->get(px, py) >> 24) != 0;
}

} // namespace rt
