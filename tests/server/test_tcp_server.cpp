// The server object in-process on a free port: several raw clients are greeted, a
// client that vanishes mid-frame is forgotten, and stop() with clients still connected
// lets the event loop finish with every socket closed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "server/hub.h"
#include "server/tcp_server.h"
#include "server_test_util.h"

namespace {

using namespace server_test;
using Bytes = std::vector<uint8_t>;

int connect_to(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads frames until `count` arrived, the peer closed (closed = true) or 10 s passed.
std::vector<Frame> read_frames(int fd, size_t count, bool& closed) {
    std::vector<Frame> frames;
    Bytes pending;
    closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frames.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        uint8_t buf[2048];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            closed = true;
            break;
        }
        pending.insert(pending.end(), buf, buf + n);
        for (auto& f : take_frames(pending)) frames.push_back(std::move(f));
    }
    return frames;
}

TEST(TcpServer, ServesSeveralClientsAndStopsWithClientsConnected) {
    server::Hub hub(server::Settings{});
    server::register_all_handlers(hub);
    asio::io_context io;
    server::TcpServer tcp(io, hub);
    std::string error;
    ASSERT_TRUE(tcp.listen("127.0.0.1", 0, error)) << error;
    ASSERT_NE(tcp.port(), 0);
    std::thread loop([&] { io.run(); });

    std::vector<int> clients;
    const Bytes request = connection_request();
    for (int i = 0; i < 3; ++i) {
        const int fd = connect_to(tcp.port());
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

    asio::post(io, [&] { tcp.stop(); });
    loop.join();   // returns only when every socket and the timer are done
    EXPECT_EQ(tcp.live_sockets(), 0u);
    EXPECT_EQ(hub.connection_count(), 0u);
    for (size_t i = 1; i < clients.size(); ++i) {
        bool closed = false;
        (void)read_frames(clients[i], 1000, closed);
        EXPECT_TRUE(closed);
        close(clients[i]);
    }
}

} // namespace
