// service/orb_errors.cpp
// Error reporting and guards. Reports go to the platform's dialogs; the fatal ones end
// the game after the dialog, so a caller never goes on against a broken state.
#include "service/orb_errors.h"

#include "runtime/game.h"
#include "runtime/platform.h"

#include <cstdio>

namespace service {

namespace {
// Collects everything the client reports: log lines go to a bounded list and a sink, dialogs go
// through `show` to the platform. Separate switches govern them: __debugging for debug lines,
// __show_errors for ordinary errors and the runtime's debug mode for debug dialogs. The guards
// build on the connection queries and return 0 or 1, which the caller has to check.
constexpr size_t debug_log_lines = 256;

// Without a dialog backend the text is dropped silently.
void show(Orb& o, std::string_view text, bool fatal) {
    auto& p = o.platform();
    if (p.dialogs) p.dialogs->show_error(text, fatal);
}
} // namespace

rt::Platform& Orb::platform() const { return game.platform(); }

void XRelay_debug(Orb& o, std::string_view line) {
    if (o.__debugging) XRelay_log(o, line);
}

void XRelay_log(Orb& o, std::string_view line) {
    o.debug_log.emplace_back(line);
    // One line in, at most one out: the 257th line pushes out the oldest.
    if (o.debug_log.size() > debug_log_lines) o.debug_log.pop_front();
    if (o.hooks.debug_sink) {
        o.hooks.debug_sink(o, line);
    } else {
        // A string_view need not end in a null byte, so the length is passed as the precision.
        std::fprintf(stderr, "[orb] %.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void XRelay_error(Orb& o, std::string_view text) {
    if (o.__show_errors) show(o, text, false);
}

void XRelay_error_always(Orb& o, std::string_view text) { show(o, text, false); }

bool XRelay_debug_dialogs_shown(const Orb& o) { return o.game.debug_mode; }

void XRelay_debug_dialog(Orb& o, std::string_view text) {
    if (XRelay_debug_dialogs_shown(o)) show(o, text, false);
}

// The game is ended even when no dialog could be shown.
void XRelay_fatal(Orb& o, std::string_view text) {
    show(o, text, true);
    o.game.game_end();
}

void orb_debug_hide_errors(Orb& o) { o.__show_errors = 0; }
void orb_debug_enable(Orb& o) { o.__debugging = 1; }

void orb_message_reporting(Orb& o, const rt::Value& bits) {
    if (!bits.is_number()) {
        XRelay_error(o, "server_message_reporting: Expected the first argument to be a real, but found a string");
        return;
    }
    // The fraction is cut off, so 3.9 sets bits 1 and 2. A value that is no number leaves the old
    // mask in place.
    o.__message_reporting = static_cast<int>(bits.number());
}

// Only reports; the calling function carries on.
void XRelay_verify(Orb& o) {
    if (!o.__set) XRelay_error_always(o, "orb_settings wasn't called before calling an other script!");
}

std::string orb_version_text(const Orb& o) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", o.__orb_version);
    return buf;
}

int XRelay_require_connection(Orb& o) {
    XRelay_verify(o);
    if (orb_info_isconnected(o)) return 1;
    // With errors hidden there is neither dialog nor game end, and the 0 returned is the only
    // sign.
    if (o.__show_errors)
        XRelay_fatal(o, "Orbline - Update " + orb_version_text(o) +
                            ": The script called requires the game to be connected to the server. Please verify "
                            "you haven't been kicked by the server, and you aren't executing any scripts that "
                            "should not be executed!");
    return 0;
}

int XRelay_require_login(Orb& o) {
    XRelay_verify(o);
    if (orb_info_isloggedin(o)) return 1;
    if (o.__show_errors)
        XRelay_fatal(o, "Orbline - Update " + orb_version_text(o) +
                            ": The script called requires you to be logged in. Please verify you haven't been "
                            "kicked by the server, and you aren't executing any scripts that should not be "
                            "executed!");
    return 0;
}

int orb_info_isconnected(const Orb& o) { return o.__socket_connected ? 1 : 0; }
// Both flags are needed, so a login stops counting as soon as the socket is down.
int orb_info_isloggedin(const Orb& o) { return o.__loggedin && o.__socket_connected ? 1 : 0; }
int orb_info_isresponding(const Orb& o) { return o.__connection_accepted ? 1 : 0; }
double orb_info_login_count(const Orb& o) { return o.__num_logins; }
double orb_info_ping(const Orb& o) { return o.__socket_ping; }

} // namespace service
