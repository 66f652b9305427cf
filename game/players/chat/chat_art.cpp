// game/players/chat/chat_art.cpp
// Painters of the chat panel's sprites (see chat_art.h), in the login room's palette.
#include "game/players/chat/chat_art.h"

#include "game/players/core/paint_kit.h"
#include "runtime/sprites.h"

#include <functional>

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

void add(rt::SpriteTable& t, const char* name, int w, int h, std::function<void(rt::Pixmap&, int)> painter,
         int xorigin = 0, int yorigin = 0) {
    t.add_painted(name, w, h, 1, std::move(painter), xorigin, yorigin);
}

void paint_panel(rt::Pixmap& p, int) {
    const double w = chat_panel_width, h = chat_panel_height;
    // Dark and see-through, so the planet stays visible behind the lines.
    paint::round_rect(p, 0, 0, w, h, 12, Ink{make_color_rgb(8, 12, 32), 0.62}, Ink{make_color_rgb(14, 20, 52), 0.72});
    paint::round_rect_outline(p, 0.5, 0.5, w - 1, h - 1, 12, 1.5, Ink{make_color_rgb(70, 90, 160), 0.8});
}

void paint_input(rt::Pixmap& p, int) {
    const double w = chat_input_width, h = chat_input_height;
    paint::round_rect(p, 1, 1, w - 2, h - 2, 8, Ink{make_color_rgb(10, 15, 44), 1}, Ink{make_color_rgb(16, 24, 62), 1});
    paint::round_rect_outline(p, 1, 1, w - 2, h - 2, 8, 2, Ink{make_color_rgb(86, 200, 255), 1});
}

void paint_drag(rt::Pixmap& p, int) {
    const double w = chat_drag_width, h = chat_drag_height;
    paint::round_rect(p, 0, 0, w, h, h / 2, Ink{make_color_rgb(60, 76, 132), 0.9}, Ink{make_color_rgb(36, 48, 96), 0.9});
    // Three grip lines say that the handle is dragged.
    for (int i = -1; i <= 1; ++i)
        paint::stroke(p, w / 2 - 20, h / 2 + 5 * i, w / 2 + 20, h / 2 + 5 * i, 1.6, Ink{rt::c_white, 0.75});
}

} // namespace

void register_chat_sprites(rt::SpriteTable& sprites) {
    add(sprites, "spr_chat", chat_panel_width, chat_panel_height, paint_panel);
    add(sprites, "spr_chat_input", chat_input_width, chat_input_height, paint_input);
    add(sprites, "spr_chat_drag", chat_drag_width, chat_drag_height, paint_drag, chat_drag_width / 2, chat_drag_height / 2);
}

} // namespace game
