// ui/layout/wle_scroll.cpp
// The scroll list pass of the step: the list's off-screen surface, the thumb, the
// four motions (thumb drag, content drag, coasting, rest), the wheel, and the rows in
// view painted into the surface. The surface holds the whole content: the list's
// width less its 10-pixel scroll bar, by the content's height (sides bounded by
// max_surface_side), and rows are painted in their own coordinates; drawing copies the
// band from `scroll` down into the list's frame. Only while the list is at rest over
// content taller than its frame does the pass step the rows in view, with the pointer
// in surface coordinates; the window walk steps every other row (wle_step.cpp).
#include "runtime/canvas.h"
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_step.h"
#include "ui/layout/wle_store.h"

#include <algorithm>
#include <cmath>

namespace wle {

namespace {

// Largest surface side the engine asks for; canvases may refuse larger ones. Content
// below it is not painted (a safety bound on the memory of one list).
constexpr int max_surface_side = 8192;

// A side in whole pixels; a document number of any size (1e20 included) is bounded
// before it is converted.
int surface_side(double v) {
    if (!(v > 0)) return 0;
    if (v >= max_surface_side) return max_surface_side;
    return static_cast<int>(std::lround(v));
}

// Keeps the list's surface at the wanted size; returns it, or -1 when there is none.
int ensure_surface(Engine& e, ElementId list, int w, int h, double content) {
    rt::Canvas* cv = e.host.canvas;
    int s = wle_int(wle_num(e, list, slot::surface));
    const bool wanted = cv && content > 0 && w > 0 && h > 0;
    if (s >= 0) {
        const bool live = cv && cv->surface_exists(s);
        if (!live || !wanted || cv->surface_get_width(s) != w || cv->surface_get_height(s) != h) {
            if (live) cv->surface_free(s);
            s = -1;
            wle_put(e, list, slot::surface, -1);
        }
    }
    if (s < 0 && wanted) {
        s = cv->surface_create(w, h);
        wle_put(e, list, slot::surface, s);
        wle_put(e, list, slot::content_changed, 1);
    }
    return s;
}

// The row at position i of the list, or -1 past its end. Stepping a row may reach
// hooks that create elements (the child-list table then moves) or change the rows, so
// the list is looked up again for every row and never held across a step.
ElementId row_at(const Engine& e, ElementId list, size_t i) {
    const ChildList* rows = wle_children(e, list);
    return rows && i < rows->size() ? (*rows)[i] : none;
}

}  // namespace

unsigned wle_scroll_pass(Engine& e, ElementId list, double a0, const PointerState& ps, const FrameInput& in) {
    const double x1 = wle_num(e, list, slot::x1), y1 = wle_num(e, list, slot::y1);
    const double x2 = wle_num(e, list, slot::x2), y2 = wle_num(e, list, slot::y2);
    const double content = wle_num(e, list, slot::content_h);
    const double frame = std::fabs(y2 - y1);
    const int sw = surface_side(std::fabs(x2 - x1 - 10)), sh = surface_side(content);
    const int surface = ensure_surface(e, list, sw, sh, content);
    if (surface < 0) return 0;

    const double thumb = content < frame ? frame : std::min(frame, std::max(16.0, frame * frame / std::max(1.0, content)));
    wle_put(e, list, slot::scrollbar_height, thumb);

    const bool pointer = std::isfinite(in.px) && std::isfinite(in.py);
    double scroll = wle_num(e, list, slot::scroll);
    if (!std::isfinite(scroll)) scroll = 0;
    bool at_rest = false;
    if (content >= frame) {
        double momentum = wle_num(e, list, slot::momentum);
        if (!std::isfinite(momentum)) momentum = 0;
        if (wle_true(wle_num(e, list, slot::drag_scroll))) {
            // A thumb as tall as the frame has no track to move along.
            if (pointer && frame - thumb > 0) {
                const double t = (in.py - y1 - thumb / 2) / (frame - thumb) * (content - frame);
                scroll = scroll * 0.5 + t * 0.5;
            }
            if (!in.any_held) wle_put(e, list, slot::drag_scroll, 0);
        } else if (wle_true(wle_num(e, list, slot::drag_canvas))) {
            const double d = pointer ? in.py - wle_num(e, list, slot::drag_y) : 0;
            scroll -= d;
            momentum = d;
            if (pointer) wle_put(e, list, slot::drag_y, in.py);
        } else if (std::fabs(momentum) > 0.01) {
            scroll -= momentum;
            momentum *= 0.9;
            if (scroll < 0 || scroll > content - frame) momentum = 0;
        } else {
            at_rest = true;
        }
        if (wle_true(wle_num(e, list, slot::mouse_hover))) {
            if (in.wheel_up) momentum = 24;
            else if (in.wheel_down) momentum = -24;
        }
        wle_put(e, list, slot::momentum, momentum);
        if (ps.under && in.px >= x2 - 10 && in.any_pressed) wle_put(e, list, slot::drag_scroll, 1);
        scroll = std::clamp(scroll, 0.0, content - frame);
        wle_put(e, list, slot::scroll, scroll);
        if (ps.pressed) {
            wle_put(e, list, slot::drag_y, in.py);
        } else if (ps.held) {
            if (std::fabs(in.py - wle_num(e, list, slot::drag_y)) > 4) wle_put(e, list, slot::drag_canvas, 1);
        } else {
            wle_put(e, list, slot::drag_canvas, 0);
        }
    } else {
        scroll = 0;
        wle_put(e, list, slot::scroll, 0);
    }

    rt::Canvas* cv = e.host.canvas;
    if (!((x2 - x1 - 10) * frame > 0) || !cv->surface_set_target(surface)) return 0;
    if (a0 > 0.01) {
        cv->clear(rt::c_black, 0);
        const double bg = wle_num(e, list, slot::background_alpha) * a0;
        if (bg > 0) {
            cv->set_alpha(bg);
            cv->draw_rectangle_colour(0, 0, sw, sh, rt::color_from_number(wle_num(e, list, slot::background_1)),
                                      rt::color_from_number(wle_num(e, list, slot::background_2)),
                                      rt::color_from_number(wle_num(e, list, slot::background_3)),
                                      rt::color_from_number(wle_num(e, list, slot::background_4)), false);
        }
        const int rings = std::min(wle_int(wle_num(e, list, slot::border_size)), 64);
        cv->set_alpha(a0);
        cv->set_color(rt::color_from_number(wle_num(e, list, slot::border_color)));
        for (int i = 0; i < rings; ++i) cv->draw_rectangle(i, i, sw - i, sh - i, true);
    }
    // Rows in view: stepped here while the list is at rest (they get the pointer in
    // surface coordinates and count as stepped, so the window walk passes them over),
    // then painted. A hook run by a row's step may destroy the list or reset the engine.
    unsigned mark = 0;
    if (at_rest && (mark = ++e.__step_mark) == 0) mark = ++e.__step_mark;  // 0 stands for none
    const FrameInput row_in = wle_with_pointer(in, in.px - x1, in.py - y1 + scroll);
    const unsigned init = e.__init_epoch;
    for (size_t i = 0; init == e.__init_epoch; ++i) {
        const ElementId row = row_at(e, list, i);
        if (row == none) break;
        if (!wle_exists(e, row)) continue;
        if (wle_num(e, row, slot::y2) < scroll || wle_num(e, row, slot::y1) > frame + scroll) continue;
        if (at_rest) {
            e.__winel[static_cast<size_t>(row)].step_mark = mark;
            wle_step_tree(e, row, row_in, true);
        }
        if (init == e.__init_epoch) wle_draw_at(e, row, false, 0, 0);
    }
    cv->surface_reset_target();
    return mark;
}

}  // namespace wle
