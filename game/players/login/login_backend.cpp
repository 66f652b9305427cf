// game/players/login/login_backend.cpp
// The login screen's seam over the service client (see login_backend.h).
#include "game/players/login/login_backend.h"

#include "game/players/core/game_context.h"
#include "game/players/core/obj_server.h"
#include "game/players/core/orb_player_store.h"
#include "service/orb_accounts.h"
#include "service/orb_errors.h"
#include "service/orb_logout.h"
#include "service/orb_stores.h"

namespace game {

namespace {

class OrbLoginBackend final : public LoginBackend {
public:
    explicit OrbLoginBackend(GameContext& ctx) : ctx_(ctx), store_(ctx.orb) {}

    void login(const std::string& user, const std::string& password, service::ScriptRef script) override {
        service::Orb& o = ctx_.orb;
        // Every login brings the whole game store again. Entries deleted while this client
        // was logged out (a lifted maintenance, a withdrawn version) would otherwise stay
        // in the mirror and stop the retry that the gates' logout is there to allow.
        o.__ini_game.clear();
        service::orb_login_set_username(o, user);
        service::orb_login_set_password(o, password);
        service::orb_login_execute(o, rt::Value(script));
    }
    void register_account(const std::string& user, const std::string& password, const std::string& password_again,
                          const std::string& email, service::ScriptRef script) override {
        service::orb_register(ctx_.orb, user, password, password_again, email, rt::Value(script));
    }
    bool connected() const override { return service::orb_info_isconnected(ctx_.orb) == 1; }
    void logout() override { service::orb_logout(ctx_.orb); }

    rt::Value game_read(std::string_view section, std::string_view key) const override {
        return service::orb_ini_game_read(ctx_.orb, rt::Value(section), rt::Value(key));
    }
    bool game_exists(std::string_view section, std::string_view key) const override {
        return service::orb_ini_game_exists(ctx_.orb, rt::Value(section), rt::Value(key)) == 1;
    }
    void game_write(std::string_view section, std::string_view key, const rt::Value& v) override {
        service::orb_ini_game_write(ctx_.orb, rt::Value(section), rt::Value(key), v);
    }

    // The own name, id and rights as the service told them (orb_self_name and its kin).
    std::string own_name() const override { return ctx_.orb.__name; }
    void set_own_name(const std::string& name) override { ctx_.orb.__name = name; }
    int64_t own_id() const override { return ctx_.orb.__player_id; }
    int admin_rights() const override { return ctx_.orb.__self_admininfo; }
    bool check_ban() override { return game::check_ban(ctx_); }

    PlayerStore& player_store() override { return store_; }

private:
    GameContext& ctx_;
    OrbPlayerStore store_;
};

} // namespace

std::unique_ptr<LoginBackend> make_orb_login_backend(GameContext& ctx) {
    return std::make_unique<OrbLoginBackend>(ctx);
}

} // namespace game
