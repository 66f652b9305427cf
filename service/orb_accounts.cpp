// service/orb_accounts.cpp
// Login request, registration, has-account query and the result texts.
//
// Login request (message 2), one of three forms, tested in this order:
//   token set:     u8 2, string user name, string token
//   password set:  u8 1, string user name, string digest1, u8 password length in
//                  characters (at most 255), string digest2
//   neither:       u8 0, string user name (a guest login)
// digest1 = SHA-512(password + decoded first salt), digest2 = SHA-512(password + user
// name + second salt), both over UTF-8 bytes, as 128 lower-case hex digits.
#include "service/orb_accounts.h"

#include "runtime/game.h"
#include "service/orb_actions.h"
#include "service/orb_connection.h"
#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <algorithm>

namespace service {

namespace {

// Counts code points rather than bytes. UTF-8 continuation bytes have the form 10xxxxxx, so the
// mask leaves 0x80 for them and they are skipped: the two bytes C3 A9 count as one character.
// Malformed input is counted by the same rule, not rejected.
size_t utf8_chars(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string unknown_code(double code) { return "Unknown errorcode " + rt::format_number(code); }

} // namespace

// The three setters copy their text into the Orb, where it waits until XRelay_login_execute has
// written a request and clears it. An empty string counts as not set.
void orb_login_set_username(Orb& o, std::string_view name) { o.__login_username = std::string(name); }
void orb_login_set_password(Orb& o, std::string_view password) { o.__login_password = std::string(password); }
void orb_login_set_token(Orb& o, std::string_view token) { o.__login_token = std::string(token); }

std::string orb_sha512(std::string_view text) { return rt::sha512_hex(text); }

// The salt is configured as base64 but hashed in decoded form, so the digest covers its raw bytes
// and not the base64 text.
std::string XRelay_login_digest1(const Orb& o, std::string_view password) {
    std::string text(password);
    text += rt::base64_decode(o.config.login_salt1_base64);
    return orb_sha512(text);
}

// Unlike the first salt, this one is hashed exactly as configured. The user name is part of the
// input, so one password gives different digests under two names, and the name hashed must be the
// name sent.
std::string XRelay_login_digest2(const Orb& o, std::string_view password, std::string_view user_name) {
    std::string text(password);
    text += user_name;
    text += o.config.login_salt2;
    return orb_sha512(text);
}

void orb_login_execute(Orb& o, const rt::Value& script) {
    if (!script.is_number()) {
        XRelay_error(o, "server_login_execute: Expected the first argument to be a real, but found a string. Please "
                        "note there should be no quotes around the scripts' name.");
        return;
    }
    // The queued form (after the connection stands) is run by the protocol step.
    if (!o.hooks.XRelay_login_execute) o.hooks.XRelay_login_execute = [](Orb& orb) { XRelay_login_execute(orb); };
    o.__hide_login = o.game.room_speed() * 2;
    // Falls back to script_none when the number can't be converted to a script reference.
    o.__login_finish_script = rt::integer_or<ScriptRef>(script.number(), script_none);
    // Comes before the request because XRelay_login_execute may return having only begun to
    // connect.
    XRelay_login_deadline_start(o);
    XRelay_login_execute(o);
}

// Without a connection this runs twice: the first pass queues the marker, connects and returns
// with the credentials untouched, and the later pass, reached through the hook, finds them still
// set and writes the request.
void XRelay_login_execute(Orb& o) {
    o.__player_isguest = 0;
    if (!o.__socket_connected) {
        // A second deferred login replaces the first rather than queueing one that would
        // go out with the credentials already spent. The marker goes in before connecting,
        // so a connection that fails at once answers this login (result 24).
        if (std::find(o.__socket_script_queue.begin(), o.__socket_script_queue.end(), script_queued_login) ==
            o.__socket_script_queue.end())
            XRelay_script_push(o, script_queued_login);
        orb_connect(o);
        return;
    }
    // Each request in these functions is built the same way: XRelay_preparesend first, then the
    // fields into _b in wire order, then XRelay_send with the message id.
    XRelay_preparesend(o);
    // The order of the tests decides the form: a token wins even if a password is set too, and a
    // name with neither goes out as a guest login.
    if (!o.__login_token.empty()) {
        o._b.u8(2);
        o._b.string(o.__login_username);
        o._b.string(o.__login_token);
    } else if (!o.__login_password.empty()) {
        o._b.u8(1);
        o._b.string(o.__login_username);
        o._b.string(XRelay_login_digest1(o, o.__login_password));
        // The limit is applied before the cast, which would otherwise wrap: 300 characters are
        // sent as 255, not as 44.
        o._b.u8(static_cast<uint8_t>(std::min<size_t>(utf8_chars(o.__login_password), 255)));
        o._b.string(XRelay_login_digest2(o, o.__login_password, o.__login_username));
    } else {
        o._b.u8(0);
        o._b.string(o.__login_username);
    }
    // The name is kept here before the login fields are emptied. The fields can go before the send
    // because the message already holds its own copies, and emptying them keeps an old token or
    // password from choosing the form of the next login.
    o.__name = o.__login_username;
    o.__login_username.clear();
    o.__login_password.clear();
    o.__login_token.clear();
    XRelay_send(o, wire::msg_login);
}

std::string orb_login_error_tostring(Orb& o, double code) {
    XRelay_verify(o);
    const int whole = rt::integer_or<int>(code, -1000000);
    // A fractional code such as 3.5 equals no integer, so it takes the sentinel and reaches the
    // default branch, whose text shows the code as it was passed in.
    switch (whole == code ? whole : -1000000) {
    case 0: return "Server is not responding to login request. Please try again.";
    case 1: return "A password is required when logging in to an account!";
    case 2: return "You can't login with a password when the account doesn't exists. Please register first!";
    case 3: return "Wrong password!";
    case 4: return "Server full: there's too many people playing!";
    case 5: return "You can't login twice with the same name!";
    case 6: return "You're already logged in! (Please contact the developer)";
    case 7: return "You have been banned from this game! (contact admin/developer for more info)";
    case 8: return "You've been banned from Orbline (For more info, see " + o.config.website + ")";
    case 11: return "Username contains invalid characters";
    case 12: return "The username has already been used in the highscores";
    case 13: return "Could not connect to server";
    default: return unknown_code(code);
    }
}

// These codes are numbered separately from the login codes: 8 is an invalid user name here but a
// ban there, and 1 is success rather than an error.
std::string orb_register_error_tostring(Orb& o, double code) {
    XRelay_verify(o);
    const int whole = rt::integer_or<int>(code, -1000000);
    switch (whole == code ? whole : -1000000) {
    case 1: return "Registration succesful";
    case 2: return "The passwords aren't the same";
    case 3: return "E-Mail is not valid";
    case 4: return "Username has already been taken";
    case 5: return "E-Mail has already been taken";
    case 6: return "Username needs to be at least 4 characters";
    case 7: return "Password needs to be at least 6 characters";
    case 8: return "Username contains invalid characters";
    case 9: return "You cannot register more than 5 accounts on the same IP-address";
    default: return unknown_code(code);
    }
}

double orb_login_player_has_account(Orb& o, std::string_view name) {
    XRelay_verify(o);
    return XRelay_login_player_has_account(o, name);
}

// Answers at once from what is known: 0 for an empty name, the cached value for a name already
// asked about, and -1 while the answer is outstanding.
double XRelay_login_player_has_account(Orb& o, std::string_view name) {
    if (name.empty()) return 0;
    // The cached value may itself be the -1 stored below, so calling this repeatedly while waiting
    // sends no second query for that name.
    if (auto it = o.__login_accounts.find(name); it != o.__login_accounts.end()) return it->second;
    XRelay_preparesend(o);
    o._b.string(name);
    XRelay_send(o, wire::msg_has_account);
    o.__login_accounts.emplace(std::string(name), -1.0);
    return -1;
}

void orb_register(Orb& o, std::string_view name, std::string_view password, std::string_view password_again,
                  std::string_view email, const rt::Value& script) {
    if (!script.is_number()) {
        XRelay_error(o, "server_register: Got a string as register script, but it should be a real.");
        return;
    }
    o.__register_finish_script = static_cast<ScriptRef>(script.number());
    XRelay_register_execute(o, name, password, password_again, email);
}

// Nothing is checked here before sending. Differing passwords, a short name or a bad e-mail have
// result codes of their own, worded in orb_register_error_tostring.
void XRelay_register_execute(Orb& o, std::string_view name, std::string_view password,
                             std::string_view password_again, std::string_view email) {
    XRelay_preparesend(o);
    o._b.string(name);
    o._b.string(password);
    o._b.string(password_again);
    o._b.string(email);
    XRelay_send(o, wire::msg_register);
}

// Accepts ASCII letters, digits and underscore, so any byte of a multi-byte UTF-8 character fails.
// An empty name gives 1, since no character breaks the rule.
int XRelay_validate_name(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '_';
                       })
               ? 1
               : 0;
}

int XRelay_validate_mail(std::string_view mail) {
    const size_t at = mail.find('@');
    return at != std::string_view::npos && mail.find('.', at) != std::string_view::npos ? 1 : 0;
}

// Each key's fallback is the value already in config, so the caller's defaults must be in place
// before the call. The handshake keys count from 1: constant1 fills handshake[0].
void orb_config_read(OrbConfig& config, const rt::IniFile& ini) {
    // A configured host replaces the four default forms; the port keeps its fallback.
    const std::string host = ini.read_string("service", "host", "");
    if (!host.empty()) config.host_forms = {host, "", "", ""};
    const double port = ini.read_real("service", "port", config.port);
    // The range is tested on the real number before the cast. 70000 leaves the port as it was, and
    // 5000.7 becomes 5000.
    if (port >= 1 && port <= 65535) config.port = static_cast<int>(port);
    // Stored still encoded; XRelay_login_digest1 decodes it each time it computes a digest.
    config.login_salt1_base64 = ini.read_string("service", "salt1", config.login_salt1_base64);
    config.login_salt2 = ini.read_string("service", "salt2", config.login_salt2);
    config.game_id = ini.read_real("service", "game_id", config.game_id);
    // The service recognises the client by these; they must equal the server's [handshake].
    for (size_t i = 0; i < config.handshake.size(); ++i)
        config.handshake[i] = ini.read_real("service", "constant" + std::to_string(i + 1), config.handshake[i]);
    // Shown to the player in the login text for code 8.
    config.website = ini.read_string("service", "website", config.website);
}

} // namespace service
