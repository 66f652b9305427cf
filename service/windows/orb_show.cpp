// service/windows/orb_show.cpp
// The window registry and the settings.
#include "service/windows/orb_show.h"

#include "service/orb_errors.h"
#include "service/orb_state.h"
#include "service/windows/window_documents.h"
#include "service/windows/windows_attach.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"

#include <string>

namespace service::windows {

bool orb_show_replace(Windows& w, double type, std::string_view document) {
    XRelay_debug(w.orb, "Replacing window " + rt::format_number(type));
    // The type arrives as a plain number, so it is checked before the cast below turns it into an
    // index for the window's root.
    if (!is_window_type(type)) {
        XRelay_fatal(w.orb, "Unknown window to replace: " + rt::format_number(type) + "; Must be a wt_* constant.");
        return false;
    }
    windows_sync_host(w);  // the first layouts are over the present room
    wle::ElementId loaded = wle::none;
    // Loading comes before any change to the registry: if the document has an error, the old root
    // is still in its slot and the old window goes on working.
    if (!windows_guard([&] { loaded = wle::wle_load(w.engine, document); })) return false;
    wle::ElementId& root = w.root(static_cast<WindowType>(type));
    const wle::ElementId old = root;
    // The slot is a reference into the registry, so this line makes the new tree the window's root
    // before the old one is destroyed.
    root = loaded;
    // The old tree is no longer ticked, drawn or found: free it, and the focus with it
    // when the focused box was in it.
    if (old != wle::none) {
        wle::wle_destroy(w.engine, old, false);
        // The focus is dropped only if its element went with the old tree; a focused box in
        // another window keeps it.
        if (!wle::wle_exists(w.engine, w.engine.__focus_item)) w.engine.__focus_item = wle::none;
    }
    return true;
}

int orb_show_isopen(Windows& w, double type) {
    if (!is_window_type(type)) {
        XRelay_fatal(w.orb, "Unknown window: " + rt::format_number(type) + "; Must be a wt_* constant.");
        return 0;
    }
    // For the list windows this is the flag show_list sets to 1 after a successful show.
    return w.open(static_cast<WindowType>(type));
}

void orb_show_set_position(Windows& w, double x1, double y1, double x2, double y2) {
    w.__xw_x1 = x1;
    w.__xw_y1 = y1;
    w.__xw_x2 = x2;
    w.__xw_y2 = y2;
}

void orb_show_set_constant(Windows& w, const rt::Value& name, const rt::Value& value) {
    wle::wle_set_constant(w.engine, name, value);
}

void orb_show_set_fonts(Windows& w, double title, double text, double small) {
    w.engine.__f_title = static_cast<rt::FontId>(title);
    w.engine.__f_text = static_cast<rt::FontId>(text);
    w.engine.__f_small = static_cast<rt::FontId>(small);
}

void orb_show_toggle_keyboard(Windows& w, const rt::Value& flag) {
    w.engine.__kb_when_tb = wle::wle_true(flag.to_number()) ? 1 : 0;
}

void orb_show_set_allowguest(Windows& w, const rt::Value& flag) {
    // A value that is not a number is reported and leaves the present setting as it was.
    if (!flag.is_number()) {
        XRelay_error(w.orb, "orb_show_set_allowguest expects the first parameter to be a real");
        return;
    }
    w.__ls_allow_guest = wle::wle_true(flag.number()) ? 1 : 0;
}

rt::Value global_constant(const Windows& w, std::string_view name) {
    const wle::ConstantMap* globals = w.engine.constant_maps.get(w.engine.__constant_map);
    if (!globals) return 0.0;
    // Names are looked up with their leading "@", as in "@txt_online".
    const auto it = globals->find(std::string(name));
    return it == globals->end() ? rt::Value(0.0) : it->second;
}

wle::ElementId window_root_loaded(Windows& w, WindowType type) {
    // A document put in place earlier by orb_show_replace is kept, since the built-in one is
    // loaded just for an empty slot. The slot is read again afterwards because orb_show_replace
    // fills it; after a failed load it is still none, and the next call tries again.
    if (w.root(type) == wle::none) orb_show_replace(w, type, window_document(type));
    return w.root(type);
}

}  // namespace service::windows
