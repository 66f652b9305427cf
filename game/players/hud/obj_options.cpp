// game/players/hud/obj_options.cpp
#include "game/players/hud/obj_options.h"

#include "game/players/core/draw_helpers.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/text_markup.h"
#include "runtime/game.h"

namespace game {

// The rectangles are fixed from posX and posY at creation, by default at x 560 and y 317, 385 and
// 453. Changing the position later would move the picture but not the keys.
void obj_options::on_create() {
    for (int i = 0; i < 3; ++i)
        vkeys_[i] = game->input.virtual_key_add(posX + 16, posY + 61 + 68 * i, 288, 60, vk_numpad1 + i);
}

// Runs for both the destroy and the room end event; zeroed ids keep a key from being deleted
// twice.
void obj_options::on_destroy() {
    for (int& id : vkeys_) {
        if (id != 0) game->input.virtual_key_delete(id);
        id = 0;
    }
}

// The dialog goes with its room; its keys go with it.
void obj_options::on_room_end() { on_destroy(); }

void obj_options::on_step() {
    // The lowest number wins when several keys go down in one step, and the return below allows
    // one answer per step.
    for (int n = 1; n <= 3; ++n) {
        // A real number-pad key answers as well, since the buttons press the same key codes.
        if (!game->input.keyboard_check_pressed(vk_numpad1 + n - 1)) continue;
        // The handler's result decides whether the dialog closes; with no handler set it closes on
        // any answer.
        GameContext& c = context(*game);
        // The answer may leave the room, which removes the dialog by itself.
        const bool close = c.hooks.on_option ? c.hooks.on_option(name, n) : true;
        if (close && alive()) game->instance_destroy(id);
        return;
    }
}

void obj_options::on_draw_gui(rt::Canvas& c) {
    c.draw_sprite(game->sprites.find("spr_options_dialog"), 0, posX, posY);
    const DrawAssets assets;
    DrawContext dc{c, game->text_metrics(), assets};
    const rt::Value t(title);
    // The black outline copies have the markup keywords removed, while the white title drawn over
    // them keeps them.
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        draw_string(dc, posX + 160 + dx, posY + 20 + dy, rt::Value(string_keywords_remove(t)), rt::c_black, 1, fnt_big);
    draw_string(dc, posX + 160, posY + 20, t, rt::c_white, 1, fnt_big);
    // Each choice is placed at the middle of its button: 61 + 30 = 91, then 68 further down each
    // time, with x 160 halfway between 16 and 304.
    draw_string(dc, posX + 160, posY + 91, rt::Value(opt1), rt::c_white, 1, fnt_main);
    draw_string(dc, posX + 160, posY + 159, rt::Value(opt2), rt::c_white, 1, fnt_main);
    draw_string(dc, posX + 160, posY + 227, rt::Value(opt3), rt::c_white, 1, fnt_main);
}

bool obj_options::get_own(std::string_view key, rt::Value& out) const {
    // The comma operator assigns first and then returns true, which tells the caller the key was
    // handled.
    if (key == "name") return out = rt::Value(name), true;
    if (key == "title") return out = rt::Value(title), true;
    if (key == "opt1") return out = rt::Value(opt1), true;
    if (key == "opt2") return out = rt::Value(opt2), true;
    if (key == "opt3") return out = rt::Value(opt3), true;
    if (key == "posX") return out = rt::Value(posX), true;
    if (key == "posY") return out = rt::Value(posY), true;
    return false;
}

// posX and posY can be read by name but not set: they fall through to false.
bool obj_options::set_own(std::string_view key, const rt::Value& v) {
    if (key == "name") return name = v.to_string(), true;
    if (key == "title") return title = v.to_string(), true;
    if (key == "opt1") return opt1 = v.to_string(), true;
    if (key == "opt2") return opt2 = v.to_string(), true;
    if (key == "opt3") return opt3 = v.to_string(), true;
    return false;
}

void register_obj_options(rt::Game& g) {
    if (g.kinds.find("obj_options") == rt::kind_none) g.kinds.add<obj_options>("obj_options");
}

} // namespace game
