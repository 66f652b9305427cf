// service/windows/orb_show_keyboard.h
// The on-screen keyboard window: showing it (also when a text box takes the focus
// with keyboard-on-focus on), and what its keys do when pressed.
#pragma once

#include "service/windows/windows_state.h"

#include <string_view>

namespace service::windows {

void orb_show_keyboard(Windows& w);

// A press on an element of the keyboard window (by its name); other names do nothing.
void keyboard_press(Windows& w, wle::ElementId key, std::string_view name);

}  // namespace service::windows
