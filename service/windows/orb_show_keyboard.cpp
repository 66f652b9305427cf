// service/windows/orb_show_keyboard.cpp
// The keyboard's show and its keys. A character key appends its text to the typed-
// character buffer, which the focused text box takes on its next step; the backspace
// key asks that box for one Backspace. The three key sets lie over one another, and a
// press reaches every element under the pointer, so a key types only while its set
// is fully shown (not sliding, not hidden). The shift key's look always shows the
// shift flag: the set changes perform special and unspecial down the whole window,
// and the shift key's look is put back to the flag afterwards.
#include "service/windows/orb_show_keyboard.h"

#include "runtime/game.h"
#include "service/orb_state.h"
#include "service/windows/orb_show.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <cctype>
#include <string>

namespace service::windows {

namespace {

bool is_key_set(const std::string& name) {
    return name == "normal-keys" || name == "num-keys" || name == "extra-keys";
}

// Whether the key's set (its nearest ancestor that is a key set) is fully shown; a key
// outside every set counts as shown.
bool set_shown(const wle::Engine& e, wle::ElementId key) {
    for (wle::ElementId el = key; el >= 0 && static_cast<size_t>(el) < e.__winel.size();
         el = e.__winel[static_cast<size_t>(el)].parent) {
        const rt::Value& n = wle::wle_slot(e, el, wle::slot::name);
        if (n.is_string() && is_key_set(n.text()))
            return !wle::wle_is_tweening(e, el) && wle::wle_num(e, el, wle::slot::alpha) >= 1 &&
                   wle::wle_num(e, el, wle::slot::x_offset) == 0;
    }
    return true;
}

std::string cased(std::string text, bool upper) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 128) c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

void shift_look(Windows& w) {
    const wle::ElementId shift = wle::wle_find(w.engine, w.__xkb_window, "keyboard.shiftkey");
    wle::wle_perform(w.engine, shift, w.__xkb_shift == 1 ? wle::slot::on_special : wle::slot::on_unspecial, false);
}

}  // namespace

void orb_show_keyboard(Windows& w) {
    const wle::ElementId root = window_root_loaded(w, wt_keyboard);
    if (root == wle::none) return;
    wle::wle_show(w.engine, root);
    w.__xkb_open = 1;
}

void keyboard_press(Windows& w, wle::ElementId key, std::string_view name) {
    wle::Engine& e = w.engine;
    if (name == "keyboard.key") {
        if (!set_shown(e, key)) return;
        const std::string text = wle::wle_slot(e, key, wle::slot::text).to_string();
        w.orb.game.input.keyboard_string += cased(text, w.__xkb_shift == 1);
        if (w.__xkb_shift == 1) {
            w.__xkb_shift = 0;
            shift_look(w);
        }
    } else if (name == "keyboard.shiftkey") {
        if (!set_shown(e, key)) return;
        w.__xkb_shift = 1 - w.__xkb_shift;
        wle::wle_perform(e, key, w.__xkb_shift == 1 ? wle::slot::on_special : wle::slot::on_unspecial, false);
    } else if (name == "keyboard.backspacekey") {
        if (set_shown(e, key)) e.__tb_simulate_back = 1;
    } else if (name == "keyboard.closekey") {
        if (!set_shown(e, key)) return;
        wle::wle_close(e, w.__xkb_window);
        e.__focus_item = wle::none;
    } else if (name == "keyboard.numkey") {
        if (!set_shown(e, key)) return;
        wle::wle_perform(e, w.__xkb_window, wle::slot::on_extrawindow, true);
        wle::wle_perform(e, w.__xkb_window, wle::slot::on_unspecial, true);
        shift_look(w);
    } else if (name == "keyboard.normalkey") {
        if (!set_shown(e, key)) return;
        wle::wle_perform(e, w.__xkb_window, wle::slot::on_unextrawindow, true);
    } else if (name == "keyboard.extrakey") {
        if (!set_shown(e, key)) return;
        wle::wle_perform(e, w.__xkb_window, wle::slot::on_special, true);
        shift_look(w);
    }
}

}  // namespace service::windows
