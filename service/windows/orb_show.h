// service/windows/orb_show.h
// The window registry and the settings of the windows: replacing a window's document,
// asking whether a window is open, the window area, the global layout constants, the
// fonts, keyboard-on-focus and guest logins.
#pragma once

#include "runtime/value.h"
#include "service/windows/windows_state.h"

#include <string_view>

namespace service::windows {

// Loads the document as the window of that type, in place of the one it had (whose
// tree is freed); the open flag stays. An unknown type is fatal. False when nothing
// was loaded (unknown type, or an error in the document, reported as fatal).
bool orb_show_replace(Windows& w, double type, std::string_view document);
// The open flag of the type (0 or 1); an unknown type is fatal (answers 0).
int orb_show_isopen(Windows& w, double type);

void orb_show_set_position(Windows& w, double x1, double y1, double x2, double y2);
void orb_show_set_constant(Windows& w, const rt::Value& name, const rt::Value& value);
void orb_show_set_fonts(Windows& w, double title, double text, double small);
void orb_show_toggle_keyboard(Windows& w, const rt::Value& flag);
void orb_show_set_allowguest(Windows& w, const rt::Value& flag);

// The value a global layout constant ("@name") has now; 0 when there is none.
rt::Value global_constant(const Windows& w, std::string_view name);

// The window's root, loading its built-in document when none is loaded yet; -1 when
// the document could not be loaded.
wle::ElementId window_root_loaded(Windows& w, WindowType type);

}  // namespace service::windows
