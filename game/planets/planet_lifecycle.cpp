// game/planets/planet_lifecycle.cpp
// Creating, entering, leaving, saving, loading and respawning (see planet_lifecycle.h).
#include "game/planets/planet_lifecycle.h"

#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_bdb.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_sessions.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <cmath>

namespace game {

namespace {

// The two sections mirror each other: this one maps a planet name to its slot, the next maps a
// slot to its name. Creation writes both and the undo removes both.
constexpr std::string_view bdb_index_section = "planet_bdb_index";
constexpr std::string_view slot_section = "bdb_planet_index";
constexpr int session_type_planet = 1, session_type_menu = 0;
constexpr double full_health = 30;
constexpr int random_x_max = 1504, random_y_max = 992;

// Changes only ASCII letters and leaves other bytes alone, so the result does not depend on the
// locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void notify(PlanetContext& ctx, std::string_view text) {
    if (ctx.hooks.notify) ctx.hooks.notify(std::string(text));
}
void chat(PlanetContext& ctx, std::string_view text) {
    if (ctx.hooks.add_chat_line) ctx.hooks.add_chat_line(std::string(text));
}

// Whether a planet of that name exists: its entry under the upper-cased name, or an older
// entry whose name differs only in letter case (an entry written before names were
// upper-cased), which would otherwise be a second planet of the same name.
bool planet_name_taken(const service::Orb& o, const std::string& upper) {
    if (service::orb_ini_game_exists(o, rt::Value(bdb_index_section), rt::Value(upper)) == 1) return true;
    const std::string prefix = std::string(bdb_index_section) + ">";
    const std::string wanted = lower(upper);
    // Keys are ordered and start with their section, so the walk begins at the section's first key
    // and stops at the first one outside it. A stored "planet_bdb_index>Earth" is cut to "Earth"
    // and lowered to "earth", which matches a wanted "EARTH".
    for (auto it = o.__ini_game.lower_bound(prefix); it != o.__ini_game.end() && it->first.starts_with(prefix); ++it)
        if (lower(std::string_view(it->first).substr(prefix.size())) == wanted) return true;
    return false;
}

// The operators' planet limit; none when the entry is missing or is no number.
std::optional<double> max_planets(service::Orb& o) {
    if (service::orb_ini_game_exists(o, rt::Value("system"), rt::Value("max_planets")) != 1) return std::nullopt;
    const rt::Value v = service::orb_ini_game_read(o, rt::Value("system"), rt::Value("max_planets"));
    if (v.is_number()) return v.number();
    const std::string& s = v.text();
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "200" gives 200, while "200x" and an empty text give no
    // limit at all.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A value with no finite number counts as 0, so a bad cooldown entry neither blocks creation nor
// spreads NaN into the time stored next.
double store_number(const rt::Value& v) {
    const double d = v.to_number();
    return std::isfinite(d) ? d : 0;
}

// Asks the service for a session and counts the request until its answer.
void ask_session(PlanetContext& ctx) {
    // Counted before the script is handed over, so no answer can arrive uncounted. Callers use
    // this ahead of the join or create call, which puts the script in place before the session
    // changes.
    ++ctx.session_requests;
    ctx.session_wait_frames = 0;
    service::orb_script_set_session_change(ctx.orb, rt::Value(static_cast<double>(ctx.scripts.on_planet_session)));
}

// Returns 1 once the block open has been asked for and 0 on a refusal. All checks stand before the
// first write, so a refused creation leaves the stores untouched. The planet itself is made later,
// when the script chosen below gets the answer.
int create_from_template(rt::Game& g, std::string_view typed, PlanetTemplate kind) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    const std::string name = planet_name_upper(typed);
    if (ctx.hooks.name_inappropriate && ctx.hooks.name_inappropriate(name)) {
        notify(ctx, text_name_not_allowed);
        return 0;
    }
    const int slot = orb_bdb_find_empty(g);
    const auto limit = max_planets(o);
    // The limit is held against the slot number and is inclusive: with a limit of 100, slot 100
    // passes and slot 101 is refused. No limit entry leaves only the slot range as a bound.
    if (slot < 0 || (limit && slot > *limit)) {
        notify(ctx, text_planet_limit);
        return 0;
    }
    const double now = service::orb_time(o);
    const double cooldown = store_number(service::orb_ini_player_read(o, "status", "planet_create_cooldown"));
    if (cooldown > now) {
        notify(ctx, planet_cooldown_text(cooldown - now));
        return 0;
    }
    if (planet_name_taken(o, name)) return 0;

    const std::string slot_text = std::to_string(slot);
    // Both entries are written before the block is opened, so the slot and the name already read
    // as taken while the answer is pending. planet_create_undo takes them back.
    service::orb_ini_game_write(o, rt::Value(slot_section), rt::Value(slot_text), rt::Value(name));
    service::orb_ini_game_write(o, rt::Value(bdb_index_section), rt::Value(name), rt::Value(slot_text));
    service::orb_ini_player_write(o, "player_planets", rt::Value(name), rt::Value(now));
    const double wait = store_number(service::orb_ini_game_read(o, "system", "planet_create_cooldown"));
    // Stores the time at which the cooldown ends, not its length. With now at 1000 and a wait of
    // 60 it holds 1060, and a try at 1045 is told to wait 15 seconds.
    service::orb_ini_player_write(o, "status", "planet_create_cooldown", rt::Value(now + wait));

    const service::ScriptRef script = kind == PlanetTemplate::moon   ? ctx.scripts.on_moon_create
                                      : kind == PlanetTemplate::mars ? ctx.scripts.on_mars_create
                                                                     : ctx.scripts.on_planet_create;
    if (kind == PlanetTemplate::moon) service::orb_ini_player_delete(o, "status", "moonblast");
    service::orb_bdb_open(o, slot, false, rt::Value(static_cast<double>(script)));
    if (kind == PlanetTemplate::mars) service::orb_ini_player_delete(o, "status", "marsblast");
    return 1;
}

// The fallback position for a planet without a spawn block, used on entry and on respawn.
void random_point(rt::Game& g, double& x, double& y) {
    x = static_cast<double>(g.platform().random.irandom(random_x_max));
    y = static_cast<double>(g.platform().random.irandom(random_y_max));
}

} // namespace

std::string planet_cooldown_text(double seconds_left) {
    return "Please wait `2" + rt::Value(seconds_left).to_string() + "`1 seconds before creating another planet!";
}

// Gives the form in which names are stored and compared; only ASCII letters change. Creation,
// entry and the session search all pass names through here, so typed letter case does not matter
// to them.
std::string planet_name_upper(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Returns the lowest slot without an entry, so a slot freed by an undo is used again before higher
// ones. The range includes planet_slot_max, and -1 means every slot is taken.
int orb_bdb_find_empty(rt::Game& g) {
    const service::Orb& o = planets(g).orb;
    for (int slot = 0; slot <= planet_slot_max; ++slot)
        if (service::XRelay_ini_game_exists(o, std::string(slot_section) + ">" + std::to_string(slot)) != 1) return slot;
    return -1;
}

// Upper-cases both names before comparing. A match whose session no longer exists is passed over
// and the search goes on, since another session may carry the same tag; -1 means none was found.
double session_by_tag(rt::Game& g, std::string_view name) {
    const service::Orb& o = planets(g).orb;
    const std::string wanted = planet_name_upper(name);
    for (int p = 0; p < service::orb_session_count(o); ++p) {
        if (planet_name_upper(service::orb_session_tag(o, p)) != wanted) continue;
        const double id = service::orb_session_id(o, p);
        if (service::orb_session_exists(o, id) == 1) return id;
    }
    return -1;
}

// Works from the slot alone: the slot's entry gives the name, which then leads to the other
// entries. An absent name means there is nothing to undo, so a repeated call does no harm.
void planet_create_undo(rt::Game& g, int slot) {
    service::Orb& o = planets(g).orb;
    const std::string slot_text = std::to_string(slot);
    const std::string name = service::XRelay_ini_game_read_string(o, std::string(slot_section) + ">" + slot_text);
    if (name.empty()) return;
    // The name entry goes only if it points back to this slot; one that points to another slot
    // belongs to a different planet.
    if (service::XRelay_ini_game_read_string(o, std::string(bdb_index_section) + ">" + name) == slot_text)
        service::orb_ini_game_delete(o, rt::Value(bdb_index_section), rt::Value(name));
    service::orb_ini_game_delete(o, rt::Value(slot_section), rt::Value(slot_text));
    service::orb_ini_player_delete(o, "player_planets", rt::Value(name));
}

int planet_create(rt::Game& g, std::string_view name) { return create_from_template(g, name, PlanetTemplate::planet); }
int moon_create(rt::Game& g, std::string_view name) { return create_from_template(g, name, PlanetTemplate::moon); }
int mars_create(rt::Game& g, std::string_view name) { return create_from_template(g, name, PlanetTemplate::mars); }

namespace {

// Whether the planet may not be entered, with its chat line.
bool entry_refused(PlanetContext& ctx, const std::string& name) {
    service::Orb& o = ctx.orb;
    if (service::orb_ini_game_exists(o, rt::Value(bdb_index_section), rt::Value(name)) != 1) {
        chat(ctx, text_no_such_planet);
        return true;
    }
    if (service::orb_ini_game_exists(o, "planet_suspended", rt::Value(name)) == 1) {
        chat(ctx, text_suspended);
        return true;
    }
    return false;
}

// Sets the way off to wait for a save when this client's unsaved changes would be lost by
// it; true when it waits (also when a way off already waits).
bool wait_for_save(rt::Game& g, bool leave, const std::string& to) {
    PlanetContext& ctx = planets(g);
    obj_world* w = world_find(g);
    if (!w) return false;
    // The first way off wins: a later request neither changes the destination nor extends the
    // deadline, and true keeps the caller from moving on its own.
    if (w->departure) return true;
    // Apart from the check for own changes, these are the conditions planet_save itself sets. If
    // one fails no save would start, so waiting would only run into the deadline.
    if (!w->loaded || !w->planet_index || !w->journal.has_own() || !g.instance_first(ctx.kinds.spawn)) return false;
    const service::Orb& o = ctx.orb;
    const bool alone = service::orb_session_player_count(o, service::orb_session_current_id(o)) <= 1;
    // With others on the planet, leaving or going elsewhere need not wait, because they take this
    // client's cells over through adopt_peer. Entering the same planet again does wait, as the new
    // room is built from the record, which still lacks the changes.
    if (!alone && (leave || to != ctx.globals.planet_name)) return false;
    // The departure is noted before the save is asked for, so it is already there whenever that
    // save finishes. The deadline is in microseconds, like the clock it is added to.
    w->departure = obj_world::Departure{leave, to, g.platform().clock->micros() + departure_wait_us};
    // A save in flight reads the journal at its answer, so it writes these changes too.
    if (!w->save_in_flight) planet_save(g, w->planet_index);
    return true;
}

} // namespace

void planet_leave_saved(rt::Game& g) {
    // Leaves at once when there is nothing to wait for; otherwise planet_depart carries out the
    // leave later.
    if (!wait_for_save(g, true, "")) planet_leave(g);
}

int planet_enter_saved(rt::Game& g, std::string_view typed) {
    PlanetContext& ctx = planets(g);
    const std::string name = planet_name_upper(typed);
    if (entry_refused(ctx, name)) return 0;
    // Both a waiting and an immediate entry report 1. planet_enter repeats the refusal check
    // because planet_depart may call it much later, when the planet may have been suspended.
    return wait_for_save(g, false, name) ? 1 : planet_enter(g, name);
}

void planet_depart(rt::Game& g) {
    obj_world* w = world_find(g);
    if (!w || !w->departure) return;
    // Copied out and cleared before the move, so nothing here reads the world after the room has
    // begun to change. If the entry is then refused, the player stays and can choose a new way
    // off.
    const obj_world::Departure d = *w->departure;
    w->departure.reset();
    if (d.leave) planet_leave(g);
    else planet_enter(g, d.to);
}

int planet_enter(rt::Game& g, std::string_view typed) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    const std::string name = planet_name_upper(typed);
    // The checks come before the name changes, so a refused entry leaves the player on
    // the planet (and under the name) they were on.
    if (entry_refused(ctx, name)) return 0;
    ctx.globals.planet_name = name;
    ask_session(ctx);
    // Joins the live session that carries the planet's name, so players of one planet meet;
    // without one, a new session is created under that name for later players to find.
    const double session = session_by_tag(g, name);
    if (session >= 0)
        service::orb_session_join(o, session);
    else
        service::orb_session_create_ext(o, session_type_planet, name);
    // Entering from the play room (a portal) starts the room anew with the new planet.
    if (g.room() == ctx.rm_play)
        g.room_restart();
    else
        g.room_goto(ctx.rm_play);
    return 1;
}

void planet_leave(rt::Game& g) {
    PlanetContext& ctx = planets(g);
    service::Orb& o = ctx.orb;
    const std::string name = ctx.globals.planet_name;
    if (rt::Instance* trade = g.instance_first(g.kinds.find("obj_trade"))) {
        // Tells the trade partner that the trade is over for this side; a non-finite id means
        // there is nobody to tell.
        const double partner = trade->get("otherid").to_number();
        if (std::isfinite(partner)) service::orb_p2p_send(o, 13, static_cast<int64_t>(partner), {rt::Value(1.0)});
    }
    // Only the last player on the planet clears its PvP entries, whose keys are the name plus a
    // colour, as in "EARTHred". This and the farewell below must come before the session changes,
    // since both concern the session being left.
    if (service::orb_session_player_count(o, service::orb_session_current_id(o)) == 1) {
        service::orb_ini_game_delete(o, "pvp", rt::Value(name + "red"));
        service::orb_ini_game_delete(o, "pvp", rt::Value(name + "blue"));
    }
    service::orb_p2p_send(o, 3, service::p2p_target_session,
                          {rt::Value("`2" + service::orb_self_name(o) + " `1has left the planet!")});
    ctx.globals.planet_name = "<Menu>";
    ask_session(ctx);
    service::orb_session_create_ext(o, session_type_menu, "<Menu>");
    chat(ctx, text_leaving);
    g.room_goto(ctx.rm_menu);
}

// The lock owner entry in the game store takes precedence over the owner kept in the record, which
// counts only when no such entry exists.
std::string planet_owner_of(PlanetContext& ctx, const std::string& planet, const std::string& record_owner) {
    const rt::Value section{std::string(lock_owner_section)}, key{planet};
    if (service::orb_ini_game_exists(ctx.orb, section, key) != 1) return record_owner;
    return service::orb_ini_game_read(ctx.orb, section, key).to_string();
}

// Goes to the menu as planet_leave does, but without the farewell, the PvP clean-up or the trade
// message, and with a notification that gives the reason.
void planet_give_up(rt::Game& g, std::string_view text) {
    PlanetContext& ctx = planets(g);
    ctx.globals.planet_name = "<Menu>";
    ask_session(ctx);
    service::orb_session_create_ext(ctx.orb, session_type_menu, "<Menu>");
    notify(ctx, text);
    g.room_goto(ctx.rm_menu);
}

namespace {
constexpr int save_retry_frames = 3;
} // namespace

// Busy means the block is open or an open is still unanswered. A missing slot or one the cache has
// not seen is free.
bool planet_block_busy(rt::Game& g, std::optional<int> slot) {
    if (!slot) return false;
    const service::Orb& o = planets(g).orb;
    const auto it = o.__bdb_cache.find(*slot);
    return it != o.__bdb_cache.end() && (it->second.opened || it->second.requested > 0);
}

void planet_save(rt::Game& g, std::optional<int> slot) {
    PlanetContext& ctx = planets(g);
    obj_world* w = world_find(g);
    // Only a world that has read its record saves: its journal holds its own changes.
    if (!slot || !w || !w->loaded || !g.instance_first(ctx.kinds.spawn)) return;
    // A read or save of this block still in flight (several changes can ask for a save in
    // one stretch, or an earlier world's open is not answered yet): opening it again is a
    // misuse that ends the game, so the save waits and comes a few frames later.
    if (planet_block_busy(g, slot)) {
        world_arm_save(g, save_retry_frames);
        return;
    }
    // Set before the open, so a way off chosen in the meantime waits for this save and does not
    // ask for a second one.
    w->save_in_flight = true;
    service::orb_bdb_open(ctx.orb, *slot, true, rt::Value(static_cast<double>(ctx.scripts.on_planet_save)));
}

void planet_load(rt::Game& g, std::optional<int> slot) {
    PlanetContext& ctx = planets(g);
    if (!slot) {
        // No record to read: the planet is played empty and never saved.
        on_planet_loaded(g);
        return;
    }
    // Marks the world as waiting for its record. It may not save until on_planet_loaded sets its
    // loaded flag, so an empty room cannot be written over the planet.
    if (obj_world* w = world_find(g)) w->load_in_flight = true;
    service::orb_bdb_open(ctx.orb, *slot, true, rt::Value(static_cast<double>(ctx.scripts.on_planet_load)));
}

// Finishes the entry once the room holds its tiles, or straight away from planet_load when there
// is no slot. The tiles have to exist by then, because the player is created at the spawn block
// and lands on a random point if none is found.
void on_planet_loaded(rt::Game& g) {
    PlanetContext& ctx = planets(g);
    obj_world* w = world_find(g);
    if (w) w->loaded = true;
    double x = 0, y = 0;
    if (const rt::Instance* spawn = g.instance_first(ctx.kinds.spawn)) {
        x = spawn->x;
        y = spawn->y;
    } else {
        random_point(g, x, y);
    }
    g.instance_create(x, y, g.kinds.find("obj_player"));
    service::orb_p2p_send(ctx.orb, 3, service::p2p_target_session,
                          {rt::Value("`2" + service::orb_self_name(ctx.orb) + "`1 has entered the planet!")});
    if (w) w->alarm[1] = 1;
}

// Respawns the player with full health at the first place available: the checkpoint, then the
// spawn block, then a random point. It sets the player's target position rather than x and y.
// Without a player only the view is reset.
void planet_restart(rt::Game& g) {
    PlanetContext& ctx = planets(g);
    rt::Instance* p = g.instance_first(g.kinds.find("obj_player"));
    if (p) {
        p->set("player_health", rt::Value(full_health));
        double x = 0, y = 0;
        const obj_world* w = world_find(g);
        if (w && !w->checkpoint.empty()) {
            x = w->checkpoint_x;
            y = w->checkpoint_y;
        } else if (const rt::Instance* spawn = g.instance_first(ctx.kinds.spawn)) {
            x = spawn->x;
            y = spawn->y;
        } else {
            random_point(g, x, y);
        }
        p->set("target_x", rt::Value(x));
        p->set("target_y", rt::Value(y));
    }
    g.views[0].w = 1408;
    g.views[0].h = 800;
}

// Handles the planet dialog alone and answers false for any other. Choice 1 leaves, 2 respawns and
// 3 changes nothing; 2 and 3 return true, while 1 and unknown choices return false.
bool on_option(rt::Game& g, std::string_view dialog, double choice) {
    if (dialog != "planet") return false;
    PlanetContext& ctx = planets(g);
    if (choice == 1) {
        // Raised before the leave is asked for, because that may start a save, and a finished save
        // looks at this flag to decide whether to leave.
        ctx.globals.next = 1;
        g.with(g.kinds.find("obj_block_sg"), [](rt::Instance& i) { i.set("destroy", rt::Value(1.0)); });
        planet_leave_saved(g);
        return false;
    }
    if (choice == 2) {
        planet_restart(g);
        return true;
    }
    return choice == 3;
}

} // namespace game
