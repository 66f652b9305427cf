// game/planets/tile_atm.cpp
// The ATM (see tile_atm.h).
#include "game/planets/tile_atm.h"

#include "game/planets/planet_context.h"
#include "game/planets/tile_art.h"
#include "game/planets/tile_interactive.h"
#include "game/planets/tile_store_keys.h"
#include "game/planets/planet_art.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <cmath>

namespace game {

namespace {

// Pays out gems once per period, using a ready time kept in the game store. Creation loads or
// starts that time, each step refreshes the clock and the image, and a held button pays and moves
// the time on. The fields expiration and time are shared by these paths, so time has to be
// refreshed before ready() or show_state() is called.
constexpr int gem_spread = 16;

} // namespace

std::string obj_atm::key() const {
    const std::optional<int> slot = planet_slot(*game);
    return slot ? atm_time_key(*slot, x, y) : std::string();
}

void obj_atm::on_create() {
    obj_tile::on_create();
    PlanetContext& p = planet();
    time = service::orb_time(p.orb);
    const std::string k = key();
    // An empty key means the slot is unknown: the store is then neither read nor written, and the
    // expiry lives in this instance alone.
    if (!k.empty() && game_entry_exists(*game, section_atm_time, k)) {
        expiration = service::orb_ini_game_read(p.orb, section_atm_time, k).to_number();
    } else {
        expiration = time + atm_period;
        if (!k.empty()) service::orb_ini_game_write(p.orb, section_atm_time, k, rt::Value(expiration));
    }
    show_state();
}

bool obj_atm::ready() const { return clock_ready(expiration, time); }

void obj_atm::show_state() {
    sprite_index = ready() ? game->sprites.find(atm_ready_sprite) : game->sprites.find(tile_sprite_name("obj_wall_a0"));
}

void obj_atm::on_step() {
    time = service::orb_time(planet().orb);
    show_state();
}

void obj_atm::pay_out() {
    PlanetContext& p = planet();
    // The clock now, not at the last step: the payout's new expiry holds from this frame on.
    time = service::orb_time(p.orb);
    // Access is tested here because HoldStage::first arrives ahead of tile_hold's own reach and
    // access checks.
    if (!ready() || p.globals.access != 1) return;
    rt::Random& random = game->platform().random;
    const rt::KindIndex gem = game->kinds.find("obj_gem");
    const int64_t n = random.irandom_range(atm_gems_least, atm_gems_most);
    for (int64_t i = 0; gem != rt::kind_none && i < n; ++i)
        game->instance_create(x + static_cast<double>(random.irandom(gem_spread)),
                              y + static_cast<double>(random.irandom(gem_spread)), gem);
    // Counted from the moment of collecting, so waiting earns nothing extra: ready at 86,400 but
    // collected at 100,000, it is next ready at 186,400.
    expiration = time + atm_period;
    if (const std::string k = key(); !k.empty())
        service::orb_ini_game_write(p.orb, section_atm_time, k, rt::Value(expiration));
    show_state();
}

void obj_atm::on_hold(HoldStage stage, const TileHold&) {
    // This stage comes on every held frame; the expiry set by the first payout turns the following
    // calls away.
    if (stage == HoldStage::first) pay_out();
    else if (stage == HoldStage::breaking) {
        // Without the delete, an ATM placed later on this cell would take over the old expiry.
        if (const std::string k = key(); !k.empty()) service::orb_ini_game_delete(planet().orb, section_atm_time, k);
    }
}

void obj_atm::on_draw(rt::Canvas& c) {
    draw_tile(c);
    PlanetContext& p = planet();
    if (local_player_on(*this) && p.hooks.draw_speech)
        p.hooks.draw_speech(c, x + 16, y - 16, clock_bubble(expiration, time, text_atm_collect));
}

bool obj_atm::get_own(std::string_view k, rt::Value& out) const {
    if (k == "expiration") out = rt::Value(expiration);
    else if (k == "time") out = rt::Value(time);
    else if (k == "sprite") out = rt::Value(static_cast<double>(sprite_index));
    else return obj_tile::get_own(k, out);
    return true;
}

void register_atm_tiles(rt::Game& g) {
    set_tile_class(g, "obj_wall_a0", [] { return std::make_unique<obj_atm>(); });
}

} // namespace game
