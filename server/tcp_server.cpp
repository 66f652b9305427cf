// server/tcp_server.cpp
// Listener, per-socket read and write loops, ping timer (see tcp_server.h).
#include "server/tcp_server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <vector>

#include "server/connection.h"
#include "server/hub.h"
#include "server/log.h"

namespace server {

using asio::ip::tcp;

namespace {

// How long accepting rests when descriptors (or kernel memory) run out, and how often that
// is logged while it lasts.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr int64_t kFullLogIntervalMs = 10'000;

bool out_of_resources(const asio::error_code& ec) {
    if (ec.category() != asio::system_category()) return false;
    const int e = ec.value();
    return e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM;
}

int open_spare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Descriptors kept out of the connections' reach: the database and its journal, the
// event loop's own, the log, and what libraries open now and then.
constexpr rlim_t kReservedDescriptors = 32;

// The write buffer a connection keeps between writes; a larger one goes after its write.
constexpr size_t kKeptWriteBuffer = 4 * 1024;

size_t connection_cap() {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return lim.rlim_cur > 2 * kReservedDescriptors ? lim.rlim_cur - kReservedDescriptors : lim.rlim_cur / 2;
}

} // namespace

// One socket and its connection. Kept alive by the server's map and by its own pending
// operations; the server forgets it once the socket is closed.
class SocketLink final : public Link, public std::enable_shared_from_this<SocketLink> {
public:
    SocketLink(TcpServer& server, uint64_t link_id, tcp::socket socket, std::string address)
        : server_(server), link_id_(link_id), socket_(std::move(socket)),
          conn_(server.hub_, std::move(address), this) {}

    void start() { read_next(); }

    // Waits for the end of the loop's turn, so that everything sent to this client while
    // the turn serves its reads and timers leaves in one write.
    void output_ready() override {
        if (writing_ || flush_posted_ || shut_) return;
        flush_posted_ = true;
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            self->flush_posted_ = false;
            if (!self->writing_) self->write_next();
        });
    }

    void close_requested() override {
        closing_ = true;
        if (!writing_) write_next();
    }

    // The socket's own executor: results computed off the loop come back where this
    // connection is served.
    std::function<void(std::function<void()>)> poster() override {
        return [ex = socket_.get_executor()](std::function<void()> f) { asio::post(ex, std::move(f)); };
    }

    // Shutdown of the server: nothing more is sent.
    void abort() {
        conn_.close("server shutting down");
        shut();
    }

private:
    // Waits until the socket is readable, then reads into the loop's one read buffer: a
    // connection holds no buffer of its own while it waits.
    void read_next() {
        if (shut_) return;
        auto self = shared_from_this();
        socket_.async_wait(tcp::socket::wait_read, [self](const asio::error_code& wait_ec) {
            if (self->shut_) return;
            asio::error_code ec = wait_ec;
            size_t n = 0;
            if (!ec) n = self->socket_.read_some(asio::buffer(self->server_.read_buffer_), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) {
                self->read_next();
                return;
            }
            if (ec) {
                // Frames that came before the end are still served, then the connection ends.
                self->conn_.input_ended(ec == asio::error::eof ? "closed by the client" : ec.message());
                self->shut();
                return;
            }
            self->conn_.receive(std::span<const uint8_t>(self->server_.read_buffer_.data(), n));
            if (!self->conn_.is_closed()) self->read_next();
        });
    }

    void write_next() {
        if (shut_) return;
        if (!conn_.has_output()) {
            if (closing_) shut();
            return;
        }
        wbuf_ = conn_.take_output();
        writing_ = true;
        auto self = shared_from_this();
        asio::async_write(socket_, asio::buffer(wbuf_), [self](const asio::error_code& ec, size_t) {
            self->writing_ = false;
            // A burst's buffer is not kept for the quiet turns after it.
            if (self->wbuf_.capacity() > kKeptWriteBuffer) std::vector<uint8_t>().swap(self->wbuf_);
            if (ec) {
                self->conn_.transport_closed(ec.message());
                self->shut();
                return;
            }
            self->write_next();
        });
    }

    void shut() {
        if (shut_) return;
        shut_ = true;
        asio::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        // The map's reference goes; pending handlers still hold theirs.
        server_.forget(link_id_);
    }

    TcpServer& server_;
    uint64_t link_id_;
    tcp::socket socket_;
    Connection conn_;
    std::vector<uint8_t> wbuf_;
    bool writing_ = false;
    bool flush_posted_ = false;
    bool closing_ = false;
    bool shut_ = false;
};

TcpServer::TcpServer(asio::io_context& io, Hub& hub)
    : io_(io), hub_(hub), acceptor_(io), tick_timer_(io), accept_pause_(io) {
    hub_.io = &io_;
    spare_fd_ = open_spare();
    max_links_ = connection_cap();
}

TcpServer::~TcpServer() {
    stop();
    if (spare_fd_ >= 0) ::close(spare_fd_);
    hub_.io = nullptr;
    // Links whose handlers never ran (io_context already stopped) still die here.
    links_.clear();
}

bool TcpServer::listen(const std::string& address, int port, std::string& error) {
    asio::error_code ec;
    const auto addr = asio::ip::make_address(address, ec);
    if (ec) {
        error = "bad address " + address + ": " + ec.message();
        return false;
    }
    const tcp::endpoint ep(addr, static_cast<uint16_t>(port));
    acceptor_.open(ep.protocol(), ec);
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(ep, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    // Never blocks the loop when accept_exhausted takes a connection itself.
    if (!ec) acceptor_.non_blocking(true, ec);
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        asio::error_code ignored;
        acceptor_.close(ignored);
        return false;
    }
    port_ = acceptor_.local_endpoint().port();
    accept_next();
    schedule_tick();
    return true;
}

void TcpServer::accept_next() {
    acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
        if (stopped_) return;
        if (!ec && links_.size() >= max_links_) {
            // Full: the client hears so at once and the descriptors in reserve stay free.
            asio::error_code ignored;
            socket.close(ignored);
            ++shed_;
            report_full("the connection limit (" + std::to_string(max_links_) + ") is reached");
        } else if (!ec) {
            asio::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            const auto remote = socket.remote_endpoint(ignored);
            const uint64_t id = next_link_++;
            socket.non_blocking(true, ignored);
            auto link = std::make_shared<SocketLink>(*this, id, std::move(socket), remote.address().to_string());
            links_[id] = link;
            link->start();
        } else if (out_of_resources(ec)) {
            accept_exhausted(ec);
            return;
        } else if (ec != asio::error::operation_aborted) {
            log_warning("accept failed: " + ec.message());
        }
        accept_next();
    });
}

void TcpServer::accept_exhausted(const asio::error_code& ec) {
    // The spare descriptor makes room to take the waiting connections and close them at
    // once, so their clients learn the server is full rather than hang in the backlog.
    if (spare_fd_ >= 0) {
        ::close(spare_fd_);
        for (int k = 0; k < 256; ++k) {
            const int fd = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            ::close(fd);
            ++shed_;
        }
        spare_fd_ = open_spare();
    }
    report_full("accept paused: " + ec.message());
    accept_pause_.expires_after(kAcceptPause);
    accept_pause_.async_wait([this](const asio::error_code& wait_ec) {
        if (wait_ec || stopped_) return;
        accept_next();
    });
}

void TcpServer::report_full(const std::string& why) {
    const int64_t now = hub_.steady_ms();
    if (last_full_log_ms_ >= 0 && now - last_full_log_ms_ < kFullLogIntervalMs) return;
    log_warning(why + " (" + std::to_string(links_.size()) + " open, " + std::to_string(shed_) +
                " turned away since the last report)");
    last_full_log_ms_ = now;
    shed_ = 0;
}

void TcpServer::schedule_tick() {
    tick_timer_.expires_after(std::chrono::milliseconds(hub_.settings().ping_interval_ms));
    tick_timer_.async_wait([this](const asio::error_code& ec) {
        if (ec || stopped_) return;
        hub_.tick();
        schedule_tick();
    });
}

void TcpServer::forget(uint64_t link_id) {
    // Deferred: the link may be inside one of its own member functions right now.
    auto it = links_.find(link_id);
    if (it == links_.end()) return;
    auto keep = it->second;
    links_.erase(it);
    asio::post(io_, [keep] {});
}

void TcpServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    asio::error_code ignored;
    acceptor_.close(ignored);
    tick_timer_.cancel();
    accept_pause_.cancel();
    std::vector<std::shared_ptr<SocketLink>> all;
    for (auto& [id, link] : links_) all.push_back(link);
    for (auto& link : all) link->abort();
}

} // namespace server
