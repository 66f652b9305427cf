// game/players/core/game_context.h
// The state of one running game around the runtime: its service client, its start
// globals, its settings and the indexes of its rooms and kinds. One context per
// rt::Game, so several games (several clients) can run in one process; code that has
// an instance reaches it with game::context(*instance.game).
#pragma once

#include "game/items/items_context.h"
#include "game/planets/planet_context.h"
#include "game/players/core/game_options.h"
#include "game/players/core/peer_social.h"
#include "game/players/core/osk_text.h"
#include "game/players/core/tamper_checks.h"
#include "runtime/game.h"
#include "runtime/value.h"
#include "service/orb_state.h"
#include "service/windows/windows_state.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The game's globals with their start values. `friend` is a keyword, so that global
// is `friend_`. The planets' globals (planet_name, access, allowed, build, next, ...)
// come from PlanetGlobals.
struct GameGlobals : PlanetGlobals {
    // set at game start
    double weapon_power = 0;
    double version = 32;
    std::string friend_;
    // `drag` is the items layer's (ItemsContext::drag): the drawer sets it.
    // rm_start sets `amount`, a planets global
    // rm_login (and `noclip`, a planets global)
    double shoes = 1;
    std::string gems;
    // rm_menu
    std::string tag = "reenable";
    // rm_play
    std::string level;
};

// Settings of the game (with their known values as defaults).
struct GameSettings {
    std::string interstitial_unit_id = "interstitial-0";
    std::string banner_unit_id = "banner-0";
    std::string ad_app_id = "app-0";
    // The community chat's invitation link (login screen) and the remote log's host; a host
    // given with a scheme ("http://127.0.0.1:8080") is used as it is, else over https.
    std::string community_link = "https://community.planets.example/invite";
    std::string log_endpoint_host = "logs.planets.example";
    // Privileged account names (settings `privileged_moderators`, `privileged_owners`: names
    // separated by commas); none by default. Compared ignoring letter case.
    std::vector<std::string> privileged_moderators;
    std::vector<std::string> privileged_owners;
};

// Calls into game families that are built apart; each defaults to doing nothing.
struct GameHooks {
    // Sees each peer message (message id, sender, values) after the game handled it.
    std::function<void(double, double, const std::vector<rt::Value>&)> on_p2p;
    // The on-screen text keyboard's start (game start and every room start).
    std::function<void()> keyboard_init;
    // A chat line of the game's chat panel.
    std::function<void(const std::string&)> add_chat_line;
    // A notification with the general icon.
    std::function<void(const std::string&)> notify;

    // What the local player, the avatars and the HUD call in other families.
    // planet_restart: back to the checkpoint or the spawn block with full health.
    std::function<void()> planet_restart;
    // A PvP death of a player of the team ("" outside PvP), before the restart.
    std::function<void(const std::string& team)> pvp_death;
    // Whether the name is one of the privileged account names.
    std::function<bool(const std::string& name)> is_privileged;
    // on_level (experience points).
    std::function<void(double)> on_level;
    // on_option (dialog name, choice 1 to 3): true when the dialog is to close.
    std::function<bool(const std::string& name, int choice)> on_option;
};

// The game's extension: each lower game layer finds its own share through it.
struct GameContext : ItemsExtension, PlanetsExtension {
    explicit GameContext(rt::Game& g) : game(g), orb(g), planets(g, orb, globals), items(g) {}
    PlanetContext& planet_context() override { return planets; }
    rt::Game& game;
    service::Orb orb;
    // The client's built-in windows and the layout engine they live in (after orb: they
    // hold it, so they end first).
    service::windows::Windows windows{orb};
    GameGlobals globals;
    PlanetContext planets;   // the planets' share; its globals are `globals`
    GameSettings settings;
    GameHooks hooks;
    GameOptions options;
    // The items layer's state of this game: inventory, drawer hooks, `drag`.
    ItemsContext items;
    ItemsContext& items_context() override { return items; }
    // Peer messages, chat and commands: their requests, pending removals and hooks.
    PeerSocial social;
    // What the tamper checks found, and whom they banned.
    TamperLog tamper;
    // The on-screen keyboard extension's emoji sprites and its emoji lookup.
    OskText osk;

    // Rooms in the room order.
    int rm_start = -1, rm_login = -1, rm_menu = -1, rm_play = -1, rm_fuse = -1, rm_info = -1,
        rm_friends = -1, rm_shop = -1, rm_shop_blasts = -1, rm_shop_pets = -1;
    // Scripts the client calls back.
    service::ScriptRef on_disconnect_script = service::script_none;
    service::ScriptRef on_p2p_script = service::script_none;
};

// Creates the context of a game (once, from register_game); the game owns it.
GameContext& make_context(rt::Game& g);
// The context of a game; the game must have been registered.
GameContext& context(rt::Game& g);
GameContext* find_context(const rt::Game& g);

} // namespace game
