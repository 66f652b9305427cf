// service/windows/windows_attach.cpp
// The engine's Host and the client's hooks into the windows.
#include "service/windows/windows_attach.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_errors.h"
#include "service/orb_state.h"
#include "service/windows/orb_show.h"
#include "service/windows/orb_show_keyboard.h"
#include "service/windows/orb_show_login.h"
#include "service/windows/orb_show_message.h"
#include "service/windows/xwindow_frame.h"
#include "ui/layout/wle_init.h"

namespace service::windows {

// Connects the layout engine and the client in both directions: the Host callbacks let the engine
// reach the game, and the client's hooks lead into the windows. The callbacks hold references to
// the Orb and the Windows object, so neither may move or go away while one can still run. Room
// values are copied and the canvas is a plain pointer, so they are only as fresh as the last sync.
void windows_sync_host(Windows& w) {
    rt::Game& g = w.orb.game;
    wle::Host& h = w.engine.host;
    h.metrics = &g.text_metrics();
    h.canvas = g.canvas();
    h.input = &g.input;
    h.clock = g.platform().clock.get();
    h.sprites = &g.sprites;
    h.room_width = g.room_width();
    h.room_height = g.room_height();
    h.room_speed = g.room_speed();
    h.debug = g.debug_mode;
}

void windows_attach(Orb& o, Windows& w) {
    wle::Host& h = w.engine.host;
    // Every error of a window document is fatal: the dialog, then the game ends.
    h.fatal = [&o](const std::string& message) { XRelay_fatal(o, message); };
    h.font_add = [&o](const wle::FontRequest& r) {
        rt::FontInfo info;
        // The face serves as both the font's name and its file.
        info.name = r.face;
        info.file = r.face;
        info.size = r.size;
        info.bold = r.bold;
        info.italic = r.italic;
        return o.game.fonts.add(info);
    };
    h.show_keyboard = [&w] { orb_show_keyboard(w); };
    h.surface_free = [&w](int surface) {
        // The canvas is looked up at call time, so the last synced one is used; a null canvas or a
        // surface that no longer exists is skipped.
        if (rt::Canvas* c = w.engine.host.canvas; c && c->surface_exists(surface)) c->surface_free(surface);
    };
    h.on_init = [&w] { w.reset_globals(); };
    h.keyboard_open = [&w] { return w.__xkb_open == 1; };

    o.hooks.wle_init = [&w](Orb&) {
        // The sync comes first, so the engine starts up with a filled Host instead of null
        // pointers.
        windows_sync_host(w);
        wle::wle_init(w.engine);
    };
    o.hooks.XWindow_totalstep = [&w](Orb&) { XWindow_totalstep(w); };
    o.hooks.XWindow_totaldraw = [&w](Orb&) { XWindow_totaldraw(w); };
    o.hooks.orb_show_set_position = [&w](Orb&, double x1, double y1, double x2, double y2) {
        orb_show_set_position(w, x1, y1, x2, y2);
    };
    o.hooks.orb_show_message = [&w](Orb&, const std::string& text) { orb_show_message(w, text); };
    o.hooks.XHandler_login_callback = [&w](Orb&, int code) { XHandler_login_callback(w, code); };
    o.hooks.XHandler_register_callback = [&w](Orb&, int code) { XHandler_register_callback(w, code); };
}

}  // namespace service::windows
