// game/players/login/obj_form_login.cpp
// The login form (see obj_form_login.h).
#include "game/players/login/obj_form_login.h"

#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/login_screen.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "runtime/game.h"

#include <algorithm>

namespace game {

namespace {
// Stamps the game context with this form's version on creation, then paints the login screen each
// frame from back to front: backdrop, card, title, hint and version text. The card's height is
// picked anew on every draw from the state of the no-account check box, so nothing has to tell the
// form when the box is toggled.
constexpr const char* kind_name = "obj_form_login";
}

void obj_form_login::on_create() {
    // Behind everything else of the room.
    depth = 1000;
    // Without a game context the form still works as a backdrop; the version is then simply not
    // set.
    if (GameContext* ctx = find_context(*game)) ctx->globals.version = login_form_version;
}

void obj_form_login::on_draw(rt::Canvas& c) {
    // The alignments and colour found on the canvas are kept here and put back at the end, so
    // later drawers don't inherit this form's settings.
    const rt::HAlign h = c.halign();
    const rt::VAlign v = c.valign();
    const rt::Color col = c.color();
    const double w = game->room_width(), rh = game->room_height();
    c.draw_sprite(game->sprites.find("spr_login_backdrop"), 0, 0, 0);
    const rt::SpriteId card = game->sprites.find("spr_login_card");
    if (const rt::SpriteInfo* info = game->sprites.get(card)) {
        // The card keeps its rounded corners at any height: its top half and its bottom half
        // are drawn apart, overlapping in the plain middle.
        const double height = no_account_checked(*game) ? login_layout::card_height : login_layout::card_height_compact;
        // Neither half may take more than half of the sprite, or the two source parts would reach
        // past its middle. A sprite 400 high drawn at height 300 gives two halves of 150.
        const double half = std::min<double>(height / 2, info->height / 2.0);
        const double cx = (w - info->width) / 2.0;
        c.draw_sprite_part_ext(card, 0, 0, 0, info->width, half, cx, login_layout::card_y, 1, 1, rt::c_white, 1);
        // The source starts `half` above the sprite's bottom and the target ends at card_y +
        // height, so the bottom corners land on the card's lower edge.
        c.draw_sprite_part_ext(card, 0, 0, info->height - half, info->width, half, cx,
                               login_layout::card_y + height - half, 1, 1, rt::c_white, 1);
    }

    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::middle);
    c.set_font(fnt_title);
    c.set_color(rt::make_color_rgb(10, 14, 40));
    // The dark copy goes first, 3 pixels right and down, so that the white title covers it and
    // leaves a shadow.
    c.draw_text(w / 2 + 3, 193, "PLANETS");
    c.set_color(rt::c_white);
    c.draw_text(w / 2, 190, "PLANETS");
    c.set_font(fnt_main);
    c.set_color(rt::make_color_rgb(150, 166, 220));
    c.draw_text(w / 2, 248, "Log in to play, or create an account");

    c.set_halign(rt::HAlign::left);
    c.set_valign(rt::VAlign::top);
    c.set_font(fnt_main);
    c.set_color(rt::make_color_rgb(176, 188, 230));
    c.draw_text(w - 180, rh - 50, text_version);

    c.set_color(col);
    c.set_halign(h);
    c.set_valign(v);
}

void register_obj_form_login(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_form_login>(kind_name);
}

} // namespace game
