// service/windows/orb_show_login.h
// The login and register windows: showing them, the login attempt and the
// registration request they make, and the service's two answers, which the driver
// hands here when the request was made with builtin_window_callback (-5).
#pragma once

#include "runtime/instance.h"
#include "service/windows/windows_state.h"

#include <string_view>

namespace service::windows {

// Shows the login window with its user name box selected; `opener` is told by user
// event 15 (logged in) or 14 (not) when the window has finished closing.
void orb_show_login(Windows& w, rt::InstanceId opener = rt::noone);
void orb_show_register(Windows& w);

void XHandler_login(Windows& w);
void XHandler_register(Windows& w);
void XHandler_login_callback(Windows& w, int code);
void XHandler_register_callback(Windows& w, int status);

// Shows a login failure: the text in login.error, the password or user name box
// selected, the frame shaken and the label unfolded.
void XOrb_login_error(Windows& w, std::string_view text, bool select_password);

}  // namespace service::windows
