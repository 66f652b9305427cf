// game/players/core/tamper_checks.h
// The game's tamper checks of the local player and the HUD. Their rules are the game's
// own and not known here; as built, each compares the values it is named for and, when
// they disagree, writes a log line. They ban no one, record no ban and log no one out.
// A check logs a mismatch once, and again only after its values agreed in between, so a
// lasting mismatch does not fill the log frame after frame.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>

namespace game {

struct GameContext;

struct TamperLog {
    std::deque<std::string> lines;   // the newest last, bounded (tests and the console read it)
    std::set<std::string> open;      // checks whose current mismatch is logged
};

// One check's outcome: a failing check writes "tamper check <check>: <detail>" unless its
// mismatch is already logged; a passing one is armed again.
void tamper_check(GameContext& ctx, std::string_view check, bool passes, std::string_view detail);

// The client's own name against the name it had when the local player was made.
void tamper_check_name(GameContext& ctx, const std::string& name_at_creation);
// The level the player shows against the plain stored level.
void tamper_check_level(GameContext& ctx, const std::string& shown_level);
// The player's speeds against what its own movement can reach in a frame: sideways the
// walking speed (and the ice's push of at most 0.3), upwards the jump speed, downwards
// less than 20 (falls add gravity only below 10); with no-clip a jump's speed either way.
void tamper_check_speed(GameContext& ctx, double hsp, double vsp, double movespeed, double jumpspeed, bool noclip);
// The stored statistics (level, gems, experience): each plain entry against its shadow copy.
void tamper_check_stats(GameContext& ctx);
// The HUD's copy of the gem count (Base64 text) against the count it displays.
void tamper_check_gems(GameContext& ctx, const std::string& hud_copy);

} // namespace game
