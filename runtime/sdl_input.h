// runtime/sdl_input.h
// SDL events into the game's Input: keys mapped to the runtime's key codes, text
// typed, mouse in logical (GUI) coordinates, the wheel.
#pragma once

#include "runtime/game.h"

union SDL_Event;

namespace rt {

// SDL key code to the runtime's key code (0 when it has none).
int sdl_key_to_code(int sdl_keycode);
// Feeds one event; false when it asks the program to quit.
bool feed_sdl_event(Game& g, const SDL_Event& e);
// Feeds every pending event; false when the window was closed.
bool pump_sdl_events(Game& g);

} // namespace rt
