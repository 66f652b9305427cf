// runtime/collision.cpp: point, rectangle and instance queries on masks.
// Masks are half-open rectangles in room space ([left, right) × [top, bottom)), so
// two 32-pixel tiles side by side on the 32-pixel grid touch but do not overlap, and
// a point on a cell edge belongs to the cell to its right / below.
#include "runtime/game.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Whether the instance's mask overlaps [l, r) × [t, b); precise masks test the
// pixels under the overlap.
bool mask_overlaps(const Instance& o, double l, double t, double r, double b) {
    double ol, ot, orr, ob;
    if (!o.bbox(ol, ot, orr, ob)) return false;
    if (!(l < orr && ol < r && t < ob && ot < b)) return false;
    const SpriteId m = o.mask_index >= 0 ? o.mask_index : o.sprite_index;
    const SpriteInfo* s = o.game->sprites.get(m);
    if (!s || !s->precise) return true;
    const double x0 = std::max(l, ol), x1 = std::min(r, orr), y0 = std::max(t, ot), y1 = std::min(b, ob);
    for (double py = std::floor(y0) + 0.5; py < y1 + 0.5; py += 1)
        for (double px = std::floor(x0) + 0.5; px < x1 + 0.5; px += 1) {
            const double qx = std::clamp(px, x0, std::nextafter(x1, -INFINITY));
            const double qy = std::clamp(py, y0, std::nextafter(y1, -INFINITY));
            if (o.mask_contains(qx, qy)) return true;
        }
    return false;
}

} // namespace

void Game::collision_rectangle_list(double x1, double y1, double x2, double y2, KindIndex kind, bool notme,
                                    const Instance* self, std::vector<Instance*>& out) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The rectangle's edges are inclusive: the far edges reach to the next representable value.
    const double r = std::nextafter(x2, INFINITY), b = std::nextafter(y2, INFINITY);
    visit_kind(kind, [&](Instance& o) {
        if (!(notme && &o == self) && mask_overlaps(o, x1, y1, r, b)) out.push_back(&o);
        return true;
    });
}

Instance* Game::collision_rectangle(double x1, double y1, double x2, double y2, KindIndex kind, bool notme,
                                    const Instance* self) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double r = std::nextafter(x2, INFINITY), b = std::nextafter(y2, INFINITY);
    Instance* found = nullptr;
    visit_kind(kind, [&](Instance& o) {
        if (!(notme && &o == self) && mask_overlaps(o, x1, y1, r, b)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

Instance* Game::collision_point(double x, double y, KindIndex kind, bool notme, const Instance* self) const {
    Instance* found = nullptr;
    visit_kind(kind, [&](Instance& o) {
        if (!(notme && &o == self) && o.mask_contains(x, y)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

Instance* Game::instance_position(double x, double y, KindIndex kind) const {
    return collision_point(x, y, kind, false, nullptr);
}

bool Game::position_empty(double x, double y) const { return collision_point(x, y, kind_all, false, nullptr) == nullptr; }

Instance* Game::instance_place(const Instance& self, double x, double y, KindIndex kind) const {
    double l, t, r, b;
    if (!self.bbox(l, t, r, b)) return nullptr;
    const double dx = x - self.x, dy = y - self.y;
    l += dx;
    r += dx;
    t += dy;
    b += dy;
    Instance* found = nullptr;
    visit_kind(kind, [&](Instance& o) {
        if (&o != &self && mask_overlaps(o, l, t, r, b)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

bool Game::instance_meets(const Instance& self, double x, double y, const Instance& other) const {
    double l, t, r, b;
    if (&other == &self || !other.alive() || !self.bbox(l, t, r, b)) return false;
    const double dx = x - self.x, dy = y - self.y;
    return mask_overlaps(other, l + dx, t + dy, r + dx, b + dy);
}

bool Game::place_meeting(const Instance& self, double x, double y, KindIndex kind) const {
    return instance_place(self, x, y, kind) != nullptr;
}

} // namespace rt
