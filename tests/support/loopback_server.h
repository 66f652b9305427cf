// tests/support/loopback_server.h
// The server object in this process on a free loopback port: a Hub with every handler,
// the Asio listener, and the event loop on its own thread until stop(). For benchmarks
// and tests that drive the real socket path without a child process.
// Header-only; include as "tests/support/loopback_server.h".
#pragma once

#include <cstdint>
#include <string>
#include <thread>

#include <asio.hpp>

#include "server/account_settings.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/storage.h"
#include "server/tcp_server.h"

namespace test_support {

class LoopbackServer {
public:
    LoopbackServer(const server::Settings& settings, server::Storage* storage) : hub(settings, storage), tcp(io, hub) {
        server::register_all_handlers(hub);
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Listens on 127.0.0.1 at a port the system chooses and starts the loop; false (and
    // error says why) when it cannot listen.
    bool start(std::string& error) {
        if (!tcp.listen("127.0.0.1", 0, error)) return false;
        loop = std::thread([this] { io.run(); });
        return true;
    }
    // Stops the listener and every socket from the loop's thread, then waits for the loop.
    void stop() {
        if (!loop.joinable()) return;
        asio::post(io, [this] { tcp.stop(); });
        loop.join();
    }
    uint16_t port() const { return tcp.port(); }

    server::Hub hub;
    asio::io_context io;
    server::TcpServer tcp;
    std::thread loop;
};

} // namespace test_support
