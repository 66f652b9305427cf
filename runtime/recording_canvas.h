// runtime/recording_canvas.h
// A canvas that draws nothing and logs every call, with the draw state it ran under,
// so tests can check what was drawn and in which order. Surfaces are simulated (ids
// and sizes only); the canvas has a fixed size.
#pragma once

#include "runtime/canvas.h"

#include <string>
#include <vector>

namespace rt {

struct DrawCall {
    enum class Op {
        clear, sprite, sprite_stretched, sprite_part, text, line, rectangle, rectangle_colour, roundrect, circle,
        triangle, arrow, surface, surface_part, surface_create, surface_free, set_target, reset_target, push_clip,
        pop_clip, present
    };
    Op op;
    // Positional arguments in the order of the canvas call (x1, y1, x2, y2, ... as given).
    std::vector<double> args;
    SpriteId sprite = -1;      // sprite or surface
    double frame = 0;
    std::string text;
    bool outline = false;
    Color color;               // the draw colour at the call (or the blend of a sprite)
    double alpha = 1;          // the alpha used
    FontId font = -1;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    double offset_x = 0, offset_y = 0;
    Color colors[4];           // corner colours of rectangle_colour
};

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(int w = 1408, int h = 800) : w_(w), h_(h) {}
    const std::vector<DrawCall>& calls() const { return calls_; }
    void reset() { calls_.clear(); }
    size_t count(DrawCall::Op op) const;
    // The calls of one kind, in order.
    std::vector<const DrawCall*> of(DrawCall::Op op) const;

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
    void draw_surface_part_stretched(SurfaceId s, double left, double top, double w, double h, double x,
                                     double y, double dest_w, double dest_h) override;
    void draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                           double y) override;
    void push_clip(int x, int y, int w, int h) override;
    void pop_clip() override;
    void set_offset(double dx, double dy) override { dx_ = dx; dy_ = dy; }
    void present() override;

private:
    DrawCall& log(DrawCall::Op op, std::initializer_list<double> args);
    struct Surf { int w = 0, h = 0; bool live = false; };
    int w_, h_;
    std::vector<DrawCall> calls_;
    std::vector<Surf> surfaces_;
    std::vector<SurfaceId> targets_;
    double dx_ = 0, dy_ = 0;
};

} // namespace rt
