// runtime/dialog_box.h
// The look of the runtime's modal dialogs (messages, yes/no questions, text and number
// prompts): a box in the middle of the screen over the game's picture, dimmed, with the
// text in the game's dialog font, a field for a prompt, and buttons that a click or a key
// answers (Enter the first, Escape the last; Y and N for a question).
#pragma once

#include "runtime/canvas.h"
#include "runtime/text_metrics.h"

#include <string>
#include <vector>

namespace rt {

struct DialogButton {
    std::string caption;
    double x = 0, y = 0, w = 0, h = 0;
    bool accept = false;   // OK and Yes accept; No and Cancel do not
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct DialogBox {
    enum class Kind { message, question, prompt };
    Kind kind = Kind::message;
    std::string text;
    std::string value;   // what a prompt's field holds
    bool caret = true;   // a prompt's caret, blinking
    // Laid out by layout(): the box, its text's top and a prompt's field.
    double x = 0, y = 0, w = 0, h = 0, text_top = 0, field_y = 0;
    std::vector<DialogButton> buttons;

    void layout(const TextMetrics& m, FontId font, int screen_w, int screen_h);
    const DialogButton* button_at(double px, double py) const;
};

// Dims what the canvas holds and draws the box over it; `hovered` is drawn lit.
void draw_dialog_box(Canvas& c, const TextMetrics& m, FontId font, const DialogBox& d,
                     const DialogButton* hovered = nullptr);

} // namespace rt
