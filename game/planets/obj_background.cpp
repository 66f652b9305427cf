// game/planets/obj_background.cpp
// The sky (see obj_background.h).
#include "game/planets/obj_background.h"

#include "game/planets/obj_world.h"
#include "runtime/game.h"

namespace game {

// Chooses the sky from the sky blocks that exist and stretches its picture over the view.
// `on_step` stores the sky's name, this function turns it into a sprite name, and `on_draw` and
// `covers` each work out the drawn rectangle from that sprite and the view. The two calculations
// must stay alike, since `covers` answers for what `on_draw` paints.
const char* sky_sprite_name(const std::string& background) {
    if (background == "night") return "spr_night";
    if (background == "space") return "spr_background_default";
    if (background == "mars") return "spr_mars";
    return "sprite270";
}

void obj_background::on_create() {
    background = "default";
    depth = 1000;
}

void obj_background::on_step() {
    // The name is worked out anew each step, so when the last block of a sky is gone the next step
    // falls back to the next sky in the order.
    const auto any = [this](const char* kind) { return game->instance_first(game->kinds.find(kind)) != nullptr; };
    if (any("obj_block_mb"))
        background = "mars";
    else if (any("obj_block_bg"))
        background = "night";
    else if (any("obj_block_bs"))
        background = "space";
    else
        background = "default";
}

namespace {

bool sky_shown(rt::Game& g) {
    const obj_world* w = world_find(g);
    const bool player = g.instance_first(g.kinds.find("obj_player")) != nullptr;
    return player || (w && w->loaded);
}

} // namespace

void obj_background::on_draw(rt::Canvas& c) {
    if (!sky_shown(*game)) return;
    // The sky covers the whole view at every zoom, stretched to it, so it looks the same on
    // the screen whatever the zoom.
    const rt::View& v = game->views[0];
    const rt::SpriteId sky = game->sprites.find(sky_sprite_name(background));
    const rt::SpriteInfo* info = game->sprites.get(sky);
    // Without the sprite nothing is drawn, and `covers` answers false to match.
    if (!info) return;
    // The two extra pixels and the shift by -1 give a margin of one pixel on each side: with the
    // sprite's origin at 0, a view at 100 that is 640 wide is covered from 99 to 741.
    const double w = v.enabled ? v.w + 2 : info->width;
    const double h = v.enabled ? v.h + 2 : info->height;
    c.draw_sprite_stretched_ext(sky, 0, (v.enabled ? v.x : 0) - info->xorigin - 1, (v.enabled ? v.y : 0) - info->yorigin - 1,
                                w, h, rt::c_white, 1);
}

bool obj_background::covers(double x1, double y1, double x2, double y2) const {
    if (!visible || !sky_shown(*game)) return false;
    const rt::SpriteInfo* sky = game->sprites.get(game->sprites.find(sky_sprite_name(background)));
    if (!sky) return false;
    const rt::View& v = game->views[0];
    const double left = (v.enabled ? v.x : 0) - sky->xorigin - 1, top = (v.enabled ? v.y : 0) - sky->yorigin - 1;
    const double w = v.enabled ? v.w + 2 : sky->width;
    const double h = v.enabled ? v.h + 2 : sky->height;
    // The edges count as covered: in that same view a rectangle starting at 99 is hidden, one
    // starting at 98 is not.
    return x1 >= left && y1 >= top && x2 <= left + w && y2 <= top + h;
}

rt::KindIndex register_obj_background(rt::Game& g) {
    rt::KindInfo k;
    k.name = "obj_background";
    k.make = [] { return std::make_unique<obj_background>(); };
    return g.kinds.add(std::move(k));
}

} // namespace game
