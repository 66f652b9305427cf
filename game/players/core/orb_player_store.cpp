// game/players/core/orb_player_store.cpp
// The service client's player store as a PlayerStore (see orb_player_store.h).
#include "game/players/core/orb_player_store.h"

#include "service/orb_stores.h"

namespace game {

// Forwards each call to the service function of the same name, wrapping section and key as runtime
// values. Nothing is cached here, and the client is held by reference, so it must outlive the
// store.
rt::Value OrbPlayerStore::orb_ini_player_read(std::string_view section, std::string_view key) const {
    return service::orb_ini_player_read(o_, rt::Value(section), rt::Value(key));
}

bool OrbPlayerStore::orb_ini_player_exists(std::string_view section, std::string_view key) const {
    // The service's answer is compared with 1, so no other result counts as present.
    return service::orb_ini_player_exists(o_, rt::Value(section), rt::Value(key)) == 1;
}

void OrbPlayerStore::orb_ini_player_write(std::string_view section, std::string_view key, const rt::Value& value) {
    service::orb_ini_player_write(o_, rt::Value(section), rt::Value(key), value);
}

void OrbPlayerStore::orb_ini_player_delete(std::string_view section, std::string_view key) {
    service::orb_ini_player_delete(o_, rt::Value(section), rt::Value(key));
}

} // namespace game
