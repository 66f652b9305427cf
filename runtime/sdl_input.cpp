// runtime/sdl_input.cpp: SDL events into the game's Input.
#include "runtime/sdl_input.h"

#include <SDL2/SDL.h>

namespace rt {

// Turns SDL events into calls on the game's input object. The pump drains SDL's queue and hands
// each event to the feed function, which translates keys through this table and mouse buttons
// through a small switch. A key without an entry comes back as 0, and the feed function drops it.
// The false that marks a quit event travels up through the pump to its caller.
int sdl_key_to_code(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::f1 + (k - SDLK_F1);
    // Keypad 1 to 9 are consecutive in SDL, so keypad 7 gives 97 + 6 = 103. SDL numbers keypad 0
    // after 9, which is why it has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return vk::backspace;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return vk::enter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::control;
    case SDLK_LALT: case SDLK_RALT: return vk::alt;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAGEUP: return vk::pageup;
    case SDLK_PAGEDOWN: return vk::pagedown;
    case SDLK_END: return vk::end;
    case SDLK_HOME: return vk::home;
    case SDLK_LEFT: return vk::left;
    case SDLK_UP: return vk::up;
    case SDLK_RIGHT: return vk::right;
    case SDLK_DOWN: return vk::down;
    case SDLK_INSERT: return vk::insert;
    case SDLK_DELETE: return vk::delete_;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

namespace {
MouseButton button_of(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::left;
    case SDL_BUTTON_RIGHT: return MouseButton::right;
    case SDL_BUTTON_MIDDLE: return MouseButton::middle;
    default: return MouseButton::none;
    }
}
} // namespace

bool feed_sdl_event(Game& g, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
        // Auto-repeat is the game's business (text boxes count held frames); a held key
        // is one press.
        if (e.key.repeat) break;
        // Code 0 is false here, so an unmapped key reaches the input neither as a press nor as a
        // release.
        if (const int k = sdl_key_to_code(e.key.keysym.sym)) g.input.key_down(k);
        break;
    case SDL_KEYUP:
        if (const int k = sdl_key_to_code(e.key.keysym.sym)) g.input.key_up(k);
        break;
    case SDL_TEXTINPUT:
        // "#" breaks lines in every drawn text, so it cannot be typed.
        {
            std::string t;
            // Filtering byte by byte cannot split a UTF-8 character, since every byte of a
            // multi-byte sequence is 0x80 or above.
            for (const char* p = e.text.text; *p; ++p)
                if (*p != '#') t.push_back(*p);
            g.input.type_text(t);
        }
        break;
    case SDL_MOUSEMOTION: g.input.mouse_move(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        // The position goes in before the button, so the click lands where the event happened even
        // if no motion event came first.
        g.input.mouse_move(e.button.x, e.button.y);
        g.input.mouse_down(button_of(e.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        g.input.mouse_move(e.button.x, e.button.y);
        g.input.mouse_up(button_of(e.button.button));
        break;
    // Only the direction counts: a scroll of 3 arrives as 1.
    case SDL_MOUSEWHEEL: g.input.wheel(e.wheel.y > 0 ? 1 : e.wheel.y < 0 ? -1 : 0); break;
    default: break;
    }
    return true;
}

bool pump_sdl_events(Game& g) {
    SDL_Event e;
    bool keep = true;
    // A quit event does not end the loop; events queued behind it are still delivered.
    while (SDL_PollEvent(&e))
        if (!feed_sdl_event(g, e)) keep = false;
    return keep;
}

} // namespace rt
