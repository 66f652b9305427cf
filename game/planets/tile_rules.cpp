// game/planets/tile_rules.cpp
// The break, build, editing and level rules (see tile_rules.h).
#include "game/planets/tile_rules.h"

#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"
#include "game/items/items_context.h"
#include "game/items/quest_progress.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "runtime/platform.h"
#include "service/orb_p2p.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// Kind 4 carries the planet owner's id as text, empty once a lock is broken; kind 5 carries a
// notice line to show.
constexpr int p2p_owner = 4, p2p_notice = 5;

// Tile numbers whose reward gives experience, the counter, the snowball draw and quest
// progress but no item.
constexpr std::array<int, 15> no_row = {90, 92, 150, 174, 186, 199, 201, 202, 205, 206, 207, 209, 210, 211, 212};

// One kind of lock. The same row serves both directions: on_break finds it by tile number to give
// the item back, and is_lock_key matches a placed item by its key.
struct LockRow {
    int tile;
    std::string_view key;
    std::string_view removed;
};
constexpr std::array<LockRow, 3> lock_rows = {{
    {tile_land_lock, "obj_block_qj", "The `2Planet lock `1was removed!"},
    {tile_ruby_lock, "obj_block_qc", "The `2Ruby lock `1was removed!"},
    {tile_emerald_flag, "obj_block_wr", "The `2Crystal lock `1was removed!"},
}};

bool is_lock_key(std::string_view key) {
    return std::any_of(lock_rows.begin(), lock_rows.end(), [&](const LockRow& r) { return r.key == key; });
}

// Null while the items context or its player store is missing. on_level, on_break and on_build
// then return before they draw, write or send.
PlayerStore* store(rt::Game& g) {
    ItemsContext* items = find_items_context(g);
    return items ? items->player_store.get() : nullptr;
}

void add_item(rt::Game& g, std::string_view key, double n) {
    ItemsContext* items = find_items_context(g);
    if (!items || !items->inventory.store) return;
    const rt::Value k{std::string(key)};
    inventory_item_add(items->inventory, k, n);
}

// A plain counter of the player store grows by one; a missing one counts as 0.
void count_up(PlayerStore& s, std::string_view section, std::string_view key) {
    const double now = s.orb_ini_player_exists(section, key) ? s.orb_ini_player_read(section, key).to_number() : 0;
    s.orb_ini_player_write(section, key, rt::Value(now + 1));
}

void quest_step(PlayerStore& s, int quest) { quest_progress(s, static_cast<QuestNumber>(quest)); }

// The hook's name wins when the hook is set; the service's name is the fallback.
std::string own_name(PlanetContext& ctx) {
    return ctx.hooks.own_username ? ctx.hooks.own_username() : service::orb_self_name(ctx.orb);
}

void send_planet(PlanetContext& ctx, int kind, const std::string& text) {
    service::orb_p2p_send(ctx.orb, kind, service::p2p_target_session, {rt::Value(text)});
}

// Must give the same key as planet_tile_key, because obj_sign::text reads through that one what
// edit_text writes through this one.
std::string store_key(PlanetContext& ctx, const std::string& code) { return ctx.globals.planet_name + code; }

// Edits one text of the game store through a modal prompt; `keep` makes the stored form.
void edit_text(rt::Game& g, std::string_view section, std::string_view caption, const std::string& key,
               std::string (*keep)(std::string_view)) {
    PlanetContext& ctx = planets(g);
    const rt::Value sec{std::string(section)}, k{key};
    // A missing entry opens the prompt empty.
    const std::string now =
        service::orb_ini_game_exists(ctx.orb, sec, k) == 1 ? service::orb_ini_game_read(ctx.orb, sec, k).to_string() : "";
    // Without a dialog service nothing is written, so the stored text stays.
    if (!g.platform().dialogs) return;
    const std::string typed = g.platform().dialogs->get_string(caption, now);
    // The text passes through keep before the write, so the store holds only the bounded form. An
    // empty text is written as an empty entry, not deleted.
    service::orb_ini_game_write(ctx.orb, sec, k, rt::Value(keep(typed)));
}

} // namespace

RuleDraw platform_draw(rt::Game& g) {
    // The returned function keeps a pointer to the game, so it must not outlive it.
    rt::Game* game = &g;
    return [game](int64_t lo, int64_t hi) { return game->platform().random.irandom_range(lo, hi); };
}

void on_level(rt::Game& g, int max, const RuleDraw& draw) {
    PlayerStore* s = store(g);
    if (!s) return;
    PlanetContext& ctx = planets(g);
    rt::Random& random = g.platform().random;
    const double xp = safe_ini_player_read_real(*s, "status", "xp") + static_cast<double>(draw(0, max));
    safe_ini_player_write(*s, random, "status", "xp", rt::Value(xp));
    const double level = safe_ini_player_read_real(*s, "status", "level");
    // The comparison is strict and tested once per call, so one call raises at most one level. At
    // level 3 with 290 xp, a draw of 10 gives 300 and no level; a draw of 15 gives 305 and level
    // 4.
    if (!(level * 100 < xp)) return;
    const double next = level + 1;
    safe_ini_player_write(*s, random, "status", "level", rt::Value(next));
    quest_step(*s, quest_level);
    add_item(g, "obj_wall_a0", 1);
    if (ctx.hooks.add_chat_line)
        ctx.hooks.add_chat_line(own_name(ctx) + " `1has reached level `2" + rt::Value(next).to_string() + "`1!");
    // Experience restarts at 0 and the surplus is dropped: the 5 points above 300 in the case of
    // 305 are not carried into level 4.
    safe_ini_player_write(*s, random, "status", "xp", rt::Value(0.0));
    if (ctx.hooks.level_copy) ctx.hooks.level_copy(rt::Value(next).to_string());
}

// The order of the draws matters to a caller that hands in fixed values: first the experience,
// then for the dirt seed harvest the amount and the extra seed, and last the snowball.
void on_break(rt::Game& g, int tile, const std::string& code, const RuleDraw& draw) {
    PlayerStore* s = store(g);
    if (!s) return;
    PlanetContext& ctx = planets(g);
    on_level(g, xp_per_action, draw);
    count_up(*s, "status", "blocks_broken");

    const auto lock = std::find_if(lock_rows.begin(), lock_rows.end(), [&](const LockRow& r) { return r.tile == tile; });
    // A broken lock returns its item, then clears the owner in three places: on the other clients
    // by message, in this client's world, and in the game store. One left out would leave them
    // disagreeing about who owns the planet.
    if (lock != lock_rows.end()) {
        add_item(g, lock->key, 1);
        send_planet(ctx, p2p_owner, "");
        send_planet(ctx, p2p_notice, std::string(lock->removed));
        if (obj_world* w = world_find(g)) w->planet_owner = "";
        service::orb_ini_game_delete(ctx.orb, rt::Value(std::string(lock_owner_section)),
                                     rt::Value(ctx.globals.planet_name));
        world_note_owner(g, service::orb_self_playerid(ctx.orb));
    } else if (tile == tile_sign) {
        // Without this delete the old text would show again on a sign that later gets the same
        // code on this planet.
        service::orb_ini_game_delete(ctx.orb, "sign_text", rt::Value(store_key(ctx, code)));
    } else if (tile == tile_gold) {
        add_item(g, "obj_block_qx", 2);
    } else if (tile == tile_dirt_seed_harvest) {
        // A harvest gives 3 to 7 of the block and, one time in seven, a seed back.
        add_item(g, "obj_block_wf", static_cast<double>(draw(3, 7)));
        if (draw(1, 7) == 1) add_item(g, "obj_block_sd", 1);
    } else if (std::find(no_row.begin(), no_row.end(), tile) == no_row.end()) {
        // An empty key from the catalogue means there is no item to give; the snowball draw and
        // the quest step still follow.
        const std::string_view key = block_index_key(tile);
        if (!key.empty()) add_item(g, key, 1);
    }

    // 3 is just one of 70 equally likely values, so the chance is 1 in 70. It applies to locks and
    // to the tiles in no_row as well.
    if (draw(1, 70) == 3) add_item(g, "snowball", 1);
    quest_step(*s, quest_break);
}

void on_build(rt::Game& g, const std::string& key, const RuleDraw& draw) {
    PlayerStore* s = store(g);
    if (!s) return;
    PlanetContext& ctx = planets(g);
    on_level(g, xp_per_action, draw);
    count_up(*s, "status", "blocks_placed");
    // The owner's id goes out as the same decimal text to the peers, the local world and the
    // store, so all three can be compared directly.
    if (is_lock_key(key)) {
        const std::string id = std::to_string(service::orb_self_playerid(ctx.orb));
        send_planet(ctx, p2p_notice, "Planet was locked by " + own_name(ctx));
        send_planet(ctx, p2p_owner, id);
        if (obj_world* w = world_find(g)) w->planet_owner = id;
        service::orb_ini_game_write(ctx.orb, rt::Value(std::string(lock_owner_section)),
                                    rt::Value(ctx.globals.planet_name), rt::Value(id));
        world_note_owner(g, service::orb_self_playerid(ctx.orb));
        // The placing lockout starts here: the flag drops to 0 and the player's alarm 4 is set to
        // 90 frames.
        ctx.globals.allowed = 0;
        if (rt::Instance* p = g.instance_first(g.kinds.find("obj_player"))) p->alarm[4] = lock_lockout_frames;
    }
    quest_step(*s, quest_place);
}

// The tile number selects the store section and the rule for what is kept. Portal and gingerbread
// share the caption and the filter but have separate sections, so their texts don't mix. Other
// tiles do nothing.
void on_wrench(rt::Game& g, int tile, const std::string& code) {
    PlanetContext& ctx = planets(g);
    const std::string key = store_key(ctx, code);
    switch (tile) {
    case tile_sign: edit_text(g, "sign_text", "Edit sign text", key, sign_text_cut); return;
    case tile_portal: edit_text(g, "portal_text", "Edit portal text", key, portal_text_filter); return;
    case tile_gingerbread: edit_text(g, "gingerbread", "Edit portal text", key, portal_text_filter); return;
    default: return;
    }
}

std::string sign_text_cut(std::string_view typed) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    std::size_t chars = 0, end = 0;
    for (; end < typed.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(typed[end]) & 0xC0) != 0x80;
        // Stops on the first byte of the 65th character, so end never falls inside one. With 63
        // letters, a two-byte character and an x, the loop stops at the x with end at 65, and the
        // two-byte character stays whole.
        if (starts && ++chars > sign_text_max) break;
    }
    return std::string(typed.substr(0, end));
}

std::string portal_text_filter(std::string_view typed) {
    std::string out;
    for (const char c : typed) {
        // Plain ASCII ranges don't depend on the locale, and every byte of a multi-byte character
        // fails them, so such characters vanish entirely.
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // The limit counts kept characters, not typed ones: "My Planet-2024" becomes "MyPlanet20".
        if (keep && out.size() < portal_text_max) out += c;
    }
    return out;
}

} // namespace game
