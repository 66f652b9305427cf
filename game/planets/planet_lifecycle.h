// game/planets/planet_lifecycle.h
// Planets as the service keeps them: a session of type 1 tagged with the planet name, and
// the data block of the planet's slot. Creating, entering, leaving, saving, loading and
// respawning, with the store keys through which names, slots and limits are found:
//   game   planet_bdb_index > NAME      the slot as decimal text
//   game   bdb_planet_index > slot      the name; a missing key is a free slot
//   game   planet_suspended > NAME      present: entering is refused
//   game   Locked > NAME                "locked": the menu refuses non-moderators
//   game   system > max_planets         creation refused while the first free slot is above it
//   game   system > planet_create_cooldown   seconds between two creations
//   game   pvp > NAME + "red" / "blue"  team scores
//   game   planet_owner > NAME          a legacy owner, moved into the record
//   game   planet_lock_owner > NAME     the owner a lock gave the planet (player id text); the
//                                       service lets only its writer or a moderator change it,
//                                       so it holds over whatever owner a record names
//   player player_planets > NAME        service time of creation
//   player status > planet_create_cooldown   service time before which no planet is created
//   player status > moonblast / marsblast    the next creation is a moon / a mars planet
#pragma once

#include "game/planets/planet_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Game;
}

namespace game {

struct PlanetContext;

// The store section of the owner a lock gave a planet.
inline constexpr std::string_view lock_owner_section = "planet_lock_owner";
// The planet's owner: its lock-owner entry when there is one, else what its record says
// (`record_owner`: a planet locked before the entries were kept, or an unowned one).
std::string planet_owner_of(PlanetContext& ctx, const std::string& planet, const std::string& record_owner);

// Texts shown by the lifecycle.
inline constexpr std::string_view text_name_not_allowed = "This planet name is not allowed";
inline constexpr std::string_view text_planet_limit = "You are not allowed to create new planets right now to avoid abuse.";
inline constexpr std::string_view text_planet_created = "Planet created successfully!";
inline constexpr std::string_view text_planet_not_created = "`4Oops`1, the planet could not be created, try again later!";
inline constexpr std::string_view text_no_such_planet = "`4Oops`1, this planet does not exist!";
inline constexpr std::string_view text_suspended = "`4OOps`1, this plannet is suspended for breaking the game rules!";
inline constexpr std::string_view text_leaving = "Leaving planet...";
inline constexpr std::string_view text_save_alternate = "`4Failed to save planet, using alternate method...";
inline constexpr std::string_view text_planet_full = "`4Oops`1, this planet is full, try another one!";
inline constexpr std::string_view text_planet_not_loaded = "`4Oops`1, the planet could not be loaded, try again later!";
std::string planet_cooldown_text(double seconds_left);

// Upper-cases ASCII letters, as every operation does with the name it is given.
std::string planet_name_upper(std::string_view name);

// The first slot whose `bdb_planet_index` entry is missing, or -1 when all 4096 are taken.
int orb_bdb_find_empty(rt::Game& g);
// The id of the listed session whose tag equals the name ignoring case, or -1.
double session_by_tag(rt::Game& g, std::string_view name);

// Create a planet from its template; 0 when refused (with its notification, except for a
// name that is taken), 1 when the template's write was asked for.
int planet_create(rt::Game& g, std::string_view name);
int moon_create(rt::Game& g, std::string_view name);
int mars_create(rt::Game& g, std::string_view name);

// Enter a planet by name: 0 when it does not exist or is suspended (the planet name is
// then left as it was), 1 when the session was asked for and the play room is next.
int planet_enter(rt::Game& g, std::string_view name);
// Leave the current planet for the menu.
void planet_leave(rt::Game& g);
// A planet that could not be entered (no session answer, no record in time): the player is
// told with `text` and goes back to the menu, where another planet can be chosen. Nothing is
// announced to the planet, which never saw the player.
void planet_give_up(rt::Game& g, std::string_view text);
// A player's own ways off the planet (Leave, "/leave", a portal). A client saves only its
// own changes, and those who stay take a leaver's over; so when this client has changes not
// saved yet and nobody else is on the planet (or the portal leads back into this planet,
// whose new world loads the record), the save is asked for first and the way is taken on
// its answer, or after `departure_wait_us` without one. Otherwise as planet_leave and
// planet_enter, at once. planet_enter_saved refuses as planet_enter does, at once.
inline constexpr int64_t departure_wait_us = 10'000'000;
void planet_leave_saved(rt::Game& g);
int planet_enter_saved(rt::Game& g, std::string_view name);
// Takes the way off that waits for a save; nothing when none waits.
void planet_depart(rt::Game& g);

// Open the slot's block with a lock for saving (only while a spawn block exists, by a
// world that has read its record) or loading. Nothing for a world without a slot. The
// world that opens is the only one that takes the answer (planet_blocks.cpp).
void planet_save(rt::Game& g, std::optional<int> slot);
void planet_load(rt::Game& g, std::optional<int> slot);
// Whether the slot's block is asked for or open (a load or save not yet closed).
bool planet_block_busy(rt::Game& g, std::optional<int> slot);

// After the record was read: the local player at the spawn block (or a random point),
// the arrival line to the planet, the entry line armed for the next frame.
void on_planet_loaded(rt::Game& g);
// The local player back on the planet with full health.
void planet_restart(rt::Game& g);
// The answer of the three-choice dialog "planet": 1 Leave, 2 Respawn, 3 Cancel. True when
// the dialog is to be closed by the caller (Respawn, Cancel).
bool on_option(rt::Game& g, std::string_view dialog, double choice);

// The block callbacks (also entered as scripts by register_planets). A creation writes
// the template (on_planet_create), then opens the block again: the service answers that
// open only after the write-back is stored or refused, so on_planet_created sees what the
// service holds and tells the player whether the planet was created. A block that holds
// no whole record frees the planet's index entries again.
void on_planet_create(rt::Game& g, int block, PlanetTemplate kind);
void on_planet_created(rt::Game& g, int block);
// Forgets the index entries of a planet whose creation failed (the ones that still name
// it and its slot).
void planet_create_undo(rt::Game& g, int slot);
void on_planet_save(rt::Game& g, int block);
void on_planet_load(rt::Game& g, int block);

} // namespace game
