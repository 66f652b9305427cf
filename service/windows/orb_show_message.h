// service/windows/orb_show_message.h
// The message toast: one line of text that slides in at the top left of the window
// area, stays five seconds (the slide-in included) and slides out; texts given while a
// toast shows wait in a queue and follow one after another.
#pragma once

#include "service/windows/windows_state.h"

#include <string>

namespace service::windows {

void orb_show_message(Windows& w, const std::string& text);

// At the end of a slide-out: shows the next queued text (true), or finds none (false).
bool toast_next(Windows& w);

}  // namespace service::windows
