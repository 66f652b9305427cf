// service/windows/xhandler.cpp
// Interface events to window changes and account requests.
#include "service/windows/xhandler.h"

#include "runtime/game.h"
#include "service/orb_errors.h"
#include "service/orb_state.h"
#include "service/windows/orb_show_keyboard.h"
#include "service/windows/orb_show_login.h"
#include "service/windows/orb_show_message.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <array>
#include <string_view>

namespace service::windows {

namespace {

// Turns one interface event at a time into a window change or an account request. Ends of tweens
// are matched by comparing the element with the window roots, presses and submits by the element's
// name. Closing takes two steps: a press only starts the close, and the open flag drops when the
// root's close tween ends, so the window is still ticked and drawn in between. The login and
// register windows share __xrs_from_ls, which says that the login window must be brought back when
// the register window closes.
constexpr std::array<WindowType, window_type_count> all_types = {
    wt_highscore, wt_achievements, wt_statistics, wt_update, wt_friends,
    wt_register,  wt_login,        wt_message,    wt_keyboard};

void close(Windows& w, WindowType type) { wle::wle_close(w.engine, w.root(type)); }

// A close tween of a window's root has ended.
void closed(Windows& w, WindowType type) {
    switch (type) {
    case wt_login: {
        w.__xls_open = 0;
        // With the login window gone, a later register close must not perform a state on it.
        w.__xrs_from_ls = 0;
        rt::Instance* opener = w.orb.game.instance_find(w.__xls_from_object);
        // The flag is already 0 here, so an opener that checks it in its event sees the window
        // closed. An opener that no longer exists is passed over.
        if (opener) opener->on_user_event(orb_info_isloggedin(w.orb) ? 15 : 14);
        break;
    }
    case wt_message:
        // When a queued text follows, the flag stays 1; otherwise the tick would skip the new
        // toast and its countdown would stand still.
        if (!toast_next(w)) w.__xms_open = 0;
        break;
    default:
        w.open(type) = 0;
        break;
    }
}

void tween_end(Windows& w, wle::ElementId el) {
    // Roots finish other tweens too, such as the slide-in; only one last set going by the on-close
    // state counts as a close.
    if (wle::wle_int(wle::wle_num(w.engine, el, wle::slot::last_perform)) != wle::slot::on_close) return;
    for (WindowType t : all_types)
        if (w.root(t) == el && el != wle::none) return closed(w, t);
}

void press(Windows& w, wle::ElementId el, std::string_view name) {
    wle::Engine& e = w.engine;
    if (name == "login.login") {
        XHandler_login(w);
    } else if (name == "login.register") {
        wle::wle_perform(e, w.__xls_window, wle::slot::on_extrawindow, true);
        orb_show_register(w);
        w.__xrs_from_ls = 1;
        e.__focus_item = wle::none;
    } else if (name == "login.close") {
        close(w, wt_login);
    } else if (name == "highscore.close" || name == "highscores.close") {
        close(w, wt_highscore);
    } else if (name == "achievements.close") {
        close(w, wt_achievements);
    } else if (name == "friends.close") {
        close(w, wt_friends);
    } else if (name == "statistics.close") {
        close(w, wt_statistics);
    } else if (name == "message.close") {
        close(w, wt_message);
    } else if (name == "register.close") {
        close(w, wt_register);
        // The flag is cleared before the login window is restored, so a second press during the
        // close tween does not restore it twice.
        if (w.__xrs_from_ls == 1) {
            w.__xrs_from_ls = 0;
            wle::wle_perform(e, w.__xls_window, wle::slot::on_unextrawindow, true);
        }
    } else if (name == "register.register") {
        XHandler_register(w);
    } else {
        // Names not matched above, the empty one included, go to the keyboard.
        keyboard_press(w, el, name);
    }
}

void submit(Windows& w, std::string_view name) {
    if (name == "login.username" || name == "login.password") {
        XHandler_login(w);
    } else if (name == "register.username" || name == "register.mail" || name == "register.password" ||
               name == "register.password-again") {
        XHandler_register(w);
    }
}

void keypress(Windows& w, wle::ElementId el, std::string_view name) {
    wle::Engine& e = w.engine;
    // guest_switch picks this name up in the frame tick; each further key replaces it, so the
    // question follows the latest text.
    if (name == "login.username") w.__xls_username_get = wle::wle_slot(e, el, wle::slot::text).to_string();
    if (w.__xls_open == 1) wle::wle_perform(e, w.__xls_window, wle::slot::on_unerror, true);
    if (w.__xrs_open == 1) wle::wle_perform(e, w.__xrs_window, wle::slot::on_unerror, true);
}

}  // namespace

void XHandler(Windows& w, wle::ElementId element, const std::string& event) {
    const rt::Value& n = wle::wle_slot(w.engine, element, wle::slot::name);
    // An element whose name is not a string gets an empty one; tween ends still work, as they need
    // no name.
    const std::string name = n.is_string() ? n.text() : std::string();
    if (event == wle::ev_tween_end) {
        tween_end(w, element);
    } else if (event == wle::ev_mouse_press) {
        press(w, element, name);
    } else if (event == wle::ev_submit) {
        submit(w, name);
    } else if (event == wle::ev_keypress) {
        keypress(w, element, name);
    }
}

}  // namespace service::windows
