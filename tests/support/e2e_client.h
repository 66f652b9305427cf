// tests/support/e2e_client.h
// A headless service client for end-to-end tests: a runtime game of one room whose one
// persistent object drives the real client library (orb_step every frame, received
// bytes through orb_network), connected to a server on loopback. Scripts the test
// registers receive the client's callbacks; several clients run side by side in one
// process.
#pragma once

#include "runtime/game.h"
#include "runtime/instance.h"
#include "runtime/platform.h"
#include "service/orb_connection.h"
#include "service/orb_driver.h"
#include "service/orb_state.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace e2e_support {

class Client;

class obj_test_driver final : public rt::Instance {
public:
    void on_step() override;
    void on_async_networking(const rt::NetworkEvent& e) override;
    Client* client = nullptr;
};

class Client {
public:
    explicit Client(int port) {
        game.set_platform(rt::make_headless_platform());
        rt::KindInfo k;
        k.name = "obj_test_driver";
        k.persistent = true;
        k.make = [this] {
            auto i = std::make_unique<obj_test_driver>();
            i->client = this;
            return i;
        };
        kind = game.kinds.add(std::move(k));
        rt::RoomInfo room;
        room.name = "rm_test";
        game.rooms.add(std::move(room));
        orb = std::make_unique<service::Orb>(game);
        orb->config.host_forms = {"127.0.0.1", "", "", ""};
        orb->config.port = port;
        orb->config.fallback_port = 0;
        game.start();
        service::orb_init(*orb, kind);
        service::orb_settings(*orb, 1.0, 1.0, -1, -1);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    service::Orb& o() { return *orb; }

    // What the game does after a kick or a lost connection: the client starts afresh
    // (new state, new connection); scripts stay registered.
    void restart() {
        service::orb_init(*orb, kind);
        service::orb_settings(*orb, 1.0, 1.0, -1, -1);
    }

    void frame() {
        game.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Runs frames until done() holds: a bounded wait, never a timing assertion.
    bool run_until(const std::function<bool()>& done, int max_frames = 3000) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Registers a script under name; answers its reference.
    service::ScriptRef script(const std::string& name, std::function<void(const service::ScriptCall&)> fn) {
        return orb->scripts.add(name, [fn = std::move(fn)](const service::ScriptCall& c) {
            fn(c);
            return rt::Value(0.0);
        });
    }

    rt::Game game;
    rt::KindIndex kind = -1;
    std::unique_ptr<service::Orb> orb;
};

// What a callback's first argument holds until the callback has run.
constexpr int kNoAnswer = -1000;

// Runs a frame of every game (game_of(p) for each p) until done() holds: a bounded wait,
// never a timing assertion. For clients and the fixtures built around them.
template <typename P, typename GameOf>
bool run_games_until(std::initializer_list<P*> each, GameOf game_of, const std::function<bool()>& done,
                     int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        for (P* p : each) game_of(*p).frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Runs frames of every client until done() holds (bounded).
inline bool run_all_until(std::initializer_list<Client*> clients, const std::function<bool()>& done,
                          int max_frames = 3000) {
    return run_games_until(clients, [](Client& c) -> rt::Game& { return c.game; }, done, max_frames);
}

inline void obj_test_driver::on_step() { service::orb_step(client->o()); }
inline void obj_test_driver::on_async_networking(const rt::NetworkEvent& e) { service::orb_network(client->o(), e); }

} // namespace e2e_support
