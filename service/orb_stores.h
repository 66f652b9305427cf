// service/orb_stores.h
// The game store and the player store as the game sees them: local mirrors that answer
// every read and existence test, and writes and deletes that change the mirror and tell
// the service (14 / 18 for the game store, 12 / 17 for the player store). A storage key
// is section + ">" + key; the mirror holds nothing else.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <string>
#include <string_view>

namespace service {

rt::Value orb_ini_game_read(Orb& o, const rt::Value& section, const rt::Value& key);
int orb_ini_game_exists(const Orb& o, const rt::Value& section, const rt::Value& key);
int orb_ini_game_write(Orb& o, const rt::Value& section, const rt::Value& key, const rt::Value& value);
int orb_ini_game_delete(Orb& o, const rt::Value& section, const rt::Value& key);
double orb_ini_game_size(const Orb& o);
double orb_ini_game_size_limit(const Orb& o);

rt::Value orb_ini_player_read(Orb& o, const rt::Value& section, const rt::Value& key);
int orb_ini_player_exists(const Orb& o, const rt::Value& section, const rt::Value& key);
int orb_ini_player_write(Orb& o, const rt::Value& section, const rt::Value& key, const rt::Value& value);
int orb_ini_player_delete(Orb& o, const rt::Value& section, const rt::Value& key);
double orb_ini_player_size(const Orb& o);
double orb_ini_player_size_limit(const Orb& o);

// Internal families on a joined storage key.
int XRelay_ini_game_exists(const Orb& o, std::string_view key);
int XRelay_ini_game_isreal(const Orb& o, std::string_view key);
double XRelay_ini_game_read_real(const Orb& o, std::string_view key);
std::string XRelay_ini_game_read_string(const Orb& o, std::string_view key);
void XRelay_ini_game_write_real(Orb& o, std::string_view key, double value);
void XRelay_ini_game_write_string(Orb& o, std::string_view key, const std::string& value);
void XRelay_ini_game_delete(Orb& o, std::string_view key);

int XRelay_ini_player_exists(const Orb& o, std::string_view key);
int XRelay_ini_player_isreal(const Orb& o, std::string_view key);
double XRelay_ini_player_read_real(const Orb& o, std::string_view key);
std::string XRelay_ini_player_read_string(const Orb& o, std::string_view key);
void XRelay_ini_player_write_real(Orb& o, std::string_view key, double value);
void XRelay_ini_player_write_string(Orb& o, std::string_view key, const std::string& value);
void XRelay_ini_player_delete(Orb& o, std::string_view key);

// Stores the value under key; 1 when the key was missing or its kind or value changed.
int XOrb_ini_write(OrbValueMap& mirror, std::string_view key, const rt::Value& value);

} // namespace service
