// game/players/login/login_backend.h
// What the login screen asks of the service client, behind one interface: sending a
// login or a registration with its result script, logging out, the game store (the
// `system` entries of the gates and the name registry `player_username`), the own name,
// id and rights, the ban check, and the logged-in player's store for the first-login
// defaults. OrbLoginBackend is the service client; tests put a fake in its place to drive
// every result and gate without a service.
#pragma once

#include "game/items/player_store.h"
#include "runtime/value.h"
#include "service/orb_scripts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

struct GameContext;

class LoginBackend {
public:
    virtual ~LoginBackend() = default;
    // orb_login_set_username, orb_login_set_password, orb_login_execute (script).
    virtual void login(const std::string& user, const std::string& password, service::ScriptRef script) = 0;
    // orb_register (user, password, password again, e-mail, script).
    virtual void register_account(const std::string& user, const std::string& password,
                                  const std::string& password_again, const std::string& email,
                                  service::ScriptRef script) = 0;
    virtual bool connected() const = 0;
    virtual void logout() = 0;

    virtual rt::Value game_read(std::string_view section, std::string_view key) const = 0;
    virtual bool game_exists(std::string_view section, std::string_view key) const = 0;
    virtual void game_write(std::string_view section, std::string_view key, const rt::Value& v) = 0;

    virtual std::string own_name() const = 0;
    virtual void set_own_name(const std::string& name) = 0;
    virtual int64_t own_id() const = 0;
    virtual int admin_rights() const = 0;
    // check_ban: whether a ban of the own account is active (it shows it and goes to rm_login).
    virtual bool check_ban() = 0;

    virtual PlayerStore& player_store() = 0;
};

// The service client of a game.
std::unique_ptr<LoginBackend> make_orb_login_backend(GameContext& ctx);

} // namespace game
