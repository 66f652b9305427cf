// game/players/core/rlog.h
// The remote log: selected player actions (chat lines, trades, purchases) posted as one
// HTML form to the log endpoint, path /logs/log.php on the host of the setting
// `log_endpoint_host`. Fields, in this order: game (the game's numeric identifier), name
// (the log name), user, data; each value form-encoded (rt::form_encode). The answer is not read and a
// failure is not reported: a lost line changes nothing in the game.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct GameContext;

// The endpoint's URL for a host setting ("https://" + host unless it names its scheme).
std::string rlog_url(std::string_view host);
// The form body of one line.
std::string rlog_body(std::string_view game_id, std::string_view log_name, std::string_view user,
                      std::string_view data);

void rlog_log(GameContext& ctx, std::string_view log_name, std::string_view user, std::string_view data);

} // namespace game
