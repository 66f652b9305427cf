// game/players/login/obj_checkbox_no_account.cpp
// The no-account check box (see obj_checkbox_no_account.h).
#include "game/players/login/obj_checkbox_no_account.h"

#include "game/items/canvas_text.h"
#include "game/players/core/game_fonts.h"
#include "game/players/login/login_art.h"
#include "runtime/game.h"

namespace game {

namespace {
constexpr const char* kind_name = "obj_checkbox_no_account";
}

void obj_checkbox_no_account::on_create() {
    sprite_index = game->sprites.find("spr_checkbox");
    image_speed = 0;
}

void obj_checkbox_no_account::on_step() {
    if (game->input.mouse_check_button_released(rt::MouseButton::left) &&
        mask_contains(game->input.mouse_x, game->input.mouse_y))
        checked = checked == 1 ? 0 : 1;
    image_index = checked;
    game->with(game->kinds.find("obj_textbox_email"), [&](rt::Instance& box) { box.visible = checked == 1; });
}

void obj_checkbox_no_account::on_draw(rt::Canvas& c) {
    c.draw_sprite(sprite_index, checked, x, y);
    draw_text_styled(c, x + 48, y + checkbox_size / 2.0, name, fnt_main, rt::make_color_rgb(226, 232, 255),
                     rt::HAlign::left, rt::VAlign::middle);
}

bool obj_checkbox_no_account::get_own(std::string_view key, rt::Value& out) const {
    if (key == "checked") out = rt::Value(checked);
    else if (key == "name") out = rt::Value(name);
    else return false;
    return true;
}

bool obj_checkbox_no_account::set_own(std::string_view key, const rt::Value& v) {
    if (key == "checked") checked = v.to_number() == 1 ? 1 : 0;
    else if (key == "name") name = v.to_string();
    else return false;
    return true;
}

bool no_account_checked(const rt::Game& g) {
    const rt::KindIndex k = g.kinds.find(kind_name);
    if (k == rt::kind_none) return false;
    const auto* box = dynamic_cast<const obj_checkbox_no_account*>(g.instance_first(k));
    return box && box->checked == 1;
}

void register_obj_checkbox_no_account(rt::Game& g) {
    if (g.kinds.find(kind_name) == rt::kind_none) g.kinds.add<obj_checkbox_no_account>(kind_name);
}

} // namespace game
