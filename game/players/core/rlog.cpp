// game/players/core/rlog.cpp
// rlog_log (see rlog.h).
#include "game/players/core/rlog.h"

#include "game/players/core/game_context.h"
#include "runtime/platform.h"

namespace game {

// Builds a log entry's address and form body, then posts them through the platform's HTTP client,
// with no result handed back to the caller. Trailing slashes are cut from the host, so "h//" ends
// in "h/logs/log.php".
std::string rlog_url(std::string_view host) {
    std::string base(host);
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/logs/log.php";
}

std::string rlog_body(std::string_view game_id, std::string_view log_name, std::string_view user,
                      std::string_view data) {
    // Each value is encoded on its own, so an "&" or "=" inside the data cannot start another
    // field.
    return "game=" + rt::form_encode(game_id) + "&name=" + rt::form_encode(log_name) + "&user=" + rt::form_encode(user) +
           "&data=" + rt::form_encode(data);
}

void rlog_log(GameContext& ctx, std::string_view log_name, std::string_view user, std::string_view data) {
    const std::string& host = ctx.settings.log_endpoint_host;
    auto& http = ctx.game.platform().http;
    // An empty host turns logging off; rlog_url would still build an address from it.
    if (host.empty() || !http) return;
    http->post(rlog_url(host), rlog_body(rt::format_number(ctx.orb.config.game_id), log_name, user, data));
}

} // namespace game
