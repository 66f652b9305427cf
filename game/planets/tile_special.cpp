// game/planets/tile_special.cpp
// The spawn block, its bedrock and the small flag (see tile_special.h).
#include "game/planets/tile_special.h"

#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "runtime/canvas.h"
#include "runtime/game.h"
#include "service/orb_others.h"

namespace game {

// Looks the name up afresh on each call, taking the hook's name before the service's. Without the
// privilege hook the answer is false for everyone.
bool own_name_privileged(rt::Game& g) {
    PlanetContext& ctx = planets(g);
    if (!ctx.hooks.is_privileged) return false;
    const std::string name = ctx.hooks.own_username ? ctx.hooks.own_username() : service::orb_self_name(ctx.orb);
    return ctx.hooks.is_privileged(name);
}

void obj_spawn_tile::on_create() {
    obj_tile::on_create();
    dest = 0;
    // The bedrock shares this class but must not arm the save, hence the check of the kind's name.
    if (tile && tile->name == "obj_block_qq") world_arm_save(*game, save_after_spawn);
}

void obj_spawn_tile::on_step() {
    // Setting dest only marks the tile; the removal waits for its own step and destroys the
    // instance directly, without going through a break.
    if (dest == 1) game->instance_destroy(id);
}

bool obj_spawn_tile::takes_hold() const { return own_name_privileged(*game); }

bool obj_spawn_tile::get_own(std::string_view key, rt::Value& out) const {
    if (key != "dest") return obj_tile::get_own(key, out);
    out = rt::Value(static_cast<double>(dest));
    return true;
}

// Any number but 1 stores 0, so a 2 does not remove the tile.
bool obj_spawn_tile::set_own(std::string_view key, const rt::Value& v) {
    if (key != "dest") return obj_tile::set_own(key, v);
    dest = v.to_number() == 1 ? 1 : 0;
    return true;
}

void obj_small_flag::on_draw(rt::Canvas& c) {
    draw_tile(c);
    const rt::Color old = c.color();
    c.set_color(rt::make_color_rgb(0x00, 0x80, 0x00));
    // The outline lies one pixel outside the fill. For a flag at x 320 the fill runs from 288 to
    // 384, one 32-pixel cell to either side of its own, and the outline from 287 to 385.
    c.draw_rectangle(x - 33, y - 33, x + 65, y + 65, true);
    c.set_color(rt::make_color_rgb(0x00, 0xFF, 0x00));
    c.set_alpha(0.3);
    c.draw_rectangle(x - 32, y - 32, x + 64, y + 64, false);
    // Alpha and colour are canvas state that later draws inherit; left at 0.3, whatever is drawn
    // next would be faint.
    c.set_alpha(1);
    c.set_color(old);
}

void register_special_tiles(rt::Game& g) {
    for (const char* spawn : {"obj_block_qq", "obj_block_br"})
        set_tile_class(g, spawn, [] { return std::make_unique<obj_spawn_tile>(); });
    set_tile_class(g, "obj_block_sl", [] { return std::make_unique<obj_small_flag>(); });
}

} // namespace game
