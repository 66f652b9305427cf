// server/tcp_server.h
// The Asio side: the listener, the sockets and their connections, the ping timer, and
// shutdown.
//
// Threads: the hub, every Connection, the listener and the timers live on the caller's
// io_context (the hub loop), one thread, with no locks. The sockets' reads and writes run
// on I/O loops of the server's own, one thread each (`[network] io_threads`); a socket
// keeps its loop for life. A read's bytes are handed to the hub loop; at the end of each
// of the hub loop's turns, every connection's output is handed to its socket's loop, one
// handoff a loop for all of its connections. The system calls, which are most of what a
// relay costs, so spread over the machine's cores while the state they carry stays on one
// thread, and a connection's frames leave in the order they were sent.
//
// Lifetimes: declare the Hub before the io_context and the TcpServer after it. The hub
// loop keeps running until every socket is closed and forgotten, so stop() followed by
// the end of run() leaves no connection behind; the destructor joins the I/O threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio.hpp>

namespace server {

class Hub;
class SocketLink;
class SocketIo;
struct IoLoop;

class TcpServer {
public:
    TcpServer(asio::io_context& io, Hub& hub);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds and starts accepting; port 0 picks a free port. False with a reason on failure.
    bool listen(const std::string& address, int port, std::string& error);
    uint16_t port() const { return port_; }
    // Stops accepting, ends every connection and cancels the timer; the hub loop then runs
    // out of work once the last socket is closed.
    void stop();
    size_t live_sockets() const { return links_.size(); }

private:
    friend class SocketLink;
    friend class SocketIo;
    void accept_next();
    // Out of descriptors: sheds the connection waiting at the front, logs once per
    // interval and accepts again after a pause, serving the open connections meanwhile.
    void accept_exhausted(const asio::error_code& ec);
    // Logs that clients are turned away, at most once per interval.
    void report_full(const std::string& why);
    void schedule_tick();

    // Hub loop: link has output (or its end) to hand over at the end of this turn.
    void output_pending(SocketLink& link);
    // Hub loop: hands every pending connection's output to its socket's loop.
    void hand_over_turn();
    // Hub loop, from a socket's loop: what it read, the end of its input, its close.
    void received(uint64_t link_id);
    void input_ended(uint64_t link_id, const std::string& why);
    void socket_closed(uint64_t link_id, const std::string& why);
    SocketLink* find(uint64_t link_id) const;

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
    size_t next_loop_ = 0;           // the I/O loop the next accepted socket goes to
    std::unordered_map<uint64_t, std::shared_ptr<SocketLink>> links_;
    std::vector<std::unique_ptr<IoLoop>> loops_;
    // Links with something to hand over this turn, and whether the handoff is posted.
    std::vector<SocketLink*> pending_;   // a link leaves it before it is forgotten
    bool handover_posted_ = false;
};

} // namespace server
