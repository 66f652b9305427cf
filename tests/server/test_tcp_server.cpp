// The server object in-process on a free port: several raw clients are greeted, a
// client that vanishes mid-frame is forgotten, and stop() with clients still connected
// lets the event loop finish with every socket closed.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "server_test_util.h"
#include "tests/support/loopback_server.h"
#include "tests/support/raw_socket.h"

namespace {

using namespace server_test;
using Bytes = std::vector<uint8_t>;

// Reads frames until `count` arrived, the peer closed (closed = true) or 10 s passed.
std::vector<Frame> read_frames(int fd, size_t count, bool& closed) {
    std::vector<Frame> frames;
    Bytes pending;
    closed = read_frames_until(fd, pending, frames, [count](const auto& got) { return got.size() >= count; },
                               std::chrono::seconds(10));
    return frames;
}

TEST(TcpServer, ServesSeveralClientsAndStopsWithClientsConnected) {
    test_support::LoopbackServer srv(server::Settings{}, nullptr);
    std::string error;
    ASSERT_TRUE(srv.start(error)) << error;
    ASSERT_NE(srv.port(), 0);

    std::vector<int> clients;
    const Bytes request = connection_request();
    for (int i = 0; i < 3; ++i) {
        const int fd = test_support::connect_loopback(srv.port());
        ASSERT_GE(fd, 0);
        (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        bool closed = false;
        const auto frames = read_frames(fd, 4, closed);
        EXPECT_EQ(ids_of(frames), (Bytes{1, 56, 25, 35}));
        clients.push_back(fd);
    }
    // One client leaves in the middle of a frame.
    const Bytes half{0x20, 0x03, 0x01};
    (void)send(clients[0], half.data(), half.size(), MSG_NOSIGNAL);
    close(clients[0]);

    srv.stop();   // returns only when every socket and the timer are done
    EXPECT_EQ(srv.tcp.live_sockets(), 0u);
    EXPECT_EQ(srv.hub.connection_count(), 0u);
    for (size_t i = 1; i < clients.size(); ++i) {
        bool closed = false;
        (void)read_frames(clients[i], 1000, closed);
        EXPECT_TRUE(closed);
        close(clients[i]);
    }
}

} // namespace
