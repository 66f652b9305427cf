// The real server binary over loopback: started on a free port, a raw TCP client is
// greeted with 1/56/25/35 and pinged; a second client that sends garbage is dropped
// while the first stays served; SIGTERM ends the server cleanly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server_test_util.h"

namespace {

using namespace server_test;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// The server process, stopped with SIGTERM when the test ends.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& config_text) {
        dir_ = std::filesystem::temp_directory_path() / ("planets-server-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const auto config = dir_ / "server.ini";
        std::ofstream(config) << config_text;
        // The server is built next to this test binary; PLANETS_BIN_DIR may say otherwise.
        const char* bin_dir = std::getenv("PLANETS_BIN_DIR");
        const std::string bin = ((bin_dir ? std::filesystem::path(bin_dir)
                                         : std::filesystem::read_symlink("/proc/self/exe").parent_path()) /
                                "planets-server").string();
        const std::string data = (dir_ / "data").string();
        const std::string config_s = config.string();

        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(bin.c_str(), bin.c_str(), "--config", config_s.c_str(), "--port", "0", "--data", data.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // The first line says where it listens.
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[128];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    }

    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    int port() const { return port_; }

    // SIGTERM, then the exit status (or -1 when it did not end within the time).
    int terminate() {
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10'000);
        }
        return -1;
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
};

class RawClient {
public:
    explicit RawClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { if (fd_ >= 0) close(fd_); }
    bool connected() const { return connected_; }

    void send(const Bytes& b) { (void)::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }

    // Reads until `until` says it has what it wants, the peer closes, or time runs out.
    template <typename Pred>
    std::vector<Frame> read_frames(Pred until, std::chrono::milliseconds limit) {
        std::vector<Frame> got;
        const auto deadline = Clock::now() + limit;
        while (!until(got) && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            uint8_t buf[4096];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            pending_.insert(pending_.end(), buf, buf + n);
            for (auto& f : take_frames(pending_)) got.push_back(std::move(f));
        }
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
    ServerProcess server("[timing]\nping_interval_ms=200\n");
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
    ServerProcess server("[handshake]\ngame_id=5\n");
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
