// service/windows/orb_show_update.cpp
// The update window's show; its once-a-second bar refresh is in the per-frame tick.
#include "service/windows/orb_show_update.h"

#include "runtime/game.h"
#include "service/orb_state.h"
#include "service/orb_time.h"
#include "service/windows/orb_show.h"
#include "ui/layout/wle_tween.h"

namespace service::windows {

void orb_show_update(Windows& w) {
    if (orb_update_check(w.orb) != 1) return;
    if (window_root_loaded(w, wt_update) == wle::none) return;
    orb_update_start(w.orb);
    if (w.orb.game.ending()) return;  // the start's fatal error ends the game
    wle::wle_show(w.engine, w.__xus_window);
    w.__xus_open = 1;
}

}  // namespace service::windows
