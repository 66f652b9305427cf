// service/orb_accounts.h
// Accounts: the credentials of the next login, the login request with its two password
// digests (or a token, or a name alone for a guest), the result texts, the has-account
// query with its cache, registration, and the client settings that must match the
// service's (the two salts, the game id). Logout and the two result codes are in
// orb_logout.h.
#pragma once

#include "runtime/platform.h"
#include "runtime/value.h"
#include "service/orb_state.h"

#include <string>
#include <string_view>

namespace service {

void orb_login_set_username(Orb& o, std::string_view name);
void orb_login_set_password(Orb& o, std::string_view password);
void orb_login_set_token(Orb& o, std::string_view token);
// script: a script reference, or -5 for the built-in login window.
void orb_login_execute(Orb& o, const rt::Value& script);
void XRelay_login_execute(Orb& o);

std::string orb_login_error_tostring(Orb& o, double code);
std::string orb_register_error_tostring(Orb& o, double code);

double orb_login_player_has_account(Orb& o, std::string_view name);
double XRelay_login_player_has_account(Orb& o, std::string_view name);

void orb_register(Orb& o, std::string_view name, std::string_view password, std::string_view password_again,
                  std::string_view email, const rt::Value& script);
void XRelay_register_execute(Orb& o, std::string_view name, std::string_view password,
                             std::string_view password_again, std::string_view email);

// SHA-512 of the text's UTF-8 bytes as 128 lower-case hex digits.
std::string orb_sha512(std::string_view text);
int XRelay_validate_name(std::string_view name);
int XRelay_validate_mail(std::string_view mail);

// The two digests of a login request, as the service recomputes them.
std::string XRelay_login_digest1(const Orb& o, std::string_view password);
std::string XRelay_login_digest2(const Orb& o, std::string_view password, std::string_view user_name);

// Reads [service] salt1, salt2 and game_id of the game's settings file into the
// client's configuration; keys that are missing keep their defaults.
void orb_config_read(OrbConfig& config, const rt::IniFile& ini);

} // namespace service
