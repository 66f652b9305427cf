// ui/layout/wle_textbox.cpp
// Editing of the focused text box, run by the step when its walk reaches the box.
// The text is edited as code points, so a caret never splits a character. Caret and
// selection are kept within 1 .. length + 1 whatever other code wrote into them.
#include "ui/layout/wle_textbox.h"

#include "runtime/input.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_store.h"

#include <algorithm>
#include <cmath>

namespace wle {

namespace {

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + static_cast<size_t>(n) > s.size()) n = 1;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void remove_all(std::u32string& s, char32_t c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

// Key repeat: a held key acts at once, then after it has been down for more than
// `rp-speed` steps once every `rp-speed2` steps.
bool repeat(Engine& e, ElementId box, bool down, int steps_slot, int count_slot) {
    double h = wle_num(e, box, steps_slot);
    if (!down) {
        wle_put(e, box, steps_slot, 0);
        return false;
    }
    double c = wle_num(e, box, count_slot);
    bool act = false;
    if (h == 0) {
        act = true;
    } else if (h > wle_num(e, box, slot::rp_speed)) {
        c += 1;
        if (c >= wle_num(e, box, slot::rp_speed2)) {
            c = 0;
            act = true;
        }
    }
    wle_put(e, box, steps_slot, h + 1);
    wle_put(e, box, count_slot, c);
    return act;
}

// Removes the characters between two caret positions; returns the lower one.
int erase_between(std::u32string& t, int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b);
    t.erase(static_cast<size_t>(lo - 1), static_cast<size_t>(hi - lo));
    return lo;
}

int clamp_pos(int p, const std::u32string& t) { return std::clamp(p, 1, static_cast<int>(t.size()) + 1); }

double text_width(const Engine& e, rt::FontId font, std::string_view s) {
    return e.host.metrics ? e.host.metrics->string_width(font, s) : 0;
}

ElementId valid_or_none(const Engine& e, double id) {
    const int i = wle_int(id);
    return i >= 0 && wle_exists(e, i) ? i : none;
}

// Enter, or a first Tab: the focus moves along the Enter chain to the next box that
// is shown; a chain that ends raises "submit" for this box instead.
void enter_chain(Engine& e, ElementId box) {
    ElementId at = box;
    for (int hop = 0; hop < 100; ++hop) {
        const ElementId next = valid_or_none(e, wle_num(e, at, slot::next_enter));
        if (next == none) {
            wle_register_event(e, box, ev_submit);
            return;
        }
        at = next;
        if (wle_num(e, at, slot::alpha) > 0) break;
    }
    e.__focus_item = at;
    e.__enter_focus = at;
}

void edit(Engine& e, ElementId box, const FrameInput& in, const PointerState& ps) {
    const std::string stored = wle_slot(e, box, slot::text).to_string();
    std::u32string t = decode(stored);
    int s1 = clamp_pos(wle_int(wle_num(e, box, slot::select1)), t);
    int s2 = clamp_pos(wle_int(wle_num(e, box, slot::select2)), t);
    const bool password = wle_true(wle_num(e, box, slot::password));
    const bool spaces = wle_true(wle_num(e, box, slot::allow_spaces)) || password;

    if (rt::Input* input = e.host.input; input && !input->keyboard_string.empty()) {
        std::u32string typed = decode(input->keyboard_string);
        input->keyboard_string.clear();
        if (!spaces) remove_all(typed, U' ');
        if (!password) remove_all(typed, U'#');
        if (!typed.empty()) {
            if (s2 > s1) erase_between(t, s1, s2);
            t.insert(static_cast<size_t>(s1 - 1), typed);
            if (!spaces) remove_all(t, U' ');
            s1 += static_cast<int>(typed.size());
            const int limit = std::max(0, wle_int(wle_num(e, box, slot::length_limit)));
            if (t.size() > static_cast<size_t>(limit)) {
                t.resize(static_cast<size_t>(limit));
                s1 = std::min(s1, limit + 1);
            }
            s1 = clamp_pos(s1, t);
            s2 = s1;
            wle_put(e, box, slot::content_changed, 1);
        }
    }

    bool back = in.backspace;
    if (e.__tb_simulate_back == 1) {
        e.__tb_simulate_back = 0;
        back = true;
    }
    if (repeat(e, box, back, slot::rp_backspace, slot::rp_backspace_count)) {
        if (s1 != s2) s1 = erase_between(t, s1, s2);
        else if (s1 > 1) t.erase(static_cast<size_t>(--s1 - 1), 1);
    }
    if (back) {
        s1 = std::max(1, s1);
        s2 = s1;
        wle_put(e, box, slot::content_changed, 1);
    }

    if (repeat(e, box, in.delete_, slot::rp_delete, slot::rp_delete_count)) {
        if (s1 != s2) s1 = erase_between(t, s1, s2);
        else if (static_cast<size_t>(s1) <= t.size()) t.erase(static_cast<size_t>(s1 - 1), 1);
    }
    if (in.delete_) {
        s1 = std::max(1, s1);
        s2 = s1;
        wle_put(e, box, slot::content_changed, 1);
    }

    if (repeat(e, box, in.left, slot::rp_left, slot::rp_left_count)) s1 -= 1;
    if (in.left) {
        s1 = std::max(1, s1);
        if (!in.shift) s2 = s1;
    }
    if (repeat(e, box, in.right, slot::rp_right, slot::rp_right_count)) s2 += 1;
    if (in.right) {
        s2 = std::min(static_cast<int>(t.size()) + 1, s2);
        if (!in.shift) s1 = s2;
    }

    // The box that the chain gave the focus in this tick leaves its Enter alone: one
    // press moves the focus by one box, and "submit" comes only where the chain ends.
    const bool enter = in.enter_pressed && e.__enter_focus != box;
    if (enter || (in.tab && e.__tab_pressed == 0)) enter_chain(e, box);
    if (in.tab) {
        const ElementId next = valid_or_none(e, wle_num(e, box, slot::next_tab));
        if (e.__tab_pressed == 0 && next != none) e.__focus_item = next;
        e.__tab_pressed = 1;
    } else {
        e.__tab_pressed = 0;
    }

    // The caret search reads the stored text, so it runs on what was stored so far
    // in this step; the text is stored below.
    if (in.left_pressed && ps.under) {
        wle_put(e, box, slot::text, encode(t));
        s1 = s2 = wle_caret_search(e, box, in.px);
    } else if (in.left_held && ps.under) {
        wle_put(e, box, slot::text, encode(t));
        s2 = wle_caret_search(e, box, in.px);
    }
    if ((in.left_released || in.shift_released) && s2 < s1) std::swap(s1, s2);

    wle_put(e, box, slot::select1, clamp_pos(s1, t));
    wle_put(e, box, slot::select2, clamp_pos(s2, t));
    std::string now = encode(t);
    if (now != stored) {
        wle_put(e, box, slot::text, std::move(now));
        wle_register_event(e, box, ev_keypress);
    }
}

}  // namespace

std::string_view wle_utf8_prefix(std::string_view s, int n) {
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}

std::string wle_shown_text(const Engine& e, ElementId box) {
    std::string text = wle_slot(e, box, slot::text).to_string();
    if (wle_true(wle_num(e, box, slot::password))) return std::string(static_cast<size_t>(wle_text_length(text)), '*');
    return text;
}

int wle_caret_search(Engine& e, ElementId box, double px) {
    const rt::FontId font = wle_element_font(e, box);
    const std::string m = wle_shown_text(e, box);
    const int length = wle_text_length(m);
    const double aim =
        px - ((wle_num(e, box, slot::x1) + wle_num(e, box, slot::x2)) / 2 - text_width(e, font, m) / 2);
    int lo = 0, hi = length + 1, g = 0;
    std::string probe;
    for (int i = 0; i < 32; ++i) {
        g = (lo + hi) / 2;
        probe.assign(wle_utf8_prefix(m, g));
        probe.push_back(' ');
        const double d = text_width(e, font, probe);
        if (std::fabs(d - aim) <= 5 || lo == hi) break;
        if (d < aim) lo = g;
        else if (d > aim) hi = g;
    }
    return std::clamp(g + 1, 1, length + 1);
}

void wle_textbox_step(Engine& e, ElementId box, const FrameInput& in, const PointerState& ps) {
    if (box != e.__focus_item) {
        // A press focuses the box; the caret is placed from the next step on.
        if (in.left_pressed && ps.under) wle_focus(e, box);
        return;
    }
    edit(e, box, in, ps);
}

}  // namespace wle
