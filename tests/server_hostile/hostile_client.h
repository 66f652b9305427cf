// tests/server_hostile/hostile_client.h
// A raw client of the real server for the hostile-client tests: it speaks bytes, not
// the game's client, so a test can send what no honest client would (numbers outside
// its window, a frame trickled byte by byte, a flood of registrations). Every frame
// received is kept in order in `seen`.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "server/password_hash.h"
#include "tests/server/server_test_util.h"
#include "tests/support/raw_socket.h"
#include "tests/support/wire_frames.h"
#include "wire/buffer.h"
#include "wire/message_ids.h"
#include "wire/position.h"
#include "wire/sync_body.h"
#include "wire/variable_entry.h"

namespace hostile {

using server_test::Frame;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

class Client {
public:
    // Connects and, with greet, sends the connection request and waits for the greeting.
    // source: the loopback address to connect from (the server tells addresses apart).
    explicit Client(int port, bool greet = true, const char* source = "127.0.0.1") {
        fd_ = connect_from(source, port);
        if (fd_ >= 0 && greet) {
            send(test_support::connection_request());
            wait_for(wire::msg_limits, 10s);
        }
    }
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool closed() const { return closed_; }

    void send(const Bytes& b) {
        if (fd_ >= 0 && !test_support::write_all(fd_, b)) closed_ = true;
    }
    void send(uint8_t id, const wire::Writer& body) { send(test_support::framed(id, body)); }

    // Reads until a frame of id arrives after the first `from` frames seen (from = -1:
    // after those seen when called); answers its index in seen, or -1.
    int wait_for(uint8_t id, std::chrono::milliseconds limit, long from = -1) {
        const size_t start = from < 0 ? seen.size() : static_cast<size_t>(from);
        auto found = [&] {
            for (size_t i = start; i < seen.size(); ++i)
                if (seen[i].id == id) return static_cast<int>(i);
            return -1;
        };
        read([&](const std::vector<Frame>&) { return found() >= 0; }, limit);
        return found();
    }
    // Reads whatever arrives for this long (or until the server closes).
    void drain(std::chrono::milliseconds limit) {
        read([](const std::vector<Frame>&) { return false; }, limit);
    }
    // Reads until the server closes the connection or limit passes; true when it closed.
    bool wait_closed(std::chrono::milliseconds limit) {
        drain(limit);
        return closed_;
    }
    int count(uint8_t id, size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < seen.size(); ++i) n += seen[i].id == id;
        return n;
    }

    // A guest login under name; true once the server answers success.
    bool login_guest(const std::string& name) {
        const size_t from = seen.size();
        send(test_support::guest_login(name));
        const int at = wait_for(wire::msg_login, 10s, static_cast<long>(from));
        return at >= 0 && !seen[static_cast<size_t>(at)].payload.empty() && seen[static_cast<size_t>(at)].payload[0] == 1;
    }

    // The start of the last sync window the server gave (message 25), -1 before any.
    int window_start() const {
        for (size_t i = seen.size(); i-- > 0;)
            if (seen[i].id == wire::msg_sync_window && seen[i].payload.size() >= 2)
                return seen[i].payload[0] | (seen[i].payload[1] << 8);
        return -1;
    }

    // Creates (or, for type 1, joins by tag) a session and waits for its id (-1: none).
    int enter_session(const std::string& tag, uint8_t type = 1) {
        wire::Writer w;
        w.u8(type);
        w.string(tag);
        const size_t from = seen.size();
        send(wire::msg_session, w);
        const int at = wait_for(wire::msg_session, 10s, static_cast<long>(from));
        if (at < 0) return -1;
        const auto& p = seen[static_cast<size_t>(at)].payload;
        return p.size() >= 2 ? p[0] | (p[1] << 8) : -1;
    }

    // An extended sync (8) of number with no variables.
    void sync(uint16_t number, double x = 10) {
        wire::Writer w;
        w.u16(number);
        wire::VariableNameEncodeCache cache;
        wire::Writer defs;
        wire::write_sync_body(w, defs, cache, 3, wire::Position4{x, 20, 0, 0}, {});
        send(wire::msg_sync_extended, w);
    }
    void destroy(uint16_t number) {
        wire::Writer w;
        w.u16(number);
        send(wire::msg_instance_destroy, w);
    }

    // Reads what has arrived already, without waiting.
    void poll() {
        while (fd_ >= 0 && !closed_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return;
            uint8_t buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                return;
            }
            pending_.insert(pending_.end(), buf, buf + n);
            for (auto& f : server_test::take_frames(pending_)) seen.push_back(std::move(f));
        }
    }

    // A game-store write (14) of a number, as an inline number entry, and a delete (18).
    void write_game_number(const std::string& key, double value) {
        wire::Writer w;
        w.u8(1);
        w.string(key);
        w.f64(value);
        send(wire::msg_ini_game_value, w);
    }
    void erase_game_key(const std::string& key) {
        wire::Writer w;
        w.string(key);
        send(wire::msg_ini_game_delete, w);
    }

    // A registration (52) of name with a password; the answer is a 52 with the status.
    void send_registration(const std::string& name, const std::string& password) {
        wire::Writer w;
        w.string(name);
        w.string(password);
        w.string(password);
        w.string(name + "@example.org");
        send(wire::msg_register, w);
    }
    // A password login (2, form 1) with the digests the game computes.
    void send_login(const std::string& name, const server::LoginDigests& d) {
        wire::Writer w;
        w.u8(1);
        w.string(name);
        w.string(d.first);
        w.u8(8);
        w.string(d.second);
        send(wire::msg_login, w);
    }

    std::vector<Frame> seen;

private:
    static int connect_from(const char* source, int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    template <typename Pred>
    void read(Pred until, std::chrono::milliseconds limit) {
        if (fd_ < 0 || closed_) return;
        if (server_test::read_frames_until(fd_, pending_, seen, until, limit)) closed_ = true;
    }

    int fd_ = -1;
    bool closed_ = false;
    Bytes pending_;
};

// Lines of text in the log that contain needle.
inline int log_lines_with(const std::string& log, const std::string& needle) {
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + needle.size())) ++n;
    return n;
}

} // namespace hostile
