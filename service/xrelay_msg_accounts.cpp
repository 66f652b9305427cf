// service/xrelay_msg_accounts.cpp
// Handlers of the account messages: login and registration results, the has-account
// answer and what the service tells about the own player.
#include "service/orb_actions.h"
#include "service/orb_connection.h"
#include "service/xrelay_dispatch.h"

namespace service::msg {

namespace {
// The code a status-2 answer reports when no failure code was set before it: one that
// no login result table names, so it shows as an unknown failure.
constexpr int login_not_accepted = 10;
} // namespace

void login(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t status = r.u8();
    if (!r.ok()) return;
    if (status == 0) {
        const uint8_t code = r.u8();
        if (!r.ok()) return;
        o.__login_error = code;
    } else if (status == 1) {
        o.__loggedin = 1;
        o.__login_error = 0;
    } else if (status == 2) {
        // The save code runs to a NUL or to the end of the frame, whichever comes first.
        std::string code;
        while (!r.at_end()) {
            const uint8_t c = r.u8();
            if (c == 0) break;
            code.push_back(static_cast<char>(c));
        }
        o.__login_save_code = std::move(code);
        // Only status 1 is a login: a stale 0 from an earlier success must not make
        // this answer look like one.
        if (o.__login_error == 0) o.__login_error = login_not_accepted;
    }
    XRelay_login_answered(o, status == 1);
    XAction(o, action_login_result, 0.0);
}

void has_account(Orb& o, wire::Reader& r, uint8_t, int) {
    const std::string_view name = r.text();
    const int32_t answer = r.s32();
    if (!r.ok()) return;
    if (auto it = o.__login_accounts.find(name); it != o.__login_accounts.end()) it->second = answer;
    else o.__login_accounts.emplace(std::string(name), answer);
}

void player_id(Orb& o, wire::Reader& r, uint8_t, int) {
    const int64_t id = r.player_id();
    if (r.ok()) o.__player_id = id;
}

void self_rights(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t rights = r.u8();
    if (r.ok()) o.__self_admininfo = rights;
}

void self_guest(Orb& o, wire::Reader&, uint8_t, int) { o.__player_isguest = 1; }

void register_result(Orb& o, wire::Reader& r, uint8_t, int) {
    const uint8_t status = r.u8();
    if (!r.ok()) return;
    o.__register_status = status;
    XAction(o, action_register_result, 0.0);
}

void self_name(Orb& o, wire::Reader& r, uint8_t, int) {
    const std::string_view name = r.text();
    if (r.ok()) o.__name.assign(name);
}

} // namespace service::msg
