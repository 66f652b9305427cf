// service/windows/xhandler.h
// The one place where the windows react to their interface events: the end of a close
// tween marks a window closed (and tells the login window's opener, or shows the next
// toast), presses close windows, start logins and registrations and drive the
// on-screen keyboard, a submit starts the login or registration, and typing in either
// window folds both windows' error labels away.
#pragma once

#include "service/windows/windows_state.h"

#include <string>

namespace service::windows {

void XHandler(Windows& w, wle::ElementId element, const std::string& event);

}  // namespace service::windows
