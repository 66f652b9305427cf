// runtime/input.cpp: raw input events become each frame's held, pressed and
// released sets; key mapping applies as keys arrive; virtual keys act as keys while
// the left button (or a touch) holds them down.
#include "runtime/input.h"

#include <algorithm>

namespace rt {
namespace {

// Raw calls such as key_down become events that go through take, which applies them to the raw
// state of the frame being gathered or, when fits refuses, queues them in waiting_. begin_frame
// turns the raw state into the sets that the queries read, resets the per-frame marks and moves
// waiting_ to carried_, which the next gather replays in order. A key pressed and released between
// two frames thus shows as pressed in one frame and released in the next. The GUI pointer position
// has to be current before begin_frame, because virtual keys are tested against it.
bool valid_key(int k) { return k > 1 && k < 256; }   // 0 and 1 are nokey / anykey
size_t mb(MouseButton b) { return static_cast<size_t>(b); }
bool valid_mb(MouseButton b) { return b == MouseButton::left || b == MouseButton::right || b == MouseButton::middle; }

// Drops the last UTF-8 character of s.
void pop_utf8(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Bytes of the form 10xxxxxx continue a character, so removal goes on until a byte of
        // another form is gone. For C3 A9, A9 is dropped first, then C3 ends the loop.
        if ((c & 0xC0) != 0x80) break;
    }
}

} // namespace

bool Input::keyboard_check(int key) const {
    if (key == vk::anykey) return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
    if (key == vk::nokey) return std::none_of(held_.begin(), held_.end(), [](bool b) { return b; });
    // The range check comes first because it also keeps the index inside the array.
    return valid_key(key) && held_[static_cast<size_t>(key)];
}
bool Input::keyboard_check_pressed(int key) const {
    if (key == vk::anykey) return std::any_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; });
    if (key == vk::nokey) return std::none_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; });
    return valid_key(key) && pressed_[static_cast<size_t>(key)];
}
bool Input::keyboard_check_released(int key) const {
    if (key == vk::anykey) return std::any_of(released_.begin(), released_.end(), [](bool b) { return b; });
    if (key == vk::nokey) return std::none_of(released_.begin(), released_.end(), [](bool b) { return b; });
    return valid_key(key) && released_[static_cast<size_t>(key)];
}
bool Input::mouse_check_button(MouseButton b) const { return valid_mb(b) && mheld_[mb(b)]; }
bool Input::mouse_check_button_pressed(MouseButton b) const { return valid_mb(b) && mpressed_[mb(b)]; }
bool Input::mouse_check_button_released(MouseButton b) const { return valid_mb(b) && mreleased_[mb(b)]; }

void Input::keyboard_set_map(int from, int to) {
    if (valid_key(from) && valid_key(to)) keymap_[static_cast<size_t>(from)] = to;
}
void Input::keyboard_unset_map() { keymap_.fill(0); }
int Input::map(int key) const {
    if (!valid_key(key)) return key;
    // Zero means unmapped, which is unambiguous because keyboard_set_map refuses 0 as a target.
    // Maps do not chain: with A to B and B to C, pressing A gives B.
    const int m = keymap_[static_cast<size_t>(key)];
    return m ? m : key;
}

int Input::virtual_key_add(double x, double y, double w, double h, int key) {
    const int id = next_vkey_++;
    vkeys_.push_back(VirtualKey{id, x, y, w, h, key});
    return id;
}
void Input::virtual_key_delete(int id) {
    vkeys_.erase(std::remove_if(vkeys_.begin(), vkeys_.end(), [id](const VirtualKey& v) { return v.id == id; }),
                 vkeys_.end());
}

bool Input::fits(const Event& e) const {
    if (!waiting_.empty() || !carried_.empty()) return false;   // nothing overtakes a waiting event
    switch (e.type) {
    case Event::Type::key_down:
    case Event::Type::key_up: {
        // Backspace edits the typed text, so it keeps its place after a click like typing.
        const int k = map(e.value);
        if (k == vk::backspace && clicked_) return false;
        // The mark is kept by mapped code, so two keys mapped to the same code count as one key
        // here.
        return !(valid_key(k) && key_changed_[static_cast<size_t>(k)]);
    }
    case Event::Type::text: return !clicked_;
    // A move after a click waits so that the game handles the click at the position where it
    // happened.
    case Event::Type::move: return !clicked_;
    case Event::Type::mouse_down:
    case Event::Type::mouse_up: {
        const auto b = static_cast<MouseButton>(e.value);
        // A click after typing waits, so the game handles the typed text before the click can
        // change what it belongs to.
        return !typed_ && !(valid_mb(b) && button_changed_[mb(b)]);
    }
    // Wheel steps are only summed, so their order within the frame does not matter.
    case Event::Type::wheel: return true;
    }
    return true;
}

void Input::take(Event e) {
    if (fits(e)) {
        apply(e);
        return;
    }
    // Bounded: a flood of events that never fit one frame loses its oldest ones.
    constexpr size_t kMaxWaiting = 4096;
    if (waiting_.size() >= kMaxWaiting) waiting_.erase(waiting_.begin());
    waiting_.push_back(std::move(e));
}

void Input::apply(const Event& e) {
    switch (e.type) {
    case Event::Type::key_down: apply_key_down(e.value); break;
    case Event::Type::key_up: apply_key_up(e.value); break;
    case Event::Type::text: apply_text(e.text); break;
    case Event::Type::move:
        window_mouse_x = e.x;
        window_mouse_y = e.y;
        break;
    case Event::Type::mouse_down: apply_mouse_down(static_cast<MouseButton>(e.value)); break;
    case Event::Type::mouse_up: apply_mouse_up(static_cast<MouseButton>(e.value)); break;
    case Event::Type::wheel: raw_wheel_ += e.value; break;
    }
}

void Input::key_down(int key) { take({Event::Type::key_down, key, 0, 0, {}}); }
void Input::key_up(int key) { take({Event::Type::key_up, key, 0, 0, {}}); }
void Input::type_text(const std::string& utf8) {
    // Empty text must stop here: apply_text takes size() - 1 as an index, which would wrap around.
    if (!utf8.empty()) take({Event::Type::text, 0, 0, 0, utf8});
}
void Input::mouse_move(double window_x, double window_y) { take({Event::Type::move, 0, window_x, window_y, {}}); }
void Input::mouse_down(MouseButton b) { take({Event::Type::mouse_down, static_cast<int>(b), 0, 0, {}}); }
void Input::mouse_up(MouseButton b) { take({Event::Type::mouse_up, static_cast<int>(b), 0, 0, {}}); }
void Input::wheel(int dy) { take({Event::Type::wheel, dy, 0, 0, {}}); }

void Input::apply_key_down(int key) {
    key = map(key);
    if (!valid_key(key)) return;
    const auto k = static_cast<size_t>(key);
    if (!raw_held_[k]) {   // auto-repeat of a held key is not a new press
        raw_pressed_[k] = true;
        key_changed_[k] = true;
    }
    raw_held_[k] = true;
    keyboard_lastkey = key;
    // The typed-character buffer loses its last character on Backspace, as typing does.
    if (key == vk::backspace) {
        // This stands outside the new-press test, so auto-repeat of a held Backspace goes on
        // deleting.
        pop_utf8(keyboard_string);
        typed_ = true;
    }
}
void Input::apply_key_up(int key) {
    key = map(key);
    if (!valid_key(key)) return;
    const auto k = static_cast<size_t>(key);
    // A release without a known press, as after clear, is not reported.
    if (raw_held_[k]) {
        raw_released_[k] = true;
        key_changed_[k] = true;
    }
    raw_held_[k] = false;
}
void Input::apply_text(const std::string& utf8) {
    typed_ = true;
    keyboard_string += utf8;
    // The buffer is bounded: typing far ahead of the consumer keeps the latest text.
    constexpr size_t kMax = 1024;
    if (keyboard_string.size() > kMax) {
        // At 1030 bytes the cut starts at 6, then moves past continuation bytes so that the kept
        // text does not begin inside a character.
        size_t cut = keyboard_string.size() - kMax;
        while (cut < keyboard_string.size() && (static_cast<unsigned char>(keyboard_string[cut]) & 0xC0) == 0x80) ++cut;
        keyboard_string.erase(0, cut);
    }
    // Walks back from the last byte to the first byte of the last character.
    size_t last = utf8.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80) --last;
    keyboard_lastchar = utf8.substr(last);
}
void Input::apply_mouse_down(MouseButton b) {
    if (!valid_mb(b)) return;
    if (!raw_mheld_[mb(b)]) {
        raw_mpressed_[mb(b)] = true;
        button_changed_[mb(b)] = true;
        clicked_ = true;
    }
    raw_mheld_[mb(b)] = true;
}
void Input::apply_mouse_up(MouseButton b) {
    if (!valid_mb(b)) return;
    if (raw_mheld_[mb(b)]) {
        raw_mreleased_[mb(b)] = true;
        button_changed_[mb(b)] = true;
        clicked_ = true;
    }
    raw_mheld_[mb(b)] = false;
}

void Input::begin_frame() {
    gather();
    // This is a reference, so it shows the previous frame only because vkey_held_ is assigned
    // after the loop.
    const auto& prev_vkey = vkey_held_;
    std::array<bool, 256> vheld{};
    const bool touching = raw_mheld_[mb(MouseButton::left)];
    if (touching) {
        for (const auto& v : vkeys_) {
            if (!valid_key(v.key)) continue;
            // The right and bottom edges are excluded, so a point on the border of two adjoining
            // keys presses one of them: x = 0 with w = 10 ends just below 10.
            if (gui_mouse_x >= v.x && gui_mouse_x < v.x + v.w && gui_mouse_y >= v.y && gui_mouse_y < v.y + v.h)
                vheld[static_cast<size_t>(v.key)] = true;
        }
    }
    keyboard_key = 0;
    for (size_t k = 0; k < 256; ++k) {
        const bool vpress = vheld[k] && !prev_vkey[k];
        const bool vrelease = !vheld[k] && prev_vkey[k];
        const bool was_held = held_[k];
        held_[k] = raw_held_[k] || vheld[k];
        // A virtual press of a key that is already held is no new press, while a real press counts
        // even when a virtual key holds the same code.
        pressed_[k] = (raw_pressed_[k] || vpress) && !(was_held && !raw_pressed_[k]);
        // A release is reported only when nothing holds the key any more: letting go of the real
        // key while the virtual one is still touched reports nothing until the touch ends.
        released_[k] = (raw_released_[k] || vrelease) && !held_[k];
        // The loop ascends, so the highest held code wins: with 16 and 65 held the result is 65.
        if (held_[k]) keyboard_key = static_cast<int>(k);
        if (vpress) keyboard_lastkey = static_cast<int>(k);
    }
    vkey_held_ = vheld;
    // Only the press and release marks last a single frame; raw_held_ stays set until the key goes
    // up.
    raw_pressed_.fill(false);
    raw_released_.fill(false);
    for (size_t b = 0; b < 4; ++b) {
        mheld_[b] = raw_mheld_[b];
        mpressed_[b] = raw_mpressed_[b];
        mreleased_[b] = raw_mreleased_[b];
    }
    raw_mpressed_.fill(false);
    raw_mreleased_.fill(false);
    // The net sum decides: two steps up and one down count as up, one each way as neither.
    wheel_up_ = raw_wheel_ > 0;
    wheel_down_ = raw_wheel_ < 0;
    raw_wheel_ = 0;
    // The events that waited make the next frame's slice, taken when it begins.
    key_changed_.fill(false);
    button_changed_.fill(false);
    typed_ = clicked_ = false;
    // The events are moved but not applied yet, because applying them would change the pointer and
    // the typed text during the current frame.
    carried_.insert(carried_.end(), std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
}

void Input::gather() {
    // After the game has called gather itself, carried_ is empty and the call in begin_frame
    // returns here.
    if (carried_.empty()) return;
    // The carried events go first, then those that arrived behind them since.
    std::vector<Event> events;
    // carried_ and waiting_ both have to be empty before take runs, since fits refuses everything
    // while either holds an event.
    events.swap(carried_);
    events.insert(events.end(), std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    for (auto& e : events) take(std::move(e));
}

void Input::clear() {
    held_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
    raw_held_.fill(false);
    raw_pressed_.fill(false);
    raw_released_.fill(false);
    mheld_.fill(false);
    mpressed_.fill(false);
    mreleased_.fill(false);
    raw_mheld_.fill(false);
    raw_mpressed_.fill(false);
    raw_mreleased_.fill(false);
    vkey_held_.fill(false);
    wheel_up_ = wheel_down_ = false;
    raw_wheel_ = 0;
    keyboard_key = 0;
    // Queued events go too, or they would press keys again in the next frame. The typed text, the
    // pointer position, the key map and the virtual keys are kept.
    waiting_.clear();
    carried_.clear();
    key_changed_.fill(false);
    button_changed_.fill(false);
    typed_ = clicked_ = false;
}

} // namespace rt
