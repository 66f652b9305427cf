// game/players/core/obj_server.h
// The start-up object and driver of the service client: persistent, kind index 6. It
// initialises and configures the client, registers the game's callbacks, sets the
// start globals, moves on to rm_login, and then drives the client every frame.
#pragma once

#include "runtime/instance.h"

#include <string>

namespace game {

struct GameContext;
inline constexpr rt::KindIndex obj_server_index = 6;

class obj_server final : public rt::Instance {
public:
    void on_create() override;
    void on_game_start() override;
    void on_step() override;
    void on_end_step() override;
    void on_async_networking(const rt::NetworkEvent& e) override;
    void on_draw(rt::Canvas& c) override;
    void on_room_start() override;
    void on_game_end() override;
    void on_alarm(int index) override;

    std::string receiver;   // addressee of the last /pm, for the offline notice

private:
    GameContext& ctx() const;
};

// The kick and connection-lost callback: a blocking "Connection lost!", then the game
// restarts from rm_start.
void on_disconnect(GameContext& ctx, const std::string& reason);
// Whether a ban of the own account is active (shows it and goes to rm_login when so).
bool check_ban(GameContext& ctx);

} // namespace game
