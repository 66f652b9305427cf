// tests/server_hostile/hostile_client.h
// A raw client of the real server for the hostile-client tests: it speaks bytes, not
// the game's client, so a test can send what no honest client would (numbers outside
// its window, a frame trickled byte by byte, a flood of registrations). Every frame
// received is kept in order in `seen`.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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
    explicit Client(int port, bool greet = true) {
        fd_ = test_support::connect_loopback(static_cast<uint16_t>(port));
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

    std::vector<Frame> seen;

private:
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
