// game/planets/obj_world.cpp
// The world object (see obj_world.h): access each frame, the build grid, placement and
// its peer message, the save timer, the entry line and the check of team scores.
#include "game/planets/obj_world.h"

#include "game/items/gui_press.h"
#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"
#include "game/planets/item_stack.h"
#include "game/planets/obj_tile.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_rules.h"
#include "game/planets/tile_snowglobe.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_self.h"
#include "service/orb_sessions.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace game {

namespace {

constexpr int key_f6 = 117;
constexpr double planet_width = planet_columns * cell_size, planet_height = planet_rows * cell_size;
// Frames a planet waits for the answer to its session request before it asks again by
// tag (a join of a session that ended meanwhile is never answered).
constexpr int session_retry_frames = 90;

bool contains(std::string_view key, std::string_view part) { return key.find(part) != std::string_view::npos; }

constexpr std::array<std::string_view, 3> lock_kinds = {"obj_block_qj", "obj_block_qc", "obj_block_wr"};
bool is_lock(std::string_view key) { return std::find(lock_kinds.begin(), lock_kinds.end(), key) != lock_kinds.end(); }

// A cell coordinate sent as text: a whole number of pixels inside the planet. Anything
// else (a fraction, a sign, a number past the planet, trailing text) is no cell.
std::optional<double> cell_coordinate(const rt::Value& v, double limit) {
    double d = 0;
    if (v.is_string()) {
        const std::string& s = v.text();
        int n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty() || s[0] == '-') return std::nullopt;
        d = n;
    } else {
        d = v.to_number();
    }
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d >= limit) return std::nullopt;
    return d;
}

std::string number_text(double v) { return rt::Value(v).to_string(); }

// Whether a solid or decoration tile stands on the cell whose centre is (qx, qy): a tile
// there by its shape, or by its position, so a tile whose shape is empty for this player
// (a ladder level with the player, a team door of another team) still takes its cell and
// a placement never puts a second tile into it.
bool cell_taken(rt::Game& g, rt::KindIndex group, double qx, double qy) {
    if (g.collision_point(qx, qy, group, false, nullptr)) return true;
    bool taken = false;
    g.with(group, [&](rt::Instance& i) {
        if (std::floor(i.x / cell_size) == std::floor(qx / cell_size) && std::floor(i.y / cell_size) == std::floor(qy / cell_size))
            taken = true;
    });
    return taken;
}

// One spawn point per planet: a new spawn block marks the old ones and their bedrock,
// which then remove themselves; their cells change with the placement of `sender`.
void remove_spawns(rt::Game& g, int64_t sender) {
    const PlanetKinds& k = planets(g).kinds;
    const auto mark = [&](rt::Instance& i) {
        i.set("dest", rt::Value(1.0));
        world_note_change(g, i.x, i.y, sender);
    };
    g.with(k.spawn, mark);
    g.with(k.bedrock_under_spawn, mark);
}

} // namespace

double align_grid(double v) {
    // The largest multiple of 32 strictly below v, from 32 up to 2048.
    if (!(v > 32)) return 0;
    const double below = std::ceil(v / 32.0) * 32.0 - 32.0;
    return std::min(below, 2048.0);
}

PlanetContext& obj_world::planet() const { return planets(*game); }

obj_world* world_find(rt::Game& g) {
    const PlanetContext* ctx = find_planets(g);
    return ctx ? dynamic_cast<obj_world*>(g.instance_first(ctx->kinds.obj_world)) : nullptr;
}

void world_arm_save(rt::Game& g, int frames) {
    if (obj_world* w = world_find(g)) w->alarm[0] = frames;
}

std::string access_grant_key(const std::string& planet, const std::string& owner, int64_t player) {
    return planet + ":" + owner + ":" + std::to_string(player);
}

bool world_access_granted(rt::Game& g, const obj_world& w, int64_t player) {
    PlanetContext& ctx = planets(g);
    const rt::Value key(access_grant_key(ctx.globals.planet_name, w.planet_owner, player));
    return service::orb_ini_game_exists(ctx.orb, rt::Value(std::string(access_section)), key) == 1;
}

bool world_access_toggle(rt::Game& g, const obj_world& w, int64_t player) {
    PlanetContext& ctx = planets(g);
    const rt::Value section{std::string(access_section)};
    const rt::Value key(access_grant_key(ctx.globals.planet_name, w.planet_owner, player));
    if (world_access_granted(g, w, player)) {
        service::orb_ini_game_delete(ctx.orb, section, key);
        return false;
    }
    service::orb_ini_game_write(ctx.orb, section, key, rt::Value(1.0));
    return true;
}

bool world_has_access(rt::Game& g, const obj_world& w, int64_t own_id) {
    return w.planet_owner.empty() || w.planet_owner == std::to_string(own_id) || w.admin == 1 ||
           world_access_granted(g, w, own_id);
}

bool world_sender_has_access(rt::Game& g, const obj_world& w, int64_t sender) {
    PlanetContext& ctx = planets(g);
    if (sender == service::orb_self_playerid(ctx.orb)) return world_has_access(g, w, sender);
    if (w.planet_owner.empty() || w.planet_owner == std::to_string(sender)) return true;
    return world_access_granted(g, w, sender) || service::orb_other_admin_rights(ctx.orb, sender) > 0;
}

void obj_world::on_create() {
    PlanetContext& ctx = planet();
    admin = 0;
    const rt::Value slot = service::orb_ini_game_read(ctx.orb, "planet_bdb_index", ctx.globals.planet_name);
    planet_index = slot.is_string() ? parse_planet_slot(slot.text()) : planet_slot_from_number(slot.to_number());
    planet_owner = "";
    ctx.globals.access = 0;
    building = 0;
    checkpoint = "";
    checkpoint_x = checkpoint_y = 0;
    race = 0;
    sprite_index = game->sprites.find("spr_none");
    depth = -50;
    ctx.session_wait_frames = 0;
    // Left from a room that a restart ended: those systems are gone already.
    ctx.fading_particle_systems.clear();
    alarm[3] = 15;
    // The record is read once the client is in the planet's session (see the step).
    if (ctx.session_requests == 0 && !planet_block_busy(*game, planet_index)) {
        load_asked = true;
        planet_load(*game, planet_index);
    }
}

void obj_world::check_entry_deadlines() {
    PlanetContext& ctx = planet();
    const int64_t now = game->platform().clock ? game->platform().clock->millis() : 0;
    if (entered_ms < 0) entered_ms = now;
    const int64_t waited = now - entered_ms;
    const bool no_session = ctx.session_requests > 0 && waited > ctx.session_deadline_ms;
    if (!no_session && waited <= ctx.planet_load_deadline_ms) return;
    given_up = true;
    planet_give_up(*game, no_session ? text_planet_full : text_planet_not_loaded);
}

void obj_world::on_step() {
    PlanetContext& ctx = planet();
    tile_destroy_expire(*game);
    if (given_up) return;
    if (!loaded) {
        check_entry_deadlines();
        if (given_up) return;
    }
    if (!load_asked) {
        // An earlier world's open of this block (a portal to this planet, a leave and
        // re-enter) is answered and closed first: its answer is not this world's.
        if (ctx.session_requests == 0) {
            if (!planet_block_busy(*game, planet_index)) {
                load_asked = true;
                planet_load(*game, planet_index);
            }
        } else if (++ctx.session_wait_frames >= session_retry_frames) {
            // Asking by tag joins the planet's session, or makes it when it has ended.
            ctx.session_wait_frames = 0;
            ctx.session_requests = 1;
            service::orb_session_create_ext(ctx.orb, 1, ctx.globals.planet_name);
        }
    }
    // A way off that waited for a save whose answer never came: taken now.
    if (departure && game->platform().clock->micros() >= departure->deadline_us) planet_depart(*game);
    update_access();
    follow_player();
    update_building();
    update_snow();
    fixed_view();
}

void obj_world::update_snow() {
    const bool globe = game->instance_first(game->kinds.find("obj_block_sg")) != nullptr;
    rt::ParticleSystem* sys = snow_system >= 0 ? game->particles.get(snow_system) : nullptr;
    if (globe && snow_emitter < 0) {
        if (!sys) {
            snow_system = game->particles.create(depth);
            sys = game->particles.get(snow_system);
        }
        rt::ParticleType flake;
        flake.size_min = 1;
        flake.size_max = 2;
        flake.alpha_start = 1;
        flake.alpha_end = 0.8;
        flake.speed_min = 0.1;
        flake.speed_max = 0.13;
        flake.direction_min = flake.direction_max = 0;   // to the right
        flake.gravity = 0.05;
        flake.gravity_direction = 270;
        flake.life_min = flake.life_max = 350;
        rt::ParticleEmitter line;
        line.type = sys->type_create(flake);
        line.x1 = -50;
        line.x2 = game->room_width();
        line.y1 = line.y2 = 0;
        line.stream = 5;
        snow_emitter = sys->emitter_create(line);
    } else if (!globe && snow_emitter >= 0) {
        // The flakes already falling live out their life.
        if (sys) sys->emitter_destroy(snow_emitter);
        snow_emitter = -1;
    }
}

void obj_world::on_room_end() {
    snowglobe_systems_end(*game);
    if (snow_system >= 0) game->particles.destroy(snow_system);
    snow_system = snow_emitter = -1;
}

void obj_world::on_destroy() { on_room_end(); }

void obj_world::update_access() {
    PlanetContext& ctx = planet();
    ctx.globals.access = world_has_access(*game, *this, service::orb_self_playerid(ctx.orb)) ? 1 : 0;
}

void obj_world::follow_player() {
    const rt::Instance* p = game->instance_first(game->kinds.find("obj_player"));
    if (!p) return;
    x = std::round((p->x - 64) / 32.0) * 32.0;
    y = std::round((p->y - 64) / 32.0) * 32.0;
}

void obj_world::update_building() {
    const std::string item = inventory_selected_item(*game);
    building = block_index(std::string_view(item)) != 0 ? 1 : 0;
    sprite_index = game->sprites.find(building ? "spr_grid" : "spr_none");
}

void obj_world::fixed_view() {
    if (game->instance_first(game->kinds.find("obj_player"))) return;   // the player's camera leads
    rt::View& v = game->views[0];
    v.enabled = true;
    // Centred on the spawn block (or the planet's middle), kept inside the planet.
    double cx = planet_width / 2, cy = planet_height / 2;
    if (const rt::Instance* s = game->instance_first(planet().kinds.spawn)) {
        cx = s->x + 16;
        cy = s->y + 16;
    }
    v.x = std::clamp(cx - v.w / 2, 0.0, std::max(0.0, planet_width - v.w));
    v.y = std::clamp(cy - v.h / 2, 0.0, std::max(0.0, planet_height - v.h));
}

void obj_world::on_draw(rt::Canvas& c) {
    if (building == 1) c.draw_sprite(sprite_index, 0, x, y);
}

void obj_world::on_alarm(int index) {
    PlanetContext& ctx = planet();
    switch (index) {
    case 0:
        // Not yet in the planet's session, or not yet loaded: try again shortly, so the
        // change is saved once this client's view of the planet is complete.
        if (ctx.session_requests > 0 || !loaded) {
            alarm[0] = save_after_spawn;
            return;
        }
        planet_save(*game, planet_index);
        return;
    case 1: entry_message(); return;
    case 3: check_team_scores(); return;
    default: return;
    }
}

void obj_world::entry_message() {
    PlanetContext& ctx = planet();
    service::Orb& o = ctx.orb;
    const std::string& name = ctx.globals.planet_name;
    double count = 0;
    if (const auto* s = service::xOrb_session_find(o, service::orb_session_current_id(o))) count = std::max(0, s->players);
    if (service::orb_ini_game_exists(o, "planet_owner", name) == 1) {
        planet_owner = service::orb_ini_game_read(o, "planet_owner", name).to_string();
        service::orb_ini_game_delete(o, "planet_owner", name);
        if (ctx.hooks.add_chat_line) ctx.hooks.add_chat_line("`6Found old owner in previous database, backuping...");
        world_note_owner(*game, service::orb_self_playerid(o));
        alarm[0] = save_after_legacy_owner;
    }
    if (ctx.globals.invis == 1 || !ctx.hooks.add_chat_line) return;
    const std::string people = number_text(count);
    const std::string owner_name = service::orb_ini_game_read(o, "player_username", planet_owner).to_string();
    std::string line;
    if (planet_owner.empty())
        line = "Entered planet `2" + name + "`1, planet is not owned by anyone, `2access received`1. `6 There are " +
               people + "`2 People Here";
    else if (planet_owner == std::to_string(service::orb_self_playerid(o)))
        line = "Entered planet `2" + name + "`1, planet is owned by `2" + owner_name +
               "`1, `2access received`1.   `6There are" + people + "`2 People Here";
    else
        line = "Entered planet `2" + name + "`1, planet is owned by `2" + owner_name + "`1, `4no access`1. `6 There are " +
               people + " `2People Here";
    ctx.hooks.add_chat_line(line);
}

void obj_world::check_team_scores() {
    PlanetContext& ctx = planet();
    if (game->instance_first(game->kinds.find("obj_block_pvp"))) return;
    const std::string& name = ctx.globals.planet_name;
    service::orb_ini_game_delete(ctx.orb, "pvp", name + "red");
    service::orb_ini_game_delete(ctx.orb, "pvp", name + "blue");
    ctx.globals.pvp = 0;
    if (rt::Instance* p = game->instance_first(game->kinds.find("obj_player"))) {
        p->set("team", rt::Value(""));
        p->set("username", rt::Value(service::orb_self_name(ctx.orb)));
    }
}

void obj_world::on_key_pressed(int key) {
    PlanetContext& ctx = planet();
    if (key == key_f6 && ctx.hooks.add_chat_line) ctx.hooks.add_chat_line(planet_owner);
}

void obj_world::on_mouse_pressed(rt::MouseButton b) {
    if (b != rt::MouseButton::left) return;
    // A press on the inventory drawer or a HUD control is theirs, not a placement behind it.
    if (gui_owns_press(*game) || gui_covers(*game, game->input.gui_mouse_x, game->input.gui_mouse_y)) return;
    place(game->input.mouse_x, game->input.mouse_y);
}

void obj_world::place(double px, double py) {
    PlanetContext& ctx = planet();
    if (building != 1) return;
    if (ctx.hooks.options_open && ctx.hooks.options_open()) return;
    if (ctx.globals.allowed != 1 || ctx.globals.build != 1) return;
    const std::string key = inventory_selected_item(*game);
    const int tile = block_index(std::string_view(key));
    if (tile == 0) return;
    // The cell the tile goes to is what the checks look at.
    const double cx = align_grid(px), cy = align_grid(py);
    if (ctx.globals.access == 0 || placement_refused(*game, key, cx, cy)) return;

    // Take one of the item; the last one hands the selection back to the breaking tool. A
    // hand naming an item held 0 times places nothing: every placement is paid for.
    if (ItemsContext* items = find_items_context(*game); items && items->inventory.store) {
        const double held = inventory_item_get(items->inventory, rt::Value(key));
        if (held < 1) {
            inventory_select_break_tool(*game);
            building = 0;
            return;
        }
        inventory_item_set(items->inventory, rt::Value(key), rt::Value(held - 1));
        if (held - 1 < 1) {
            inventory_select_break_tool(*game);
            building = 0;
        }
    }
    const std::string username = ctx.hooks.own_username ? ctx.hooks.own_username() : service::orb_self_name(ctx.orb);
    service::orb_ini_game_write(ctx.orb, "flags", number_text(cx) + number_text(cy) + "flag", rt::Value(username));
    service::orb_p2p_send(ctx.orb, 1, service::p2p_target_session,
                          {rt::Value(number_text(cx)), rt::Value(number_text(cy)), rt::Value(static_cast<double>(tile))});
    if (key == "obj_block_qq") remove_spawns(*game, service::orb_self_playerid(ctx.orb));
    if (ctx.hooks.on_build) ctx.hooks.on_build(key);
    else on_build(*game, key, platform_draw(*game));
    if (ctx.kinds.obj_placed != rt::kind_none) game->instance_create(cx, cy, ctx.kinds.obj_placed);
    alarm[0] = save_after_placement;
}

bool placement_refused(rt::Game& g, std::string_view key, double cx, double cy) {
    const PlanetKinds& k = planets(g).kinds;
    const double qx = cx + cell_size / 2.0, qy = cy + cell_size / 2.0;
    const auto taken = [&](rt::KindIndex group) { return cell_taken(g, group, qx, qy); };
    if (taken(k.par_deco)) return true;
    if ((contains(key, "obj_wall") || contains(key, "obj_block") || contains(key, "obj_deco")) && taken(k.par_block))
        return true;
    if (contains(key, "obj_wall") && taken(k.par_wall)) return true;
    if (contains(key, "obj_seed") && taken(k.par_seed)) return true;
    if (is_lock(key)) {
        for (std::string_view lock : lock_kinds)
            if (g.instance_first(g.kinds.find(lock))) return true;
    }
    return false;
}

bool world_on_place(rt::Game& g, int64_t sender, const std::vector<rt::Value>& args) {
    obj_world* w = world_find(g);
    if (!w || args.size() < 3) return false;
    const auto x = cell_coordinate(args[0], planet_width);
    const auto y = cell_coordinate(args[1], planet_height);
    const double number = args[2].to_number();
    if (!x || !y || !std::isfinite(number) || number != std::floor(number)) return false;
    const TileKind* kind = tile_kind_by_number(static_cast<int>(number));
    if (!kind) return false;
    PlanetContext& ctx = planets(g);
    bool created = false;
    if (world_sender_has_access(g, *w, sender) && !placement_refused(g, kind->name, *x, *y)) {
        if (kind->name == "obj_block_qq") remove_spawns(g, sender);
        ctx.placement_sender = sender;
        created = tile_create(g, *kind, *x, *y) != nullptr;
        ctx.placement_sender.reset();
    }
    if (sender == service::orb_self_playerid(ctx.orb)) item_stack_drop_answered(g, *kind, *x, *y, created);
    if (!created) return false;
    if (is_lock(kind->name)) w->lock_placed_by.insert(sender);
    world_note_change(g, *x, *y, sender);
    if (g.platform().sound) g.platform().sound->play("snd_block_place");
    return true;
}

void world_note_removal(rt::Game& g, int64_t sender, std::string_view code) {
    obj_world* w = world_find(g);
    if (!w) return;
    bool lock = false;
    g.with(planets(g).kinds.par_building, [&](rt::Instance& i) {
        if (const auto* t = dynamic_cast<const obj_tile*>(&i); t && t->tile && t->code == code && is_lock(t->tile->name))
            lock = true;
    });
    if (lock) w->lock_broken_by.insert(sender);
}

bool world_take_owner_change(rt::Game& g, int64_t sender, const std::string& owner) {
    obj_world* w = world_find(g);
    if (!w) return false;
    std::set<int64_t>& seen = owner.empty() ? w->lock_broken_by : w->lock_placed_by;
    if (!seen.erase(sender)) return false;
    w->planet_owner = owner;
    return true;
}

void world_note_change(rt::Game& g, double x, double y, int64_t sender) {
    obj_world* w = world_find(g);
    if (!w) return;
    const bool own = sender == service::orb_self_playerid(planets(g).orb);
    // A peer's change that came before the record was read may not match the room (the
    // load can build over it), so no leave hands it over.
    w->journal.note(x, y, own ? CellAuthor::own : CellAuthor::peer, w->loaded ? sender : 0);
    if (own && w->alarm[0] < 0) w->alarm[0] = save_after_placement;
}

void world_note_owner(rt::Game& g, int64_t sender) {
    obj_world* w = world_find(g);
    if (!w) return;
    const bool own = sender == service::orb_self_playerid(planets(g).orb);
    w->journal.note_owner(own ? CellAuthor::own : CellAuthor::peer, w->loaded ? sender : 0);
    if (own && w->alarm[0] < 0) w->alarm[0] = save_after_owner;
}

void world_on_peer_left(rt::Game& g, int64_t player) {
    obj_world* w = world_find(g);
    if (!w || !w->loaded || player == service::orb_self_playerid(planets(g).orb)) return;
    if (w->journal.adopt_peer(player) && w->alarm[0] < 0) w->alarm[0] = save_after_placement;
}

} // namespace game
