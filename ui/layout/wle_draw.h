// ui/layout/wle_draw.h
// Drawing one window or subtree onto the host's canvas: per element a drop shadow, a
// four-colour background with an optional sprite, a border, then the content of its
// type (label text fitted into its box, arrow, text box with tip, caret or selection,
// scroll list surface with its scroll bar, spinner).
#pragma once

#include "ui/layout/wle_engine.h"

namespace wle {

// Draws the subtree of root in document order, each element over its parent and the
// siblings before it. `alpha` has no effect (each element uses its own); with `cull`,
// elements outside the room are passed over with their subtrees.
void wle_draw(Engine& e, ElementId root, double alpha, bool cull);

// The same, with every coordinate shifted by (dx, dy): the scroll list pass paints a
// list's rows into its surface shifted up by the scroll offset.
void wle_draw_at(Engine& e, ElementId root, bool cull, double dx, double dy);

// Corner radius of the drop shadow's rounded rectangles, in pixels.
inline constexpr double shadow_corner = 6;
// Caret blink: visible for the first caret_on milliseconds of every caret_period.
inline constexpr int caret_period = 900, caret_on = 400;

}  // namespace wle
