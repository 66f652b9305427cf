// game/players/hud/obj_pan.cpp
#include "game/players/hud/obj_pan.h"

#include "game/items/gui_press.h"

#include "runtime/game.h"
#include "runtime/platform.h"

#include <algorithm>

namespace game {

void obj_pan::on_step() {
    rt::Input& in = game->input;
    // A press that belongs to the GUI never starts a pan, but a pan already running goes on across
    // it.
    if (in.mouse_check_button_pressed(rt::MouseButton::left) && enabled == 1 && !gui_owns_press(*game)) {
        panning = 1;
        pan_last_x = in.window_mouse_x;
        pan_last_y = in.window_mouse_y;
    }
    // Tested after the press, so a press and release within one step moves nothing.
    if (in.mouse_check_button_released(rt::MouseButton::left)) panning = 0;
    if (panning != 1) return;
    rt::View& v = game->views[0];
    // Window coordinates do not shift when the view moves, as room coordinates would. Ten pixels
    // to the right lower v.x by 10.
    v.x -= in.window_mouse_x - pan_last_x;
    v.y -= in.window_mouse_y - pan_last_y;
    // The outer max wins: in a room 1000 wide with a view of 1408, the limit is -408 and x rests
    // at 0.
    v.x = std::max(0.0, std::min(v.x, game->room_width() - v.w));
    v.y = std::max(0.0, std::min(v.y, game->room_height() - v.h));
    pan_last_x = in.window_mouse_x;
    pan_last_y = in.window_mouse_y;
}

void obj_music::on_create() {
    // Without a sound device the object does nothing.
    if (auto& s = game->platform().sound) s->play("snd_christmas", true);
}
void obj_music::on_room_end() {
    if (auto& s = game->platform().sound) s->stop("snd_christmas");
}
void obj_music2::on_room_end() {
    if (auto& s = game->platform().sound) s->stop("snd_spook");
}

void register_obj_pan_and_music(rt::Game& g) {
    if (g.kinds.find("obj_pan") == rt::kind_none) g.kinds.add<obj_pan>("obj_pan");
    if (g.kinds.find("obj_music") == rt::kind_none) g.kinds.add<obj_music>("obj_music");
    if (g.kinds.find("obj_music2") == rt::kind_none) g.kinds.add<obj_music2>("obj_music2");
}

} // namespace game
