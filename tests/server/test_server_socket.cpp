// The real server binary over loopback: started on a free port, a raw TCP client is
// greeted with 1/56/25/35 and pinged; a second client that sends garbage is dropped
// while the first stays served; SIGTERM ends the server cleanly.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "server_test_util.h"
#include "tests/support/e2e_server.h"
#include "tests/support/raw_socket.h"

namespace {

using namespace server_test;
using Bytes = std::vector<uint8_t>;
class RawClient {
public:
    explicit RawClient(int port) {
        fd_ = test_support::connect_loopback(static_cast<uint16_t>(port));
        connected_ = fd_ >= 0;
    }
    ~RawClient() { if (fd_ >= 0) close(fd_); }
    bool connected() const { return connected_; }

    void send(const Bytes& b) { (void)::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }

    // Reads until `until` says it has what it wants, the peer closes, or time runs out.
    template <typename Pred>
    std::vector<Frame> read_frames(Pred until, std::chrono::milliseconds limit) {
        std::vector<Frame> got;
        if (read_frames_until(fd_, pending_, got, until, limit)) closed_ = true;
        return got;
    }
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    Bytes pending_;
};

bool has_id(const std::vector<Frame>& frames, uint8_t id) {
    for (const auto& f : frames)
        if (f.id == id) return true;
    return false;
}

TEST(ServerSocket, GreetsPingsAndSurvivesAGarbageClient) {
    e2e_support::Server server("[timing]\nping_interval_ms=200\n");
    ASSERT_GT(server.port(), 0) << "the server did not report its port";

    RawClient a(server.port());
    ASSERT_TRUE(a.connected());
    a.send(connection_request());
    auto greeting = a.read_frames([](const auto& f) { return f.size() >= 4; }, std::chrono::seconds(10));
    ASSERT_GE(greeting.size(), 4u);
    EXPECT_EQ(ids_of(std::vector<Frame>(greeting.begin(), greeting.begin() + 4)), (Bytes{1, 56, 25, 35}));

    // A ping arrives within the interval (plus slack for a loaded machine).
    auto pings = a.read_frames([](const auto& f) { return has_id(f, 100) || has_id(f, 101); }, std::chrono::seconds(10));
    ASSERT_TRUE(has_id(pings, 100) || has_id(pings, 101));
    a.send(frame(100));

    // Garbage on a second connection, before and after its request.
    for (const Bytes& junk : {Bytes(64, 0xFF), [] {
                                  Bytes b = connection_request();
                                  b.insert(b.end(), {0x00, 0x00, 0x00});
                                  return b;
                              }()}) {
        RawClient bad(server.port());
        ASSERT_TRUE(bad.connected());
        bad.send(junk);
        (void)bad.read_frames([](const auto&) { return false; }, std::chrono::seconds(10));
        EXPECT_TRUE(bad.closed());
    }

    // The first client is still served.
    a.send(frame(65, Bytes(8, 0)));
    auto answer = a.read_frames([](const auto& f) { return has_id(f, 66); }, std::chrono::seconds(10));
    EXPECT_TRUE(has_id(answer, 66));
    EXPECT_FALSE(a.closed());

    EXPECT_EQ(server.terminate(), 0);
}

TEST(ServerSocket, RefusesAWrongHandshakeWithAText) {
    e2e_support::Server server("[handshake]\ngame_id=5\n");
    ASSERT_GT(server.port(), 0);
    RawClient c(server.port());
    ASSERT_TRUE(c.connected());
    c.send(connection_request(2.01, 1, 4));
    auto frames = c.read_frames([](const auto&) { return false; }, std::chrono::seconds(10));
    EXPECT_TRUE(c.closed());
    ASSERT_EQ(ids_of(frames), (Bytes{254}));
    EXPECT_EQ(server.terminate(), 0);
}

} // namespace
