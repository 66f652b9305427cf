// game/players/core/screen_keyboard.h
// The on-screen text keyboard as the game's text fields use it. The device keyboard is
// the runtime's stand-in (rt::ScreenKeyboard), which only knows whether it is shown and
// the text it was shown with; here it is driven by the physical keyboard: while it is
// shown, the typed-character buffer (Backspace included) is its text, Enter is its
// return key and Escape hides it.
#pragma once

#include <string>

namespace rt {
class Game;
}

namespace game {

// What the keyboard reports to the field that has the focus, once per step.
struct KeyboardReport {
    bool changed = false;      // its text changed since the last poll
    bool hidden = false;       // it is not shown
    bool return_key = false;   // its return key went down this frame
    std::string text;          // its current text
};

// Shows the keyboard with the field's text as its starting text.
void keyboard_virtual_show(rt::Game& g, const std::string& text);
void keyboard_virtual_hide(rt::Game& g);
bool keyboard_virtual_visible(rt::Game& g);
// The keyboard's state for this step; the caller (the field with the focus) acts on it.
KeyboardReport keyboard_virtual_poll(rt::Game& g);

// Text helpers of the fields, by characters (UTF-8 code points), never cutting a character.
size_t utf8_length(const std::string& s);
std::string utf8_prefix(const std::string& s, size_t chars);
std::string utf8_from(const std::string& s, size_t first_char);

} // namespace game
