// server/tcp_server.cpp
// Listener, the I/O loops and their sockets, the handoffs to and from the hub loop, ping
// timer (see tcp_server.h).
#include "server/tcp_server.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <chrono>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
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

// Descriptors kept free beyond those open once the server listens: SQLite's journals,
// the log, a connection taken only to be closed, and what libraries open now and then.
constexpr rlim_t kHeadroom = 16;

rlim_t descriptor_limit() {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return RLIM_INFINITY;
    return lim.rlim_cur;
}

rlim_t open_descriptors() {
    std::error_code ec;
    rlim_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n > 0 ? n - 1 : 0;   // the listing's own descriptor
}

// The connections the descriptors left allow, at least one.
size_t connection_cap() {
    const rlim_t lim = descriptor_limit();
    if (lim == RLIM_INFINITY) return SIZE_MAX;
    const rlim_t used = open_descriptors() + kHeadroom;
    return lim > used + 1 ? static_cast<size_t>(lim - used) : 1;
}

// Bytes read from a socket and not yet served by the hub loop, past which the socket's
// loop stops reading until the hub catches up: a flood waits in the kernel, not here.
constexpr size_t kMaxUnserved = 64 * 1024;
// The read room kept between reads; a burst's larger room goes.
constexpr size_t kKeptInput = 4 * 1024;

// Each loop holds four descriptors (its epoll, two wake-ups, a timer): a server allowed
// few descriptors keeps them for its clients rather than for loops it cannot fill.
int io_thread_count(int setting) {
    if (setting > 0) return setting;
    const unsigned cores = std::thread::hardware_concurrency();
    const rlim_t lim = descriptor_limit();
    const unsigned by_descriptors = lim == RLIM_INFINITY ? 8u : static_cast<unsigned>(std::min<rlim_t>(8, lim / 256));
    return static_cast<int>(std::clamp<unsigned>(std::min(cores / 2, by_descriptors), 1, 8));
}

} // namespace


// Output handed from the hub loop to a socket's loop; with finish, the socket closes once
// everything before it is written.
struct Handoff {
    std::shared_ptr<SocketIo> io;
    std::vector<uint8_t> bytes;
    bool finish = false;
};

// One I/O loop: its io_context, its thread, the buffer every read of its sockets goes
// through (a socket holds none of its own while it waits), and the inbox of the hub
// loop's handoffs.
//
// The inbox wakes the loop through an eventfd of its own, and only when no wake-up is
// already on its way: a loop that is busy takes many turns' handoffs at once. (Posting
// each turn's handoff to the io_context instead re-arms the loop's wake-up in its epoll
// set, which contends with every socket event of the loop and cost the hub loop far more.)
struct IoLoop {
    explicit IoLoop(size_t index_in)
        : index(index_in), keep(asio::make_work_guard(io)), wake(io, ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    size_t index;
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> keep;
    std::thread thread;
    std::array<uint8_t, 16 * 1024> read_buffer{};

    asio::posix::stream_descriptor wake;
    std::atomic<bool> wake_sent{false};
    std::mutex inbox_mutex;
    std::vector<Handoff> inbox;
    std::vector<Handoff> outbox;   // hub loop: this turn's handoffs, not yet delivered

    // Hub loop: appends the turn's handoffs to the inbox, in order, and wakes the loop if it
    // must. The vectors swap rather than copy, so their room is used again.
    void deliver() {
        {
            const std::lock_guard<std::mutex> lock(inbox_mutex);
            if (inbox.empty()) inbox.swap(outbox);
            else std::move(outbox.begin(), outbox.end(), std::back_inserter(inbox));
        }
        outbox.clear();
        if (!wake_sent.exchange(true)) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake.native_handle(), &one, sizeof one);
        }
    }

    // On the loop: waits for the next wake-up, then hands everything in the inbox over.
    void await_handoffs();

    // Ends the wait, so that the loop runs out of work once its sockets are closed.
    void close_inbox() {
        asio::post(io, [this] {
            asio::error_code ignored;
            wake.close(ignored);
        });
    }
};

// The socket's side of a link; runs on its loop's thread, except for the two counters
// the hub loop reads and the handoff of served input.
class SocketIo final : public std::enable_shared_from_this<SocketIo> {
public:
    SocketIo(TcpServer& server, IoLoop& loop, uint64_t link_id, tcp::socket socket)
        : server_(server), loop_(loop), link_id_(link_id), socket_(std::move(socket)) {}

    IoLoop& loop() { return loop_; }

    // Any thread: bytes handed over to this socket and not written yet.
    size_t unsent() const { return unsent_.load(std::memory_order_relaxed); }

    // Hub loop: bytes are on their way to this socket.
    void handed(size_t n) { unsent_.fetch_add(n, std::memory_order_relaxed); }

    // Hub loop: takes what was read since the last take into `into` (empty), which the
    // next reads fill in turn, so the two buffers pass between the threads and no read
    // allocates.
    void take_input(std::vector<uint8_t>& into) {
        const std::lock_guard<std::mutex> lock(in_mutex_);
        into.swap(inbound_);
        in_posted_ = false;
    }

    // Hub loop: n bytes of what was read are served; reading goes on if it waited for that.
    void served(size_t n) {
        const size_t left = unserved_.fetch_sub(n) - n;
        if (left < kMaxUnserved && paused_.load() && paused_.exchange(false))
            asio::post(loop_.io, [self = shared_from_this()] { self->read_next(); });
    }

    // ---- on the loop's thread -----------------------------------------------------------------
    void start() { read_next(); }

    // Output from the hub loop, in order; with finish, the socket closes once it is written.
    void hand_over(std::vector<uint8_t> bytes, bool finish) {
        if (finish) finishing_ = true;
        if (shut_) {
            unsent_.fetch_sub(bytes.size(), std::memory_order_relaxed);
            return;
        }
        if (!bytes.empty()) {
            if (writing_) {
                if (backlog_.empty()) backlog_ = std::move(bytes);
                else backlog_.insert(backlog_.end(), bytes.begin(), bytes.end());
            } else {
                write_now(std::move(bytes));
                if (shut_) return;
            }
        }
        if (finishing_ && !writing_) shut({});
    }

    // Ends the socket at once (the server's shutdown).
    void abort() { shut("server shutting down"); }

private:
    // Waits until the socket is readable, then reads into the loop's buffer.
    void read_next() {
        if (shut_) return;
        socket_->async_wait(tcp::socket::wait_read, [self = shared_from_this()](const asio::error_code& wait_ec) {
            self->readable(wait_ec);
        });
    }

    void readable(asio::error_code ec) {
        if (shut_) return;
        size_t n = 0;
        if (!ec) n = socket_->read_some(asio::buffer(loop_.read_buffer), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) return read_next();
        if (ec) {
            // Frames that came before the end are still served, then the connection ends.
            const std::string why = ec == asio::error::eof ? "closed by the client" : ec.message();
            asio::post(server_.io_, [server = &server_, id = link_id_, why] { server->input_ended(id, why); });
            shut(why);
            return;
        }
        bool tell = false;
        {
            // Reads that come before the hub loop took the last ones join them, under one
            // notice.
            const std::lock_guard<std::mutex> lock(in_mutex_);
            inbound_.insert(inbound_.end(), loop_.read_buffer.begin(),
                            loop_.read_buffer.begin() + static_cast<std::ptrdiff_t>(n));
            tell = !std::exchange(in_posted_, true);
        }
        unserved_.fetch_add(n);
        if (tell) asio::post(server_.io_, [server = &server_, id = link_id_] { server->received(id); });
        if (unserved_.load() < kMaxUnserved) return read_next();
        // The hub loop resumes reading once it has served enough (served()); the second
        // look catches it having done so before the pause was seen.
        paused_.store(true);
        if (unserved_.load() < kMaxUnserved && paused_.exchange(false)) read_next();
    }

    // Writes what the socket takes at once; the rest leaves when the socket is writable.
    void write_now(std::vector<uint8_t> bytes) {
        asio::error_code ec;
        size_t n = socket_->write_some(asio::buffer(bytes), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            ec = {};
            n = 0;
        }
        if (ec) {
            unsent_.fetch_sub(bytes.size(), std::memory_order_relaxed);
            shut(ec.message());
            return;
        }
        unsent_.fetch_sub(n, std::memory_order_relaxed);
        if (n == bytes.size()) return;
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        write_later(std::move(bytes));
    }

    void write_later(std::vector<uint8_t> bytes) {
        wbuf_ = std::move(bytes);
        writing_ = true;
        asio::async_write(*socket_, asio::buffer(wbuf_), [self = shared_from_this()](const asio::error_code& ec, size_t) {
            self->writing_ = false;
            self->unsent_.fetch_sub(self->wbuf_.size(), std::memory_order_relaxed);
            std::vector<uint8_t>().swap(self->wbuf_);
            if (self->shut_) return;
            if (ec) return self->shut(ec.message());
            if (!self->backlog_.empty()) return self->write_later(std::exchange(self->backlog_, {}));
            if (self->finishing_) self->shut({});
        });
    }

    // Closes the socket (once) and tells the hub loop, which then forgets the link.
    void shut(const std::string& why) {
        if (shut_) return;
        shut_ = true;
        unsent_.fetch_sub(backlog_.size(), std::memory_order_relaxed);
        std::vector<uint8_t>().swap(backlog_);
        asio::error_code ignored;
        socket_->shutdown(tcp::socket::shutdown_both, ignored);
        // Pending waits and writes end with operation_aborted; the socket is gone before
        // its loop is.
        socket_.reset();
        asio::post(server_.io_, [server = &server_, id = link_id_, why] { server->socket_closed(id, why); });
    }

    TcpServer& server_;
    IoLoop& loop_;
    uint64_t link_id_;
    std::optional<tcp::socket> socket_;
    std::vector<uint8_t> wbuf_;      // being written
    std::vector<uint8_t> backlog_;   // handed over while a write was under way
    bool writing_ = false;
    bool finishing_ = false;
    bool shut_ = false;
    std::atomic<size_t> unsent_{0};
    std::atomic<size_t> unserved_{0};
    std::mutex in_mutex_;              // guards the two below, shared with the hub loop
    std::vector<uint8_t> inbound_;     // read, not yet taken by the hub loop
    bool in_posted_ = false;           // the hub loop has been told of inbound_
    std::atomic<bool> paused_{false};
};

void IoLoop::await_handoffs() {
    wake.async_wait(asio::posix::stream_descriptor::wait_read, [this](const asio::error_code& ec) {
        if (ec) return;
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wake.native_handle(), &count, sizeof count);
        // Cleared before the inbox is taken: a handoff that comes after this sends a new
        // wake-up, so none waits for a wake-up that never comes.
        wake_sent.store(false);
        std::vector<Handoff> taken;
        {
            const std::lock_guard<std::mutex> lock(inbox_mutex);
            taken.swap(inbox);
        }
        for (auto& h : taken) h.io->hand_over(std::move(h.bytes), h.finish);
        await_handoffs();
    });
}

// The hub loop's side of a link: the connection, and what it has to hand over. Held by
// the server's map alone; it is gone (on the hub loop) once its socket has closed.
class SocketLink final : public Link {
public:
    SocketLink(TcpServer& server, std::shared_ptr<SocketIo> io, std::string address)
        : server_(server), io_(std::move(io)), keep_(asio::make_work_guard(server.io_)),
          conn_(server.hub_, std::move(address), this) {}

    // Waits for the end of the hub loop's turn, so that everything sent to this client
    // while the turn serves its reads and timers leaves in one write.
    void output_ready() override {
        if (pending_ || aborted_) return;
        pending_ = true;
        server_.output_pending(*this);
    }

    void close_requested() override {
        closing_ = true;
        output_ready();
    }

    // The count taken at the last handoff bounds what is unsent now (writes only lower
    // it), so the socket's own count, which its loop keeps changing, is read again only
    // when that bound is past the room.
    bool unsent_over(size_t room) override {
        return unsent_seen_ > room && (unsent_seen_ = io_->unsent()) > room;
    }
    bool pending() const { return pending_; }

    // Hub loop, at the end of the turn: what goes to the socket now.
    bool take_handoff(Handoff& h) {
        pending_ = false;
        if (aborted_ || finish_handed_) return false;
        if (conn_.has_output()) {
            h.bytes = conn_.take_output();
            io_->handed(h.bytes.size());
            unsent_seen_ = io_->unsent();
        }
        h.finish = closing_;
        finish_handed_ = closing_;
        if (h.bytes.empty() && !h.finish) return false;
        h.io = io_;
        return true;
    }

    // Shutdown of the server: nothing more is sent.
    void abort() {
        aborted_ = true;
        conn_.close("server shutting down");
        asio::post(io_->loop().io, [io = io_] { io->abort(); });
    }

    Connection& connection() { return conn_; }
    std::vector<uint8_t>& input() { return input_; }
    SocketIo& io() { return *io_; }

private:
    TcpServer& server_;
    std::shared_ptr<SocketIo> io_;
    // The hub loop runs until this link is forgotten.
    asio::executor_work_guard<asio::io_context::executor_type> keep_;
    Connection conn_;
    std::vector<uint8_t> input_;   // what received() serves; empty between reads
    size_t unsent_seen_ = 0;
    bool pending_ = false;
    bool closing_ = false;
    bool finish_handed_ = false;
    bool aborted_ = false;
};

TcpServer::TcpServer(asio::io_context& io, Hub& hub)
    : io_(io), hub_(hub), acceptor_(io), tick_timer_(io), accept_pause_(io) {
    hub_.io = &io_;
    spare_fd_ = open_spare();
    const int threads = io_thread_count(hub_.settings().io_threads);
    for (int k = 0; k < threads; ++k) {
        auto loop = std::make_unique<IoLoop>(static_cast<size_t>(k));
        asio::post(loop->io, [l = loop.get()] { l->await_handoffs(); });
        loop->thread = std::thread([l = loop.get()] { l->io.run(); });
        loops_.push_back(std::move(loop));
    }
}

TcpServer::~TcpServer() {
    stop();
    for (auto& loop : loops_) {
        loop->close_inbox();
        loop->keep.reset();
    }
    for (auto& loop : loops_) loop->thread.join();
    if (spare_fd_ >= 0) ::close(spare_fd_);
    hub_.io = nullptr;
    // Links whose close never reached the hub loop (it stopped first) still die here,
    // their sockets already closed by their loops.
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
    // Measured once everything the server holds for itself is open.
    max_links_ = connection_cap();
    accept_next();
    schedule_tick();
    return true;
}

void TcpServer::accept_next() {
    // The socket is made on the loop it will be served by, in turn.
    IoLoop& loop = *loops_[next_loop_];
    acceptor_.async_accept(loop.io, [this, &loop](const asio::error_code& ec, tcp::socket socket) {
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
            auto io = std::make_shared<SocketIo>(*this, loop, id, std::move(socket));
            links_[id] = std::make_shared<SocketLink>(*this, io, remote.address().to_string());
            asio::post(loop.io, [io] { io->start(); });
            next_loop_ = (next_loop_ + 1) % loops_.size();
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
    tick_timer_.expires_after(std::chrono::milliseconds(hub_.tick_interval_ms()));
    tick_timer_.async_wait([this](const asio::error_code& ec) {
        if (ec || stopped_) return;
        hub_.tick();
        schedule_tick();
    });
}

void TcpServer::output_pending(SocketLink& link) {
    if (stopped_) return;
    pending_.push_back(&link);
    if (handover_posted_) return;
    handover_posted_ = true;
    asio::post(io_, [this] { hand_over_turn(); });
}

void TcpServer::hand_over_turn() {
    handover_posted_ = false;
    for (SocketLink* link : pending_) {
        Handoff h;
        if (!link->take_handoff(h)) continue;
        h.io->loop().outbox.push_back(std::move(h));
    }
    pending_.clear();
    for (auto& loop : loops_)
        if (!loop->outbox.empty()) loop->deliver();
}

SocketLink* TcpServer::find(uint64_t link_id) const {
    auto it = links_.find(link_id);
    return it == links_.end() ? nullptr : it->second.get();
}

void TcpServer::received(uint64_t link_id) {
    SocketLink* link = find(link_id);
    if (link == nullptr) return;
    std::vector<uint8_t>& input = link->input();
    link->io().take_input(input);
    link->connection().receive(input);
    const size_t n = input.size();
    input.clear();
    // A burst's room does not go back to the socket's loop for the quiet reads after it.
    if (input.capacity() > kKeptInput) std::vector<uint8_t>().swap(input);
    link->io().served(n);
}

void TcpServer::input_ended(uint64_t link_id, const std::string& why) {
    if (SocketLink* link = find(link_id)) link->connection().input_ended(why);
}

void TcpServer::socket_closed(uint64_t link_id, const std::string& why) {
    auto it = links_.find(link_id);
    if (it == links_.end()) return;
    // The map's reference goes last: the hooks of the connection's end may still use it.
    const auto keep = it->second;
    keep->connection().transport_closed(why.empty() ? "closed" : why);
    if (keep->pending()) std::erase(pending_, keep.get());
    links_.erase(link_id);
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
    pending_.clear();
}

} // namespace server
