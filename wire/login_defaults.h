// wire/login_defaults.h
// Default values of the settings that the client and the server must agree on to log
// in: the two salts of the login digests. They are development values, public by
// design; a deployment sets its own in both settings files ([service] of the game's
// settings, [accounts] of the server's). The game id's default (0) lives with each
// side's handshake settings.
#pragma once

#include <string_view>

namespace wire {

// Base64 of 67 ASCII characters; decoded once per use.
inline constexpr std::string_view default_login_salt1_base64 =
    "cGxhbmV0cy1kZXZlbG9wbWVudC1maXJzdC1sb2dpbi1zYWx0OnNldC1hLXJlYWwtb25lLWluLXNldHRpbmdzLWluaQ==";
// 161 characters, used unchanged.
inline constexpr std::string_view default_login_salt2 =
    "PlanetsDevelopmentLoginSaltTwo+SetYourOwnInTheSettingsFile/PlanetsDevelopmentLoginSaltTwo+"
    "SetYourOwnInTheSettingsFile/PlanetsDevelopmentLoginSaltTwo+SetYourOwnIn";

} // namespace wire
