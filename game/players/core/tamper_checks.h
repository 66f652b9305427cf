// game/players/core/tamper_checks.h
// The game's tamper checks of the local player, the HUD and the side rooms. Each compares
// the values it is named for; a mismatch writes a log line once (and again only after its
// values agreed in between), and the checks whose rule the game gives ban the account:
// a shadow copy that differs from its value (the HUD's and the game's gem copies, the
// stored statistics against their shadow copies), a name or level that differs from the
// one kept. The name and level checks also record the ban's expiry in the ban record and
// log out. The speed check has no rule beyond its limits and only logs. Every honest
// writer of these values goes through the shadow-copy wrappers and keeps the copies in
// step, so honest play never trips one.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>

namespace game {

struct GameContext;

struct TamperLog {
    std::deque<std::string> lines;   // the newest last, bounded (tests and the console read it)
    std::set<std::string> open;      // checks whose current mismatch is logged
    int64_t banned = 0;              // the player id already banned by a check (one ban per login)
    // What the checks of this frame asked for, carried out by tamper_flush at its end.
    bool ban_due = false;
    std::string record_due;          // the name whose ban record is written ("" for none)
    bool logout_due = false;
};

// What a failing check does beyond its log line.
enum class TamperAction { log, ban, ban_record_logout };

// How long a tamper ban lasts, in seconds of the service clock.
inline constexpr double tamper_ban_seconds = 7 * 86400;

// One check's outcome: a failing check writes "tamper check <check>: <detail>" unless its
// mismatch is already logged, and then acts; a passing one is armed again.
void tamper_check(GameContext& ctx, std::string_view check, bool passes, std::string_view detail,
                  TamperAction action = TamperAction::log);

// Asks for a ban of the logged-in account; with `record_and_logout` also for the ban record
// of `name` (lower-cased) with the ban's end, a logout and the login room.
void tamper_ban(GameContext& ctx, const std::string& name, bool record_and_logout);
// Carries out what the frame's checks asked for, once at the frame's end: the ban record
// first (the service closes a banned connection, so a write after the ban would be lost),
// then the ban through the service (once per login), then the logout.
void tamper_flush(GameContext& ctx);
// The game-store key of the ban record the flush writes and the login checks:
// "qk5m3tzv9pbxn4c>" and the lower-cased player name.
std::string ban_record_key(std::string name);

// The client's own name against the name it had when the local player was made (a
// moderator's name is his to change with /name).
void tamper_check_name(GameContext& ctx, const std::string& name_at_creation);
// The level the player shows against the plain stored level.
void tamper_check_level(GameContext& ctx, const std::string& shown_level, const std::string& name_at_creation);
// The player's speeds against what its own movement can reach in a frame: sideways the
// walking speed (and the ice's push of at most 0.3), upwards the jump speed, downwards
// less than 20 (falls add gravity only below 10); with no-clip a jump's speed either way.
void tamper_check_speed(GameContext& ctx, double hsp, double vsp, double movespeed, double jumpspeed, bool noclip);
// The stored statistics (level, gems, experience): each plain entry against its shadow copy.
void tamper_check_stats(GameContext& ctx);
// The HUD's copy of the gem count (Base64 text) against the count it displays.
void tamper_check_gems(GameContext& ctx, const std::string& hud_copy);
// The game's copy of the gem count (the global `gems`) against the stored count; nothing to
// compare before the first change of the count sets the copy.
void tamper_check_stored_gems(GameContext& ctx);

} // namespace game
