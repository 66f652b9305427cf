// game/planets/tile_snowglobe.cpp
// The snowglobe's snowfall (see tile_snowglobe.h).
#include "game/planets/tile_snowglobe.h"

#include "game/planets/planet_context.h"
#include "runtime/game.h"
#include "runtime/particles.h"

namespace game {

// Builds in a fixed order: the system, then the flake type inside it, then the emitter, which
// needs the type's id.
void obj_snowglobe::on_create() {
    obj_tile::on_create();
    partSnowSystem = game->particles.create(depth);
    rt::ParticleSystem* sys = game->particles.get(partSnowSystem);
    // Without a system the type and emitter ids stay -1, so stop_emitter later does nothing.
    if (!sys) return;
    rt::ParticleType flake;
    flake.size_min = 1;
    flake.size_max = 2;
    flake.color_start = flake.color_end = rt::c_white;
    flake.alpha_start = 0.8;
    flake.alpha_end = 1;
    flake.speed_min = 0.14;
    flake.speed_max = 0.6;
    flake.direction_min = flake.direction_max = 0;   // to the right
    flake.gravity = 0.05;
    flake.gravity_direction = 270;                   // down
    flake.life_min = flake.life_max = snowglobe_flake_life;
    partSnow = sys->type_create(flake);
    rt::ParticleEmitter top;
    top.type = partSnow;
    // The flakes drift to the right, so the line starts 50 pixels outside the room to keep the
    // left edge supplied.
    top.x1 = -50;
    top.x2 = game->room_width();
    top.y1 = top.y2 = 0;
    // At 5 flakes a frame and 350 frames of life, one globe settles at about 1750 flakes.
    top.stream = snowglobe_stream;
    partSnowEmit = sys->emitter_create(top);
    destroy = 0;
}

void obj_snowglobe::on_step() {
    // The flag stays 1, so this runs on every later step; stop_emitter makes the repeats harmless.
    if (destroy == 1) stop_emitter();
}

// Can be called repeatedly: the id becomes -1 after the first stop. A system that is already gone
// is tolerated.
void obj_snowglobe::stop_emitter() {
    if (partSnowEmit < 0) return;
    if (rt::ParticleSystem* sys = game->particles.get(partSnowSystem)) sys->emitter_destroy(partSnowEmit);
    partSnowEmit = -1;
}

void obj_snowglobe::on_destroy() {
    // The emitter must stop before the system is handed over, or it would go on snowing with no
    // globe left to stop it.
    stop_emitter();
    // The flakes in the air fade on their own; the system goes when the room ends.
    if (partSnowSystem >= 0) planets(*game).fading_particle_systems.push_back(partSnowSystem);
    // The planet's list now holds the system; forgetting the id keeps on_room_end from destroying
    // it a second time.
    partSnowSystem = -1;
}

void obj_snowglobe::on_room_end() {
    stop_emitter();
    if (partSnowSystem >= 0) game->particles.destroy(partSnowSystem);
    partSnowSystem = -1;
}

bool obj_snowglobe::get_own(std::string_view key, rt::Value& out) const {
    if (key == "destroy") out = rt::Value(static_cast<double>(destroy));
    else if (key == "partSnowSystem") out = rt::Value(static_cast<double>(partSnowSystem));
    else if (key == "partSnow") out = rt::Value(static_cast<double>(partSnow));
    else if (key == "partSnowEmit") out = rt::Value(static_cast<double>(partSnowEmit));
    else return obj_tile::get_own(key, out);
    return true;
}

// Only the flag can be set here, and any number but 1 stores 0. The particle ids are read-only in
// this class.
bool obj_snowglobe::set_own(std::string_view key, const rt::Value& v) {
    if (key != "destroy") return obj_tile::set_own(key, v);
    destroy = v.to_number() == 1 ? 1 : 0;
    return true;
}

void snowglobe_systems_end(rt::Game& g) {
    PlanetContext* ctx = find_planets(g);
    if (!ctx) return;
    for (int id : ctx->fading_particle_systems) g.particles.destroy(id);
    // Emptied so that a second call does not destroy the same ids again.
    ctx->fading_particle_systems.clear();
}

void register_snowglobe_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_sg", [] { return std::make_unique<obj_snowglobe>(); });
}

} // namespace game
