// server/tcp_server.h
// The Asio side: the listener, one socket per connection feeding its Connection, the
// ping timer, and shutdown. Runs on the caller's io_context, one thread.
//
// Lifetimes: declare the Hub before the io_context and the TcpServer after it, so that
// connections still held by pending handlers are destroyed (with the io_context) while
// the hub they unregister from is alive.
#pragma once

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
    void schedule_tick();
    void forget(uint64_t link_id);

    asio::io_context& io_;
    Hub& hub_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer tick_timer_;
    uint16_t port_ = 0;
    bool stopped_ = false;
    uint64_t next_link_ = 1;
    std::unordered_map<uint64_t, std::shared_ptr<SocketLink>> links_;
};

} // namespace server
