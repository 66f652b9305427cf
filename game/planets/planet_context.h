// game/planets/planet_context.h
// The planets' share of one running game: the service client, the globals the planets
// decide or read, the rooms they move between, the kinds and scripts they registered,
// and the hooks through which they reach the higher layers (the chat, notifications,
// dialogs, the build rules). game/players owns it inside its GameContext and
// fills the hooks at start-up; planets code reaches it from an instance with
// game::planets(*instance.game).
#pragma once

#include "runtime/game.h"
#include "service/orb_scripts.h"
#include "service/orb_state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// The game's globals that the planets decide or read, with their start values. The
// game's globals (GameGlobals) extend this, so every global keeps one home.
struct PlanetGlobals {
    std::string destroy;                // a tile code whose tiles remove themselves
    double access = 0;                  // 1 while the local player may build and break here
    std::string planet_name = "<Menu>"; // the current planet, "<Menu>" off planets
    double allowed = 1;                 // build lockout: placement only while 1
    std::string currentworld;           // the planet name as typed in the menu
    double build = 1;                   // 0 while a trade window is open
    double invis = 0;                   // moderator invisibility: no entry line
    double next = 0;                    // the leave flag: a finished save also leaves
    double pvp = 0;                     // 1 while a PvP block exists
    double noclip = 0;                  // 1 while the moderator no-clip mode is on: hazards spare the player
    double amount = 0;                  // a drop's count, until the first stack without a count entry takes it
};

// Calls into the higher layers; each may be empty, which does nothing (or, for the
// queries, answers as stated).
struct PlanetHooks {
    std::function<void(const std::string&)> add_chat_line;   // a line of the chat panel
    std::function<void(const std::string&)> notify;          // a notification, general icon
    // The name filter for planet names; empty accepts every name.
    std::function<bool(const std::string&)> name_inappropriate;
    // Whether a three-choice dialog (obj_options) is open.
    std::function<bool()> options_open;
    // What one placement gives the placing player (experience, counters, locks, quests).
    std::function<void(const std::string& key)> on_build;
    // The local player's name as the game shows it (`username` of obj_player).
    std::function<std::string()> own_username;
    // Whether a name is on a privileged list (the spawn block and its bedrock answer only
    // those); empty: nobody is.
    std::function<bool(const std::string& name)> is_privileged;
    // A level-up's new level as text, for the game's level shadow copy.
    std::function<void(const std::string& level)> level_copy;
    // The stored gem count changed (a gem picked up): the in-memory copies follow.
    std::function<void(double gems)> gems_changed;
    // A speech bubble with colour mark-up whose bottom centre is at (x, y); "" draws nothing.
    std::function<void(rt::Canvas& c, double x, double y, const std::string& text)> draw_speech;
};

// Kind indexes of the planets' object kinds, set when they are registered.
struct PlanetKinds {
    rt::KindIndex par_building = rt::kind_none, par_block = rt::kind_none, par_deco = rt::kind_none,
                  par_wall = rt::kind_none, par_seed = rt::kind_none;
    rt::KindIndex obj_world = rt::kind_none;
    rt::KindIndex obj_placed = rt::kind_none;
    rt::KindIndex obj_background = rt::kind_none;
    rt::KindIndex spawn = rt::kind_none;     // obj_block_qq
    rt::KindIndex bedrock_under_spawn = rt::kind_none;   // obj_block_br
    rt::KindIndex first_tile = rt::kind_none;  // the tile kinds take consecutive indexes
};

struct PlanetScripts {
    service::ScriptRef on_planet_create = service::script_none;
    service::ScriptRef on_moon_create = service::script_none;
    service::ScriptRef on_mars_create = service::script_none;
    service::ScriptRef on_planet_created = service::script_none;
    service::ScriptRef on_planet_save = service::script_none;
    service::ScriptRef on_planet_load = service::script_none;
    service::ScriptRef on_planet_session = service::script_none;
};

struct PlanetContext {
    PlanetContext(rt::Game& g, service::Orb& o, PlanetGlobals& v) : game(g), orb(o), globals(v) {}
    rt::Game& game;
    service::Orb& orb;
    PlanetGlobals& globals;
    PlanetHooks hooks;
    PlanetKinds kinds;
    PlanetScripts scripts;
    int rm_menu = -1, rm_play = -1;

    // Session requests sent and not yet answered; a planet is loaded and saved only once
    // none is outstanding, so the client is a member of the planet's session (and sees
    // every later change as a peer message) before it reads or writes the record.
    int session_requests = 0;
    int session_wait_frames = 0;   // frames the current planet has waited for its session
    // How long a planet may take to be entered: its session's answer (a full planet, whose
    // sync windows its members hold, gets none), then its record. Past either the player is
    // told and goes back to the menu (planet_give_up).
    int64_t session_deadline_ms = 12000;
    int64_t planet_load_deadline_ms = 25000;

    // Tile codes whose removal arrived, each with the frame after which it lapses (3
    // frames on, as the single pending code does); a tile whose code is here removes
    // itself at its next draw, so several removals in one frame all happen.
    std::map<std::string, int64_t, std::less<>> destroy_pending;

    // The blocks by the 32-pixel cells their boxes touch, made at the first Dirt tile drawn
    // in a draw (obj_tile.cpp): a Dirt tile then asks only the blocks near it whether it
    // is buried, rather than every block of the planet.
    struct BlockCells {
        int64_t draw_pass = -1;
        std::unordered_map<int64_t, std::vector<rt::Instance*>> cells;
    } block_cells;

    // The sender of the placement (peer message kind 1) whose tile is being created, while
    // it is; a tile that writes a store entry at its creation leaves that to its placer.
    std::optional<int64_t> placement_sender;

    // Particle systems of destroyed snowglobes, whose flakes are left to fade; they end
    // with the planet's room.
    std::vector<int> fading_particle_systems;
};

// What a game's extension offers this layer, so the planets find their share without
// knowing the layer above. Virtual, so the game's context can offer other layers' too.
struct PlanetsExtension : virtual rt::GameExtension {
    virtual PlanetContext& planet_context() = 0;
};

// The planets' context of a game; null when the game's extension holds none.
PlanetContext* find_planets(const rt::Game& g);
PlanetContext& planets(rt::Game& g);

// Registers the planets' sprites, kinds and scripts with a game whose extension holds
// `ctx`. Call before rooms that place planet kinds are added.
void register_planets(rt::Game& g, PlanetContext& ctx);

} // namespace game
