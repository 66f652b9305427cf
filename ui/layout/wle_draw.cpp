// ui/layout/wle_draw.cpp
// One pass over the subtree cache in document order; the skip pointer jumps over
// culled subtrees and over scroll lists, whose rows reach the screen only through the
// list's surface (painted by the step). Rectangles are rounded to whole pixels first.
// Ring counts (shadow rings, border rings) are bounded, so a document cannot make a
// frame draw without end.
#include "ui/layout/wle_draw.h"

#include "runtime/platform.h"
#include "runtime/sprites.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_textbox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wle {

namespace {

// Shadow rings are two pixels apart, so 64 of them reach 126 pixels out; border rings are one
// pixel apart and stop at 64.
constexpr int max_rings = 64;

// Every coordinate handed to the canvas is bounded first: a document may give any
// number (a width of 1e20 included), and the canvas turns coordinates into whole
// pixels. Sums of a few bounded values stay far inside an int.
constexpr double coord_limit = 1 << 24;
// v == v is false only for NaN, which becomes 0; std::clamp alone would let it through. Infinities
// end at the limit like any other large number, so 1e20 becomes 16777216.
double bounded(double v) { return v == v ? std::clamp(v, -coord_limit, coord_limit) : 0; }
// The bound has to come before the cast, as converting a double that is out of range for int is
// undefined. The cast drops the fraction toward zero.
int pixel(double v) { return static_cast<int>(bounded(v)); }

rt::Color colour(const Engine& e, ElementId el, int s) { return rt::color_from_number(wle_num(e, el, s)); }

struct Box {
    double x1, y1, x2, y2;
};

// Boxes and positions stay in layout coordinates, and dx_ and dy_ are added only where a value
// goes to the canvas; adding them earlier would shift the drawing twice. Colour, alpha and font
// live on the canvas between calls, so a method may draw with what its caller set.
class Painter {
public:
    Painter(Engine& e, rt::Canvas& cv, double dx, double dy) : e_(e), cv_(cv), dx_(bounded(dx)), dy_(bounded(dy)) {}

    void element(ElementId el, const Box& r, int t);
    void scroll_list(ElementId el, const Box& r, double a);

private:
    void frame(ElementId el, const Box& r, double a);
    // The drop shadow's rings; with `hidden`, not inside that rectangle (whole pixels,
    // end exclusive), which the element's background paints over.
    void shadow(ElementId el, const Box& r, double a, double d, const Box* hidden);
    void sprite(ElementId el, double x, double y, double w, double h, double a);
    void label(ElementId el, const Box& r);
    void textbox(ElementId el, const Box& r, double a);
    void spinner(ElementId el, const Box& r);
    // Without metrics the measured size is 0. Callers that divide by it first raise it to at least
    // 1.
    double width(rt::FontId f, std::string_view s) const {
        return e_.host.metrics ? e_.host.metrics->string_width(f, s) : 0;
    }
    double height(rt::FontId f, std::string_view s, double wrap = -1) const {
        return e_.host.metrics ? e_.host.metrics->string_height(f, s, -1, wrap) : 0;
    }
    // x and y are the middle of the text. The alignment goes back to left and top afterwards,
    // because it is canvas state that later drawing would inherit.
    void text(double x, double y, std::string_view s, double wrap, double xs, double ys) {
        cv_.set_halign(rt::HAlign::center);
        cv_.set_valign(rt::VAlign::middle);
        cv_.draw_text_ext_transformed(x + dx_, y + dy_, s, -1, wrap, xs, ys, 0);
        cv_.set_halign(rt::HAlign::left);
        cv_.set_valign(rt::VAlign::top);
    }
    void rect(double x1, double y1, double x2, double y2, bool outline) {
        cv_.draw_rectangle(x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, outline);
    }

    Engine& e_;
    rt::Canvas& cv_;
    double dx_, dy_;
};

void Painter::element(ElementId el, const Box& r, int t) {
    double a = 1;
    // A container has no frame and its alpha slot isn't read. For the other types an alpha of 0
    // skips the frame, but the content below is still drawn, with that alpha.
    if (t != type::container) {
        a = wle_num(e_, el, slot::alpha);
        if (a > 0) frame(el, r, a);
    }
    // Set after frame(), which leaves the colour and alpha of the shadow, background or border
    // behind. The methods called below rely on both.
    cv_.set_alpha(a);
    cv_.set_color(colour(e_, el, slot::color));
    switch (t) {
    case type::text: case type::plain_text: label(el, r); break;
    // The arrow is vertical, centred in the box, and points down: a length of 20 around cy = 50
    // runs from 40 to 60. A negative length turns it round.
    case type::arrow: {
        const double cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2, len = bounded(wle_num(e_, el, slot::arrow_length));
        cv_.draw_arrow(cx + dx_, cy - len / 2 + dy_, cx + dx_, cy + len / 2 + dy_,
                       bounded(wle_num(e_, el, slot::arrow_size)));
        break;
    }
    case type::textbox: textbox(el, r, a); break;
    case type::scrollbox: scroll_list(el, r, a); break;
    case type::spinner: spinner(el, r); break;
    default: break;
    }
}

// Each ring is a filled rounded rectangle, larger than the one before. They overlap, so with a
// partial alpha the shadow is densest where all of them lie and fades toward its edge.
void Painter::shadow(ElementId el, const Box& r, double a, double d, const Box* hidden) {
    const double spread = bounded(wle_num(e_, el, slot::drop_shadow_spread));
    cv_.set_color(colour(e_, el, slot::drop_shadow_color));
    cv_.set_alpha(wle_num(e_, el, slot::drop_shadow_intensity) * a);
    int count = 0;
    double last = 0;
    // Finds the number of rings and the offset of the outermost: a spread of 5 gives 0, 2, 4, so
    // count is 3 and last is 4. The loop must keep the same bounds as the one in rings(), or the
    // clip area below would not match what is drawn. A spread of 0 or less leaves count at 0 and
    // nothing is drawn.
    for (double i = 0; i < spread && count < max_rings; i += 2, ++count) last = i;
    const auto rings = [&] {
        int k = 0;
        for (double i = 0; i < spread && k < max_rings; i += 2, ++k)
            cv_.draw_roundrect_ext(r.x1 + d - i + dx_, r.y1 + d - i + dy_, r.x2 + d + i + dx_, r.y2 + d + i + dy_,
                                   shadow_corner, shadow_corner, false);
    };
    if (count == 0) return;
    if (!hidden) {
        rings();
        return;
    }
    // An opaque background paints over the middle of the shadow: only the band of the
    // rings around it is drawn, clipped to the four sides of the hidden rectangle.
    const double ox1 = std::floor(std::min(r.x1, r.x1 + d - last) + dx_) - 2;
    const double oy1 = std::floor(std::min(r.y1, r.y1 + d - last) + dy_) - 2;
    const double ox2 = std::ceil(std::max(r.x2, r.x2 + d + last) + dx_) + 3;
    const double oy2 = std::ceil(std::max(r.y2, r.y2 + d + last) + dy_) + 3;
    const double hx1 = hidden->x1 + dx_, hy1 = hidden->y1 + dy_, hx2 = hidden->x2 + dx_, hy2 = hidden->y2 + dy_;
    // The top and bottom bands take the full width and the side bands only the height between
    // them, so no two bands share a pixel. Where they overlapped, the translucent rings would
    // blend twice and show a darker patch.
    const Box bands[] = {{ox1, oy1, ox2, hy1}, {ox1, hy2, ox2, oy2}, {ox1, hy1, hx1, hy2}, {hx2, hy1, ox2, hy2}};
    for (const Box& band : bands) {
        // A band is empty when the hidden rectangle reaches past the shadow on that side, as with
        // a wide border and a small spread.
        if (!(band.x2 > band.x1 && band.y2 > band.y1)) continue;
        cv_.push_clip(pixel(band.x1), pixel(band.y1), pixel(band.x2 - band.x1), pixel(band.y2 - band.y1));
        // All rings are drawn again for each band, so a shadow costs at most 4 * 64 rounded
        // rectangles.
        rings();
        cv_.pop_clip();
    }
}

// Paints from back to front: shadow, background colours, background sprite, border. The background
// reaches out by the border size, so it also lies under the border rings.
void Painter::frame(ElementId el, const Box& r, double a) {
    const double d = bounded(wle_num(e_, el, slot::drop_shadow));
    const double b = bounded(wle_num(e_, el, slot::border_size));
    const double a2 = a * wle_num(e_, el, slot::background_alpha);
    // An offset of 0 turns the shadow off altogether, whatever its spread.
    if (d != 0) {
        // A fully opaque background covers its rectangle (corners inclusive); one pixel
        // in from each edge is safely inside whatever the renderer rounds.
        const Box inside{std::ceil(r.x1 - b) + 1, std::ceil(r.y1 - b) + 1, std::floor(r.x2 + b), std::floor(r.y2 + b)};
        // Only a full alpha may hide the middle of the shadow; through a translucent background it
        // stays visible and must be drawn whole. For x from 10 to 110 with a border of 2, inside
        // runs from 9 to 112, end exclusive, within the painted 8 to 112.
        const bool opaque = a2 >= 1 && inside.x2 > inside.x1 && inside.y2 > inside.y1;
        shadow(el, r, a, d, opaque ? &inside : nullptr);
    }
    if (a2 > 0.01) {
        cv_.set_alpha(a2);
        cv_.draw_rectangle_colour(r.x1 - b + dx_, r.y1 - b + dy_, r.x2 + b + dx_, r.y2 + b + dy_,
                                  colour(e_, el, slot::background_1), colour(e_, el, slot::background_2),
                                  colour(e_, el, slot::background_3), colour(e_, el, slot::background_4), false);
        // -1 stands for no sprite. The sprite is drawn with a2, so it fades with the background's
        // alpha and is left out along with a nearly invisible background.
        if (wle_num(e_, el, slot::background_sprite) != -1)
            sprite(el, r.x1 - b, r.y1 - b, r.x2 - r.x1 + 2 * b, r.y2 - r.y1 + 2 * b, a2);
    }
    if (b > 0) {
        cv_.set_color(colour(e_, el, slot::border_color));
        cv_.set_alpha(a);
        // The border grows outward from the box: a size of 2 draws outlines 1 and 2 pixels outside
        // it, and 2.5 draws the same two.
        for (int i = 1; i <= b && i <= max_rings; ++i) rect(r.x1 - i, r.y1 - i, r.x2 + i, r.y2 + i, true);
    }
}

void Painter::sprite(ElementId el, double x, double y, double w, double h, double a) {
    const rt::SpriteId spr = wle_int(wle_num(e_, el, slot::background_sprite));
    const rt::SpriteInfo* info = e_.host.sprites ? e_.host.sprites->get(spr) : nullptr;
    // The sizes below are divisors, so zero must not get past this line. Written as !(w > 0), the
    // test also rejects NaN.
    if (!info || info->width <= 0 || info->height <= 0 || !(w > 0) || !(h > 0)) return;
    const double sw = info->width, sh = info->height;
    x += dx_;
    y += dy_;
    // The sprite animates as an instance's sprite does at image speed 1, one frame per
    // step of the room: its current frame follows the clock.
    const double steps = e_.host.clock && e_.host.room_speed > 0
                             ? std::floor(static_cast<double>(e_.host.clock->micros()) * e_.host.room_speed / 1e6)
                             : 0;
    // At a room speed of 60, half a second on the clock is step 30. Without a clock or a positive
    // room speed the step stays 0 and the sprite stands still.
    const int frame = rt::wrap_frame(steps, info->frames);
    switch (wle_int(wle_num(e_, el, slot::background_sprite_fill))) {
    case 0: cv_.draw_sprite_stretched_ext(spr, frame, x, y, w, h, rt::c_white, a); break;
    case 1: case 2: {
        // Each axis is handled by itself. In a box 100 wide, a sprite 200 wide is cropped to 100
        // at scale 1, starting at 50 for fill 1 and at 0 for fill 2; a sprite 32 wide is used
        // whole and stretched by 100 / 32.
        const double pw = std::min(sw, w), ph = std::min(sh, h);
        const bool centre = wle_int(wle_num(e_, el, slot::background_sprite_fill)) == 1;
        const double left = centre ? std::max(0.0, sw / 2 - w / 2) : 0, top = centre ? std::max(0.0, sh / 2 - h / 2) : 0;
        cv_.draw_sprite_part_ext(spr, frame, left, top, pw, ph, x, y, w / pw, h / ph, rt::c_white, a);
        break;
    }
    case 3: {
        // The larger ratio makes the sprite cover the box without distortion, and the excess is
        // cut equally from both sides. A 100 by 50 sprite in a 200 by 200 box gets s = 4 and shows
        // a 50 by 50 part starting at 25, 0.
        const double s = std::max(w / sw, h / sh);
        cv_.draw_sprite_part_ext(spr, frame, sw / 2 - w / (2 * s), sh / 2 - h / (2 * s), w / s, h / s, x, y, s, s,
                                 rt::c_white, a);
        break;
    }
    default: break;
    }
}

void Painter::label(ElementId el, const Box& r) {
    const double bx1 = bounded(r.x1 + wle_num(e_, el, slot::padding_left));
    const double by1 = bounded(r.y1 + wle_num(e_, el, slot::padding_top));
    const double bx2 = bounded(r.x2 - wle_num(e_, el, slot::padding_right));
    const double by2 = bounded(r.y2 - wle_num(e_, el, slot::padding_bottom));
    const double w = bx2 - bx1, h = by2 - by1;
    // The centre is rounded because padding can move it to a fraction of a pixel, even though the
    // box itself has whole coordinates.
    const double cx = std::round((bx1 + bx2) / 2), cy = std::round((by1 + by2) / 2);
    const rt::FontId font = wle_element_font(e_, el);
    cv_.set_font(font);
    const std::string s = wle_slot(e_, el, slot::text).to_string();
    if (s.empty()) return;
    if (wle_true(wle_num(e_, el, slot::text_wrapping))) {
        // Wrapping already limits the width, so only the height decides the scale: 50 pixels of
        // text in 40 give k = 0.8. It only shrinks, never enlarges.
        const double k = std::min(1.0, h / std::max(1.0, height(font, s, w)));
        // Without tween a scale from 0.95 up is drawn at full size, so the text may stand slightly
        // over the padded box. If the padding leaves no height, k is not positive and nothing is
        // drawn.
        if (!wle_true(wle_num(e_, el, slot::tween)) && k >= 0.95) text(cx, cy, s, w, 1, 1);
        else if (k > 0) text(cx, cy, s, w, k, k);
    } else {
        // On a single line the tighter of height and width decides the scale, and near-fits from
        // 0.98 up are drawn at full size whatever tween says.
        const double k = std::min({h / std::max(1.0, height(font, s)), w / std::max(1.0, width(font, s)), 1.0});
        if (k >= 0.98) text(cx, cy, s, -1, 1, 1);
        else if (k > 0) text(cx, cy, s, -1, k, k);
    }
}

void Painter::textbox(ElementId el, const Box& r, double a) {
    const rt::FontId font = wle_element_font(e_, el);
    cv_.set_font(font);
    const std::string raw = wle_slot(e_, el, slot::text).to_string();
    // The stored text decides whether the tip appears, not the shown form. The tip has its own
    // colour; otherwise the one set by element() stays in force.
    const bool tip = raw.empty();
    const std::string shown = tip ? wle_slot(e_, el, slot::tip_text).to_string() : wle_shown_text(e_, el);
    if (tip) cv_.set_color(colour(e_, el, slot::tip_color));
    const double cx = std::floor((r.x1 + r.x2) / 2), cy = std::floor((r.y1 + r.y2) / 2);
    const double w = r.x2 - r.x1, h = r.y2 - r.y1;
    const double tw = std::max(1.0, width(font, shown)), th = std::max(1.0, height(font, shown));
    double k = std::min({h / th, w / tw, 1.0});
    // An unfocused box stops here; selection and caret belong to the focused one.
    if (el != e_.__focus_item) {
        if (k >= 0.98) text(cx, cy, shown, -1, 1, 1);
        else if (k > 0) text(cx, cy, shown, -1, k, k);
        return;
    }
    if (!wle_true(wle_num(e_, el, slot::tween)) && k >= 0.95) k = 1;
    // A focused box keeps 8 pixels of its width free, so the text may be squeezed sideways more
    // than in height: a text of 100 in a box of 100 gets kx = 0.92 while k can stay 1.
    const double kx = std::min(k, (w - 8) / tw);
    if (kx > 0 && k > 0 && !shown.empty()) text(cx, cy, shown, -1, kx, k);

    const rt::Color sel = colour(e_, el, slot::select_color);
    cv_.set_color(sel);
    const int length = wle_text_length(shown);
    // Caret positions count from 1, which is before the first character; length + 1 is after the
    // last, and positions outside are clamped to these ends. With the tip showing there is no text
    // to stand in, so the caret sits at the centre. The result is a layout coordinate, and dx_ is
    // still to be added.
    const auto caret_x = [&](double pos) {
        if (tip) return cx;
        const int k1 = std::clamp(wle_int(pos), 1, length + 1);
        return cx - width(font, shown) / 2 + width(font, wle_utf8_prefix(shown, k1 - 1));
    };
    const double s1 = wle_num(e_, el, slot::select1), s2 = wle_num(e_, el, slot::select2);
    // Different ends mean a selection, painted as a translucent band over the text already drawn.
    // The return leaves out the caret, which is shown only when both ends agree.
    if (wle_int(s1) != wle_int(s2)) {
        cv_.set_alpha(0.3 * a);
        rect(caret_x(s1), r.y1 + 2, caret_x(s2), r.y2 - 2, false);
        cv_.set_alpha(a);
        return;
    }
    const int64_t ms = e_.host.clock ? e_.host.clock->millis() : 0;
    // The remainder of a negative time is negative in C++, so the period is added and the
    // remainder taken again to keep the phase from 0 to caret_period - 1. Without a clock the
    // phase stays 0 and the caret doesn't blink.
    if (((ms % caret_period) + caret_period) % caret_period < caret_on) {
        const double x = caret_x(s1);
        cv_.set_color(rt::c_black);
        cv_.set_alpha(a);
        cv_.draw_line(x + dx_, r.y1 + 2 + dy_, x + dx_, r.y2 - 2 + dy_);
    }
}

void Painter::scroll_list(ElementId el, const Box& r, double a) {
    const int surface = wle_int(wle_num(e_, el, slot::surface));
    // A list without a usable surface draws nothing more, except in debug mode, where a cross over
    // its box marks it.
    if (surface < 0 || !cv_.surface_exists(surface)) {
        if (e_.host.debug) {
            cv_.draw_line(r.x1 + dx_, r.y1 + dy_, r.x2 + dx_, r.y2 + dy_);
            cv_.draw_line(r.x2 + dx_, r.y1 + dy_, r.x1 + dx_, r.y2 + dy_);
        }
        return;
    }
    // The surface holds the whole content in the rows' own coordinates; the band from
    // the scroll offset down fills the frame.
    const double sw = cv_.surface_get_width(surface), sh = cv_.surface_get_height(surface);
    cv_.set_alpha(a);
    // The 10 pixels on the right are kept for the scrollbar. Taking the smaller of surface and box
    // size keeps a short surface from being stretched or a long one from running out of the frame.
    cv_.draw_surface_part(surface, 0, bounded(wle_num(e_, el, slot::scroll)), std::min(sw, r.x2 - r.x1 - 10),
                          std::min(sh, r.y2 - r.y1), r.x1 + dx_, r.y1 + dy_);
    const double v = std::fabs(r.y2 - r.y1), c = wle_num(e_, el, slot::content_h);
    const double bar = bounded(wle_num(e_, el, slot::scrollbar_height));
    cv_.set_color(rt::c_black);
    // The track has alpha 0.1, or 0.2 when drag_scroll is 1, times the element's alpha. The thumb
    // is drawn over it in the same colour and alpha, so it stands out by being darker.
    cv_.set_alpha((0.1 + 0.1 * wle_num(e_, el, slot::drag_scroll)) * a);
    rect(r.x2 - 10, r.y1, r.x2, r.y2, false);
    // Content that fits needs no thumb, and the test also keeps c - v from being zero in the
    // division. With v = 200, bar = 50, c = 600 and scroll = 100 the thumb starts at 150 * 100 /
    // 400 = 37.5; at the last scroll offset, 400, it starts at 150 and ends at the bottom.
    if (c > v) {
        const double t = bounded(std::max(0.0, (v - bar) * wle_num(e_, el, slot::scroll) / (c - v)));
        rect(r.x2 - 10, r.y1 + t, r.x2, r.y1 + t + bar, false);
    }
}

void Painter::spinner(ElementId el, const Box& r) {
    const double cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2;
    // The scale is 1 for a box 48 pixels on its shorter side: circles on a radius of 16, the
    // largest of radius 6, reach 22 of the 24 available.
    const double f = std::min(r.x2 - r.x1, r.y2 - r.y1) / 48;
    const double angle = wle_num(e_, el, slot::animation);
    // Five circles follow each other 36 degrees apart, shrinking from 6 to 2 units so that they
    // look like a tail. The sine is subtracted because y grows downward, so a growing angle turns
    // the spinner counterclockwise.
    for (int k = 0; k < 5; ++k) {
        const double th = (angle - 36.0 * k) * std::numbers::pi / 180;
        cv_.draw_circle(cx + 16 * f * std::cos(th) + dx_, cy - 16 * f * std::sin(th) + dy_, (6 - k) * f, false);
    }
}

}  // namespace

void wle_draw_at(Engine& e, ElementId root, bool cull, double dx, double dy) {
    rt::Canvas* cv = e.host.canvas;
    if (!cv || !wle_exists(e, root)) return;
    // The reference and the item count are taken once for the whole walk, so nothing called while
    // painting may rebuild this cache.
    const SubtreeCache& cache = wle_cache(e, root);
    Painter p(e, *cv, dx, dy);
    const int n = static_cast<int>(cache.items.size());
    // Starts at 1, so the first entry of the cache is not painted.
    for (int k = 1; k < n;) {
        const ElementId el = cache.items[static_cast<size_t>(k)];
        // An entry can outlive its element. Only that one entry is passed over, not its subtree,
        // so the following ones are each checked on their own.
        if (!wle_exists(e, el)) {
            ++k;
            continue;
        }
        const Box r{bounded(std::round(wle_num(e, el, slot::x1))), bounded(std::round(wle_num(e, el, slot::y1))),
                    bounded(std::round(wle_num(e, el, slot::x2))), bounded(std::round(wle_num(e, el, slot::y2)))};
        // An element that only touches the room's edge is out: in a room 800 wide, x1 = 800 is
        // culled and 799 is not. Its descendants go with it, even those that would reach into
        // view, and so do those of an element with an empty rectangle.
        if (cull && (r.x1 >= e.host.room_width || r.y1 >= e.host.room_height || r.x2 <= 0 || r.y2 <= 0 ||
                     r.x2 <= r.x1 || r.y2 <= r.y1)) {
            k = cache.skip[static_cast<size_t>(k)];
            continue;
        }
        const int t = wle_int(wle_num(e, el, slot::element_type));
        p.element(el, r, t);
        // A scroll list is painted first and its subtree jumped over afterwards. The skip index
        // must lie beyond k, or the loop would not end.
        k = t == type::scrollbox ? cache.skip[static_cast<size_t>(k)] : k + 1;
    }
    // Later drawing on this canvas would otherwise inherit the last element's alpha. Colour and
    // font are left as they are.
    cv->set_alpha(1);
}

// The alpha argument is ignored; transparency comes from each element's own slot.
void wle_draw(Engine& e, ElementId root, double /*alpha*/, bool cull) { wle_draw_at(e, root, cull, 0, 0); }

}  // namespace wle
