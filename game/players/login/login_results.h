// game/players/login/login_results.h
// The login and registration result callbacks of the login screen, and their texts.
//
// on_login, result 0 (accepted), passes three gates in this order before the player
// reaches rm_menu: the version gate (the game store's `system`>`version` above the
// game's `version`), the maintenance gate (`system`>`maintenance` present and the player
// no moderator) and the ban gate (check_ban). A client stopped by a gate logs out, so
// that the next Continue logs in afresh. A player who passes gets the first-login
// defaults: one break_tool and one editing_tool, level 1 and 0 gems.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct GameContext;

// The notification text of a refused login (results 1 to 13, and 24 for a connection
// that is down when the result is read); "" for a result that shows nothing.
std::string_view login_result_text(int code);
// The notification text of a registration result 2 to 9; "" for others (1 is built
// with the name, see register_success_text).
std::string_view register_result_text(int code);
std::string register_success_text(std::string_view name);

inline constexpr std::string_view text_update_required = "`1Update is required, please update and come back.";
inline constexpr std::string_view text_maintenance = "Sorry, we are under maintenance!";
inline constexpr std::string_view text_logged_in = "`1Logged in successfully!";

void on_login(GameContext& ctx, double code);
void on_register(GameContext& ctx, double code);

} // namespace game
