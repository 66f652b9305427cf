// ui/layout/wle_step.h
// The per-frame step of one window: tweens advance, subtrees outside the room are
// passed over, the pointer becomes hover and press events and the on-hover and
// on-unhover states, the focused text box edits, scroll lists scroll and paint their
// rows, spinners turn. The tick steps a window and lays it out when that is due.
#pragma once

#include "ui/layout/wle_engine.h"
#include "ui/layout/wle_input.h"

namespace wle {

// One frame of one window, laid out into (x1, y1)-(x2, y2) when the step reports a
// layout due or the window's rectangle changed. The pointer is the host input's room
// position.
void wle_tick(Engine& e, ElementId root, double x1, double y1, double x2, double y2);

// Steps the tree of root with the pointer at (px, py); true when a layout is due.
bool wle_step(Engine& e, ElementId root, double px, double py);

// The pointer test's results for one element.
struct PointerState {
    bool under = false;    // the pointer is inside the rectangle (edges included)
    bool pressed = false;  // the left button went down inside it in this frame
    bool held = false;     // the left button is held inside it (and did not go down now)
};

// The step of one tree with this frame's input. A nested step is the step of one row
// of a scroll list by the list pass: it nudges no window, and its result is not used.
bool wle_step_tree(Engine& e, ElementId root, const FrameInput& in, bool nested);

// The scroll list pass for list L reached by a walk: a0 is L's alpha before its tween
// step, ps its pointer test. Returns the mark it gave the rows it stepped (their
// ElementRow::step_mark), 0 when it stepped none.
unsigned wle_scroll_pass(Engine& e, ElementId list, double a0, const PointerState& ps, const FrameInput& in);

}  // namespace wle
