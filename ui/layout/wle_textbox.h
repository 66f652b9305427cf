// ui/layout/wle_textbox.h
// Text box editing inside the step: focusing by a press, typed characters, Backspace
// and Delete with key repeat, the caret and the selection (Left and Right, Shift,
// the mouse), the Tab and Enter chain and "submit"; and the caret search that turns
// a pointer position into a caret position. Positions are 1-based, between
// characters, and counted in characters (UTF-8 code points), not bytes.
#pragma once

#include "ui/layout/wle_engine.h"
#include "ui/layout/wle_input.h"
#include "ui/layout/wle_step.h"

#include <string>
#include <string_view>

namespace wle {

// The step of one text box reached by the walk (after its pointer test).
void wle_textbox_step(Engine& e, ElementId box, const FrameInput& in, const PointerState& ps);

// The caret position nearest to pointer x px in the box's text drawn unscaled and
// centred in the box (a password box's text counted as stars); 1 to length + 1.
int wle_caret_search(Engine& e, ElementId box, double px);

// The text as a text box shows it: one "*" per character for a password box.
std::string wle_shown_text(const Engine& e, ElementId box);

// The first n characters of a UTF-8 text.
std::string_view wle_utf8_prefix(std::string_view s, int n);

}  // namespace wle
