// The remote-log listener: the form of one line (four fields in order, escapes that keep a
// value on its line), and requests over loopback answered by their status, only a good post
// reaching the file; a larger body behind "Expect: 100-continue" is taken too.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/remote_log.h"
#include "tests/support/raw_socket.h"

namespace {

TEST(RemoteLog, ABodyIsTheFourFieldsInOrder) {
    struct Row {
        std::string body;
        bool ok;
        server::RemoteLogEntry e;
    } rows[] = {
        {"game=5&name=ChatLogs&user=pilot+one&data=a%26b%3Dc", true, {"5", "ChatLogs", "pilot one", "a&b=c"}},
        {"game=&name=&user=&data=", true, {"", "", "", ""}},
        {"name=ChatLogs&game=5&user=u&data=d", false, {}},          // out of order
        {"game=5&name=ChatLogs&user=u", false, {}},                 // a field missing
        {"game=5&name=ChatLogs&user=u&data=d&x=1", false, {}},      // a fifth field
        {"game=5&name=ChatLogs&user=u&data=%4", false, {}},         // cut escape
        {"game=5&name=ChatLogs&user=u&data=%zz", false, {}},
        {"", false, {}},
    };
    for (const Row& r : rows) {
        const auto e = server::parse_remote_log_body(r.body);
        ASSERT_EQ(e.has_value(), r.ok) << r.body;
        if (!e) continue;
        EXPECT_EQ(e->game, r.e.game);
        EXPECT_EQ(e->name, r.e.name);
        EXPECT_EQ(e->user, r.e.user);
        EXPECT_EQ(e->data, r.e.data);
    }
    // A value with a line break or a tab never starts a line or a field of its own.
    EXPECT_EQ(server::remote_log_line({"5", "Chat", "a\tb", "x\n2026 forged\\\x01"}, 0),
              "1970-01-01T00:00:00Z\t5\tChat\ta\\tb\tx\\n2026 forged\\\\\\x01\n");
}

class Listening : public ::testing::Test {
protected:
    void SetUp() override {
        char t[] = "/tmp/planets-remote-log-XXXXXX";
        ASSERT_NE(::mkdtemp(t), nullptr);
        dir_ = t;
        listener_ = std::make_unique<server::RemoteLogListener>(io_, dir_ + "/remote.log");
        std::string error;
        ASSERT_TRUE(listener_->listen(0, error)) << error;
        thread_ = std::thread([this] { io_.run(); });
    }
    void TearDown() override {
        asio::post(io_, [this] { listener_->stop(); });
        if (thread_.joinable()) thread_.join();
        listener_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Sends the request (in two parts when `then` is given, after the first answer line) and
    // answers what came back until the listener closed.
    std::string exchange(const std::string& request, const std::string& then = {}) {
        const int fd = test_support::connect_loopback(listener_->port());
        if (fd < 0) return "no connection";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string got;
        char buf[1024];
        bool sent_rest = then.empty();
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
            if (!sent_rest && got.find("\r\n\r\n") != std::string::npos) {
                ::send(fd, then.data(), then.size(), MSG_NOSIGNAL);
                sent_rest = true;
            }
        }
        ::close(fd);
        return got;
    }
    std::string file() {
        std::ifstream in(dir_ + "/remote.log");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string post(const std::string& target, const std::string& body, const std::string& extra = {}) {
        return "POST " + target + " HTTP/1.1\r\nHost: x\r\n" + extra + "Content-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }

    asio::io_context io_;
    std::unique_ptr<server::RemoteLogListener> listener_;
    std::thread thread_;
    std::string dir_;
};

TEST_F(Listening, OnlyAGoodPostReachesTheFile) {
    const std::string good = "game=7&name=Trade&user=pilot&data=gave+3+wood";
    struct Row {
        std::string request, status;
    } rows[] = {
        {post("/logs/log.php", good), "HTTP/1.1 200 OK"},
        {post("/other", good), "HTTP/1.1 404"},
        {"GET /logs/log.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405"},
        {"POST /logs/log.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411"},
        {"POST /logs/log.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 411"},
        {"POST /logs/log.php HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", "HTTP/1.1 413"},
        {"POST /logs/log.php HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400"},
        {post("/logs/log.php", "game=7&user=pilot"), "HTTP/1.1 400"},
        {"POST /logs/log.php HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
    };
    for (const Row& r : rows) EXPECT_EQ(exchange(r.request).rfind(r.status, 0), 0u) << r.request.substr(0, 60);
    const std::string text = file();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("\t7\tTrade\tpilot\tgave 3 wood\n"), std::string::npos) << text;
}

TEST_F(Listening, ALargerBodyWaitsForContinue) {
    const std::string body = "game=7&name=ChatLogs&user=pilot&data=" + std::string(3000, 'z');
    const std::string head = "POST /logs/log.php HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    const std::string got = exchange(head, body);
    EXPECT_EQ(got.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK", 0), 0u) << got;
    EXPECT_NE(file().find(std::string(3000, 'z')), std::string::npos);
}

TEST_F(Listening, AStalledClientIsDroppedAndOthersAreServed) {
    const int stalled = test_support::connect_loopback(listener_->port());
    ASSERT_GE(stalled, 0);
    ::send(stalled, "POST /logs/log.php HTTP/1.1\r\n", 29, MSG_NOSIGNAL);
    EXPECT_EQ(exchange(post("/logs/log.php", "game=1&name=n&user=u&data=d")).rfind("HTTP/1.1 200", 0), 0u);
    char c;
    EXPECT_EQ(::recv(stalled, &c, 1, 0), 0);   // closed by the listener's deadline
    ::close(stalled);
}

} // namespace
