// service/windows/windows_state.cpp
// The root and open flag of each window type.
#include "service/windows/windows_state.h"

namespace service::windows {

// Maps a window type to its root and its open flag, returned as references so that callers can
// assign through them, as in open(type) = 0.
wle::ElementId& Windows::root(WindowType type) {
    switch (type) {
    case wt_highscore: return __xhs_window;
    case wt_achievements: return __xas_window;
    case wt_statistics: return __xss_window;
    case wt_update: return __xus_window;
    case wt_friends: return __xfs_window;
    case wt_register: return __xrs_window;
    case wt_login: return __xls_window;
    case wt_message: return __xms_window;
    case wt_keyboard: return __xkb_window;
    }
    // A value outside the nine types lands on the highscore window's field, so an unchecked number
    // has to pass is_window_type before it comes here.
    return __xhs_window;
}

int& Windows::open(WindowType type) {
    switch (type) {
    case wt_highscore: return __xhs_open;
    case wt_achievements: return __xas_open;
    case wt_statistics: return __xss_open;
    case wt_update: return __xus_open;
    case wt_friends: return __xfs_open;
    case wt_register: return __xrs_open;
    case wt_login: return __xls_open;
    case wt_message: return __xms_open;
    case wt_keyboard: return __xkb_open;
    }
    return __xhs_open;
}

}  // namespace service::windows
