// ui/layout/wle_tween.cpp
// Tweens between two snapshot copies of an element. The copies are ordinary element
// rows (type -1) that share the element's child list and own nothing; the layout
// places them in its passes 1 and 2, and the step interpolates the element between
// them: from * (1 - e) + to * e with the eased progress e, which the shake curve swings
// far past both ends (a colour channel stays within the byte it is held in).
#include "ui/layout/wle_tween.h"

#include "ui/layout/wle_events.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace wle {

namespace {

constexpr int scalar_slots[] = {slot::arrow_length,  slot::arrow_size,            slot::alpha,
                                slot::background_alpha, slot::border_size,        slot::drop_shadow,
                                slot::drop_shadow_intensity, slot::drop_shadow_spread};
constexpr int colour_slots[] = {slot::background_1, slot::background_2, slot::background_3, slot::background_4,
                                slot::color};
constexpr int geometry_slots[] = {slot::x1,           slot::y1,           slot::x2,
                                  slot::y2,           slot::content_w,    slot::content_h,
                                  slot::content_min_w, slot::content_min_h, slot::render_min_width,
                                  slot::render_max_width, slot::render_min_height, slot::render_max_height};

// Slots whose live value the end of a tween keeps instead of taking the winner's: the
// subtree cache and a scroll list's surface may have been rebuilt or replaced while
// the element tweened, and its scroll state moved on; the state styles are the
// element's own (the copies only carry their ids).
constexpr int cache_and_scroll_slots[] = {slot::child_cache, slot::surface,     slot::scroll, slot::momentum,
                                          slot::drag_scroll, slot::drag_canvas, slot::drag_y, slot::scrollbar_height};
constexpr auto live_slots = [] {
    std::array<int, std::size(cache_and_scroll_slots) + state_slots.size()> out{};
    size_t i = 0;
    for (const int s : cache_and_scroll_slots) out[i++] = s;
    for (const int s : state_slots) out[i++] = s;
    return out;
}();

double lerp(double a, double b, double t) { return a * (1 - t) + b * t; }

// Colours are 0xBBGGRR; each channel is blended on its own, within 0-255.
double blend_colour(double from, double to, double t) {
    const rt::Color a = rt::color_from_number(from), b = rt::color_from_number(to);
    const auto ch = [t](uint8_t x, uint8_t y) {
        const double v = lerp(x, y, t);
        return v == v ? static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))) : 0;
    };
    return rt::color_to_number(rt::make_color_rgb(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)));
}

void perform_one(Engine& e, ElementId el, int state) {
    const PropertyMap* found = e.property_maps.get(wle_num(e, el, state));
    if (!found || wle_int(wle_num(e, el, slot::last_perform)) == state) return;
    // Walked from a copy: a state that names a state style replaces one of the
    // element's maps, this one included.
    const PropertyMap m = *found;
    // A shake is the state whose tween-type is 3 exactly.
    const auto type = m.find(slot::tween_type);
    const bool shake = type != m.end() && type->second.to_number() == curve_shake;
    if (shake && wle_is_tweening(e, el)) return;
    const ElementId to = wle_tween(e, el);
    bool moves = false;
    for (const auto& [key, value] : m) {
        // The element owns its state styles, not the copies: a state style named by a
        // state goes to the element at once (and the end of the tween keeps it).
        if (wle_is_state_slot(key)) wle_put_from_document(e, el, key, value);
        else wle_put(e, to, key, value);
        moves = moves || wle_is_layout_property(key);
    }
    if (moves) wle_put(e, to, slot::tween_affects_position, 1);
    if (!shake) {
        wle_put(e, to, slot::last_perform, state);
        wle_put(e, el, slot::last_perform, state);
    }
}

}  // namespace

bool wle_is_layout_property(int s) {
    switch (s) {
    case slot::margin_left: case slot::margin_right: case slot::margin_top: case slot::margin_bottom:
    case slot::x_offset: case slot::y_offset: case slot::width: case slot::height: case slot::vertical_float:
    case slot::horizontal_float: case slot::border_size: case slot::overlapping: case slot::preferred_width:
    case slot::preferred_height: case slot::min_width: case slot::min_height: case slot::center:
        return true;
    default:
        return false;
    }
}

ElementId wle_tween(Engine& e, ElementId el) {
    if (!wle_exists(e, el)) return none;
    // The old copies go back first, so a tween restarted every frame keeps reusing the
    // same two ids and the store does not grow.
    const int old_from = wle_int(wle_num(e, el, slot::tween_from));
    const int old_to = wle_int(wle_num(e, el, slot::tween_to));
    if (old_from >= 0 && old_from != el) wle_destroy_internal(e, old_from);
    if (old_to >= 0 && old_to != el) wle_destroy_internal(e, old_to);
    const rt::Value children = wle_slot(e, el, slot::children);
    const ElementId from = wle_create(e, type::tween_copy);
    const ElementId to = wle_create(e, type::tween_copy);
    for (ElementId c : {from, to}) {
        wle_copy(e, c, el);
        wle_put(e, c, slot::children, children);
        // A copy is a snapshot, never a tweening element of its own, and it owns
        // neither the element's subtree cache nor its surface.
        wle_put(e, c, slot::tween, 0);
        wle_put(e, c, slot::tween_from, -1);
        wle_put(e, c, slot::tween_to, -1);
        wle_put(e, c, slot::tween_proc, 0);
        wle_put(e, c, slot::child_cache, -1);
        wle_put(e, c, slot::surface, -1);
    }
    wle_put(e, el, slot::tween_from, from);
    wle_put(e, el, slot::tween_to, to);
    wle_put(e, el, slot::tween_proc, 0);
    wle_put(e, el, slot::tween, 1);
    wle_put(e, to, slot::content_changed, 1);
    return to;
}

void wle_perform(Engine& e, ElementId element, int state, bool recursive) {
    if (element == none || !wle_is_state_slot(state)) return;
    // Pre-order with an explicit stack: the element first, then each child's subtree
    // in list order. Tween copies are not in any child list, so they are never visited.
    std::vector<ElementId> stack{element};
    while (!stack.empty()) {
        const ElementId el = stack.back();
        stack.pop_back();
        if (!wle_exists(e, el)) continue;
        perform_one(e, el, state);
        if (!recursive) break;
        if (const ChildList* list = wle_children(e, el))
            for (auto it = list->rbegin(); it != list->rend(); ++it) stack.push_back(*it);
    }
}

void wle_show(Engine& e, ElementId element) { wle_perform(e, element, slot::on_open, true); }
void wle_close(Engine& e, ElementId element) { wle_perform(e, element, slot::on_close, true); }

double wle_tween_curve(Engine& e, double curve, double p) {
    if (curve == curve_linear) return p;
    if (curve == curve_sine) return std::sin(p * std::numbers::pi / 2);
    if (curve == curve_ease) return wle_ease(e, p);
    if (curve == curve_shake) return std::sin(10 * std::numbers::pi * p) * (1 - p) * 5;
    wle_fatal(e, "Unknown tween type " + rt::Value(curve).to_string());
}

void wle_tween_step(Engine& e, ElementId el, bool& due) {
    if (!wle_is_tweening(e, el)) {
        // A tween flag without its two copies cannot advance; the element is idle.
        wle_put(e, el, slot::tween, 0);
        return;
    }
    const ElementId from = wle_int(wle_num(e, el, slot::tween_from));
    const ElementId to = wle_int(wle_num(e, el, slot::tween_to));
    const double p = wle_num(e, el, slot::tween_proc);
    if (p == 0) due = true;
    const double curve = wle_num(e, to, slot::tween_type);
    const double t = wle_tween_curve(e, curve, p);  // any curve but the four is fatal

    for (int s : scalar_slots) wle_put(e, el, s, lerp(wle_num(e, from, s), wle_num(e, to, s), t));
    for (int s : colour_slots) wle_put(e, el, s, blend_colour(wle_num(e, from, s), wle_num(e, to, s), t));
    if (wle_true(wle_num(e, to, slot::tween_affects_position)) || due) {
        wle_put(e, to, slot::tween_affects_position, 1);
        for (int s : geometry_slots) {
            const double a = wle_num(e, from, s), b = wle_num(e, to, s);
            wle_put(e, el, s, lerp(a, b, t));
        }
    }

    // Seconds become steps through the tween time factor (60 / frame rate); a speed
    // of 0 or below, or one that is not a number, ends the tween in this step.
    double factor = e.__tween_factor;
    if (!(factor > 0)) factor = 1;
    double steps = wle_num(e, to, slot::tween_speed) / factor;
    if (!(steps >= 0.0001)) steps = 0.0001;
    const double next = p + 1 / (60 * steps);
    if (!(next >= 1)) {
        wle_put(e, el, slot::tween_proc, next);
        return;
    }

    const ElementId winner = curve == curve_shake ? from : to;
    const rt::Value text = wle_slot(e, el, slot::text);
    std::array<rt::Value, std::size(live_slots)> live;
    for (size_t i = 0; i < live.size(); ++i) live[i] = wle_slot(e, el, live_slots[i]);
    const bool changed = wle_true(wle_num(e, el, slot::content_changed));
    wle_copy(e, el, winner);
    for (size_t i = 0; i < live.size(); ++i) wle_put(e, el, live_slots[i], live[i]);
    // A text written while the element tweened stays, and is measured anew when it is
    // not the text the winner was measured with.
    if (changed || !(text == wle_slot(e, winner, slot::text))) wle_put(e, el, slot::content_changed, 1);
    wle_put(e, el, slot::text, text);
    wle_destroy_internal(e, from);
    wle_destroy_internal(e, to);
    wle_put(e, el, slot::tween_from, -1);
    wle_put(e, el, slot::tween_to, -1);
    wle_put(e, el, slot::tween, 0);
    wle_put(e, el, slot::tween_proc, 0);
    wle_put(e, el, slot::tween_affects_position, 0);  // a mark of "to" copies only
    wle_register_event(e, el, ev_tween_end);
}

}  // namespace wle
