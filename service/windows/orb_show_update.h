// service/windows/orb_show_update.h
// The update window: shown only after the service has announced an update. This build
// has no update download: starting the update ends the program with its fatal text,
// so the window is loaded but never shown.
#pragma once

#include "service/windows/windows_state.h"

namespace service::windows {

void orb_show_update(Windows& w);

}  // namespace service::windows
