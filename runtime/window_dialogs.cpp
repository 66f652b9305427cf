// runtime/window_dialogs.cpp: dialogs in the game window.
#include "runtime/window_dialogs.h"
#include "runtime/dialog_box.h"
#include "runtime/game.h"
#include "runtime/value.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace rt {
namespace {

// Restores the canvas' draw state after a dialog drew over it.
struct DrawStateGuard {
    // Copies the draw state on construction, so the guard must exist before the first change to
    // the canvas; modal creates it ahead of set_offset.
    explicit DrawStateGuard(RendererCanvas& c)
        : c_(c), color_(c.color()), alpha_(c.alpha()), font_(c.font()), h_(c.halign()), v_(c.valign()),
          dx_(c.offset_x()), dy_(c.offset_y()) {}
    ~DrawStateGuard() {
        c_.set_color(color_);
        c_.set_alpha(alpha_);
        c_.set_font(font_);
        c_.set_halign(h_);
        c_.set_valign(v_);
        c_.set_offset(dx_, dy_);
    }
    RendererCanvas& c_;
    Color color_;
    double alpha_;
    FontId font_;
    HAlign h_;
    VAlign v_;
    double dx_, dy_;
};

} // namespace

// Runs an event loop of its own until answer leaves -1, redrawing the box after each batch of
// events. Edits stay in d.value even when the result is false, so the caller decides whether to
// use them.
bool WindowDialogs::modal(DialogBox& d, bool numeric) {
    DrawStateGuard guard(canvas_);
    canvas_.set_offset(0, 0);
    const int w = canvas_.width(), h = canvas_.height();
    const FontId font = game_.dialog_font;
    const TextMetrics& m = game_.text_metrics();
    // The game's picture as it stands, drawn once and shown dimmed behind the box.
    const SurfaceId picture = canvas_.surface_create(w, h);
    // The picture is rendered once, ahead of the loop, and each pass only copies it. With a
    // negative surface id the box appears over plain black instead.
    if (picture >= 0 && canvas_.surface_set_target(picture)) {
        game_.draw_picture(canvas_);
        canvas_.surface_reset_target();
    }
    // Must come before the loop, which looks up buttons by position. hovered and pressed hold
    // button pointers across passes, so a new layout in the loop could leave them stale.
    d.layout(m, font, w, h);
    const DialogButton* hovered = nullptr;
    const DialogButton* pressed = nullptr;
    const bool question = d.kind == DialogBox::Kind::question, prompt = d.kind == DialogBox::Kind::prompt;
    int answer = -1;   // 1 accepted (OK, Yes), 0 not (Cancel, No, the window closed)
    while (answer < 0) {
        SDL_Event e;
        while (answer < 0 && SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                // Setting the answer ends the polling at once, so this loop does not take the
                // pushed event back out of the queue.
                SDL_PushEvent(&e);   // the main loop sees it after the dialog
                answer = 0;
                break;
            case SDL_MOUSEMOTION: hovered = d.button_at(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pressed = d.button_at(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const DialogButton* b = d.button_at(e.button.x, e.button.y);
                    // A click counts only when press and release hit the same button. Pressing on
                    // Yes and releasing on No, or outside both, answers nothing.
                    if (b && b == pressed) answer = b->accept ? 1 : 0;
                    pressed = nullptr;
                }
                break;
            case SDL_TEXTINPUT:
                if (!prompt) break;
                for (const char* p = e.text.text; *p; ++p) {
                    const char c = *p;
                    // A "#" breaks the line in drawn text, so typing one adds nothing to the
                    // value.
                    if (c == '#') continue;
                    // Filters characters but not their order: "1-2" can be entered, and
                    // parse_number later turns it into 0.
                    if (numeric && !((c >= '0' && c <= '9') || c == '-' || c == '.')) continue;
                    if (d.value.size() < 1024) d.value.push_back(c);
                }
                break;
            case SDL_KEYDOWN: {
                const auto k = e.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) answer = 1;
                else if (k == SDLK_ESCAPE) answer = d.kind == DialogBox::Kind::message ? 1 : 0;
                else if (question && k == SDLK_y) answer = 1;
                else if (question && k == SDLK_n) answer = 0;
                else if (prompt && k == SDLK_BACKSPACE) {
                    // Removes a whole UTF-8 code point, not one byte. For "é", stored as C3 A9,
                    // popping the continuation byte A9 keeps the loop going and popping the lead
                    // byte C3 ends it.
                    while (!d.value.empty()) {
                        const auto c = static_cast<unsigned char>(d.value.back());
                        d.value.pop_back();
                        if ((c & 0xC0) != 0x80) break;
                    }
                }
                break;
            }
            default: break;
            }
        }
        // The caret blinks with a period of one second: at 700 ms the quotient is 1 and it is
        // hidden, at 1200 ms it is 2 and it shows.
        d.caret = (SDL_GetTicks() / 500) % 2 == 0;
        canvas_.set_alpha(1);
        canvas_.clear(c_black);
        if (picture >= 0) canvas_.draw_surface_ext(picture, 0, 0, 1, 1, c_white, 1);
        draw_dialog_box(canvas_, m, font, d, hovered);
        canvas_.present();
        SDL_Delay(16);
    }
    if (picture >= 0) canvas_.surface_free(picture);
    // This loop consumed the key and button releases, so input the game recorded before the dialog
    // may no longer match what is held down.
    game_.input.clear();
    return answer == 1;
}

void WindowDialogs::show_message(std::string_view text) {
    DialogBox d;
    d.text = std::string(text);
    modal(d, false);
}

bool WindowDialogs::show_question(std::string_view text) {
    DialogBox d;
    d.kind = DialogBox::Kind::question;
    d.text = std::string(text);
    return modal(d, false);
}

// Works on a copy in the box, so value is left as it was when the user cancels or closes the
// window.
bool WindowDialogs::prompt(std::string_view caption, std::string& value, bool numeric) {
    DialogBox d;
    d.kind = DialogBox::Kind::prompt;
    d.text = std::string(caption);
    d.value = value;
    const bool accepted = modal(d, numeric);
    if (accepted) value = d.value;
    return accepted;
}

std::string WindowDialogs::get_string(std::string_view prompt_text, std::string_view def) {
    std::string v(def);
    return prompt(prompt_text, v, false) ? v : std::string(def);
}

double WindowDialogs::get_integer(std::string_view prompt_text, double def) {
    std::string v = format_number(def);
    // Cancelling gives back def itself, not its printed form. For a def of 1.234, cancelling
    // returns 1.234, while accepting the text unedited returns 1.23.
    return prompt(prompt_text, v, true) ? parse_number(v) : def;
}

int WindowDialogs::get_string_async(std::string_view prompt_text, std::string_view def) {
    DialogEvent e;
    // The id is used up even when the prompt is cancelled, so every request has its own.
    e.dialog = next_id_++;
    std::string v(def);
    e.status = prompt(prompt_text, v, false) ? 1 : 0;
    e.result = e.status ? v : std::string(def);
    // Queued as a copy, since e.dialog is still read for the return value. The caller gets the id
    // before poll hands the answer to the game.
    ready_.push_back(e);
    return e.dialog;
}

int WindowDialogs::get_integer_async(std::string_view prompt_text, double def) {
    DialogEvent e;
    e.dialog = next_id_++;
    std::string v = format_number(def);
    e.status = prompt(prompt_text, v, true) ? 1 : 0;
    e.value = e.status ? parse_number(v) : def;
    // The text is made from the parsed number, so the two fields agree: typing "007" gives value 7
    // and result "7".
    e.result = format_number(e.value);
    ready_.push_back(e);
    return e.dialog;
}

int WindowDialogs::show_question_async(std::string_view text) {
    DialogEvent e;
    e.dialog = next_id_++;
    e.status = show_question(text) ? 1 : 0;
    ready_.push_back(e);
    return e.dialog;
}

int WindowDialogs::show_message_async(std::string_view text) {
    DialogEvent e;
    e.dialog = next_id_++;
    show_message(text);
    // A message has nothing to refuse, so the status is 1 however the box was closed.
    e.status = 1;
    ready_.push_back(e);
    return e.dialog;
}

void WindowDialogs::show_error(std::string_view text, bool fatal) {
    const std::string t(text);
    // Written before the box opens, so the error is on stderr while the dialog still blocks.
    std::fprintf(stderr, "%s: %s\n", fatal ? "fatal error" : "error", t.c_str());
    DialogBox d;
    d.text = (fatal ? "Fatal error: " : "Error: ") + t;
    modal(d, false);
    // Only noted here; the game is ended by the next poll, after the user has dismissed the box.
    if (fatal) fatal_ = true;
}

void WindowDialogs::poll(Game& g) {
    // Answers are posted before a fatal error ends the game, in the order the dialogs were
    // answered.
    for (auto& e : ready_) g.post_dialog(std::move(e));
    ready_.clear();
    if (fatal_) g.game_end();
}

} // namespace rt
