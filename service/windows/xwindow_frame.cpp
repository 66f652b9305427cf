// service/windows/xwindow_frame.cpp
// The per-frame tick and drawing of the windows. A document error raised while a
// window is ticked or drawn (already reported as fatal) closes that window here; it
// never unwinds into the client's frame.
#include "service/windows/xwindow_frame.h"

#include "runtime/game.h"
#include "service/orb_accounts.h"
#include "service/orb_state.h"
#include "service/orb_time.h"
#include "service/windows/windows_attach.h"
#include "service/windows/xhandler.h"
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_step.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <algorithm>
#include <array>

namespace service::windows {

namespace {

void tick(Windows& w, WindowType type, const Area& a) {
    if (!w.is_open(type)) return;
    if (!windows_guard([&] { wle::wle_tick(w.engine, w.root(type), a.x1, a.y1, a.x2, a.y2); })) w.open(type) = 0;
}

// Once a second while the update window is open: the bar eases toward the reported
// progress, and a full bar applies the update. In this build the progress question
// is fatal (there is no update download), so the bar never moves.
void update_bar(Windows& w) {
    wle::Engine& e = w.engine;
    const wle::ElementId box = wle::wle_find(e, w.__xus_window, "update.progressbox");
    const wle::ElementId bar = wle::wle_find(e, box, "update.progress");
    if (box == wle::none || bar == wle::none || wle::wle_true(wle::wle_num(e, bar, wle::slot::tween))) return;
    orb_update_progress(w.orb);
    if (w.orb.game.ending()) return;
    const double progress = 0;
    const double target = (wle::wle_num(e, box, wle::slot::x2) - wle::wle_num(e, box, wle::slot::x1)) * progress;
    const wle::ElementId to = wle::wle_tween(e, bar);
    wle::wle_put(e, to, wle::slot::tween_type, 2);
    wle::wle_put(e, to, wle::slot::tween_speed, 0.8);
    wle::wle_put(e, to, wle::slot::width, target);
    if (progress >= 1 && wle::wle_num(e, bar, wle::slot::width) >= target - 5) orb_update_apply(w.orb);
}

// The login window's look follows whether the typed name has an account, once the
// service has answered and neither the guest hint nor the password box is moving.
void guest_switch(Windows& w) {
    if (w.__xls_username_get.empty()) return;
    const double answer = orb_login_player_has_account(w.orb, w.__xls_username_get);
    if (answer == -1) return;
    wle::Engine& e = w.engine;
    const wle::ElementId guest = wle::wle_find(e, w.__xls_window, "login.guest");
    const wle::ElementId password = wle::wle_find(e, w.__xls_window, "login.password");
    if (guest == wle::none || password == wle::none) return;
    if (wle::wle_true(wle::wle_num(e, guest, wle::slot::tween)) ||
        wle::wle_true(wle::wle_num(e, password, wle::slot::tween)))
        return;
    const bool account_look = answer == 1 || w.__ls_allow_guest == 0;
    windows_guard([&] {
        wle::wle_perform(e, w.__xls_window, account_look ? wle::slot::on_unspecial : wle::slot::on_special, true);
    });
    w.__xls_username_get.clear();
}

void drain_events(Windows& w) {
    wle::Engine& e = w.engine;
    while (!wle::wle_event_empty(e)) {
        const wle::ElementId el = wle::wle_event_element(e);
        const std::string name = wle::wle_event_name(e);
        windows_guard([&] { XHandler(w, el, name); });
        wle::wle_event_dequeue(e);
    }
}

}  // namespace

Area window_area(const Windows& w) {
    const rt::Game& g = w.orb.game;
    return {w.__xw_x1, w.__xw_y1, w.__xw_x2 == -1 ? g.room_width() : w.__xw_x2,
            w.__xw_y2 == -1 ? g.room_height() : w.__xw_y2};
}

void XWindow_totalstep(Windows& w) {
    windows_sync_host(w);
    wle::Engine& e = w.engine;

    ++w.__timer;
    const int speed = w.orb.game.room_speed();
    if (speed > 0 && w.__timer % speed == 0 && w.__xus_open == 1) update_bar(w);

    Area a = window_area(w);
    e.__zoom_focus_pos *= 0.95;

    // The keyboard first: the other windows stay above its frame. It only ever lowers
    // the bottom of the area the game set, never moves it down past that.
    if (w.__xkb_open == 1) {
        tick(w, wt_keyboard, a);
        const wle::ElementId frame = wle::wle_find(e, w.__xkb_window, "window");
        if (frame != wle::none) a.y2 = std::min(a.y2, wle::wle_num(e, frame, wle::slot::y1));
    }

    if (w.__xms_open == 1) {
        tick(w, wt_message, a);
        if (w.__xms_waittime > 0 && --w.__xms_waittime == 0)
            windows_guard([&] { wle::wle_close(e, w.__xms_window); });
    }

    // A focused box above the room pulls the windows down (the shift is 0 or negative).
    a.y1 -= 2 * e.__zoom_focus_pos;

    guest_switch(w);

    for (WindowType t : {wt_login, wt_register, wt_friends, wt_statistics, wt_update, wt_achievements, wt_highscore})
        tick(w, t, a);

    drain_events(w);
}

void XWindow_totaldraw(Windows& w) {
    windows_sync_host(w);
    constexpr std::array<WindowType, window_type_count> order = {
        wt_login, wt_register, wt_highscore, wt_achievements, wt_statistics, wt_friends, wt_update, wt_message,
        wt_keyboard};
    for (WindowType t : order) {
        if (!w.is_open(t)) continue;
        if (!windows_guard([&] { wle::wle_draw(w.engine, w.root(t), 1, true); })) w.open(t) = 0;
    }
}

}  // namespace service::windows
