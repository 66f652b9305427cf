// service/windows/orb_show_message.cpp
// The toast's show, queue and next text. Its countdown runs in the per-frame tick.
#include "service/windows/orb_show_message.h"

#include "runtime/game.h"
#include "service/orb_errors.h"
#include "service/orb_state.h"
#include "service/windows/orb_show.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

namespace service::windows {

namespace {

// Texts beyond this wait no more: the oldest waiting one is dropped (at five seconds a
// toast, the queue already holds minutes of them).
constexpr size_t max_queued_toasts = 32;

// Puts the text into the toast and slides it in; false (after the fatal dialog) when
// the document has no `message.title`.
bool show_text(Windows& w, const std::string& text) {
    const wle::ElementId title = wle::wle_find(w.engine, w.__xms_window, "message.title");
    if (title == wle::none) {
        XRelay_fatal(w.orb, "Message screen needs a 'message.title'-element to function properly");
        return false;
    }
    wle::wle_put(w.engine, title, wle::slot::text, text);
    wle::wle_put(w.engine, title, wle::slot::content_changed, 1);  // the toast takes the new text's width
    w.__xms_waittime = 5 * w.orb.game.room_speed();
    wle::wle_show(w.engine, w.__xms_window);
    return true;
}

}  // namespace

void orb_show_message(Windows& w, const std::string& text) {
    if (window_root_loaded(w, wt_message) == wle::none) return;
    if (w.__xmessage_queue.empty() && (w.__xms_waittime <= 0 || w.__xms_open != 1)) {
        if (show_text(w, text)) w.__xms_open = 1;
    } else {
        if (w.__xmessage_queue.size() >= max_queued_toasts) w.__xmessage_queue.pop_front();
        w.__xmessage_queue.push_back(text);
    }
}

bool toast_next(Windows& w) {
    if (w.__xmessage_queue.empty()) return false;
    const std::string text = std::move(w.__xmessage_queue.front());
    w.__xmessage_queue.pop_front();
    return show_text(w, text);
}

}  // namespace service::windows
