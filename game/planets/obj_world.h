// game/planets/obj_world.h
// The planet being played: its slot, owner and access, the build grid that follows the
// local player, placements, and when the planet is saved. The play room holds one.
//
// Alarms: 0 the save timer (armed by changes; see world_arm_save), 1 the entry line,
// 3 the check of team scores. The world loads its planet once the client is a member of
// the planet's session, and saves only then: a client that read the record before it
// joined could miss a change sent in between and write the planet back without it.
#pragma once

#include "game/planets/planet_journal.h"
#include "game/planets/planet_record.h"
#include "runtime/instance.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlanetContext;

// The cell coordinate of a pixel coordinate: the largest of 2048, 2016, ..., 32 strictly
// below v, and 0 when v is 32 or less.
double align_grid(double v);

// Frames the save timer is armed for, by what changed.
inline constexpr int save_after_placement = 10;
inline constexpr int save_after_break = 10;
inline constexpr int save_after_owner = 5;
inline constexpr int save_after_legacy_owner = 5;
inline constexpr int save_after_spawn = 3;

class obj_world final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_alarm(int index) override;
    void on_mouse_pressed(rt::MouseButton b) override;
    void on_key_pressed(int key) override;
    void on_room_end() override;
    void on_destroy() override;

    std::optional<int> planet_index;   // the planet's slot; none when its entry is missing or malformed
    std::string planet_owner;          // owner's player id as decimal text, "" when unowned
    int admin = 0;                     // temporary access granted by the owner (kind 20 told this client)
    // Players this client saw place a lock here (peer message kind 1) or remove one (kind 2)
    // and whose owner change (kind 4) it has not taken yet: an owner change is taken only
    // from a lock placed or broken in this client's sight.
    std::set<int64_t> lock_placed_by, lock_broken_by;
    std::string checkpoint;
    double checkpoint_x = 0, checkpoint_y = 0;
    int race = 0;
    int building = 0;

    // Who changed each cell last (see planet_journal.h): a save writes this client's own.
    PlanetJournal journal;

    bool load_asked = false;     // planet_load was called
    bool loaded = false;         // the record was read (on_planet_loaded ran)
    int64_t entered_ms = -1;     // platform clock when the world began to wait for its planet
    bool given_up = false;       // the planet was past a deadline: the player is off to the menu
    // This world's own open of its block, until the answer: a block's answer is taken
    // only by the world that asked for it, never by a new world of the same planet.
    bool load_in_flight = false;
    bool save_in_flight = false;

    // A way off the planet that waits for this client's save (planet_leave_saved,
    // planet_enter_saved): to the menu, or into the planet `to`, by `deadline_us` at the latest.
    struct Departure {
        bool leave = true;
        std::string to;
        int64_t deadline_us = 0;
    };
    std::optional<Departure> departure;

    // This client's drops whose placement message has not come back yet: a drop whose
    // message is refused gives its items back (item_stack.h).
    struct DropInFlight {
        std::string kind;   // the stack kind
        double x = 0, y = 0, n = 0;
    };
    std::vector<DropInFlight> drops_in_flight;

    // The world's own snow: a particle system and its stream along the top of the room,
    // running while a snow globe stands.
    int snow_system = -1, snow_emitter = -1;

private:
    PlanetContext& planet() const;
    void update_access();
    void follow_player();
    void update_building();
    void place(double px, double py);
    void entry_message();
    void check_team_scores();
    void update_snow();
    // Gives the planet up when its session or record is past its deadline.
    void check_entry_deadlines();
    // The camera: a fixed view of the planet until the local player exists.
    void fixed_view();
};

// The world of the room, or null.
obj_world* world_find(rt::Game& g);
// Arms the world's save timer for `frames` (restarting a running count); nothing without a world.
void world_arm_save(rt::Game& g, int frames);
// Temporary build access (/access) is kept in the game store, which every client mirrors:
// section `temporary_access`, one key per grant, planet name + ":" + owner id + ":" +
// the granted player's id. So every client on the planet, one that enters later included,
// knows the same grants, and a grant counts only while the owner who gave it owns the
// planet. It lasts until it is taken back.
inline constexpr std::string_view access_section = "temporary_access";
std::string access_grant_key(const std::string& planet, const std::string& owner, int64_t player);
// Whether the planet's owner granted `player` temporary access.
bool world_access_granted(rt::Game& g, const obj_world& w, int64_t player);
// Gives `player` temporary access, or takes it back when it is given; true when given now.
bool world_access_toggle(rt::Game& g, const obj_world& w, int64_t player);

// Whether the local player may build and break here by the world's owner and grants.
bool world_has_access(rt::Game& g, const obj_world& w, int64_t own_id);
// Whether `sender` may change tiles on this planet: the owner (or everyone while nobody
// owns it), a moderator, or a player granted temporary access.
bool world_sender_has_access(rt::Game& g, const obj_world& w, int64_t sender);

// Whether a tile of the item `key` may not go into the cell whose top-left corner is
// (cx, cy): a decoration (the spawn, the doors) stands there, or the layer the key goes
// to is taken, or the key is a lock while the planet has one. The placer and every
// receiver of the placement ask the same, so a placement stands on all clients or none.
bool placement_refused(rt::Game& g, std::string_view key, double cx, double cy);

// Peer message kind 1: a tile placed by `sender` at (x, y) with a tile number. Creates the
// tile when a world exists, the sender has access, the number names a tile kind and the
// placement is not refused. True when a tile was created. This client's own drop learns
// here whether its stack stands (item_stack_drop_answered).
bool world_on_place(rt::Game& g, int64_t sender, const std::vector<rt::Value>& args);
// A removal (peer message kind 2) of `code` by `sender` that will take a lock: noted for
// the owner change that follows it. Call before the removal happens.
void world_note_removal(rt::Game& g, int64_t sender, std::string_view code);
// Takes the owner change (kind 4) of `sender` to `owner` ("" or the sender's own id) when a
// lock it placed or broke was seen here; false (nothing changes) otherwise.
bool world_take_owner_change(rt::Game& g, int64_t sender, const std::string& owner);

// Notes in the world's journal a change of the cell holding (x, y), or of the owner, by
// `sender` (this client or a peer). This client's own change arms the save timer when it
// is not running, so a change whose message came back after a save is saved too.
void world_note_change(rt::Game& g, double x, double y, int64_t sender);
void world_note_owner(rt::Game& g, int64_t sender);
// A peer left the planet's session (for another session, or the service): its changes
// this client has seen and nobody changed since become this client's own, and the save
// timer is armed for them when it is not running. A peer saves only its own changes, so
// those it made within its save delay would otherwise never reach the record.
void world_on_peer_left(rt::Game& g, int64_t player);

} // namespace game
