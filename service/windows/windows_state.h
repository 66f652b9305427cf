// service/windows/windows_state.h
// The service client's built-in windows: the nine window types, and one Windows object
// per client holding the layout engine the windows live in and every global of the
// windows (roots, open flags, the window area, the login and register state, the toast
// queue, the keyboard's shift). The engine's start-up (wle_init) resets these globals
// through Host::on_init, so a client initialisation starts the windows afresh.
#pragma once

#include "runtime/instance.h"
#include "ui/layout/wle_engine.h"

#include <deque>
#include <string>

namespace service {
class Orb;
}

namespace service::windows {

// Window types, as the public operations take them.
enum WindowType : int {
    wt_highscore = 0,
    wt_achievements = 1,
    wt_statistics = 2,
    wt_update = 3,
    wt_friends = 4,
    wt_register = 5,
    wt_login = 6,
    wt_message = 7,
    wt_keyboard = 8,
};
inline constexpr int window_type_count = 9;

inline bool is_window_type(double type) {
    return type >= 0 && type < window_type_count && type == static_cast<int>(type);
}

// The globals of the windows with their start values.
struct WindowGlobals {
    // Roots (-1 until a document is loaded) and open flags, by window.
    wle::ElementId __xhs_window = wle::none, __xas_window = wle::none, __xss_window = wle::none,
                   __xus_window = wle::none, __xfs_window = wle::none, __xrs_window = wle::none,
                   __xls_window = wle::none, __xms_window = wle::none, __xkb_window = wle::none;
    int __xhs_open = 0, __xas_open = 0, __xss_open = 0, __xus_open = 0, __xfs_open = 0, __xrs_open = 0,
        __xls_open = 0, __xms_open = 0, __xkb_open = 0;

    // The window area in room coordinates; -1 in x2 or y2 is the room's width or height.
    double __xw_x1 = 0, __xw_y1 = 0, __xw_x2 = -1, __xw_y2 = -1;
    int __ls_allow_guest = 1;
    int64_t __timer = 0;  // frames ticked

    // Login window: the attempt in flight, the name whose has-account answer the guest
    // switch waits for, and the instance that opened the window.
    int __xls_isloggingin = 0;
    std::string __xls_username_get;
    rt::InstanceId __xls_from_object = rt::noone;
    // Register window: the request in flight, the name and password kept for the login
    // that follows it, and whether the login window opened it.
    int __xrs_isregistering = 0;
    std::string __xrs_username, __xrs_password;
    int __xrs_from_ls = 0;

    // Message toast: frames left before the showing toast closes, and the texts waiting.
    int __xms_waittime = 0;
    std::deque<std::string> __xmessage_queue;

    int __xkb_shift = 0;  // the on-screen keyboard's one-shot shift
};

class Windows : public WindowGlobals {
public:
    explicit Windows(Orb& client) : orb(client) {}
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    Orb& orb;
    wle::Engine engine;

    // The root and open flag of a window type (type must be a window type).
    wle::ElementId& root(WindowType type);
    int& open(WindowType type);
    bool is_open(WindowType type) { return open(type) == 1; }

    // Puts every window global back to its start value (the engine's on_init).
    void reset_globals() { static_cast<WindowGlobals&>(*this) = WindowGlobals{}; }
};

}  // namespace service::windows
