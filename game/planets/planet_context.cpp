// game/planets/planet_context.cpp
// The planets' context registry and their registration with a game (see planet_context.h).
#include "game/planets/planet_context.h"

#include "game/planets/crack_art.h"
#include "game/planets/item_stack.h"
#include "game/planets/obj_background.h"
#include "game/planets/obj_bloc.h"
#include "game/planets/obj_gem.h"
#include "game/planets/obj_placed.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_art.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/play_tiles.h"
#include "game/planets/tile_interactive.h"
#include "game/planets/tile_special.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Takes the block number from an answer's first argument. A missing or non-finite one becomes -1
// and a finite one is truncated, so 7.9 gives 7. The finite check has to come before the cast,
// because casting NaN or infinity to int is undefined.
int block_argument(const service::ScriptCall& call) {
    const double b = call.args.empty() ? -1 : call.args[0].to_number();
    return std::isfinite(b) ? static_cast<int>(b) : -1;
}

// The scripts capture pointers to the game and the context, not copies, so both must outlive every
// call the orb makes to them.
void add_scripts(rt::Game& g, PlanetContext& ctx) {
    rt::Game* game = &g;
    auto& s = ctx.scripts;
    auto& t = ctx.orb.scripts;
    // The outer lambda fixes the template and returns the actual script. The answer to a block
    // open carries no template, so the choice of script is what tells on_planet_create which one
    // was asked for.
    const auto creator = [game](PlanetTemplate kind) {
        return [game, kind](const service::ScriptCall& call) {
            on_planet_create(*game, block_argument(call), kind);
            return rt::Value(0.0);
        };
    };
    s.on_planet_create = t.add("on_planet_create", creator(PlanetTemplate::planet));
    s.on_moon_create = t.add("on_moon_create", creator(PlanetTemplate::moon));
    s.on_mars_create = t.add("on_mars_create", creator(PlanetTemplate::mars));
    s.on_planet_created = t.add("on_planet_created", [game](const service::ScriptCall& call) {
        on_planet_created(*game, block_argument(call));
        return rt::Value(0.0);
    });
    s.on_planet_save = t.add("on_planet_save", [game](const service::ScriptCall& call) {
        on_planet_save(*game, block_argument(call));
        return rt::Value(0.0);
    });
    s.on_planet_load = t.add("on_planet_load", [game](const service::ScriptCall& call) {
        on_planet_load(*game, block_argument(call));
        return rt::Value(0.0);
    });
    PlanetContext* c = &ctx;
    s.on_planet_session = t.add("on_planet_session", [c](const service::ScriptCall&) {
        // Held at 0 because a stray answer would otherwise leave -1, and the next request would
        // then bring the count to 0 and look answered while still outstanding.
        c->session_requests = std::max(0, c->session_requests - 1);
        return rt::Value(0.0);
    });
}

} // namespace

PlanetContext* find_planets(const rt::Game& g) {
    // GameExtension is a virtual base, which static_cast cannot cast down from. A null extension
    // also comes out as null.
    auto* host = dynamic_cast<PlanetsExtension*>(g.extension());
    return host ? &host->planet_context() : nullptr;
}

// Dereferences without a check, so use it only where the extension is known to hold a planet
// context; find_planets is the form that can answer null.
PlanetContext& planets(rt::Game& g) { return *find_planets(g); }

void register_planets(rt::Game& g, PlanetContext& ctx) {
    // The obj_world index doubles as the mark that registration has run, so a second call adds
    // nothing.
    if (ctx.kinds.obj_world != rt::kind_none) return;
    register_planet_sprites(g.sprites);
    register_crack_sprite(g.sprites);
    register_tile_kinds(g, ctx);
    register_special_tiles(g);
    register_play_tiles(g);
    register_item_stacks(g);
    register_obj_bloc(g);
    register_interactive_tiles(g);
    ctx.kinds.obj_world = g.kinds.add<obj_world>("obj_world");
    ctx.kinds.obj_placed = register_obj_placed(g);
    ctx.kinds.obj_background = register_obj_background(g);
    register_pickups(g);
    add_scripts(g, ctx);
}

} // namespace game
