// The TCP client socket against a local listener thread: connect, send, bytes
// received as a network event between frames, a peer close noticed, refusal by a
// closed port, and sends after a close that fail without SIGPIPE.
#include "runtime/game.h"
#include "runtime/services.h"
#include "tests/support/one_instance_room.h"
#include "tests/support/raw_socket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// A loopback listener on a free port that accepts one connection.
class Listener {
public:
    Listener() {
        uint16_t port = 0;
        fd_ = test_support::listen_loopback(4, port);
        port_ = port;
    }
    ~Listener() {
        if (peer_ >= 0) ::close(peer_);
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    void accept_one() { peer_ = ::accept(fd_, nullptr, nullptr); }
    std::string read_exactly(size_t n) {
        std::string out;
        char buf[256];
        while (out.size() < n) {
            const ssize_t r = ::recv(peer_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.append(buf, static_cast<size_t>(r));
        }
        return out;
    }
    void write(const std::string& s) { ::send(peer_, s.data(), s.size(), MSG_NOSIGNAL); }
    void close_peer() {
        ::close(peer_);
        peer_ = -1;
    }

private:
    int fd_ = -1, peer_ = -1, port_ = 0;
};

struct NetProbe : rt::Instance {
    std::vector<rt::NetworkEvent> got;
    void on_async_networking(const rt::NetworkEvent& e) override { got.push_back(e); }
};

class Sockets : public ::testing::Test {
protected:
    void SetUp() override {
        kind = test_support::add_one_instance_room<NetProbe>(g, "obj_net");
        auto s = std::make_unique<rt::PosixSockets>();
        sockets = s.get();
        g.platform().sockets = std::move(s);
        g.start();
        probe = dynamic_cast<NetProbe*>(g.instance_first(kind));
    }
    // Runs frames until the probe has n events (bounded, so a fault fails instead of hanging).
    void frames_until(size_t n) {
        for (int i = 0; i < 2000 && probe->got.size() < n; ++i) {
            g.frame();
            if (probe->got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    rt::Game g;
    rt::KindIndex kind = -1;
    rt::PosixSockets* sockets = nullptr;
    NetProbe* probe = nullptr;
};

TEST_F(Sockets, ConnectSendAndReceiveBetweenFrames) {
    Listener l;
    const int s = sockets->create();
    std::thread server([&] {
        l.accept_one();
        const std::string got = l.read_exactly(5);
        l.write(got == "hello" ? std::string("world") : std::string("wrong"));
    });
    ASSERT_TRUE(sockets->connect(s, "127.0.0.1", l.port()));
    EXPECT_TRUE(sockets->connected(s));
    EXPECT_EQ(sockets->send(s, "hello", 5), 5);
    server.join();
    EXPECT_TRUE(probe->got.empty()) << "nothing arrives outside a frame";
    std::string received;
    for (int i = 0; i < 2000 && received.size() < 5; ++i) {
        g.frame();
        for (const auto& e : probe->got)
            if (e.type == rt::NetworkEvent::Type::data) received += e.data;
        probe->got.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(received, "world");
}

TEST_F(Sockets, APeerCloseIsPostedOnceAndLaterSendsFail) {
    Listener l;
    const int s = sockets->create();
    std::thread server([&] {
        l.accept_one();
        l.write("bye");
        l.close_peer();
    });
    ASSERT_TRUE(sockets->connect(s, "localhost", l.port()));
    server.join();
    frames_until(2);
    ASSERT_GE(probe->got.size(), 2u);
    EXPECT_EQ(probe->got[0].type, rt::NetworkEvent::Type::data);
    EXPECT_EQ(probe->got[0].data, "bye");
    EXPECT_EQ(probe->got[1].type, rt::NetworkEvent::Type::disconnect);
    EXPECT_EQ(probe->got[1].socket, s);
    for (int i = 0; i < 5; ++i) g.frame();
    EXPECT_EQ(probe->got.size(), 2u) << "the close is reported once";
    // The process survives sends to a closed peer (no SIGPIPE) and they report the loss.
    int64_t last = 0;
    for (int i = 0; i < 100 && last >= 0; ++i) last = sockets->send(s, "x", 1);
    EXPECT_LT(last, 0);
}

TEST_F(Sockets, AClosedPortRefusesQuickly) {
    int port = 0;
    {
        Listener l;
        port = l.port();
    }   // closed again: nothing listens there now
    sockets->set_connect_timeout_ms(2000);
    const int s = sockets->create();
    EXPECT_FALSE(sockets->connect(s, "127.0.0.1", port));
    EXPECT_FALSE(sockets->connected(s));
    EXPECT_LT(sockets->send(s, "x", 1), 0);
    EXPECT_FALSE(sockets->connect(s, "127.0.0.1", 0)) << "port 0 is no address";
    EXPECT_FALSE(sockets->connect(12345, "127.0.0.1", port)) << "an unknown socket id";
}

TEST_F(Sockets, ResolveGivesDottedAddresses) {
    EXPECT_EQ(sockets->resolve("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(sockets->resolve("localhost"), "127.0.0.1");
    EXPECT_EQ(sockets->resolve(""), "");
}

TEST_F(Sockets, DestroyedSocketsPostNothing) {
    Listener l;
    const int s = sockets->create();
    std::thread server([&] {
        l.accept_one();
        l.write("late");
    });
    ASSERT_TRUE(sockets->connect(s, "127.0.0.1", l.port()));
    server.join();
    sockets->destroy(s);
    for (int i = 0; i < 5; ++i) g.frame();
    EXPECT_TRUE(probe->got.empty());
}

struct HttpProbe : rt::Instance {
    std::vector<rt::HttpEvent> got;
    void on_async_http(const rt::HttpEvent& e) override { got.push_back(e); }
};

TEST(CurlHttp, FormPostOnAWorkerThreadAnsweredAsAnEvent) {
    Listener l;
    std::string request;
    std::thread server([&] {
        l.accept_one();
        // Read the head, then the body by its length.
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            const std::string c = l.read_exactly(1);
            if (c.empty()) return;
            head += c;
        }
        size_t len = 0;
        const size_t at = head.find("Content-Length: ");
        if (at != std::string::npos) len = std::stoul(head.substr(at + 16));
        request = head + l.read_exactly(len);
        l.write("HTTP/1.1 201 Created\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        l.close_peer();
    });
    rt::Game g;
    const auto k = test_support::add_one_instance_room<HttpProbe>(g, "obj_http");
    auto http = std::make_unique<rt::CurlHttp>();
    rt::CurlHttp* h = http.get();
    g.platform().http = std::move(http);
    g.start();
    const int id = h->post("http://127.0.0.1:" + std::to_string(l.port()) + "/logs/log.php",
                           "game=1&name=ChatLogs&user=ada&data=hi%20there");
    h->wait_idle();
    server.join();
    auto* p = dynamic_cast<HttpProbe*>(g.instance_first(k));
    EXPECT_TRUE(p->got.empty()) << "the answer waits for the next frame";
    g.frame();
    ASSERT_EQ(p->got.size(), 1u);
    EXPECT_EQ(p->got[0].request, id);
    EXPECT_EQ(p->got[0].status, 0);
    EXPECT_EQ(p->got[0].http_status, 201);
    EXPECT_EQ(p->got[0].result, "ok");
    EXPECT_EQ(request.rfind("POST /logs/log.php ", 0), 0u) << request;
    EXPECT_NE(request.find("\r\n\r\ngame=1&name=ChatLogs&user=ada&data=hi%20there"), std::string::npos) << request;
}

TEST(CurlHttp, AnUnreachableEndpointReportsFailure) {
    int port = 0;
    {
        Listener l;
        port = l.port();
    }
    rt::Game g;
    const auto k = test_support::add_one_instance_room<HttpProbe>(g, "obj_http");
    auto http = std::make_unique<rt::CurlHttp>();
    rt::CurlHttp* h = http.get();
    g.platform().http = std::move(http);
    g.start();
    h->post("http://127.0.0.1:" + std::to_string(port) + "/x", "a=1");
    h->wait_idle();
    g.frame();
    auto* p = dynamic_cast<HttpProbe*>(g.instance_first(k));
    ASSERT_EQ(p->got.size(), 1u);
    EXPECT_LT(p->got[0].status, 0);
}

} // namespace
