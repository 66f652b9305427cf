// server/tcp_server.h
// The Asio side: the listener, one socket per connection feeding its Connection, the
// ping timer, and shutdown. Runs on the caller's io_context, one thread.
//
// Lifetimes: declare the Hub before the io_context and the TcpServer after it, so that
// connections still held by pending handlers are destroyed (with the io_context) while
// the hub they unregister from is alive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <asio.hpp>

namespace server {

class Hub;
class SocketLink;

class TcpServer {
public:
    TcpServer(asio::io_context& io, Hub& hub);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds and starts accepting; port 0 picks a free port. False with a reason on failure.
    bool listen(const std::string& address, int port, std::string& error);
    uint16_t port() const { return port_; }
    // Stops accepting, ends every connection and cancels the timer; the io_context then
    // runs out of work once the last socket is closed.
    void stop();
    size_t live_sockets() const { return links_.size(); }

private:
    friend class SocketLink;
    void accept_next();
    // Out of descriptors: sheds the connection waiting at the front, logs once per
    // interval and accepts again after a pause, serving the open connections meanwhile.
    void accept_exhausted(const asio::error_code& ec);
    // Logs that clients are turned away, at most once per interval.
    void report_full(const std::string& why);
    void schedule_tick();
    void forget(uint64_t link_id);

    asio::io_context& io_;
    Hub& hub_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer tick_timer_;
    asio::steady_timer accept_pause_;
    int spare_fd_ = -1;              // kept free so a connection can be taken and closed when none is left
    size_t max_links_ = SIZE_MAX;    // below the descriptor limit, with some in reserve
    uint64_t shed_ = 0;              // connections turned away since the last log line
    int64_t last_full_log_ms_ = -1;
    uint16_t port_ = 0;
    bool stopped_ = false;
    uint64_t next_link_ = 1;
    std::unordered_map<uint64_t, std::shared_ptr<SocketLink>> links_;
    // What one read takes from a socket; shared by every connection of this loop.
    std::array<uint8_t, 16 * 1024> read_buffer_{};
};

} // namespace server
