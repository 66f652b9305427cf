// ui/layout/wle_input.h
// One frame's input as the step reads it: the pointer in the coordinates of the tree
// being stepped (not a number when the tree gets no pointer), the mouse buttons, the
// wheel and the text box keys. Taken once per tick from the host's rt::Input, so a
// scroll list can hand its rows the same frame with the pointer moved into its surface.
#pragma once

#include "ui/layout/wle_engine.h"

#include <limits>

namespace wle {

struct FrameInput {
    double px = std::numeric_limits<double>::quiet_NaN();
    double py = std::numeric_limits<double>::quiet_NaN();
    bool left_pressed = false, left_held = false, left_released = false;
    bool any_pressed = false, any_held = false;
    bool wheel_up = false, wheel_down = false;
    bool backspace = false, delete_ = false, left = false, right = false, shift = false, tab = false;
    bool enter_pressed = false, shift_released = false;
};

// This frame's input with the pointer at (px, py); without a host input nothing is
// pressed and the pointer is nowhere.
FrameInput wle_read_input(const Engine& e, double px, double py);

// The same frame with the pointer moved (or taken away with NaN).
inline FrameInput wle_with_pointer(FrameInput in, double px, double py) {
    in.px = px;
    in.py = py;
    return in;
}

}  // namespace wle
