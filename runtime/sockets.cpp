// runtime/sockets.cpp: non-blocking POSIX TCP client sockets.
#include "runtime/game.h"
#include "runtime/services.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

// Keeps a table from small integer ids to TCP sockets and turns their traffic into events for the
// game. An id starts without a descriptor, connect gives it one, send writes straight to it, and
// poll drains what arrived and posts it. The table entry owns the descriptor: it is closed when
// the id is destroyed, connected again or the whole object goes away, not when the peer hangs up.
PosixSockets::~PosixSockets() {
    for (auto& [id, s] : socks_)
        if (s.fd >= 0) ::close(s.fd);
}

// Ids count up from 0 and are not reused, so a stale id misses the table instead of reaching a
// newer socket.
int PosixSockets::create() {
    const int id = next_id_++;
    socks_[id] = Sock{};
    return id;
}

void PosixSockets::destroy(int socket) {
    auto it = socks_.find(socket);
    if (it == socks_.end()) return;
    if (it->second.fd >= 0) ::close(it->second.fd);
    socks_.erase(it);
}

// Gives the first IPv4 address as dotted text, or an empty string when the lookup fails. The
// lookup blocks the caller.
std::string PosixSockets::resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
    char buf[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
    inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf);
    freeaddrinfo(res);
    return buf;
}

bool PosixSockets::connect(int socket, const std::string& host, int port) {
    auto it = socks_.find(socket);
    if (it == socks_.end() || port <= 0 || port > 65535) return false;
    Sock& s = it->second;
    // Connecting an id again drops its old connection first. The fresh entry also clears
    // closed_reported, without which poll would keep skipping this id.
    if (s.fd >= 0) ::close(s.fd);
    s = Sock{};

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const std::string port_text = std::to_string(port);
    if (getaddrinfo(host.c_str(), port_text.c_str(), &hints, &res) != 0 || !res) return false;
    bool ok = false;
    for (addrinfo* a = res; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // The wait covers one address; the next one in the list gets the full time-out again.
            r = ::poll(&p, 1, timeout_ms_);
            if (r == 1) {
                // Writable only means the attempt has ended, so SO_ERROR decides: 0 is connected,
                // anything else (such as a refusal) moves on to the next address.
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                r = err == 0 ? 0 : -1;
            } else {
                r = -1;   // timed out or failed
            }
        }
        if (r == 0) {
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            s.fd = fd;
            s.connected = true;
            ok = true;
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(res);
    return ok;
}

bool PosixSockets::connected(int socket) const {
    auto it = socks_.find(socket);
    return it != socks_.end() && it->second.connected;
}

// Returns the bytes accepted, which can be fewer than size, so the caller keeps the rest; 0 means
// try again later and -1 means there is no usable connection.
int64_t PosixSockets::send(int socket, const void* data, size_t size) {
    auto it = socks_.find(socket);
    if (it == socks_.end() || !it->second.connected) return -1;
    if (size == 0) return 0;
    const ssize_t n = ::send(it->second.fd, data, size, MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    // The descriptor stays open, so poll can still read what is left and post the disconnect.
    it->second.connected = false;
    return -1;
}

void PosixSockets::poll(Game& g) {
    if (rx_.size() < 65536) rx_.resize(65536);
    for (auto& [id, s] : socks_) {
        if (s.fd < 0 || s.closed_reported) continue;
        NetworkEvent data;
        data.type = NetworkEvent::Type::data;
        data.socket = id;
        bool lost = false, failed = false;
        // Bounded per frame so a flooding peer cannot stall the frame.
        for (int rounds = 0; rounds < 64; ++rounds) {
            // With 64 rounds of at most 65536 bytes, one call takes up to 4 MiB per socket; the
            // rest waits in the kernel for the next call.
            const ssize_t n = ::recv(s.fd, rx_.data(), rx_.size(), 0);
            if (n > 0) {
                data.data.append(rx_.data(), static_cast<size_t>(n));
                continue;
            }
            if (n == 0) {
                lost = true;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                lost = true;
                failed = true;
            }
            break;
        }
        // Posted before the disconnect, so the peer's last bytes come ahead of the news that it
        // left.
        if (!data.data.empty()) g.post_network(std::move(data));
        if (lost) {
            s.connected = false;
            s.closed_reported = true;
            NetworkEvent e;
            e.type = NetworkEvent::Type::disconnect;
            e.socket = id;
            // True for an orderly close by the peer, false after a read error.
            e.succeeded = !failed;
            g.post_network(std::move(e));
        }
    }
}

} // namespace rt
