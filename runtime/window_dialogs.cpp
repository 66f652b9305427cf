// runtime/window_dialogs.cpp: dialogs in the game window.
#include "runtime/window_dialogs.h"
#include "runtime/game.h"
#include "runtime/value.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace rt {
namespace {

// Restores the canvas' draw state after a dialog drew over it.
struct DrawStateGuard {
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

void WindowDialogs::show_message(std::string_view text) {
    const std::string t(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Planets", t.c_str(), canvas_.window());
    game_.input.clear();
}

bool WindowDialogs::show_question(std::string_view text) {
    const std::string t(text);
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, canvas_.window(), "Planets", t.c_str(), 2, buttons,
                                  nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = 0;
    game_.input.clear();
    return pressed == 1;
}

bool WindowDialogs::prompt(std::string_view caption, std::string& value, bool numeric) {
    DrawStateGuard guard(canvas_);
    bool done = false, accepted = false;
    while (!done) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                SDL_PushEvent(&e);   // the main loop sees it after the prompt
                done = true;
                break;
            }
            if (e.type == SDL_TEXTINPUT) {
                for (const char* p = e.text.text; *p; ++p) {
                    const char c = *p;
                    if (c == '#') continue;
                    if (numeric && !((c >= '0' && c <= '9') || c == '-' || c == '.')) continue;
                    if (value.size() < 1024) value.push_back(c);
                }
            } else if (e.type == SDL_KEYDOWN) {
                const auto k = e.key.keysym.sym;
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    accepted = true;
                    done = true;
                } else if (k == SDLK_ESCAPE) {
                    done = true;
                } else if (k == SDLK_BACKSPACE) {
                    while (!value.empty()) {
                        const auto c = static_cast<unsigned char>(value.back());
                        value.pop_back();
                        if ((c & 0xC0) != 0x80) break;
                    }
                }
            }
        }
        const double w = canvas_.width(), h = canvas_.height();
        const double bw = 560, bh = 190, bx = (w - bw) / 2, by = (h - bh) / 2;
        canvas_.set_offset(0, 0);
        canvas_.set_alpha(1);
        canvas_.clear(make_color_rgb(16, 18, 28));
        canvas_.set_color(make_color_rgb(44, 50, 72));
        canvas_.draw_roundrect_ext(bx, by, bx + bw, by + bh, 12, 12, false);
        canvas_.set_color(make_color_rgb(120, 140, 200));
        canvas_.draw_roundrect_ext(bx, by, bx + bw, by + bh, 12, 12, true);
        canvas_.set_font(-1);
        canvas_.set_halign(HAlign::left);
        canvas_.set_valign(VAlign::top);
        canvas_.set_color(c_white);
        canvas_.draw_text_ext_transformed(bx + 20, by + 18, caption, -1, bw - 40, 1, 1, 0);
        canvas_.set_color(make_color_rgb(20, 22, 32));
        canvas_.draw_rectangle(bx + 20, by + 96, bx + bw - 20, by + 128, false);
        canvas_.set_color(c_white);
        const bool caret = (SDL_GetTicks() / 500) % 2 == 0;
        canvas_.draw_text(bx + 28, by + 102, value + (caret ? "|" : ""));
        canvas_.set_color(make_color_rgb(170, 180, 210));
        canvas_.draw_text(bx + 20, by + bh - 34, "Enter: OK    Esc: Cancel");
        canvas_.present();
        SDL_Delay(16);
    }
    game_.input.clear();
    return accepted;
}

std::string WindowDialogs::get_string(std::string_view prompt_text, std::string_view def) {
    std::string v(def);
    return prompt(prompt_text, v, false) ? v : std::string(def);
}

double WindowDialogs::get_integer(std::string_view prompt_text, double def) {
    std::string v = format_number(def);
    return prompt(prompt_text, v, true) ? parse_number(v) : def;
}

int WindowDialogs::get_string_async(std::string_view prompt_text, std::string_view def) {
    DialogEvent e;
    e.dialog = next_id_++;
    std::string v(def);
    e.status = prompt(prompt_text, v, false) ? 1 : 0;
    e.result = e.status ? v : std::string(def);
    ready_.push_back(e);
    return e.dialog;
}

int WindowDialogs::get_integer_async(std::string_view prompt_text, double def) {
    DialogEvent e;
    e.dialog = next_id_++;
    std::string v = format_number(def);
    e.status = prompt(prompt_text, v, true) ? 1 : 0;
    e.value = e.status ? parse_number(v) : def;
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
    e.status = 1;
    ready_.push_back(e);
    return e.dialog;
}

void WindowDialogs::show_error(std::string_view text, bool fatal) {
    const std::string t(text);
    std::fprintf(stderr, "%s: %s\n", fatal ? "fatal error" : "error", t.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, fatal ? "Fatal error" : "Error", t.c_str(), canvas_.window());
    game_.input.clear();
    if (fatal) fatal_ = true;
}

void WindowDialogs::poll(Game& g) {
    for (auto& e : ready_) g.post_dialog(std::move(e));
    ready_.clear();
    if (fatal_) g.game_end();
}

} // namespace rt
