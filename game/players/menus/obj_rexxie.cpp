// game/players/menus/obj_rexxie.cpp
// The creature (see obj_rexxie.h).
#include "game/players/menus/obj_rexxie.h"

#include "runtime/game.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Each step probes for a block just below the creature and then either falls or walks, never both.
// The distances are pixels per step, apart from the probe, which is how far down the ground is
// looked for.
constexpr double fall_step = 5, walk_step = 3, ground_probe = 3;
} // namespace

void obj_rexxie::on_create() {
    sprite_index = game->sprites.find("spr_rexxie");
    image_speed = 0.3;
}

void obj_rexxie::on_step() {
    const rt::KindIndex block = game->kinds.find("par_block");
    // If the block kind is not registered, the creature counts as being in the air and keeps
    // falling.
    if (block == rt::kind_none || !game->place_meeting(*this, x, y + ground_probe, block)) {
        y += fall_step;
        return;
    }
    const rt::Instance* player = game->instance_first(game->kinds.find("obj_player"));
    if (!player) return;
    // Never past the player's x, so it stands still once it has reached it.
    const double dx = player->x - x;
    // From x 95 towards a player at 100, the difference 5 is cut to 3, giving 98; the next step
    // adds the remaining 2.
    x += std::clamp(dx, -walk_step, walk_step);
}

bool obj_rexxie::get_own(std::string_view key, rt::Value& out) const {
    if (key == "hp") out = rt::Value(hp);
    else if (key == "max_hp") out = rt::Value(max_hp);
    else if (key == "state") out = rt::Value(state);
    else return false;
    return true;
}

void register_obj_rexxie(rt::Game& g) {
    if (g.kinds.find("obj_rexxie") == rt::kind_none) g.kinds.add<obj_rexxie>("obj_rexxie");
}

} // namespace game
