// game/players/chat/on_command.h
// The chat's slash commands. The table is tried in order and a command matches when the
// text begins with its prefix (case matters), so "/helpme" is "/help" and "/gmx" the
// "/gm" usage line. A command whose rights test fails is not used and the search goes
// on; with none used the unknown-command line is added. Rights: a moderator has the
// service's admin rights; the privileged lists of the settings hold account names,
// tested with the local player's `username` in any letter case.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct GameContext;

inline constexpr int command_count = 31;

void on_command(GameContext& ctx, const std::string& text);

// The chat line of an unrecognised command.
std::string_view unknown_command_text();

} // namespace game
