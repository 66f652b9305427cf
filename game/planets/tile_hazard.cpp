// game/planets/tile_hazard.cpp
// The buzzsaw and the lava block (see tile_hazard.h).
#include "game/planets/tile_hazard.h"

#include "game/planets/crack_art.h"
#include "game/planets/local_player.h"
#include "game/planets/planet_context.h"
#include "runtime/canvas.h"
#include "runtime/game.h"

#include <algorithm>

namespace game {

namespace {

// Hurts the local player near a saw or lava cell, and turns and draws the saw. Both hazards first
// ask hazards_spare, then test a rectangle around themselves and pass a fixed damage to
// player_hurt. The saw's turning runs on alarm 1, started at creation and set again at each
// firing.
bool hazards_spare(rt::Game& g) { return planets(g).globals.noclip == 1; }

} // namespace

void obj_buzzsaw::on_create() {
    // The code, the reach and the rewards all follow from the centre (the kind is centred).
    obj_tile::on_create();
    x += 16;
    y += 16;
    mask_index = sprite_index;
    alarm[1] = 1;
}

void obj_buzzsaw::on_begin_step() {
    if (hazards_spare(*game)) return;
    // For a cell at 64 the centre is 80 and the square runs from 60 to 100, 4 pixels past the cell
    // on each side.
    if (player_in_rect(*game, x - buzzsaw_reach, y - buzzsaw_reach, x + buzzsaw_reach, y + buzzsaw_reach))
        player_hurt(*game, buzzsaw_damage);
}

void obj_buzzsaw::on_alarm(int index) {
    // Other alarms belong to the base class; tile_hold uses alarm 0 for breaking.
    if (index != 1) return obj_tile::on_alarm(index);
    image_angle += buzzsaw_turn;
    alarm[1] = buzzsaw_turn_frames;
}

void obj_buzzsaw::on_draw(rt::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x + 4, y + 4, 1, 1, image_angle, rt::c_black, 0.5);
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, image_angle, image_blend, image_alpha);
    if (break_progress > 0) {
        // Progress can pass 10, so the clamp keeps the index within the crack images; 3.7 shows
        // image 3.
        const int stage = std::clamp(static_cast<int>(break_progress), 0, crack_stages - 1);
        c.draw_sprite(game->sprites.find("spr_break"), stage, x - 16, y - 16);
    }
}

void obj_lava::on_begin_step() {
    if (hazards_spare(*game)) return;
    if (player_in_rect(*game, x - 1, y - 1, x + 33, y + 33)) player_hurt(*game, lava_damage);
}

void register_hazard_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_wo", [] { return std::make_unique<obj_buzzsaw>(); });
    set_tile_class(g, "obj_block_wp", [] { return std::make_unique<obj_lava>(); });
}

} // namespace game
