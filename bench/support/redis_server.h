// bench/support/redis_server.h
// The anchor the server benchmarks measure against: a local redis-server started on a
// free loopback port without persistence (stopped with the object), and a minimal RESP
// reader for what a subscriber and a publisher get back.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/raw_socket.h"

namespace bench_support {

// A free loopback port (the system's choice, released again at once).
inline uint16_t free_port() {
    uint16_t port = 0;
    const int fd = test_support::listen_loopback(1, port);
    if (fd >= 0) ::close(fd);
    return port;
}

class RedisServer {
public:
    explicit RedisServer(uint16_t port) : port_(port) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            const std::string p = std::to_string(port);
            ::execlp("redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
                     "--appendonly", "no", "--protected-mode", "no", "--loglevel", "warning", "--maxclients",
                     "16000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RedisServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    pid_t pid() const { return pid_; }
    uint16_t port() const { return port_; }

    // Waits until the server answers PING (up to about 5 s).
    bool ready() {
        for (int i = 0; i < 500; ++i) {
            const int fd = test_support::connect_loopback(port_);
            if (fd >= 0) {
                const char ping[] = "*1\r\n$4\r\nPING\r\n";
                test_support::write_all(fd, {reinterpret_cast<const uint8_t*>(ping), sizeof ping - 1});
                char buf[16] = {};
                const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
                ::close(fd);
                if (k >= 5 && std::strncmp(buf, "+PONG", 5) == 0) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    uint16_t port_;
    pid_t pid_ = -1;
};

// Bytes read from a blocking socket and not taken yet.
class ReadBuffer {
public:
    explicit ReadBuffer(int fd) : fd_(fd) {}
    std::span<const uint8_t> rest() const { return {buf_.data() + pos_, len_ - pos_}; }
    void take(size_t n) { pos_ += n; }
    // Reads more (moving what is left to the front first); false when the socket closed.
    bool fill() {
        if (pos_ > 0) {
            std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
        }
        if (len_ == buf_.size()) buf_.resize(buf_.size() * 2);
        const ssize_t k = ::recv(fd_, buf_.data() + len_, buf_.size() - len_, 0);
        if (k <= 0) return false;
        len_ += static_cast<size_t>(k);
        return true;
    }

private:
    int fd_;
    std::vector<uint8_t> buf_ = std::vector<uint8_t>(1 << 16);
    size_t len_ = 0, pos_ = 0;
};

// A minimal RESP reader over a blocking socket.
class RespReader {
public:
    explicit RespReader(int fd) : in_(fd) {}
    // The next line (without CRLF); false when the socket closed.
    bool line(std::string& out) {
        for (;;) {
            const auto rest = in_.rest();
            for (size_t i = 0; i + 1 < rest.size(); ++i)
                if (rest[i] == '\r' && rest[i + 1] == '\n') {
                    out.assign(reinterpret_cast<const char*>(rest.data()), i);
                    in_.take(i + 2);
                    return true;
                }
            if (!in_.fill()) return false;
        }
    }
    // n bytes then CRLF.
    bool bulk(size_t n, std::string& out) {
        while (in_.rest().size() < n + 2)
            if (!in_.fill()) return false;
        out.assign(reinterpret_cast<const char*>(in_.rest().data()), n);
        in_.take(n + 2);
        return true;
    }
    // One reply of the form *N followed by N bulk strings or integers; the elements.
    bool array(std::vector<std::string>& items) {
        std::string l;
        if (!line(l) || l.empty() || l[0] != '*') return false;
        const int n = std::atoi(l.c_str() + 1);
        items.resize(static_cast<size_t>(std::max(n, 0)));
        for (auto& item : items) {
            if (!line(l) || l.empty()) return false;
            if (l[0] == '$') {
                if (!bulk(static_cast<size_t>(std::atoi(l.c_str() + 1)), item)) return false;
            } else {
                item = l.substr(1);
            }
        }
        return true;
    }

private:
    ReadBuffer in_;
};

} // namespace bench_support
