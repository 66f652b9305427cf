// game/planets/tile_seed.cpp
// The seeds (see tile_seed.h).
#include "game/planets/tile_seed.h"

#include "game/planets/local_player.h"
#include "game/planets/planet_context.h"
#include "game/planets/tile_store_keys.h"
#include "runtime/canvas.h"
#include "runtime/game.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <cmath>

namespace game {

namespace {
constexpr double ripe_image_side = 24;
} // namespace

std::string obj_seed::entry_key() const { return seed_key(planets(*game).globals.planet_name, x, y); }

double obj_seed::grow_seconds() const { return tile && tile->name == "obj_block_sr" ? red_seed_grow_seconds : seed_grow_seconds; }

bool obj_seed::read_time() {
    service::Orb& o = planets(*game).orb;
    const rt::Value key(entry_key());
    if (service::orb_ini_game_exists(o, rt::Value(section_seeds), key) != 1) return false;
    const double v = service::orb_ini_game_read(o, rt::Value(section_seeds), key).to_number();
    if (!std::isfinite(v)) return false;
    time = v;
    return true;
}

void obj_seed::on_create() {
    obj_tile::on_create();
    PlanetContext& ctx = planets(*game);
    service::Orb& o = ctx.orb;
    const rt::Value key(entry_key());
    // Another player's placement reaches every client at once: its placer writes the
    // entry, and this client takes it when it arrives rather than write a second one
    // from its own clock, which would leave the clients with two ripe times.
    const bool others_placement =
        ctx.placement_sender && *ctx.placement_sender != service::orb_self_playerid(o);
    if (!others_placement && service::orb_ini_game_exists(o, rt::Value(section_seeds), key) != 1)
        service::orb_ini_game_write(o, rt::Value(section_seeds), key, rt::Value(service::orb_time(o) + grow_seconds()));
    read_ = read_time();
    if (!read_) time = service::orb_time(o) + grow_seconds();
}

void obj_seed::on_step() {
    // The Wood and Red Block Seeds follow their entry; the Dirt Seed keeps the first one
    // it read.
    if (tile && tile->name == "obj_block_sd" && read_) return;
    if (read_time()) read_ = true;
}

bool obj_seed::ripe() const { return clock_ready(time, service::orb_time(planets(*game).orb)); }

int obj_seed::break_rewards(const RuleDraw&) {
    const int rewards = ripe() ? 1 : 0;
    service::orb_ini_game_delete(planets(*game).orb, rt::Value(section_seeds), rt::Value(entry_key()));
    return rewards;
}

void obj_seed::on_draw(rt::Canvas& c) {
    draw_tile(c);
    PlanetContext& ctx = planets(*game);
    const double now = service::orb_time(ctx.orb);
    if (player_in_rect(*game, x, y, x + 32, y + 32) && ctx.hooks.draw_speech)
        ctx.hooks.draw_speech(c, x + 16, y - 16, clock_bubble(time, now, text_punch_to_harvest));
    if (clock_ready(time, now)) {
        const char* image = tile && tile->name == "obj_block_sd" ? "spr_block_qw" : "spr_block_qr";
        c.draw_sprite_stretched_ext(game->sprites.find(image), 0, x + 4, y - 2, ripe_image_side, ripe_image_side, rt::c_white, 1);
    }
}

bool obj_seed::get_own(std::string_view key, rt::Value& out) const {
    if (key != "time") return obj_tile::get_own(key, out);
    out = rt::Value(time);
    return true;
}

bool obj_seed::set_own(std::string_view key, const rt::Value& v) {
    if (key != "time") return obj_tile::set_own(key, v);
    time = v.to_number();
    return true;
}

void register_seed_tiles(rt::Game& g) {
    for (const char* seed : {"obj_block_sd", "obj_block_sw", "obj_block_sr"})
        set_tile_class(g, seed, [] { return std::make_unique<obj_seed>(); });
}

} // namespace game
