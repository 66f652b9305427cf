// game/planets/obj_gem.cpp
// The gem and ghost pick-ups (see obj_gem.h).
#include "game/planets/obj_gem.h"

#include "game/items/inventory_store.h"
#include "game/items/items_context.h"
#include "game/items/quest_progress.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/planet_context.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_sync.h"

namespace game {

namespace {

// Whether an instance of the named kind touches the pick-up (no such kind: no touch).
bool touched_by(const rt::Instance& self, const char* kind) {
    const rt::KindIndex k = self.game->kinds.find(kind);
    return k != rt::kind_none && self.game->place_meeting(self, self.x, self.y, k);
}

void complete_sound(rt::Game& g) {
    // The platform may have no sound, in which case the pick-up stays silent.
    if (g.platform().sound) g.platform().sound->play("snd_complete");
}

} // namespace

void obj_gem::on_create() {
    sprite_index = game->sprites.find("spr_gem");
    // The starting height is kept because `on_step` changes `y` itself and needs a fixed point to
    // bob from.
    start_y = y;
    going_down = 1;
    depth = -5;
}

void obj_gem::on_step() {
    // The direction turns only once `y` has passed a limit, so the gem can overshoot it by up to
    // one step of `gem_bob_speed`.
    if (going_down && y > start_y + gem_bob_depth) going_down = 0;
    else if (!going_down && y < start_y) going_down = 1;
    y += going_down ? gem_bob_speed : -gem_bob_speed;
    // The local player is tested first, so a gem touched by both players in one frame is counted
    // here. A touch by the other player alone removes it without counting.
    if (touched_by(*this, "obj_player")) {
        collect();
    } else if (touched_by(*this, "obj_other_player")) {
        complete_sound(*game);
        game->instance_destroy(id);
    }
}

void obj_gem::collect() {
    PlanetContext* ctx = find_planets(*game);
    ItemsContext* items = find_items_context(*game);
    if (items && items->inventory.store) {
        PlayerStore& store = *items->inventory.store;
        quest_progress(store, QuestNumber::gems);
        // The stored total is read, raised and written back, and the hook gets the same number: 41
        // in the store becomes 42 in both places.
        const double gems = safe_ini_player_read_real(store, "status", "gems") + 1;
        safe_ini_player_write(store, game->platform().random, "status", "gems", rt::Value(gems));
        if (ctx && ctx->hooks.gems_changed) ctx->hooks.gems_changed(gems);
    }
    complete_sound(*game);
    game->instance_destroy(id);
}

void obj_ghost::on_create() {
    sprite_index = game->sprites.find("spr_ghost");
    depth = -5;
    // Starts the ghost's lifetime; `on_alarm` removes it if nobody has touched it by then.
    alarm[0] = ghost_frames;
    // The copies the other clients get are made by the sync itself.
    if (PlanetContext* ctx = find_planets(*game); ctx && !service::orb_instance_created_by_sync(ctx->orb))
        service::orb_instance_sync(ctx->orb, rt::Value(static_cast<double>(id)), rt::Value(double(service::is_onetime)));
}

void obj_ghost::on_step() {
    if (touched_by(*this, "obj_player")) {
        collect();
    } else if (touched_by(*this, "obj_other_player")) {
        complete_sound(*game);
        game->instance_destroy(id);
    }
}

void obj_ghost::on_alarm(int index) {
    if (index != 0) return;
    PlanetContext* ctx = find_planets(*game);
    if (ctx && ctx->hooks.add_chat_line)
        ctx->hooks.add_chat_line("`2GHOST HUNT! `1Noone has found the ghost, the ghost has ran away!");
    // Runs even when there is no chat hook to announce the escape.
    game->instance_destroy(id);
}

void obj_ghost::collect() {
    if (ItemsContext* items = find_items_context(*game); items && items->inventory.store)
        inventory_item_set(items->inventory, rt::Value("ghost"),
                           rt::Value(inventory_item_get(items->inventory, rt::Value("ghost")) + 1));
    complete_sound(*game);
    // Without a planet there is no connection to send through, so the ghost is still counted and
    // removed, just not announced.
    if (PlanetContext* ctx = find_planets(*game))
        service::orb_p2p_send(ctx->orb, 3, service::p2p_target_session,
                              {rt::Value("`2" + service::orb_self_name(ctx->orb) + "`1 has caught a ghost!")});
    game->instance_destroy(id);
}

void gems_scatter(rt::Game& g, double x, double y, int most) {
    const rt::KindIndex k = g.kinds.find("obj_gem");
    // Returning before the first random draw means a call with nothing to scatter leaves the
    // random sequence untouched.
    if (k == rt::kind_none || most <= 0) return;
    auto& random = g.platform().random;
    const int64_t n = random.irandom(most);
    // Each gem draws its own offsets, so they spread out from (x, y) instead of piling up on one
    // point.
    for (int64_t i = 0; i < n; ++i) g.instance_create(x + random.irandom(16), y + random.irandom(16), k);
}

void register_pickups(rt::Game& g) {
    // The gem's kind stands for both, so the two must be registered together.
    if (g.kinds.find("obj_gem") != rt::kind_none) return;
    g.kinds.add<obj_gem>("obj_gem");
    g.kinds.add<obj_ghost>("obj_ghost");
}

} // namespace game
