// game/players/login/object150.cpp
// The community link button (see object150.h).
#include "game/players/login/object150.h"

#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "runtime/game.h"
#include "runtime/platform.h"

namespace game {

namespace {
// Shows a hover frame while the mouse is over the button's area and opens the configured link when
// the left button is released there. The same in_area test serves both, so the highlight and the
// click always agree.
constexpr const char* kind_name = "object150";
}

void object150::on_create() {
    sprite_index = game->sprites.find("spr_login_link");
    // Stops the sprite's own animation, since on_step picks the frame.
    image_speed = 0;
}

bool object150::in_area(double px, double py) const {
    // The edges belong to the area: a button at (100, 200) reacts from (128, 245) to (192, 310).
    return px >= x + 28 && px <= x + 92 && py >= y + 45 && py <= y + 110;
}

void object150::on_step() {
    const bool over = in_area(game->input.mouse_x, game->input.mouse_y);
    image_index = over ? 1 : 0;
    if (over && game->input.mouse_check_button_released(rt::MouseButton::left)) {
        GameContext* ctx = find_context(*game);
        auto& links = game->platform().links;
        // A release does nothing when the context, the link service or the setting itself is
        // absent.
        if (ctx && links && !ctx->settings.community_link.empty()) links->open(ctx->settings.community_link);
    }
}

void object150::on_draw(rt::Canvas& c) {
    c.draw_sprite(sprite_index, image_index, x, y);
    const rt::HAlign h = c.halign();
    const rt::VAlign v = c.valign();
    const rt::Color col = c.color();
    c.set_font(fnt_name);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::top);
    c.set_color(rt::make_color_rgb(200, 208, 240));
    // x + 60 is the middle of the area from 28 to 92, and 114 puts the label just under its bottom
    // at 110.
    c.draw_text(x + 60, y + 114, "Community");
    c.set_color(col);
    c.set_halign(h);
    c.set_valign(v);
}

void register_object150(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<object150>(kind_name);
}

} // namespace game
