// ui/layout/wle_tween.h
// State styles and tweens: performing a named state starts a tween from an element's
// present look toward the state's properties, held in two snapshot copies ("from" and
// "to"); the per-frame step advances it along one of four curves and, at its end, the
// element takes over the winning copy's properties and raises "!tween".
#pragma once

#include "ui/layout/wle_engine.h"

namespace wle {

// Tween curves (`tween-type`).
inline constexpr int curve_linear = 0, curve_sine = 1, curve_ease = 2, curve_shake = 3;

// Starts a tween of the element toward whatever the caller writes into the returned
// "to" copy (-1 when the element does not exist). A running tween is replaced: the
// new copies start from the element's present, possibly half-tweened, look.
ElementId wle_tween(Engine& e, ElementId element);
// Performs the state style in `state` (one of the ten state slots) on the element,
// and with `recursive` on every descendant in document order.
void wle_perform(Engine& e, ElementId element, int state, bool recursive);
void wle_show(Engine& e, ElementId element);   // on-open, recursive
void wle_close(Engine& e, ElementId element);  // on-close, recursive

// True for the properties whose presence in a state style moves or resizes the element.
bool wle_is_layout_property(int s);

// The eased progress of curve `curve` (tween-type) at progress p; any value but 0, 1,
// 2 and 3 is the fatal "Unknown tween type " error.
double wle_tween_curve(Engine& e, double curve, double p);

// One step of a tweening element (the step runs it before the culling test). `due`
// is the step's layout flag: the first step of a tween sets it, and while it is set
// the element's rectangle and measured sizes follow the tween too.
void wle_tween_step(Engine& e, ElementId element, bool& due);

}  // namespace wle
