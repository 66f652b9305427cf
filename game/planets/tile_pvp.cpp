// game/planets/tile_pvp.cpp
// The PvP block and the team scores (see tile_pvp.h).
#include "game/planets/tile_pvp.h"

#include "game/planets/local_player.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "runtime/game.h"
#include "service/orb_stores.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// Runs the planet's team mode from the block's creation to each death. The block raises the global
// flag and, by a delayed alarm, creates the two score entries in the shared store. A death then
// moves both scores, announces them through the chat hook and sets the world's checkpoint for the
// respawn. Both the alarm and the death handling do nothing unless the flag is still 1.
constexpr double score_lost = 10, score_won = 50;

// A stored value that does not read as a finite number counts as 0, so it cannot spread through
// later sums.
double score(service::Orb& o, const std::string& key) {
    const double v = service::orb_ini_game_read(o, rt::Value("pvp"), rt::Value(key)).to_number();
    return std::isfinite(v) ? v : 0;
}

} // namespace

std::string pvp_key_blue(const std::string& planet_name) { return planet_name + "blue"; }
std::string pvp_key_red(const std::string& planet_name) { return planet_name + "red"; }

void obj_pvp_block::on_create() {
    planets(*game).globals.pvp = 1;
    obj_tile::on_create();
    alarm[1] = pvp_scores_after;
}

void obj_pvp_block::on_alarm(int index) {
    if (index != 1) return obj_tile::on_alarm(index);
    PlanetContext& ctx = planets(*game);
    if (ctx.globals.pvp != 1) return;
    const std::string& name = ctx.globals.planet_name;
    // The blue entry stands for both: once it exists neither score is reset, so further blocks or
    // a later visit keep the running match.
    if (service::orb_ini_game_exists(ctx.orb, rt::Value("pvp"), rt::Value(pvp_key_blue(name))) == 1) return;
    service::orb_ini_game_write(ctx.orb, rt::Value("pvp"), rt::Value(pvp_key_blue(name)), rt::Value(0.0));
    service::orb_ini_game_write(ctx.orb, rt::Value("pvp"), rt::Value(pvp_key_red(name)), rt::Value(0.0));
}

void pvp_death(rt::Game& g, const std::string& team) {
    PlanetContext& ctx = planets(g);
    if (ctx.globals.pvp != 1 || (team != "red" && team != "blue")) return;
    service::Orb& o = ctx.orb;
    const std::string& name = ctx.globals.planet_name;
    const bool red = team == "red";
    const std::string own = red ? pvp_key_red(name) : pvp_key_blue(name);
    const std::string other = red ? pvp_key_blue(name) : pvp_key_red(name);
    // If red dies at red 20 and blue 30, this stores red 10 and blue 80. There is no floor, so a
    // team at 0 drops to -10.
    service::orb_ini_game_write(o, rt::Value("pvp"), rt::Value(own), rt::Value(score(o, own) - score_lost));
    service::orb_ini_game_write(o, rt::Value("pvp"), rt::Value(other), rt::Value(score(o, other) + score_won));
    if (ctx.hooks.add_chat_line) {
        ctx.hooks.add_chat_line(red ? "`3 Blue has Scored 50 Points" : "`5 Red has Scored 50 Points");
        ctx.hooks.add_chat_line(red ? "`5 Red has lost 10 Points" : "`3 Blue has Lost 10 Points");
    }
    // The respawn point: the team's gravestone nearest to where the player fell.
    obj_world* w = world_find(g);
    const rt::Instance* p = local_player(g);
    if (!w || !p) return;
    const obj_tile* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    g.with(g.kinds.find(red ? "obj_wall_pr" : "obj_wall_pb"), [&](rt::Instance& i) {
        const auto* t = dynamic_cast<const obj_tile*>(&i);
        const double d = std::hypot(i.x - p->x, i.y - p->y);
        // The strict comparison keeps the first gravestone found when two are equally far, and
        // starting from infinity lets any finite distance win at first.
        if (t && d < best) {
            best = d;
            nearest = t;
        }
    });
    // Without a gravestone of the team, the checkpoint the world already holds stays in force.
    if (!nearest) return;
    w->checkpoint = nearest->code;
    w->checkpoint_x = nearest->x;
    w->checkpoint_y = nearest->y;
}

void register_pvp_tiles(rt::Game& g) {
    set_tile_class(g, "obj_block_pvp", [] { return std::make_unique<obj_pvp_block>(); });
}

} // namespace game
