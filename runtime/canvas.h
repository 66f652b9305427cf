// runtime/canvas.h
// The one drawing interface of the game, the service client and the layout engine.
// Backends: the SDL2 window (players), SDL2's software renderer on an off-screen
// surface (tests and PNG screenshots), and a recording canvas (tests that check
// draw calls). Draw state (colour, alpha, font, alignment) lives here, shared by all.
#pragma once

#include "runtime/color.h"

#include <string>
#include <string_view>

namespace rt {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

using FontId = int;       // -1 is the default font
using SurfaceId = int;    // -1 is "no surface"
using SpriteId = int;     // -1 is "no sprite"

class Canvas {
public:
    virtual ~Canvas() = default;

    // Size of the current render target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Draw state, read by every primitive below.
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }
    void set_alpha(double a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
    double alpha() const { return alpha_; }
    void set_font(FontId f) { font_ = f; }
    FontId font() const { return font_; }
    void set_halign(HAlign h) { halign_ = h; }
    HAlign halign() const { return halign_; }
    void set_valign(VAlign v) { valign_ = v; }
    VAlign valign() const { return valign_; }

    // Clears the whole target to one colour and alpha.
    virtual void clear(Color c, double alpha = 1.0) = 0;

    // Sprites: frame is wrapped to the sprite's frame count; an unknown sprite draws nothing.
    virtual void draw_sprite_ext(SpriteId sprite, double frame, double x, double y, double xscale,
                                 double yscale, double angle, Color blend, double alpha) = 0;
    void draw_sprite(SpriteId sprite, double frame, double x, double y) {
        draw_sprite_ext(sprite, frame, x, y, 1, 1, 0, c_white, alpha_);
    }
    // Stretches the sprite (ignoring its origin) to the rectangle w × h at (x, y).
    virtual void draw_sprite_stretched_ext(SpriteId sprite, double frame, double x, double y, double w,
                                           double h, Color blend, double alpha) = 0;
    // Draws the part (left, top, w, h) of a frame with its top-left at (x, y).
    virtual void draw_sprite_part_ext(SpriteId sprite, double frame, double left, double top, double w,
                                      double h, double x, double y, double xscale, double yscale,
                                      Color blend, double alpha) = 0;

    // Text: "#" breaks the line; wrap_width < 0 means no wrapping; sep < 0 is the font's line height.
    virtual void draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                           double wrap_width, double xscale, double yscale,
                                           double angle) = 0;
    void draw_text(double x, double y, std::string_view text) {
        draw_text_ext_transformed(x, y, text, -1, -1, 1, 1, 0);
    }

    // Shapes, in the current colour and alpha.
    virtual void draw_line_width(double x1, double y1, double x2, double y2, double width) = 0;
    void draw_line(double x1, double y1, double x2, double y2) { draw_line_width(x1, y1, x2, y2, 1); }
    virtual void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) = 0;
    // Four corner colours, top-left, top-right, bottom-right, bottom-left.
    virtual void draw_rectangle_colour(double x1, double y1, double x2, double y2, Color c1, Color c2,
                                       Color c3, Color c4, bool outline) = 0;
    virtual void draw_roundrect_ext(double x1, double y1, double x2, double y2, double radius_x,
                                    double radius_y, bool outline) = 0;
    virtual void draw_circle(double x, double y, double r, bool outline) = 0;
    virtual void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                               bool outline) = 0;
    virtual void draw_arrow(double x1, double y1, double x2, double y2, double size) = 0;

    // Surfaces: off-screen render targets drawn like sprites.
    virtual SurfaceId surface_create(int w, int h) = 0;
    virtual bool surface_exists(SurfaceId s) const = 0;
    virtual void surface_free(SurfaceId s) = 0;
    virtual int surface_get_width(SurfaceId s) const = 0;
    virtual int surface_get_height(SurfaceId s) const = 0;
    // Redirects drawing to the surface until surface_reset_target; targets nest.
    virtual bool surface_set_target(SurfaceId s) = 0;
    virtual void surface_reset_target() = 0;
    virtual void draw_surface_ext(SurfaceId s, double x, double y, double xscale, double yscale,
                                  Color blend, double alpha) = 0;
    virtual void draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                                   double y) = 0;
    // The part (left, top, w, h) stretched over dest_w × dest_h at (x, y), in full opacity.
    virtual void draw_surface_part_stretched(SurfaceId s, double left, double top, double w, double h, double x,
                                             double y, double dest_w, double dest_h) = 0;

    // Clipping to a rectangle of the current target (used by scroll lists); nests.
    virtual void push_clip(int x, int y, int w, int h) = 0;
    virtual void pop_clip() = 0;

    // Translation applied to everything drawn: view 0's position while the room is drawn,
    // zero while the GUI layer is drawn.
    virtual void set_offset(double dx, double dy) = 0;

    // Ends a frame: shows it in a window; off-screen and recording canvases keep it.
    virtual void present() {}
    // Writes what the canvas holds as a PNG file; false where it cannot (recording, window).
    virtual bool save_png(const std::string& path) {
        (void)path;
        return false;
    }

protected:
    Color color_ = c_white;
    double alpha_ = 1.0;
    FontId font_ = -1;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;
};

} // namespace rt
