// service/windows/windows_attach.h
// Wiring the windows to one client: the layout engine's Host (fatal dialog, fonts,
// text metrics, canvas, input, clock, room) taken from the client's game, and the
// client's hooks into this layer (wle_init, the two per-frame hooks, the window area,
// the toast, the two answers of the built-in login and register windows).
#pragma once

#include "service/windows/windows_state.h"


namespace service::windows {

// Sets the engine's Host and the client's hooks. The Windows object must outlive the
// client's use of the hooks. Call before orb_init, which runs wle_init through them.
void windows_attach(Orb& o, Windows& w);

// Takes the parts of the Host that follow the game from frame to frame: the room's
// size and speed, the canvas, the input, the debug mode.
void windows_sync_host(Windows& w);

// Runs fn; a document error raised inside (already reported through the fatal
// dialog) stops fn there and never leaves this layer. False when one was raised.
template <class Fn>
bool windows_guard(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const wle::FatalError&) {
        return false;
    }
}

}  // namespace service::windows
