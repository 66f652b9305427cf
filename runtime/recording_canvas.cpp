// runtime/recording_canvas.cpp: the canvas that logs its calls.
#include "runtime/recording_canvas.h"

#include <algorithm>

namespace rt {

// Implements a canvas that records drawing calls instead of producing pixels. Each drawing method
// goes through log, which appends an entry stamped with the current colour, alpha, font, alignment
// and offset, and returns it so that the method can fill in what is particular to the call.
// Queries then pick entries by operation. Surfaces are just sizes and live flags in a slot table,
// and a stack of targets decides which size the canvas reports.
size_t RecordingCanvas::count(DrawCall::Op op) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [op](const DrawCall& c) { return c.op == op; }));
}

// The pointers lead into calls_, in the order of the calls. Another logged call may reallocate the
// vector, so use the result before drawing again.
std::vector<const DrawCall*> RecordingCanvas::of(DrawCall::Op op) const {
    std::vector<const DrawCall*> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(&c);
    return out;
}

// Copies the drawing state at the time of the call, so later state changes do not alter earlier
// entries. The returned reference holds only until the next log, which is why callers fill it in
// at once.
DrawCall& RecordingCanvas::log(DrawCall::Op op, std::initializer_list<double> args) {
    DrawCall c;
    c.op = op;
    c.args.assign(args.begin(), args.end());
    c.color = color_;
    c.alpha = alpha_;
    c.font = font_;
    c.halign = halign_;
    c.valign = valign_;
    c.offset_x = dx_;
    c.offset_y = dy_;
    calls_.push_back(std::move(c));
    return calls_.back();
}

// The innermost target sets the size. If that surface was freed while still on the stack, the
// lookup gives 0.
int RecordingCanvas::width() const { return targets_.empty() ? w_ : surface_get_width(targets_.back()); }
int RecordingCanvas::height() const { return targets_.empty() ? h_ : surface_get_height(targets_.back()); }

void RecordingCanvas::clear(Color c, double alpha) {
    auto& d = log(DrawCall::Op::clear, {});
    // Replaces the current colour and alpha that log stamped, because clear takes its own.
    d.color = c;
    d.alpha = alpha;
}

void RecordingCanvas::draw_sprite_ext(SpriteId sprite, double frame, double x, double y, double xscale,
                                      double yscale, double angle, Color blend, double alpha) {
    // Arguments are stored by position, so a reader of the log depends on this order: position,
    // scales, angle. Blend and alpha go into the colour fields instead.
    auto& d = log(DrawCall::Op::sprite, {x, y, xscale, yscale, angle});
    d.sprite = sprite;
    d.frame = frame;
    d.color = blend;
    d.alpha = alpha;
}

void RecordingCanvas::draw_sprite_stretched_ext(SpriteId sprite, double frame, double x, double y, double w,
                                                double h, Color blend, double alpha) {
    auto& d = log(DrawCall::Op::sprite_stretched, {x, y, w, h});
    d.sprite = sprite;
    d.frame = frame;
    d.color = blend;
    d.alpha = alpha;
}

void RecordingCanvas::draw_sprite_part_ext(SpriteId sprite, double frame, double left, double top, double w,
                                           double h, double x, double y, double xscale, double yscale,
                                           Color blend, double alpha) {
    // The source rectangle comes first, then the destination point, then the scales, so x is at
    // index 4 here and not at 0 as in the other sprite calls.
    auto& d = log(DrawCall::Op::sprite_part, {left, top, w, h, x, y, xscale, yscale});
    d.sprite = sprite;
    d.frame = frame;
    d.color = blend;
    d.alpha = alpha;
}

void RecordingCanvas::draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                                double wrap_width, double xscale, double yscale, double angle) {
    // The text is copied because a string_view does not own its characters and the log may outlive
    // them.
    log(DrawCall::Op::text, {x, y, sep, wrap_width, xscale, yscale, angle}).text = std::string(text);
}

void RecordingCanvas::draw_line_width(double x1, double y1, double x2, double y2, double width) {
    log(DrawCall::Op::line, {x1, y1, x2, y2, width});
}

void RecordingCanvas::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    log(DrawCall::Op::rectangle, {x1, y1, x2, y2}).outline = outline;
}

void RecordingCanvas::draw_rectangle_colour(double x1, double y1, double x2, double y2, Color c1, Color c2,
                                            Color c3, Color c4, bool outline) {
    auto& d = log(DrawCall::Op::rectangle_colour, {x1, y1, x2, y2});
    // The corner colours are kept in argument order; d.color still holds the current drawing
    // colour.
    d.outline = outline;
    d.colors[0] = c1;
    d.colors[1] = c2;
    d.colors[2] = c3;
    d.colors[3] = c4;
}

void RecordingCanvas::draw_roundrect_ext(double x1, double y1, double x2, double y2, double radius_x,
                                         double radius_y, bool outline) {
    log(DrawCall::Op::roundrect, {x1, y1, x2, y2, radius_x, radius_y}).outline = outline;
}

void RecordingCanvas::draw_circle(double x, double y, double r, bool outline) {
    log(DrawCall::Op::circle, {x, y, r}).outline = outline;
}

void RecordingCanvas::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    log(DrawCall::Op::triangle, {x1, y1, x2, y2, x3, y3}).outline = outline;
}

void RecordingCanvas::draw_arrow(double x1, double y1, double x2, double y2, double size) {
    log(DrawCall::Op::arrow, {x1, y1, x2, y2, size});
}

SurfaceId RecordingCanvas::surface_create(int w, int h) {
    // Sizes are clamped before they are stored and logged: a request for 0 by 9000 gives a surface
    // of 1 by 8192.
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    SurfaceId id = -1;
    // Takes the first freed slot before growing the table: with surfaces 0, 1 and 2 and 1 freed,
    // the next id is 1 again.
    for (size_t i = 0; i < surfaces_.size() && id < 0; ++i)
        if (!surfaces_[i].live) id = static_cast<SurfaceId>(i);
    if (id < 0) {
        surfaces_.push_back({});
        id = static_cast<SurfaceId>(surfaces_.size() - 1);
    }
    surfaces_[static_cast<size_t>(id)] = Surf{w, h, true};
    // Surface ids share the sprite field with sprite ids; the operation tells which one is meant.
    log(DrawCall::Op::surface_create, {static_cast<double>(w), static_cast<double>(h)}).sprite = id;
    return id;
}

bool RecordingCanvas::surface_exists(SurfaceId s) const {
    return s >= 0 && static_cast<size_t>(s) < surfaces_.size() && surfaces_[static_cast<size_t>(s)].live;
}

void RecordingCanvas::surface_free(SurfaceId s) {
    // An unknown or already freed id leaves no entry, so each logged free matches one live
    // surface.
    if (!surface_exists(s)) return;
    // The slot stays in the table, so the ids of other surfaces do not shift.
    surfaces_[static_cast<size_t>(s)].live = false;
    log(DrawCall::Op::surface_free, {}).sprite = s;
}

int RecordingCanvas::surface_get_width(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].w : 0;
}
int RecordingCanvas::surface_get_height(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[static_cast<size_t>(s)].h : 0;
}

bool RecordingCanvas::surface_set_target(SurfaceId s) {
    // A failed call neither pushes nor logs. Resetting after a false result would therefore pop
    // the target of an outer caller.
    if (!surface_exists(s)) return false;
    targets_.push_back(s);
    log(DrawCall::Op::set_target, {}).sprite = s;
    return true;
}

void RecordingCanvas::surface_reset_target() {
    if (targets_.empty()) return;
    // Targets nest: after setting A and then B, one reset makes A current again, and a second
    // returns to the canvas.
    targets_.pop_back();
    log(DrawCall::Op::reset_target, {});
}

void RecordingCanvas::draw_surface_ext(SurfaceId s, double x, double y, double xscale, double yscale, Color blend,
                                       double alpha) {
    auto& d = log(DrawCall::Op::surface, {x, y, xscale, yscale});
    d.sprite = s;
    d.color = blend;
    d.alpha = alpha;
}

void RecordingCanvas::draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                                        double y) {
    log(DrawCall::Op::surface_part, {left, top, w, h, x, y}).sprite = s;
}

void RecordingCanvas::draw_surface_part_stretched(SurfaceId s, double left, double top, double w, double h,
                                                  double x, double y, double dest_w, double dest_h) {
    // Logged under the same operation as the unstretched form; the number of arguments tells them
    // apart, eight here and six there.
    log(DrawCall::Op::surface_part, {left, top, w, h, x, y, dest_w, dest_h}).sprite = s;
}

void RecordingCanvas::push_clip(int x, int y, int w, int h) {
    // The clip is only logged and does not affect width or height. The casts are needed because a
    // braced list of doubles rejects int variables as narrowing.
    log(DrawCall::Op::push_clip, {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                                  static_cast<double>(h)});
}

void RecordingCanvas::pop_clip() { log(DrawCall::Op::pop_clip, {}); }

// Marks the end of a frame in the log without emptying it, so entries from earlier frames stay in
// front.
void RecordingCanvas::present() { log(DrawCall::Op::present, {}); }

} // namespace rt
