// game/planets/tile_break.cpp
// Breaking and editing with the held button (see tile_break.h).
#include "game/planets/tile_break.h"

#include "game/items/gui_press.h"
#include "game/items/item_catalogue.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"
#include "game/planets/obj_tile.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "service/orb_p2p.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Turns a frame of held button into work on at most one tile. tiles_hold collects the live tiles
// under the point, sorts them and offers the frame to tile_hold until one takes it. tile_hold runs
// the checks and the kind's stages, then adds progress or edits, and complete_break finishes a
// tile whose progress passes the threshold. What lasts between frames is kept on the tiles
// themselves, in break_progress, alarm[0] and broken.
bool in_reach(const obj_tile& t, const TileHold& h) {
    return h.player_x >= t.x - reach_before && h.player_x <= t.x + reach_after && h.player_y >= t.y - reach_before &&
           h.player_y <= t.y + reach_after;
}

bool covered(const obj_tile& t) {
    const PlanetKinds& k = planets(*t.game).kinds;
    return t.game->place_meeting(t, t.x, t.y, k.par_block) || t.game->place_meeting(t, t.x, t.y, k.par_deco);
}

void complete_break(obj_tile& t, const TileHold& h, const RuleDraw& draw) {
    rt::Game& g = *t.game;
    PlanetContext& ctx = planets(g);
    // Runs before the message, so a kind can remove its store entries before peers are told that
    // the tile has gone.
    t.on_hold(HoldStage::breaking, h);
    service::orb_p2p_send(ctx.orb, p2p_tile_removed, service::p2p_target_session, {rt::Value(t.code)});
    // From here tile_hold refuses the tile, so one break cannot grant its rewards twice.
    t.broken = 1;
    const int rewards = t.break_rewards(draw);
    // The name is compared first, so other kinds use up no draw here.
    if (t.tile->name == "obj_block_mw" && draw(1, moon_bonus_range) == moon_bonus_win) {
        if (ItemsContext* items = find_items_context(g); items && items->inventory.store) {
            const rt::Value key("obj_block_mg");
            inventory_item_add(items->inventory, key, 1);
        }
    }
    const int number = tile_reward_number(*t.tile);
    const std::string code = t.code;
    for (int i = 0; i < rewards; ++i) on_break(g, number, code, draw);
    world_arm_save(g, save_after_break);
}

} // namespace

int reward_count(const RewardOdds& odds, int64_t r) {
    if (r < odds.zero) return 0;
    // With odds 2, 6, 2, r of 0 or 1 gives none, 2 to 7 gives one, and 8 or 9 gives two.
    if (r < odds.zero + odds.one) return 1;
    return 2;
}

int tile_reward_number(const TileKind& kind) {
    if (kind.name == "obj_block_br") return tile_bedrock_under_spawn;
    return tile_number(kind);
}

bool tile_hold(obj_tile& t, const TileHold& h, const RuleDraw& draw) {
    if (!t.tile || !t.tile->breakable || t.code.empty() || !t.takes_hold()) return false;
    rt::Game& g = *t.game;
    PlanetContext& ctx = planets(g);
    // Stages before a check also run on tiles that are then refused, so several overlapping tiles
    // may get this one in the same frame.
    t.on_hold(HoldStage::first, h);
    if (!in_reach(t, h)) return false;
    if (t.tile->cover_checked && covered(t)) return false;
    // A press on the drawer, its handle or a HUD control, and a pointer over the drawer, are
    // never a hold on the tile behind them.
    if (const ItemsContext* items = find_items_context(g); items && items->drag == 1) return false;
    if (gui_owns_press(g) || inventory_drawer_covers(g, g.input.gui_mouse_x, g.input.gui_mouse_y)) return false;
    t.on_hold(HoldStage::unchecked, h);
    if (ctx.globals.access == 0) return false;
    if (t.broken) return false;
    // A tile behind another with its code waits until that one has gone: a removal by the
    // code would take the front one.
    if (!tile_code_front(t)) return false;

    if (t.break_progress == 0) {
        g.with(ctx.kinds.par_building, [](rt::Instance& i) {
            if (auto* other = dynamic_cast<obj_tile*>(&i)) other->break_progress = 0;
        });
        // Set after the sweep, which clears this tile too. Being above 0, it keeps the sweep from
        // running again on the next frame.
        t.break_progress = break_first_touch;
    }
    t.on_hold(HoldStage::checked, h);
    const std::string item = inventory_selected_item(g);
    if (item == "break_tool") {
        t.break_speed = break_speed_base + h.power;
        // With power 0, progress is 9.9 after 49 frames and 10.1 after 50, so the tile breaks on
        // the 50th.
        t.break_progress += t.break_speed;
        // Wound up again on each working frame, so it runs out only after the tool has left the
        // tile.
        t.alarm[0] = break_reset_frames;
        if (t.break_progress > break_threshold) complete_break(t, h, draw);
    } else if (item == "editing_tool" && h.pressed) {
        on_wrench(g, tile_number(*t.tile), t.code);
    }
    // Also reached after a completed break, and with any other item in hand; the frame then counts
    // as taken.
    t.on_hold(HoldStage::done, h);
    return true;
}

obj_tile* tiles_hold(rt::Game& g, const TileHold& h, const RuleDraw& draw) {
    const PlanetContext* ctx = find_planets(g);
    if (!ctx || ctx->kinds.par_building == rt::kind_none) return nullptr;
    // Gathered first, because a hold may itself loop over all buildings and change them.
    std::vector<obj_tile*> under;
    g.with(ctx->kinds.par_building, [&](rt::Instance& i) {
        auto* t = dynamic_cast<obj_tile*>(&i);
        if (t && t->alive() && t->under_point(h.x, h.y)) under.push_back(t);
    });
    // Front first: the lower depth is drawn over the higher; of one depth, the later one.
    std::stable_sort(under.begin(), under.end(), [](const obj_tile* a, const obj_tile* b) { return tile_in_front(*a, *b); });
    for (obj_tile* t : under)
        if (tile_hold(*t, h, draw)) return t;
    return nullptr;
}

obj_tile* tiles_hold(rt::Game& g, const TileHold& h) { return tiles_hold(g, h, platform_draw(g)); }

} // namespace game
