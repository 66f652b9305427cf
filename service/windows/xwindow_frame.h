// service/windows/xwindow_frame.h
// The two per-frame hooks of the windows, called by the client's driver: the tick of
// every open window (with the update bar, the toast's countdown, the login window's
// guest switch and the hand-over of the interface events), and their drawing.
#pragma once

#include "service/windows/windows_state.h"

namespace service::windows {

// One frame of the windows. Runs every frame, also before the client is configured.
void XWindow_totalstep(Windows& w);
// Draws every open window: login, register, highscore, achievements, statistics,
// friends, update, message toast, keyboard (on top).
void XWindow_totaldraw(Windows& w);

// The window area of this frame before the keyboard bounds it: -1 in x2 or y2 is the
// room's width or height.
struct Area {
    double x1, y1, x2, y2;
};
Area window_area(const Windows& w);

}  // namespace service::windows
