// runtime/window_dialogs.h
// Dialogs in the game window: messages, yes/no questions and text and number prompts as a
// modal box drawn in the game over its dimmed picture (dialog_box.h), answered by a click
// on its buttons or by keys. Each blocks the game until answered; no frame runs meanwhile. The asynchronous
// forms block the same way and deliver their answer at the start of the next frame.
#pragma once

#include "runtime/instance.h"
#include "runtime/platform.h"
#include "runtime/sdl_canvas.h"

#include <vector>

namespace rt {

struct DialogBox;

class WindowDialogs final : public Dialogs {
public:
    WindowDialogs(WindowCanvas& canvas, Game& game) : canvas_(canvas), game_(game) {}
    void show_message(std::string_view text) override;
    bool show_question(std::string_view text) override;
    std::string get_string(std::string_view prompt, std::string_view def) override;
    double get_integer(std::string_view prompt, double def) override;
    int get_string_async(std::string_view prompt, std::string_view def) override;
    int get_integer_async(std::string_view prompt, double def) override;
    int show_question_async(std::string_view text) override;
    int show_message_async(std::string_view text) override;
    void show_error(std::string_view text, bool fatal) override;
    void poll(Game& g) override;

private:
    // The modal prompt; false when cancelled.
    bool prompt(std::string_view caption, std::string& value, bool numeric);
    // Shows the box until answered; true when accepted (OK, Yes).
    bool modal(DialogBox& box, bool numeric);
    WindowCanvas& canvas_;
    Game& game_;
    std::vector<DialogEvent> ready_;
    int next_id_ = 1;
    bool fatal_ = false;
};

} // namespace rt
