// game/items/safe_ini_player.h
// Player-store wrappers with shadow copies. Every write stores the value twice: the plain
// entry (section, key) and a shadow copy ("safe_" + section, key) holding a random
// three-digit number, "_" and the value, so the value starts at the fifth character.
// Reads prefer the shadow copy. The game's tamper checks compare the two; these wrappers
// only keep them.
#pragma once

#include "game/items/player_store.h"
#include "runtime/platform.h"
#include "runtime/value.h"

#include <string>
#include <string_view>

namespace game {

// The section that holds the shadow copies of `section`.
std::string safe_ini_section(std::string_view section);

// Writes the value as text to the plain entry, then a fresh shadow copy with a new prefix
// from 100 to 999 drawn from `random`.
void safe_ini_player_write(PlayerStore& store, rt::Random& random, std::string_view section, std::string_view key,
                           const rt::Value& value);
// The shadow copy's value when the copy exists, else the plain entry's; 0 when neither does.
double safe_ini_player_read_real(const PlayerStore& store, std::string_view section, std::string_view key);
// As the number reader, as text; "" when neither entry exists.
std::string safe_ini_player_read_string(const PlayerStore& store, std::string_view section, std::string_view key);
// Whether the plain entry exists; the shadow copy is not consulted.
bool safe_ini_player_exists(const PlayerStore& store, std::string_view section, std::string_view key);
// Deletes the plain entry and its shadow copy.
void safe_ini_player_delete(PlayerStore& store, std::string_view section, std::string_view key);
// The text reversed, character by character (a UTF-8 character keeps its bytes in order,
// so the result is still valid text).
std::string string_crypt(std::string_view text);

} // namespace game
