// ui/layout/wle_layout.cpp
// Measuring and arranging one window, and its subtree caches. Sizes are pixels and
// unrounded; offsets are fractions of the room. Nothing here validates values: a
// negative inner size or free share is placed as computed.
#include "ui/layout/wle_layout.h"

#include "ui/layout/wle_store.h"

#include <algorithm>
#include <cmath>

namespace wle {

namespace {

double num(const Engine& e, ElementId id, int s) { return wle_num(e, id, s); }

// Marks of one layout run (ElementRow::layout_marks): measured (its children are
// placed again), changed for its parent (its parent is measured and places its
// children again), moved (its rectangle changed, so its children are placed again).
constexpr uint8_t mark_measured = 1, mark_changed = 2, mark_moved = 4;

// Writes a slot the layout computes, without the dirty mark of a write from outside.
void put(Engine& e, ElementId el, int s, double v) {
    if (el < 0 || static_cast<size_t>(el) >= e.__winel.size()) return;
    ElementRow& r = e.__winel[static_cast<size_t>(el)];
    if (r.is_text[static_cast<size_t>(s)]) return wle_put(e, el, s, rt::Value(v));
    r.num[static_cast<size_t>(s)] = v;
}

// Places an element; a rectangle that changed marks it moved.
void place(Engine& e, ElementId el, double x1, double y1, double x2, double y2) {
    if (el < 0 || static_cast<size_t>(el) >= e.__winel.size()) return;
    ElementRow& r = e.__winel[static_cast<size_t>(el)];
    if (!(r.num[slot::x1] == x1 && r.num[slot::y1] == y1 && r.num[slot::x2] == x2 && r.num[slot::y2] == y2))
        r.layout_marks |= mark_moved;
    put(e, el, slot::x1, x1);
    put(e, el, slot::y1, y1);
    put(e, el, slot::x2, x2);
    put(e, el, slot::y2, y2);
}

void set_range(Engine& e, ElementId el, int min_slot, int max_slot, double mode, double pad, double content,
               double min_bound, double preferred) {
    const int m = wle_int(mode);
    double lo, hi;
    if (m == -10) {
        lo = hi = content + pad;
    } else if (m == -11) {
        lo = content + pad;
        hi = unbounded;
    } else if (m == -12) {
        lo = min_bound + pad;
        hi = preferred + pad;
    } else {
        lo = hi = mode + pad;  // a pixel size is used unchanged
    }
    put(e, el, min_slot, lo);
    put(e, el, max_slot, hi);
}

void measure_text(Engine& e, ElementId el) {
    put(e, el, slot::content_changed, 0);
    const rt::TextMetrics* m = e.host.metrics;
    if (!m) return;
    const rt::FontId font = wle_element_font(e, el);
    const std::string text = wle_slot(e, el, slot::text).to_string();
    double w, h;
    if (wle_true(num(e, el, slot::text_wrapping))) {
        w = m->string_width(font, text, 1);
        h = m->string_height(font, text, -1, num(e, el, slot::x2) - num(e, el, slot::x1));
    } else {
        w = m->string_width(font, text);
        h = m->string_height(font, text);
    }
    put(e, el, slot::content_w, w);
    put(e, el, slot::content_h, h);
}

void measure(Engine& e, ElementId el) {
    const int t = wle_int(num(e, el, slot::element_type));
    switch (t) {
    case type::plain_text: case type::text: case type::textbox: case type::arrow: {
        if (t != type::arrow && wle_true(num(e, el, slot::content_changed))) measure_text(e, el);
        const double cw = num(e, el, slot::content_w), ch = num(e, el, slot::content_h);
        wle_set_renderwh(e, el, num(e, el, slot::width), num(e, el, slot::height), cw, ch);
        put(e, el, slot::content_min_w, cw);
        put(e, el, slot::content_min_h, ch);
        return;
    }
    case type::multielement: case type::container: case type::canvas: case type::scrollbox: break;
    default: return;  // spinners and unknown types keep their render sizes
    }
    const bool row = t == type::multielement;
    const bool layers = !row && wle_true(num(e, el, slot::overlapping));
    double min_w = 0, max_w = 0, min_h = 0, max_h = 0;
    if (const ChildList* list = wle_children(e, el)) {
        for (ElementId c : *list) {
            if (!wle_exists(e, c)) continue;
            const double hm = num(e, c, slot::margin_left) + num(e, c, slot::margin_right);
            const double vm = num(e, c, slot::margin_top) + num(e, c, slot::margin_bottom);
            const double rmin_w = num(e, c, slot::render_min_width) + hm;
            const double rmax_w = num(e, c, slot::render_max_width) + hm;
            const double rmin_h = num(e, c, slot::render_min_height) + vm;
            const double rmax_h = num(e, c, slot::render_max_height) + vm;
            if (row) {
                min_w += rmin_w;
                max_w += rmax_w;
                min_h = std::max(min_h, rmin_h);
                max_h = std::max(max_h, rmax_h);
            } else if (layers) {
                min_w = std::max(min_w, rmin_w);
                max_w = std::max(max_w, rmax_w);
                min_h = std::max(min_h, rmin_h);
                max_h = std::max(max_h, rmax_h);
            } else {
                min_w = std::max(min_w, rmin_w);
                max_w = std::max(max_w, rmax_w);
                min_h += rmin_h;
                max_h += rmax_h;
            }
        }
    }
    // A scroll list counts as 64 pixels of content height in the min and max modes,
    // whatever its children: it scrolls them instead of growing.
    wle_set_renderwh(e, el, num(e, el, slot::width), num(e, el, slot::height),
                     t == type::scrollbox ? max_w : min_w, t == type::scrollbox ? 64 : min_h);
    put(e, el, slot::content_w, max_w);
    put(e, el, slot::content_h, max_h);
    put(e, el, slot::content_min_w, min_w);
    put(e, el, slot::content_min_h, min_h);
}

// The element that stands for a child in a layout pass.
ElementId representative(const Engine& e, ElementId child, int pass) {
    if (pass == 0 || !wle_is_tweening(e, child)) return child;
    return wle_int(num(e, child, pass == 2 ? slot::tween_to : slot::tween_from));
}

struct Sizes {
    double rmin_w, rmax_w, rmin_h, rmax_h, ml, mr, mt, mb;
};
Sizes sizes_of(const Engine& e, ElementId c) {
    return {num(e, c, slot::render_min_width), num(e, c, slot::render_max_width),
            num(e, c, slot::render_min_height), num(e, c, slot::render_max_height),
            num(e, c, slot::margin_left),      num(e, c, slot::margin_right),
            num(e, c, slot::margin_top),       num(e, c, slot::margin_bottom)};
}

void arrange(Engine& e, ElementId el, int t, int pass) {
    const ChildList* list = wle_children(e, el);
    if (!list) return;
    const double left = num(e, el, slot::x1) + num(e, el, slot::padding_left);
    const double top = num(e, el, slot::y1) + num(e, el, slot::padding_top);
    const double right = num(e, el, slot::x2) - num(e, el, slot::padding_right);
    const double bottom = num(e, el, slot::y2) - num(e, el, slot::padding_bottom);
    const double iw = right - left, ih = bottom - top;
    const double room_w = e.host.room_width, room_h = e.host.room_height;
    // Placing writes only rectangle slots: no list or row is created meanwhile, so the
    // reference stays valid.
    const ChildList& children = *list;

    if (t == type::multielement) {
        const double cw = num(e, el, slot::content_w);
        const double s = cw > 0 ? (iw - num(e, el, slot::content_min_w)) / cw : 0;
        double cx = left;
        for (ElementId child : children) {
            if (!wle_exists(e, child)) continue;
            const ElementId c = representative(e, child, pass);
            const Sizes z = sizes_of(e, c);
            const double w = std::min(z.rmax_w, z.rmin_w + (z.rmax_w - z.rmin_w) * s);
            const double h = std::min(z.rmax_h, ih - z.mt - z.mb);
            const int flags = wle_element_position(e, c, cx + z.ml, top + z.mt, right - z.mr, bottom - z.mb, w, h, pass);
            if (flags & advance_x) cx += w + z.ml + z.mr;
        }
    } else if (t == type::scrollbox) {
        const double rx = (num(e, el, slot::x2) - num(e, el, slot::x1)) - num(e, el, slot::padding_left) -
                          num(e, el, slot::padding_right) - 10;
        double cy = 0, total = 0;
        for (ElementId child : children) {
            if (!wle_exists(e, child)) continue;
            const ElementId c = representative(e, child, pass);
            const Sizes z = sizes_of(e, c);
            const double w = std::min(z.rmax_w, std::max(z.rmin_w, rx));
            const double h = z.rmax_h;
            const int flags = wle_element_position(e, c, z.ml, cy + z.mt, rx - z.mr, unbounded - z.mb, w, h, pass);
            if (flags & advance_y) {
                cy += h + z.mt + z.mb;
                total += h + z.mt + z.mb;
            }
        }
        put(e, el, slot::content_h, total);
    } else if (wle_true(num(e, el, slot::overlapping))) {
        for (ElementId child : children) {
            if (!wle_exists(e, child)) continue;
            if (pass == 0 && wle_is_tweening(e, child)) continue;
            const ElementId c = representative(e, child, pass);
            const Sizes z = sizes_of(e, c);
            const double xo = num(e, c, slot::x_offset) * room_w;
            const double yo = num(e, c, slot::y_offset) * room_h;
            place(e, c, left + xo + z.ml, top + yo + z.mt,
                  left + xo - z.mr + std::min(z.rmax_w, std::max(z.rmin_w, iw)),
                  top + yo - z.mb + std::min(z.rmax_h, std::max(z.rmin_h, ih)));
        }
    } else {
        const double ch = num(e, el, slot::content_h);
        const double s = ch > 0 ? (ih - num(e, el, slot::content_min_h)) / ch : 0;
        double cy = top;
        for (ElementId child : children) {
            if (!wle_exists(e, child)) continue;
            const ElementId c = representative(e, child, pass);
            const Sizes z = sizes_of(e, c);
            const double w = std::min(z.rmax_w, iw - z.ml - z.mr);
            const double h = std::min(z.rmax_h, z.rmin_h + (z.rmax_h - z.rmin_h) * s);
            const int flags = wle_element_position(e, c, left + z.ml, cy + z.mt, right - z.mr, bottom - z.mb, w, h, pass);
            if (flags & advance_y) cy += h + z.mt + z.mb;
        }
    }
}

}  // namespace

rt::FontId wle_element_font(const Engine& e, ElementId element) {
    int f = wle_int(num(e, element, slot::font));
    if (f == -2) f = e.__f_title;
    else if (f == -3) f = e.__f_text;
    else if (f == -4) f = e.__f_small;
    return f < -1 ? -1 : f;
}

void wle_set_renderwh(Engine& e, ElementId el, double width_mode, double height_mode, double content_w,
                      double content_h) {
    set_range(e, el, slot::render_min_width, slot::render_max_width, width_mode,
              num(e, el, slot::padding_left) + num(e, el, slot::padding_right), content_w,
              num(e, el, slot::min_width), num(e, el, slot::preferred_width));
    set_range(e, el, slot::render_min_height, slot::render_max_height, height_mode,
              num(e, el, slot::padding_top) + num(e, el, slot::padding_bottom), content_h,
              num(e, el, slot::min_height), num(e, el, slot::preferred_height));
}

int wle_element_position(Engine& e, ElementId el, double sx1, double sy1, double sx2, double sy2, double w,
                         double h, int pass) {
    const bool centre = wle_true(num(e, el, slot::center));
    const bool right = wle_true(num(e, el, slot::horizontal_float));
    const bool bottom = wle_true(num(e, el, slot::vertical_float));
    if (pass == 0 && wle_is_tweening(e, el)) {
        if (centre) return 0;
        return (right ? 0 : advance_x) | (bottom ? 0 : advance_y);
    }
    const double xo = num(e, el, slot::x_offset) * e.host.room_width;
    const double yo = num(e, el, slot::y_offset) * e.host.room_height;
    if (centre) {
        const double cx = (sx1 + sx2) / 2 + xo, cy = (sy1 + sy2) / 2 + yo;
        place(e, el, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
        return 0;
    }
    int flags = 0;
    double x1, y1, x2, y2;
    if (right) {
        x2 = sx2 + xo;
        x1 = sx2 + xo - w;
    } else {
        x1 = sx1 + xo;
        x2 = sx1 + xo + w;
        flags |= advance_x;
    }
    if (bottom) {
        y2 = sy2 + yo;
        y1 = sy2 + yo - h;
    } else {
        y1 = sy1 + yo;
        y2 = sy1 + yo + h;
        flags |= advance_y;
    }
    place(e, el, x1, y1, x2, y2);
    return flags;
}

void wle_position(Engine& e, ElementId root, double x1, double y1, double x2, double y2) {
    if (!wle_exists(e, root)) return;
    // Measuring and placing write slots only: no cache is built or released meanwhile.
    const std::vector<ElementId>& items = wle_cache(e, root).items;
    const size_t n = items.size();
    // Offsets are fractions of the room: a new room size lays every element out anew.
    if (e.host.room_width != e.__layout_room_w || e.host.room_height != e.__layout_room_h) {
        e.__layout_room_w = e.host.room_width;
        e.__layout_room_h = e.host.room_height;
        ++e.__layout_generation;
    }
    const unsigned generation = e.__layout_generation;

    // Measuring: a tweening element stands as its two copies; each element is measured
    // after its whole subtree, so the work list is walked backwards.
    std::vector<ElementId>& work = e.__layout_work;
    work.clear();
    bool tweens = false;
    for (size_t i = 1; i < n; ++i) {
        const ElementId el = items[i];
        if (!wle_exists(e, el)) continue;
        if (wle_is_tweening(e, el)) {
            tweens = true;
            work.push_back(wle_int(num(e, el, slot::tween_to)));
            work.push_back(wle_int(num(e, el, slot::tween_from)));
        } else {
            work.push_back(el);
        }
    }
    // While anything tweens every element is measured and placed. Else only along the
    // changed paths: an element is measured when a slot the layout reads was written
    // since its last layout, or when a child changed for it (its render range, or the
    // child itself); an unchanged element keeps its sizes from the last layout.
    for (auto it = work.rbegin(); it != work.rend(); ++it) {
        const ElementId el = *it;
        if (el < 0 || static_cast<size_t>(el) >= e.__winel.size()) continue;
        ElementRow& r = e.__winel[static_cast<size_t>(el)];
        const bool dirty = tweens || r.layout_dirty || r.layout_generation != generation;
        bool due = dirty;
        if (!due)
            if (const ChildList* kids = wle_children(e, el))
                for (const ElementId c : *kids)
                    if (wle_exists(e, c) && (e.__winel[static_cast<size_t>(c)].layout_marks & mark_changed)) {
                        due = true;
                        break;
                    }
        uint8_t marks = 0;
        if (due) {
            const double before[4] = {r.num[slot::render_min_width], r.num[slot::render_max_width],
                                      r.num[slot::render_min_height], r.num[slot::render_max_height]};
            measure(e, el);
            const bool resized = !(before[0] == r.num[slot::render_min_width] &&
                                   before[1] == r.num[slot::render_max_width] &&
                                   before[2] == r.num[slot::render_min_height] &&
                                   before[3] == r.num[slot::render_max_height]);
            marks = mark_measured | (dirty || resized ? mark_changed : 0);
        }
        r.layout_marks = marks;
        r.layout_dirty = false;
        r.layout_generation = generation;
    }
    // A subtree laid out on its own tells its parent when it changed for it.
    ElementRow& top = e.__winel[static_cast<size_t>(root)];
    if ((top.layout_marks & mark_changed) && wle_exists(e, top.parent))
        e.__winel[static_cast<size_t>(top.parent)].layout_dirty = true;

    // Arranging, top-down, of the elements measured or moved (all while anything
    // tweens). Passes 2 and 1 place the tween copies; with nothing tweening they would
    // place the live elements again, so only pass 0 runs.
    place(e, root, x1, y1, x2, y2);
    const int first_pass = tweens ? 2 : 0;
    for (size_t i = 1; i < n; ++i) {
        const ElementId el = items[i];
        if (!wle_exists(e, el)) continue;
        const int t = wle_int(num(e, el, slot::element_type));
        if (t < type::multielement || t > type::scrollbox) continue;
        if (!tweens && !(e.__winel[static_cast<size_t>(el)].layout_marks & (mark_measured | mark_moved))) continue;
        for (int pass = first_pass; pass >= 0; --pass) arrange(e, el, t, pass);
    }
}

int wle_build_cache(Engine& e, ElementId element) {
    const int id = e.__wincache_counter++;
    put(e, element, slot::child_cache, id);
    SubtreeCache& c = e.__wincache[id];
    c.items.assign(1, 1);
    c.skip.assign(1, 0);
    wle_build_cache_recursive(e, id, element, 0);
    c.skip[1] = static_cast<int>(c.items.size());
    c.items[0] = static_cast<int>(c.items.size());
    return id;
}

void wle_build_cache_recursive(Engine& e, int cache, ElementId element, int depth) {
    auto it = e.__wincache.find(cache);
    if (it == e.__wincache.end()) return;
    SubtreeCache& c = it->second;
    // Pre-order with an explicit stack; each frame remembers the position its element
    // got, so the skip pointer can be set once its subtree has been appended.
    struct Frame {
        ElementId id;
        int pos;
        size_t next;
    };
    auto append = [&](ElementId id) {
        c.items.push_back(id);
        c.skip.push_back(0);
        return static_cast<int>(c.items.size()) - 1;
    };
    std::vector<Frame> stack{{element, append(element), 0}};
    (void)depth;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const ChildList* list = wle_children(e, f.id);
        if (list && f.next < list->size()) {
            const ElementId child = (*list)[f.next++];
            if (wle_exists(e, child)) stack.push_back({child, append(child), 0});
            continue;
        }
        c.skip[static_cast<size_t>(f.pos)] = static_cast<int>(c.items.size());
        stack.pop_back();
    }
    c.items[0] = static_cast<int>(c.items.size());
}

void wle_invalidate_cache(Engine& e, ElementId element) {
    if (!wle_exists(e, element)) return;
    // The abandoned cache is released: nothing walks it again, and a window whose rows
    // are replaced at every show must not keep every old cache alive.
    wle_release_cache(e, wle_int(num(e, element, slot::child_cache)));
    put(e, element, slot::child_cache, -1);
}

void wle_release_cache(Engine& e, int cache) {
    if (e.__wincache.erase(cache) > 0) ++e.__wincache_epoch;
}

const SubtreeCache& wle_cache(Engine& e, ElementId element) {
    const int id = wle_int(num(e, element, slot::child_cache));
    auto it = e.__wincache.find(id);
    if (id >= 0 && it != e.__wincache.end() && it->second.items.size() > 1 && it->second.items[1] == element)
        return it->second;
    return e.__wincache[wle_build_cache(e, element)];
}

}  // namespace wle
