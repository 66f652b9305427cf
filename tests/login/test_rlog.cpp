// The remote log: the endpoint's URL, the form body, and one line posted through the
// runtime's libcurl HTTP to a local HTTP listener, fields in order, "&" and "=" in the
// data kept inside its value.
#include "game/players/core/game_context.h"
#include "game/players/core/rlog.h"
#include "login_fixture.h"
#include "runtime/services.h"
#include "tests/support/raw_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using login_test::LoginGame;

namespace {

TEST(Rlog, TheUrlIsThePathOnTheConfiguredHost) {
    struct Row {
        std::string host, url;
    } rows[] = {
        {"logs.planets.example", "https://logs.planets.example/logs/log.php"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/logs/log.php"},
        {"https://h.example/", "https://h.example/logs/log.php"},
    };
    for (const Row& r : rows) EXPECT_EQ(game::rlog_url(r.host), r.url) << r.host;
    // Each value is form-encoded on its own, so "&" and "=" stay inside their field.
    EXPECT_EQ(game::rlog_body("5", "Lock Purchase", "b&o=b", "a&b=c d%"),
              "game=5&name=Lock+Purchase&user=b%26o%3Db&data=a%26b%3Dc+d%25");
}

// A loopback HTTP listener: reads requests until their body is complete and answers 200.
class HttpListener {
public:
    HttpListener() {
        uint16_t port = 0;
        fd_ = test_support::listen_loopback(4, port);
        if (fd_ < 0) return;
        port_ = port;
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpListener() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> l(mu_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[4096];
            while (true) {
                const auto head_end = req.find("\r\n\r\n");
                if (head_end != std::string::npos) {
                    size_t want = 0;
                    const auto cl = req.find("Content-Length: ");
                    if (cl != std::string::npos) want = std::stoul(req.substr(cl + 16));
                    if (req.size() >= head_end + 4 + want) break;
                }
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            // Kept before the answer goes out: the client may look as soon as it has its answer.
            {
                std::lock_guard<std::mutex> l(mu_);
                requests_.push_back(req);
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)!::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mu_;
    std::vector<std::string> requests_;
};

TEST(Rlog, ALineIsPostedToTheLogPathWithItsFourFieldsInOrder) {
    HttpListener listener;
    ASSERT_GT(listener.port(), 0);
    LoginGame g;
    g.ctx->settings.log_endpoint_host = "http://127.0.0.1:" + std::to_string(listener.port());
    g.ctx->orb.config.game_id = 4321;
    game::rlog_log(*g.ctx, "ChatLogs", "pilot one", "hi & bye = ok");
    auto* http = dynamic_cast<rt::CurlHttp*>(g.game.platform().http.get());
    ASSERT_NE(http, nullptr);
    http->wait_idle();
    g.frame(2);   // the answer is delivered as an event that nobody reads
    const auto reqs = listener.requests();
    ASSERT_EQ(reqs.size(), 1u);
    const std::string& r = reqs[0];
    EXPECT_EQ(r.rfind("POST /logs/log.php HTTP/1.1\r\n", 0), 0u) << r;
    const std::string body = r.substr(r.find("\r\n\r\n") + 4);
    EXPECT_EQ(body, "game=4321&name=ChatLogs&user=pilot+one&data=hi+%26+bye+%3D+ok");
}

TEST(Rlog, AnUnreachableEndpointChangesNothingInTheGame) {
    LoginGame g;
    g.ctx->settings.log_endpoint_host = "http://127.0.0.1:1";
    game::rlog_log(*g.ctx, "Trade", "pilot", "x");
    auto* http = dynamic_cast<rt::CurlHttp*>(g.game.platform().http.get());
    ASSERT_NE(http, nullptr);
    http->wait_idle();
    g.frame(2);
    EXPECT_EQ(g.game.room(), g.ctx->rm_login);
    EXPECT_EQ(g.notification()->text, "Notification");
}

} // namespace
