// game/players/core/orb_player_store.h
// The service client's player store behind the items layer's PlayerStore interface: the
// store the inventory, the item actions and the login defaults write through.
#pragma once

#include "game/items/player_store.h"
#include "service/orb_state.h"

namespace game {

class OrbPlayerStore final : public PlayerStore {
public:
    explicit OrbPlayerStore(service::Orb& o) : o_(o) {}
    rt::Value orb_ini_player_read(std::string_view section, std::string_view key) const override;
    bool orb_ini_player_exists(std::string_view section, std::string_view key) const override;
    void orb_ini_player_write(std::string_view section, std::string_view key, const rt::Value& value) override;
    void orb_ini_player_delete(std::string_view section, std::string_view key) override;

private:
    service::Orb& o_;
};

} // namespace game
