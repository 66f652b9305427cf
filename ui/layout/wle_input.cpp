// ui/layout/wle_input.cpp
// Reading one frame of the host's input for the step.
#include "ui/layout/wle_input.h"

#include "runtime/input.h"

namespace wle {

FrameInput wle_read_input(const Engine& e, double px, double py) {
    FrameInput in;
    const rt::Input* i = e.host.input;
    if (!i) return in;
    in.px = px;
    in.py = py;
    using rt::MouseButton;
    in.left_pressed = i->mouse_check_button_pressed(MouseButton::left);
    in.left_held = i->mouse_check_button(MouseButton::left);
    in.left_released = i->mouse_check_button_released(MouseButton::left);
    in.any_pressed = in.left_pressed || i->mouse_check_button_pressed(MouseButton::right) ||
                     i->mouse_check_button_pressed(MouseButton::middle);
    in.any_held = in.left_held || i->mouse_check_button(MouseButton::right) ||
                  i->mouse_check_button(MouseButton::middle);
    in.wheel_up = i->mouse_wheel_up();
    in.wheel_down = i->mouse_wheel_down();
    in.backspace = i->keyboard_check(rt::vk::backspace);
    in.delete_ = i->keyboard_check(rt::vk::delete_);
    in.left = i->keyboard_check(rt::vk::left);
    in.right = i->keyboard_check(rt::vk::right);
    in.shift = i->keyboard_check(rt::vk::shift);
    in.tab = i->keyboard_check(rt::vk::tab);
    in.enter_pressed = i->keyboard_check_pressed(rt::vk::enter);
    in.shift_released = i->keyboard_check_released(rt::vk::shift);
    return in;
}

}  // namespace wle
