// runtime/input.h
// Keyboard, mouse, wheel, the typed-character buffer and virtual keys, sampled once
// per frame. Events arrive in order and each frame sees a consistent slice of them:
// an event that would undo or reorder what the frame already holds (a second change of
// the same key or button, a click after typed text, typed text or a move after a click)
// waits, with everything after it, for the next frame. Key codes are the runtime's: 8 Backspace, 9 Tab, 13 Enter, 16 Shift,
// 17 Control, 18 Alt, 27 Escape, 32 Space, 37-40 Left/Up/Right/Down, 46 Delete,
// 48-57 digits, 65-90 letters by upper-case code, 112+ F-keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

namespace vk {
inline constexpr int nokey = 0, anykey = 1, backspace = 8, tab = 9, enter = 13, shift = 16, control = 17,
                     alt = 18, escape = 27, space = 32, pageup = 33, pagedown = 34, end = 35, home = 36,
                     left = 37, up = 38, right = 39, down = 40, insert = 45, delete_ = 46, f1 = 112;
}

enum class MouseButton { none = 0, left = 1, right = 2, middle = 3 };

// A rectangle of the GUI layer that acts as a key while pressed (touch or mouse).
struct VirtualKey {
    int id = 0;
    double x = 0, y = 0, w = 0, h = 0;
    int key = 0;
};

class Input {
public:
    // Per-frame queries.
    bool keyboard_check(int key) const;
    bool keyboard_check_pressed(int key) const;
    bool keyboard_check_released(int key) const;
    bool mouse_check_button(MouseButton b) const;
    bool mouse_check_button_pressed(MouseButton b) const;
    bool mouse_check_button_released(MouseButton b) const;
    bool mouse_wheel_up() const { return wheel_up_; }
    bool mouse_wheel_down() const { return wheel_down_; }

    // Typed characters since the buffer was last cleared (the game clears it itself);
    // the last character typed; the last key pressed.
    std::string keyboard_string;
    std::string keyboard_lastchar;
    int keyboard_lastkey = 0;
    int keyboard_key = 0;   // key held now, 0 when none

    // Pointer: window coordinates; the game maps them to room and GUI coordinates.
    double window_mouse_x = 0, window_mouse_y = 0;
    double mouse_x = 0, mouse_y = 0;          // room coordinates (through view 0)
    double gui_mouse_x = 0, gui_mouse_y = 0;  // GUI layer coordinates

    // Key mapping: a press of `from` counts as `to`.
    void keyboard_set_map(int from, int to);
    void keyboard_unset_map();

    // Virtual keys.
    int virtual_key_add(double x, double y, double w, double h, int key);
    void virtual_key_delete(int id);
    const std::vector<VirtualKey>& virtual_keys() const { return vkeys_; }

    // Feeding input: the platform (or a script in headless runs) reports raw events;
    // begin_frame turns them into this frame's pressed and released sets.
    void key_down(int key);
    void key_up(int key);
    void type_text(const std::string& utf8);
    void mouse_move(double window_x, double window_y);
    void mouse_down(MouseButton b);
    void mouse_up(MouseButton b);
    void wheel(int dy);  // > 0 up, < 0 down
    // Takes the events that waited for this frame (begin_frame does it too; the game
    // calls it first to map the pointer position they leave).
    void gather();
    void begin_frame();
    void clear();  // io_clear(): forgets everything held and pressed
    // Events held back for the coming frames.
    size_t waiting_events() const { return waiting_.size() + carried_.size(); }

private:
    struct Event {
        enum class Type { key_down, key_up, text, move, mouse_down, mouse_up, wheel } type;
        int value = 0;
        double x = 0, y = 0;
        std::string text;
    };
    // Whether the event can join the frame being gathered; else it waits.
    bool fits(const Event& e) const;
    void take(Event e);
    void apply(const Event& e);
    void apply_key_down(int key);
    void apply_key_up(int key);
    void apply_text(const std::string& utf8);
    void apply_mouse_down(MouseButton b);
    void apply_mouse_up(MouseButton b);
    int map(int key) const;
    std::vector<Event> waiting_;   // arrived after the frame being gathered filled up
    std::vector<Event> carried_;   // the next frame's, taken by gather()
    std::array<bool, 256> key_changed_{};
    std::array<bool, 4> button_changed_{};
    bool typed_ = false, clicked_ = false;
    std::array<bool, 256> held_{}, pressed_{}, released_{};
    std::array<bool, 256> raw_held_{}, raw_pressed_{}, raw_released_{};
    std::array<bool, 4> mheld_{}, mpressed_{}, mreleased_{};
    std::array<bool, 4> raw_mheld_{}, raw_mpressed_{}, raw_mreleased_{};
    bool wheel_up_ = false, wheel_down_ = false;
    int raw_wheel_ = 0;
    std::array<int, 256> keymap_{};
    std::vector<VirtualKey> vkeys_;
    std::array<bool, 256> vkey_held_{};
    int next_vkey_ = 1;
};

} // namespace rt
