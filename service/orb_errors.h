// service/orb_errors.h
// The switchable error reporter, the misuse guards, the debug lines and the
// connection-state queries.
#pragma once

#include "service/orb_state.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace service {

// Message-reporting bits.
inline constexpr int report_login = 1, report_friend_online = 2, report_achievement = 4, report_logout = 16,
                     report_friend_offline = 32;

// A debug line: kept in the debug log and passed to the sink, only while __debugging.
void XRelay_debug(Orb& o, std::string_view line);
// A line for the log whatever the debug switch says: the debug log and standard error
// (or the debug sink).
void XRelay_log(Orb& o, std::string_view line);
// A non-fatal error dialog while reports are shown.
void XRelay_error(Orb& o, std::string_view text);
// A non-fatal dialog shown whatever the switch says.
void XRelay_error_always(Orb& o, std::string_view text);
// A non-fatal dialog shown only in the runtime's debug mode (unknown players, instances).
void XRelay_debug_dialog(Orb& o, std::string_view text);
// The same two with the text made only when it is shown: the receive path's texts are
// built from numbers, and a busy stream would build them all for nothing.
template <class MakeText>
void XRelay_debug(Orb& o, MakeText&& make) requires std::is_invocable_r_v<std::string, MakeText> {
    if (o.__debugging) XRelay_debug(o, std::string_view(make()));
}
// Whether XRelay_debug_dialog shows anything (the runtime's debug mode).
bool XRelay_debug_dialogs_shown(const Orb& o);
template <class MakeText>
void XRelay_debug_dialog(Orb& o, MakeText&& make) requires std::is_invocable_r_v<std::string, MakeText> {
    if (XRelay_debug_dialogs_shown(o)) XRelay_debug_dialog(o, std::string_view(make()));
}
// A fatal error dialog; the game then ends.
void XRelay_fatal(Orb& o, std::string_view text);

void orb_debug_hide_errors(Orb& o);
void orb_debug_enable(Orb& o);
void orb_message_reporting(Orb& o, const rt::Value& bits);

void XRelay_verify(Orb& o);
int XRelay_require_connection(Orb& o);
int XRelay_require_login(Orb& o);

int orb_info_isconnected(const Orb& o);
int orb_info_isloggedin(const Orb& o);
int orb_info_isresponding(const Orb& o);
double orb_info_login_count(const Orb& o);
double orb_info_ping(const Orb& o);

// The client version written as the guards write it ("2.01").
std::string orb_version_text(const Orb& o);

} // namespace service
