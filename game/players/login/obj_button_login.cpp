// game/players/login/obj_button_login.cpp
// The Continue button (see obj_button_login.h).
#include "game/players/login/obj_button_login.h"

#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "game/players/login/login_results.h"
#include "game/players/login/login_screen.h"
#include "game/players/login/obj_checkbox_no_account.h"
#include "game/players/login/obj_notification.h"
#include "game/players/login/obj_textbox.h"
#include "runtime/game.h"

namespace game {

namespace {
constexpr const char* kind_name = "obj_button_login";
}

void obj_button_login::on_create() {
    sprite_index = game->sprites.find("spr_button_login");
    image_speed = 0;
    // Drawn on the GUI layer after the other parts of the screen, so the darkening covers them.
    depth = -100;
}

void obj_button_login::press() {
    // A request is on its way; the darkened screen takes no second one.
    if (loading == 1) return;
    const std::string user = textbox_text(*game, "obj_textbox_username");
    const std::string password = textbox_text(*game, "obj_textbox_password");
    if (user.empty()) {
        show_notification(*game, NotificationIcon::form, text_fill_username);
        return;
    }
    if (password.empty()) {
        show_notification(*game, NotificationIcon::form, text_fill_password);
        return;
    }
    LoginScreen* screen = find_login_screen(*game);
    if (!screen || !screen->backend) return;
    LoginBackend& b = *screen->backend;
    const std::string account = std::string(account_prefix) + user;
    if (!no_account_checked(*game)) {
        b.login(account, password, screen->on_login_script);
    } else {
        // A registration is sent only over a standing connection and would never be
        // answered otherwise; say so at once instead of spinning for ever.
        if (!b.connected()) {
            show_notification(*game, NotificationIcon::form, login_result_text(13));
            return;
        }
        screen->pending_register_name = user;
        b.register_account(account, password, password, textbox_text(*game, "obj_textbox_email"),
                           screen->on_register_script);
    }
    loading = 1;
}

void obj_button_login::on_mouse_pressed(rt::MouseButton b) {
    if (b == rt::MouseButton::left) press();
}

void obj_button_login::on_step() {
    y = no_account_checked(*game) ? login_layout::button_y : login_layout::button_y_compact;
    image_index = mask_contains(game->input.mouse_x, game->input.mouse_y) ? 1 : 0;
}

void draw_green_button(rt::Canvas& c, const rt::Instance& button, const std::string& caption) {
    c.draw_sprite(button.sprite_index, button.image_index, button.x, button.y);
    const rt::HAlign h = c.halign();
    const rt::VAlign v = c.valign();
    const rt::Color col = c.color();
    c.set_font(fnt_big);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::middle);
    // The face of the button stands 4 px above its lip; the caption sits on the face.
    const double cx = button.x + button_login_width / 2.0, cy = button.y + (button_login_height - 8) / 2.0;
    c.set_color(rt::make_color_rgb(16, 96, 50));
    c.draw_text(cx + 1, cy + 2, caption);
    c.set_color(rt::c_white);
    c.draw_text(cx, cy, caption);
    c.set_color(col);
    c.set_halign(h);
    c.set_valign(v);
}

void obj_button_login::on_draw(rt::Canvas& c) { draw_green_button(c, *this, hint); }

void obj_button_login::on_draw_gui(rt::Canvas& c) {
    if (loading != 1) return;
    c.draw_sprite_stretched_ext(game->sprites.find("spr_darken"), 0, 0, 0, 1408, 800, rt::c_white, 1);
    c.draw_sprite_ext(game->sprites.find("spr_loading"), 0, 704, 400, 1, 1, rot, rt::c_white, 1);
    rot -= 3;
}

bool obj_button_login::get_own(std::string_view key, rt::Value& out) const {
    if (key == "hint") out = rt::Value(hint);
    else if (key == "loading") out = rt::Value(loading);
    else if (key == "rot") out = rt::Value(rot);
    else return false;
    return true;
}

bool obj_button_login::set_own(std::string_view key, const rt::Value& v) {
    if (key == "hint") hint = v.to_string();
    else if (key == "loading") loading = v.to_number() == 1 ? 1 : 0;
    else if (key == "rot") rot = v.to_number();
    else return false;
    return true;
}

void set_button_login_loading(rt::Game& g, int loading) {
    const rt::KindIndex k = g.kinds.find(kind_name);
    if (k == rt::kind_none) return;
    g.with(k, [&](rt::Instance& i) {
        if (auto* b = dynamic_cast<obj_button_login*>(&i)) b->loading = loading;
    });
}

void register_obj_button_login(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_button_login>(kind_name);
}

} // namespace game
