// service/windows/orb_show_login.cpp
// Login and register windows. Every path of a login attempt that sends no login
// releases the attempt's guard, so the window never stays blocked; a name that has
// just registered counts as having an account; the kept password is cleared after
// every registration answer.
#include "service/windows/orb_show_login.h"

#include "runtime/game.h"
#include "service/orb_accounts.h"
#include "service/orb_errors.h"
#include "service/orb_scripts.h"
#include "service/orb_state.h"
#include "service/windows/orb_show.h"
#include "service/windows/orb_show_message.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <string>

namespace service::windows {

namespace {

wle::ElementId find(Windows& w, WindowType type, std::string_view name) {
    return wle::wle_find(w.engine, w.root(type), name);
}

std::string text_of(Windows& w, wle::ElementId el) { return wle::wle_slot(w.engine, el, wle::slot::text).to_string(); }

void set_text(Windows& w, wle::ElementId el, const std::string& text) {
    wle::wle_put(w.engine, el, wle::slot::text, text);
    wle::wle_put(w.engine, el, wle::slot::content_changed, 1);
}

// The text box a registration status concerns (-1: none, the focus stays).
const char* box_for_status(int status) {
    switch (status) {
    case 4: case 6: return "register.username";
    case 7: return "register.password";
    case 2: return "register.password-again";
    case 3: case 5: return "register.mail";
    default: return nullptr;
    }
}

}  // namespace

void orb_show_login(Windows& w, rt::InstanceId opener) {
    const wle::ElementId root = window_root_loaded(w, wt_login);
    if (root == wle::none) return;
    wle::wle_show(w.engine, root);
    wle::wle_textbox_select_all(w.engine, find(w, wt_login, "login.username"));
    w.__xls_from_object = opener;
    w.__xls_open = 1;
}

void orb_show_register(Windows& w) {
    const wle::ElementId root = window_root_loaded(w, wt_register);
    if (root == wle::none) return;
    wle::wle_show(w.engine, root);
    wle::wle_textbox_select_all(w.engine, find(w, wt_register, "register.username"));
    w.__xrs_open = 1;
}

void XHandler_login(Windows& w) {
    if (w.__xls_isloggingin == 1) return;
    w.__xls_isloggingin = 1;
    const wle::ElementId user = find(w, wt_login, "login.username");
    const wle::ElementId password = find(w, wt_login, "login.password");
    if (const wle::ElementId error = find(w, wt_login, "login.error"); error != wle::none) set_text(w, error, "");
    if (user == wle::none || password == wle::none) {
        w.__xls_isloggingin = 0;
        return;
    }
    const std::string name = text_of(w, user);
    const double account = orb_login_player_has_account(w.orb, name);
    if (account == -1) {
        // The question is on its way: the guest switch shows the right look for this
        // name when the answer comes, and the next press logs in.
        w.__xls_isloggingin = 0;
        w.__xls_username_get = name;
        return;
    }
    orb_login_set_username(w.orb, name);
    // Without a password the client sends a guest login: a password typed for a name
    // without an account is never sent.
    orb_login_set_password(w.orb, account == 1 ? text_of(w, password) : std::string());
    if (account == 1 || w.__ls_allow_guest == 1) {
        orb_login_execute(w.orb, static_cast<double>(builtin_window_callback));
    } else {
        w.__xls_isloggingin = 0;
        XOrb_login_error(w, "You must login with an account.", true);
    }
}

void XHandler_login_callback(Windows& w, int code) {
    w.__xls_isloggingin = 0;
    if (code == 0) {
        wle::wle_close(w.engine, w.__xls_window);
        return;
    }
    XOrb_login_error(w, orb_login_error_tostring(w.orb, code), code == 1 || code == 3);
}

void XOrb_login_error(Windows& w, std::string_view text, bool select_password) {
    if (const wle::ElementId error = find(w, wt_login, "login.error"); error != wle::none)
        set_text(w, error, std::string(text));
    else
        XRelay_error_always(w.orb, "Could not find login.error element");
    wle::wle_textbox_select_all(w.engine, find(w, wt_login, select_password ? "login.password" : "login.username"));
    wle::wle_perform(w.engine, w.__xls_window, wle::slot::on_error, true);
}

void XHandler_register(Windows& w) {
    if (w.__xrs_isregistering == 1) return;
    w.__xrs_isregistering = 1;
    const wle::ElementId user = find(w, wt_register, "register.username");
    const wle::ElementId password = find(w, wt_register, "register.password");
    const wle::ElementId again = find(w, wt_register, "register.password-again");
    const wle::ElementId mail = find(w, wt_register, "register.mail");
    if (user == wle::none || password == wle::none || again == wle::none || mail == wle::none) {
        w.__xrs_isregistering = 0;
        return;
    }
    w.__xrs_username = text_of(w, user);
    w.__xrs_password = text_of(w, password);
    orb_register(w.orb, w.__xrs_username, w.__xrs_password, text_of(w, again), text_of(w, mail),
                 static_cast<double>(builtin_window_callback));
}

void XHandler_register_callback(Windows& w, int status) {
    w.__xrs_isregistering = 0;
    const std::string name = std::move(w.__xrs_username);
    const std::string password = std::move(w.__xrs_password);
    w.__xrs_username.clear();
    w.__xrs_password.clear();
    wle::Engine& e = w.engine;
    if (status == 1) {
        // The service has just made the account: the name has one from now on.
        if (!name.empty()) w.orb.__login_accounts[name] = 1;
        wle::wle_close(e, w.__xrs_window);
        if (w.__xrs_from_ls == 1) {
            wle::wle_perform(e, w.__xls_window, wle::slot::on_unextrawindow, true);
            if (const wle::ElementId user = find(w, wt_login, "login.username"); user != wle::none)
                set_text(w, user, name);
            if (const wle::ElementId box = find(w, wt_login, "login.password"); box != wle::none)
                set_text(w, box, password);
            w.__xls_username_get = name;
            XHandler_login(w);
            w.orb.game.input.keyboard_string.clear();
        } else {
            orb_show_message(w, global_constant(w, "@txt_registration_complete").to_string());
        }
        return;
    }
    const wle::ElementId error = find(w, wt_register, "register.error");
    if (error == wle::none) {
        XRelay_fatal(w.orb, "register.error element not found");
        return;
    }
    set_text(w, error, orb_register_error_tostring(w.orb, status));
    if (const char* box = box_for_status(status)) wle::wle_textbox_select_all(e, find(w, wt_register, box));
    wle::wle_perform(e, w.__xrs_window, wle::slot::on_error, true);
}

}  // namespace service::windows
