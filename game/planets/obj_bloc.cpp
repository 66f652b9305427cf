// game/planets/obj_bloc.cpp
// The lone Dirt block picture (see obj_bloc.h).
#include "game/planets/obj_bloc.h"

#include "runtime/canvas.h"
#include "runtime/game.h"

namespace game {

// Draws the picture and then the 1 twice, black under white and one pixel off, and sets the
// alignment back to left for whatever is drawn next.
void obj_bloc::on_draw(rt::Canvas& c) {
    c.draw_sprite_stretched_ext(game->sprites.find("spr_block_qw"), 0, x + 8, y - 8, 16, 16, rt::c_white, 1);
    c.set_font(0);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::top);
    c.set_color(rt::c_black);
    c.draw_text(x + 25, y - 23, "1");
    c.set_color(rt::c_white);
    c.draw_text(x + 24, y - 24, "1");
    c.set_halign(rt::HAlign::left);
}

rt::KindIndex register_obj_bloc(rt::Game& g) {
    // A repeated call returns the index already registered instead of adding the kind again.
    const rt::KindIndex found = g.kinds.find("obj_bloc");
    return found != rt::kind_none ? found : g.kinds.add<obj_bloc>("obj_bloc");
}

} // namespace game
