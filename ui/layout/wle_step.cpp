// ui/layout/wle_step.cpp
// The tick and the step walk over a window's subtree cache. The walk visits the tree
// in document order, so a parent is tested against the pointer before its children
// and one press raises "mouse-press" for the whole chain of nested elements under
// the pointer, outermost first. The walk goes on into a scroll list's rows after the
// list pass, but their rectangles are in the list's surface coordinates: there it
// culls nothing and hands them no pointer (the pass hands the rows in view theirs, in
// surface coordinates, while the list is at rest), and it passes over the rows the
// pass stepped, so every element advances once per frame (see wle_scroll.cpp).
#include "ui/layout/wle_step.h"

#include "runtime/input.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_textbox.h"
#include "ui/layout/wle_tween.h"

#include <cmath>
#include <vector>

namespace wle {

namespace {

PointerState pointer_test(Engine& e, ElementId el, const FrameInput& in) {
    PointerState ps;
    const double x1 = wle_num(e, el, slot::x1), y1 = wle_num(e, el, slot::y1);
    const double x2 = wle_num(e, el, slot::x2), y2 = wle_num(e, el, slot::y2);
    ps.under = x1 <= in.px && in.px <= x2 && y1 <= in.py && in.py <= y2;
    const bool hovered = wle_true(wle_num(e, el, slot::mouse_hover));
    if (ps.under) {
        if (!hovered) {
            wle_register_event(e, el, ev_mouse_hover);
            wle_put(e, el, slot::mouse_hover, 1);
            wle_perform(e, el, slot::on_hover, false);
        }
        if (in.left_pressed) {
            wle_register_event(e, el, ev_mouse_press);
            ps.pressed = true;
        } else if (in.left_held) {
            ps.held = true;
        } else if (in.left_released) {
            wle_register_event(e, el, ev_mouse_release);
        }
    } else if (hovered) {
        wle_register_event(e, el, ev_mouse_unhover);
        wle_put(e, el, slot::mouse_hover, 0);
        wle_perform(e, el, slot::on_unhover, false);
    }
    return ps;
}

bool culled(const Engine& e, ElementId el) {
    return wle_num(e, el, slot::x1) >= e.host.room_width || wle_num(e, el, slot::x2) <= 0 ||
           wle_num(e, el, slot::y1) >= e.host.room_height || wle_num(e, el, slot::y2) <= 0;
}

}  // namespace

bool wle_step_tree(Engine& e, ElementId root, const FrameInput& in, bool nested) {
    if (!wle_exists(e, root)) return false;
    // Hooks reached from the walk (the event filter, the keyboard window) may create
    // elements, load documents or release caches. The cache is a node of an unordered
    // map, so building others never moves it; once any cache was released it is looked
    // up again, and the walk ends when it is gone (the tree changed: a layout is due).
    const SubtreeCache* cache = &wle_cache(e, root);
    const int cache_id = wle_int(wle_num(e, root, slot::child_cache));
    unsigned epoch = e.__wincache_epoch;
    const unsigned init = e.__init_epoch;
    const auto cache_lost = [&] {
        if (epoch == e.__wincache_epoch) return false;
        epoch = e.__wincache_epoch;
        if (init != e.__init_epoch) return true;  // every table was replaced
        const auto it = e.__wincache.find(cache_id);
        cache = it != e.__wincache.end() && it->second.items.size() > 1 && it->second.items[1] == root
                    ? &it->second : nullptr;
        return cache == nullptr;
    };
    bool due = wle_true(wle_num(e, root, slot::content_changed));
    wle_put(e, root, slot::content_changed, 0);
    if (!nested) {
        for (size_t k = 1; k < cache->items.size(); ++k) {
            const ElementId el = cache->items[k];
            if (wle_is_tweening(e, el) &&
                wle_true(wle_num(e, wle_int(wle_num(e, el, slot::tween_to)), slot::tween_affects_position)))
                due = true;
        }
    }
    // The scroll lists the walk is inside, innermost last: where their subtrees end in
    // the cache and the mark of the rows their pass stepped.
    struct ListScope {
        size_t end;
        ElementId list;
        unsigned mark;
    };
    std::vector<ListScope> lists;
    const FrameInput blind = wle_with_pointer(in, NAN, NAN);
    for (size_t k = 1; k < cache->items.size();) {
        while (!lists.empty() && k >= lists.back().end) lists.pop_back();
        const bool inside = !lists.empty();
        const ElementId el = cache->items[k];
        if (!wle_exists(e, el)) {
            ++k;
            continue;
        }
        const ElementRow& r = e.__winel[static_cast<size_t>(el)];
        if (inside && r.parent == lists.back().list && lists.back().mark != 0 && r.step_mark == lists.back().mark) {
            k = static_cast<size_t>(cache->skip[k]);  // stepped by the list pass already
            continue;
        }
        const FrameInput& here = inside ? blind : in;
        const double a0 = wle_num(e, el, slot::alpha);
        if (wle_true(wle_num(e, el, slot::tween))) wle_tween_step(e, el, due);
        if (cache_lost()) return true;
        if (!inside && culled(e, el)) {
            k = static_cast<size_t>(cache->skip[k]);
            continue;
        }
        const PointerState ps = pointer_test(e, el, here);
        if (cache_lost()) return true;
        const int t = wle_int(wle_num(e, el, slot::element_type));
        if (t == type::textbox) {
            if (!nested && !inside && el == e.__focus_item && e.host.keyboard_open && e.host.keyboard_open()) {
                const double y1 = wle_num(e, el, slot::y1);
                if (y1 < 0) e.__zoom_focus_pos += (y1 - 40) * 0.1;
            }
            wle_textbox_step(e, el, here, ps);
        } else if (t == type::scrollbox) {
            const unsigned mark = wle_scroll_pass(e, el, a0, ps, here);
            if (cache_lost()) return true;
            lists.push_back({static_cast<size_t>(cache->skip[k]), el, mark});
            ++k;
            continue;
        } else if (t == type::spinner) {
            wle_put(e, el, slot::animation, wle_num(e, el, slot::animation) + 5);
        }
        if (cache_lost()) return true;
        ++k;
    }
    return due;
}

bool wle_step(Engine& e, ElementId root, double px, double py) {
    return wle_step_tree(e, root, wle_read_input(e, px, py), false);
}

void wle_tick(Engine& e, ElementId root, double x1, double y1, double x2, double y2) {
    if (!wle_exists(e, root)) return;
    e.__enter_focus = none;
    if (e.__xwindow_error_type) e.__tween_factor = e.host.room_speed > 0 ? 60 / e.host.room_speed : 1;
    const double px = e.host.input ? e.host.input->mouse_x : 0;
    const double py = e.host.input ? e.host.input->mouse_y : 0;
    const bool due = wle_step(e, root, px, py);
    if (due || wle_num(e, root, slot::x1) != x1 || wle_num(e, root, slot::y1) != y1 ||
        wle_num(e, root, slot::x2) != x2 || wle_num(e, root, slot::y2) != y2)
        wle_position(e, root, x1, y1, x2, y2);
}

}  // namespace wle
