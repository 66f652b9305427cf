// game/players/core/screen_keyboard.cpp
// The keyboard stand-in over the physical keyboard (see screen_keyboard.h).
#include "game/players/core/screen_keyboard.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/services.h"

namespace game {

namespace {

// The keyboard text last reported, kept by the stand-in (it remembers what it was shown with).
const std::string* shown_text(rt::Game& g) {
    auto* kb = dynamic_cast<rt::StandinScreenKeyboard*>(g.platform().keyboard.get());
    return kb ? &kb->text() : nullptr;
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

void keyboard_virtual_show(rt::Game& g, const std::string& text) {
    g.input.keyboard_string = text;
    if (auto& kb = g.platform().keyboard) kb->show(text);
}

void keyboard_virtual_hide(rt::Game& g) {
    if (auto& kb = g.platform().keyboard) kb->hide();
}

bool keyboard_virtual_visible(rt::Game& g) {
    const auto& kb = g.platform().keyboard;
    return kb && kb->visible();
}

KeyboardReport keyboard_virtual_poll(rt::Game& g) {
    KeyboardReport r;
    auto& kb = g.platform().keyboard;
    if (!kb || !kb->visible()) {
        r.hidden = true;
        return r;
    }
    if (g.input.keyboard_check_pressed(rt::vk::escape)) {
        kb->hide();
        r.hidden = true;
        return r;
    }
    r.text = g.input.keyboard_string;
    const std::string* last = shown_text(g);
    if (!last || *last != r.text) {
        r.changed = true;
        kb->show(r.text);   // the stand-in now remembers this text as the keyboard's
    }
    r.return_key = g.input.keyboard_check_pressed(rt::vk::enter);
    return r;
}

size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

namespace {
// Byte offset of character `chars` (the end when the text is shorter).
size_t byte_offset(const std::string& s, size_t chars) {
    size_t i = 0, n = 0;
    while (i < s.size()) {
        if (!continuation(s[i])) {
            if (n == chars) return i;
            ++n;
        }
        ++i;
    }
    return s.size();
}
} // namespace

std::string utf8_prefix(const std::string& s, size_t chars) { return s.substr(0, byte_offset(s, chars)); }

std::string utf8_from(const std::string& s, size_t first_char) { return s.substr(byte_offset(s, first_char)); }

} // namespace game
