// bench_load: the server under a game's load, side by side with Redis publish/subscribe
// carrying the same fan-out in the same run.
//
// Each client is logged in (as a guest) and in a session of 10 (type 1, one tag per ten
// clients); it sends its full position (4) 30 times a second and a placement (peer
// message kind 1 to its session) every 3 s. A position carries the sender's sequence
// number and send time in its x and y, a placement the same as its two values. Latency
// is from the send to the receipt by each of the other nine; every receiver checks that
// every sender's positions and placements arrive in sequence with none missing. The
// Redis run does the same with a subscriber and a publisher connection per client and
// one channel per session (16-byte payloads).
//
// Printed per count: p50 / p99 of both, their ratio, the server's processor use and
// resident size, its resident size per connected client, and messages lost or out of
// order. The sweep prints the largest count whose p99 stays under 10 ms for each. The
// login run has N clients log in and enter their planets' sessions and prints the
// server's processor time for it.
//
// The load generator runs on kThreads threads with epoll; the planets server runs in a
// child process (load_server.h), Redis in its own.
//
// Usage: bench_load                          short form: load 100 and 1000 for 3 s, logins 500 1000 2000
//        bench_load load SECONDS N...        load runs at each count
//        bench_load sweep SECONDS N...       load runs, then the largest count under 10 ms
//        bench_load logins N...              login runs
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/server/load_server.h"
#include "bench/support/redis_server.h"
#include "tests/support/raw_socket.h"
#include "tests/support/wire_frames.h"
#include "wire/buffer.h"
#include "wire/compact_value.h"
#include "wire/frame.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"
#include "wire/position.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSessionSize = 10;
constexpr int64_t kPositionPeriodNs = 1'000'000'000 / 30;
constexpr uint32_t kPlacementEvery = 90;   // positions between placements: 3 s at 30 Hz
constexpr int kThreads = 6;
constexpr int64_t kStampModulus = int64_t{1} << 31;   // send times travel as microseconds mod 2^31
constexpr uint8_t kSessionTarget = 2;                 // the cache index every client gives player 0
constexpr size_t kRedisPayload = 16;

int64_t now_ns() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }
int32_t stamp_now() { return static_cast<int32_t>((now_ns() / 1000) % kStampModulus); }
uint32_t age_us(int64_t stamp) { return static_cast<uint32_t>(((now_ns() / 1000) - stamp + kStampModulus) % kStampModulus); }

// ---- what a run shares --------------------------------------------------------------------

struct Run {
    std::atomic<bool> sending{false};
    std::atomic<bool> measuring{false};
    std::atomic<bool> quit{false};
    std::atomic<int> not_sending{0};      // threads that have seen sending end and counted all they sent
    std::atomic<uint64_t> sent{0};        // messages sent (each due to 9 receivers)
    std::atomic<uint64_t> received{0};    // deliveries to the other nine
    std::atomic<uint64_t> out_of_order{0};
    std::atomic<uint64_t> failed{0};      // sockets that closed or failed
    std::mutex samples_mutex;
    std::vector<uint32_t> samples_us;
};

enum Kind : uint8_t { position = 0, placement = 1 };

// One socket: what arrived and is not parsed yet, and what waits to leave.
struct Socket {
    int fd = -1;
    std::vector<uint8_t> in = std::vector<uint8_t>(1 << 14);
    size_t len = 0;
    std::vector<uint8_t> out;
    bool waiting = false;   // on its thread's list of sockets with output left

    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    // Reads what is there; false when the socket closed or failed.
    bool fill(bool block) {
        if (len == in.size()) in.resize(in.size() * 2);
        const ssize_t k = ::recv(fd, in.data() + len, in.size() - len, block ? 0 : MSG_DONTWAIT);
        if (k > 0) len += static_cast<size_t>(k);
        return k > 0 || (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
    void consume(size_t n) {
        std::memmove(in.data(), in.data() + n, len - n);
        len -= n;
    }
    // Sends what is queued as far as the socket takes it.
    bool flush() {
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t k = ::send(fd, out.data() + done, out.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (k < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                return false;
            }
            done += static_cast<size_t>(k);
        }
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(done));
        return true;
    }
    void queue(std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
};

struct Client {
    int index = 0;
    int64_t player_id = 0;
    Socket main;   // planets: the connection; Redis: the subscriber
    Socket pub;    // Redis: the publisher
    wire::PlayerIdDecodeTable players;
    int presences = 0;
    bool in_session = false, logged_in = false;
    int64_t next_due_ns = 0;
    uint32_t positions_sent = 0, placements_sent = 0;
    // Per member of the session (by index % 10): the next sequence number due of each kind.
    std::array<std::array<uint32_t, 2>, kSessionSize> expected{};
};

int session_of(int index) { return index / kSessionSize; }

// A delivery to c of message seq of kind from sender (a client index).
void delivered(Run& run, Client& c, int sender, Kind kind, uint32_t seq, int64_t stamp, std::vector<uint32_t>& samples) {
    if (sender < 0 || sender == c.index || session_of(sender) != session_of(c.index)) return;
    uint32_t& due = c.expected[static_cast<size_t>(sender % kSessionSize)][kind];
    if (seq != due) run.out_of_order.fetch_add(1, std::memory_order_relaxed);
    due = seq + 1;
    run.received.fetch_add(1, std::memory_order_relaxed);
    if (run.measuring.load(std::memory_order_relaxed)) samples.push_back(age_us(stamp));
}

// ---- the two protocols --------------------------------------------------------------------

// What a load run needs of a protocol: setting a client up, its sends, and its input.
class Protocol {
public:
    virtual ~Protocol() = default;
    // Connects c and brings it into its session (blocking); false on failure.
    virtual bool connect(Client& c) = 0;
    // Whether c's set-up is complete (everything of its session has arrived).
    virtual bool settled(const Client& c) const = 0;
    virtual void send(Client& c, Kind kind, uint32_t seq) = 0;
    // Handles what arrived on s of c; false when the stream is malformed.
    virtual bool parse(Run& run, Client& c, Socket& s, std::vector<uint32_t>& samples) = 0;
    // Set-up is over: nothing learnt during it changes any more.
    virtual void freeze() {}
};

class PlanetsProtocol final : public Protocol {
public:
    explicit PlanetsProtocol(uint16_t port) : port_(port) {}
    // Player ids of every client, filled as they log in.
    void learn(int64_t player_id, int index) {
        std::lock_guard<std::mutex> lock(m_);
        by_player_[player_id] = index;
    }
    // Every client is in: the table is only read from now on, by every thread, unlocked.
    void freeze() override { frozen_ = true; }

    bool connect(Client& c) override {
        c.main.fd = test_support::connect_loopback(port_);
        if (c.main.fd < 0) return false;
        c.main.queue(test_support::connection_request());
        c.main.queue(test_support::guest_login("LD" + std::to_string(c.index)));
        wire::Writer def;
        wire::write_player_cache_definition(def, kSessionTarget, 0);
        c.main.queue(def.span());
        wire::Writer session;
        session.u8(1);
        session.string("LOAD" + std::to_string(session_of(c.index)));
        c.main.queue(test_support::framed(wire::msg_session, session));
        if (!test_support::write_all(c.main.fd, c.main.out)) return false;
        c.main.out.clear();
        Run idle;
        std::vector<uint32_t> none;
        while (!c.in_session) {
            if (!c.main.fill(true) || !parse(idle, c, c.main, none)) return false;
        }
        return true;
    }

    bool settled(const Client& c) const override { return c.presences >= kSessionSize - 1; }

    void send(Client& c, Kind kind, uint32_t seq) override {
        wire::Writer body, frame;
        if (kind == position) {
            wire::Position4 p;
            p.x = seq;
            p.y = stamp_now();
            wire::write_full4d(body, p);
            wire::write_frame(frame, wire::msg_player_4d_full, body.span());
        } else {
            body.u8(kSessionTarget);
            body.u8(1);   // peer message kind 1: a placement
            body.u8(2);
            wire::write_compact(body, wire::CompactValue::of(seq), 1);
            wire::write_compact(body, wire::CompactValue::of(stamp_now()), 1);
            wire::write_frame(frame, wire::msg_p2p, body.span());
        }
        c.main.queue(frame.span());
    }

    bool parse(Run& run, Client& c, Socket& s, std::vector<uint32_t>& samples) override {
        size_t pos = 0;
        for (;;) {
            wire::FrameView f;
            const auto status = wire::peek_frame({s.in.data() + pos, s.len - pos}, 1u << 20, f);
            if (status == wire::FrameStatus::bad) return false;
            if (status == wire::FrameStatus::incomplete) break;
            pos += f.total;
            if (!frame(run, c, f, samples)) return false;
        }
        s.consume(pos);
        return true;
    }

private:
    int sender_of(int64_t player_id) {
        std::unique_lock<std::mutex> lock(m_, std::defer_lock);
        if (!frozen_) lock.lock();
        auto it = by_player_.find(player_id);
        return it == by_player_.end() ? -1 : it->second;
    }

    bool frame(Run& run, Client& c, const wire::FrameView& f, std::vector<uint32_t>& samples) {
        wire::Reader r(f.payload);
        switch (f.id) {
        case wire::msg_player_cache: return c.players.read_definition(r);
        case wire::msg_player_id: c.player_id = r.player_id(); learn(c.player_id, c.index); return r.ok();
        case wire::msg_login: c.logged_in = true; return true;
        case wire::msg_session: c.in_session = true; return true;
        case wire::msg_ping: c.main.queue(test_support::framed(wire::msg_ping, wire::Writer())); return true;
        case wire::msg_player_presence: {
            const uint8_t type = r.u8();
            if (type == 0 || type == 2) ++c.presences;
            return r.ok();
        }
        case wire::msg_player_4d_full: {
            const int64_t from = c.players.read(r);
            const wire::Position4 p = wire::read_full4d(r);
            if (!r.ok()) return false;
            delivered(run, c, sender_of(from), position, static_cast<uint32_t>(p.x), static_cast<int64_t>(p.y), samples);
            return true;
        }
        case wire::msg_p2p: {
            const int64_t from = c.players.read(r);
            const uint8_t kind = r.u8();
            const uint8_t count = r.u8();
            if (!r.ok() || kind != 1 || count != 2) return false;
            const double seq = wire::read_compact(r).number;
            const double stamp = wire::read_compact(r).number;
            if (!r.ok()) return false;
            delivered(run, c, sender_of(from), placement, static_cast<uint32_t>(seq), static_cast<int64_t>(stamp),
                      samples);
            return true;
        }
        default: return true;
        }
    }

    uint16_t port_;
    std::mutex m_;
    bool frozen_ = false;   // set before the sending threads start
    std::unordered_map<int64_t, int> by_player_;
};

// Parses one RESP reply of the form *N then N elements ($len bulk or :int) from bytes;
// answers the bytes it took (0: not whole yet) and the elements.
size_t parse_resp(std::span<const uint8_t> bytes, std::vector<std::string_view>& items, bool& bad) {
    const auto text = [&](size_t at) { return reinterpret_cast<const char*>(bytes.data() + at); };
    auto line_end = [&](size_t at) -> size_t {
        for (size_t i = at; i + 1 < bytes.size(); ++i)
            if (bytes[i] == '\r' && bytes[i + 1] == '\n') return i;
        return std::string_view::npos;
    };
    size_t at = 0;
    size_t e = line_end(at);
    if (e == std::string_view::npos) return 0;
    if (bytes[0] != '*') {
        bad = true;
        return 0;
    }
    const long n = std::strtol(text(1), nullptr, 10);
    at = e + 2;
    items.clear();
    for (long k = 0; k < n; ++k) {
        e = line_end(at);
        if (e == std::string_view::npos) return 0;
        if (bytes[at] == ':') {
            items.emplace_back(text(at + 1), e - at - 1);
            at = e + 2;
            continue;
        }
        const auto len = static_cast<size_t>(std::strtol(text(at + 1), nullptr, 10));
        at = e + 2;
        if (bytes.size() < at + len + 2) return 0;
        items.emplace_back(text(at), len);
        at += len + 2;
    }
    return at;
}

class RedisProtocol final : public Protocol {
public:
    explicit RedisProtocol(uint16_t port) : port_(port) {}

    bool connect(Client& c) override {
        c.main.fd = test_support::connect_loopback(port_);
        c.pub.fd = test_support::connect_loopback(port_);
        if (c.main.fd < 0 || c.pub.fd < 0) return false;
        const std::string channel = "s" + std::to_string(session_of(c.index));
        const std::string sub = "*2\r\n$9\r\nSUBSCRIBE\r\n$" + std::to_string(channel.size()) + "\r\n" + channel + "\r\n";
        if (!test_support::write_all(c.main.fd, {reinterpret_cast<const uint8_t*>(sub.data()), sub.size()}))
            return false;
        std::vector<std::string_view> items;
        for (;;) {
            if (!c.main.fill(true)) return false;
            bool bad = false;
            const size_t n = parse_resp({c.main.in.data(), c.main.len}, items, bad);
            if (bad) return false;
            if (n == 0) continue;
            const bool ok = items.size() == 3 && items[0] == "subscribe";
            c.main.consume(n);
            c.in_session = true;
            return ok;
        }
    }

    bool settled(const Client&) const override { return true; }

    void send(Client& c, Kind kind, uint32_t seq) override {
        const std::string channel = "s" + std::to_string(session_of(c.index));
        std::string cmd = "*3\r\n$7\r\nPUBLISH\r\n$" + std::to_string(channel.size()) + "\r\n" + channel + "\r\n$" +
                          std::to_string(kRedisPayload) + "\r\n";
        uint8_t payload[kRedisPayload] = {};
        const auto index = static_cast<uint32_t>(c.index);
        const int32_t stamp = stamp_now();
        std::memcpy(payload, &index, 4);
        payload[4] = kind;
        std::memcpy(payload + 8, &seq, 4);
        std::memcpy(payload + 12, &stamp, 4);
        cmd.append(reinterpret_cast<const char*>(payload), kRedisPayload);
        cmd += "\r\n";
        c.pub.queue({reinterpret_cast<const uint8_t*>(cmd.data()), cmd.size()});
    }

    bool parse(Run& run, Client& c, Socket& s, std::vector<uint32_t>& samples) override {
        if (&s == &c.pub) {   // the publishers' replies (:N) say nothing the run needs
            s.len = 0;
            return true;
        }
        size_t pos = 0;
        std::vector<std::string_view>& items = items_;
        for (;;) {
            bool bad = false;
            const size_t n = parse_resp({s.in.data() + pos, s.len - pos}, items, bad);
            if (bad) return false;
            if (n == 0) break;
            pos += n;
            if (items.size() != 3 || items[0] != "message" || items[2].size() != kRedisPayload) continue;
            uint32_t sender = 0, seq = 0;
            int32_t stamp = 0;
            std::memcpy(&sender, items[2].data(), 4);
            std::memcpy(&seq, items[2].data() + 8, 4);
            std::memcpy(&stamp, items[2].data() + 12, 4);
            delivered(run, c, static_cast<int>(sender), static_cast<Kind>(items[2][4]), seq, stamp, samples);
        }
        s.consume(pos);
        return true;
    }

private:
    uint16_t port_;
    static thread_local std::vector<std::string_view> items_;
};

thread_local std::vector<std::string_view> RedisProtocol::items_;

// ---- the load generator -------------------------------------------------------------------

// Runs fn(k) on kThreads threads, each for its share of the clients, and waits for them.
template <class Fn>
void on_threads(Fn fn) {
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) threads.emplace_back(fn, k);
    for (auto& t : threads) t.join();
}

// Client indexes of thread k.
template <class Fn>
void for_share(std::vector<std::unique_ptr<Client>>& clients, int k, Fn fn) {
    for (size_t i = static_cast<size_t>(k); i < clients.size(); i += kThreads) fn(*clients[i]);
}

// Connects every client (each thread its share, the earlier ones drained meanwhile) and
// waits until every session is whole; false when one failed.
bool set_up(Protocol& proto, Run& run, std::vector<std::unique_ptr<Client>>& clients) {
    std::atomic<bool> ok{true};
    on_threads([&](int k) {
        std::vector<Client*> done;
        std::vector<uint32_t> none;
        for_share(clients, k, [&](Client& c) {
            if (!ok) return;
            for (Client* d : done)
                if (!d->main.fill(false) || !proto.parse(run, *d, d->main, none)) ok = false;
            if (!proto.connect(c)) ok = false;
            done.push_back(&c);
        });
    });
    if (!ok) return false;
    on_threads([&](int k) {
        std::vector<uint32_t> none;
        for_share(clients, k, [&](Client& c) {
            while (ok && !proto.settled(c))
                if (!c.main.fill(true) || !proto.parse(run, c, c.main, none)) ok = false;
        });
    });
    return ok;
}

// Sends what s holds; a socket that does not take it all waits in `waiting`.
void flush(Run& run, Socket& s, std::vector<Socket*>& waiting) {
    if (s.out.empty()) return;
    if (!s.flush()) run.failed.fetch_add(1);
    else if (!s.out.empty() && !s.waiting) {
        s.waiting = true;
        waiting.push_back(&s);
    }
}

// The send and receive loop of thread k until run.quit. The clients' phases spread
// evenly over one period, in the order of `mine`, so a cursor finds the next due.
void drive(Protocol& proto, Run& run, std::vector<std::unique_ptr<Client>>& clients, int k) {
    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    std::vector<Client*> mine;
    std::unordered_map<const Socket*, Client*> owner;
    for_share(clients, k, [&](Client& c) {
        mine.push_back(&c);
        for (Socket* s : {&c.main, &c.pub}) {
            if (s->fd < 0) continue;
            owner[s] = &c;
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.ptr = s;
            ::epoll_ctl(ep, EPOLL_CTL_ADD, s->fd, &ev);
        }
    });
    if (mine.empty()) {
        run.not_sending.fetch_add(1);   // sends nothing
        ::close(ep);
        return;
    }
    const int64_t start = now_ns();
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->next_due_ns = start + kPositionPeriodNs * static_cast<int64_t>(i) / static_cast<int64_t>(mine.size());
    size_t cursor = 0;
    std::vector<uint32_t> samples;
    std::vector<epoll_event> events(512);
    std::vector<Socket*> waiting;
    uint64_t sent = 0;
    bool was_sending = false, stopped = false;
    while (!run.quit.load(std::memory_order_relaxed)) {
        const int64_t now = now_ns();
        const bool sending = run.sending.load(std::memory_order_relaxed);
        for (size_t n = 0; sending && n < mine.size() && mine[cursor]->next_due_ns <= now; ++n) {
            Client& c = *mine[cursor];
            proto.send(c, position, c.positions_sent++);
            ++sent;
            if (c.positions_sent % kPlacementEvery == 0) {
                proto.send(c, placement, c.placements_sent++);
                ++sent;
            }
            // A client that fell behind skips the periods it missed, keeping its phase.
            do c.next_due_ns += kPositionPeriodNs;
            while (c.next_due_ns <= now);
            for (Socket* s : {&c.main, &c.pub}) flush(run, *s, waiting);
            cursor = (cursor + 1) % mine.size();
        }
        if (sent > 0) {
            run.sent.fetch_add(sent);
            sent = 0;
        }
        was_sending = was_sending || sending;
        if (was_sending && !sending && !stopped) {
            stopped = true;
            run.not_sending.fetch_add(1);
        }
        std::erase_if(waiting, [&](Socket* s) {
            if (!s->out.empty() && !s->flush()) run.failed.fetch_add(1);
            s->waiting = !s->out.empty();
            return !s->waiting;
        });
        const int64_t next = sending ? mine[cursor]->next_due_ns : now + 2'000'000;
        const int wait_ms = waiting.empty() ? static_cast<int>(std::clamp<int64_t>((next - now_ns()) / 1'000'000, 0, 2)) : 0;
        const int n = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), wait_ms);
        for (int e = 0; e < n; ++e) {
            auto* s = static_cast<Socket*>(events[static_cast<size_t>(e)].data.ptr);
            Client* c = owner[s];
            if (!s->fill(false) || !proto.parse(run, *c, *s, samples)) {
                run.failed.fetch_add(1);
                ::epoll_ctl(ep, EPOLL_CTL_DEL, s->fd, nullptr);
                continue;
            }
            flush(run, *s, waiting);   // a ping's answer
        }
    }
    ::close(ep);
    std::lock_guard<std::mutex> lock(run.samples_mutex);
    run.samples_us.insert(run.samples_us.end(), samples.begin(), samples.end());
}

struct LoadFigures {
    bool ok = false;
    double p50_ms = 0, p99_ms = 0;
    double cpu_pct = 0, rss_mib = 0, rss_per_client_kib = 0;
    uint64_t sent = 0, received = 0, lost = 0, out_of_order = 0, failed = 0;
};

// One load run of n clients through proto for seconds; server (when given) is measured.
LoadFigures load_run(Protocol& proto, int n, double seconds, pid_t server) {
    LoadFigures f;
    Run run;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<Client>());
        clients.back()->index = i;
    }
    const auto idle = load_bench::read_process(server);
    if (!set_up(proto, run, clients)) {
        std::fprintf(stderr, "  set-up failed\n");
        return f;
    }
    proto.freeze();
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) threads.emplace_back([&, k] { drive(proto, run, clients, k); });
    run.sending = true;
    std::this_thread::sleep_for(1s);   // warm-up
    const auto before = load_bench::read_process(server);
    const auto t0 = Clock::now();
    run.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    run.measuring = false;
    const auto after = load_bench::read_process(server);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    run.sending = false;
    // Every thread first counts its last sends; then everything sent is given time to arrive.
    while (run.not_sending.load() < kThreads) std::this_thread::sleep_for(1ms);
    for (int i = 0; i < 2000 && run.received.load() < run.sent.load() * (kSessionSize - 1); ++i)
        std::this_thread::sleep_for(10ms);
    run.quit = true;
    for (auto& t : threads) t.join();

    // What is missing, by receiver and sender, when something is.
    if (run.received.load() < run.sent.load() * (kSessionSize - 1)) {
        for (auto& c : clients)
            for (int m = 0; m < kSessionSize; ++m) {
                const int sender = session_of(c->index) * kSessionSize + m;
                if (sender == c->index || sender >= n) continue;
                const Client& from = *clients[static_cast<size_t>(sender)];
                const auto& due = c->expected[static_cast<size_t>(m)];
                if (due[position] != from.positions_sent || due[placement] != from.placements_sent)
                    std::fprintf(stderr, "  receiver %d from %d: positions %u of %u, placements %u of %u\n", c->index,
                                 sender, due[position], from.positions_sent, due[placement], from.placements_sent);
            }
    }
    f.sent = run.sent;
    f.received = run.received;
    f.lost = f.sent * (kSessionSize - 1) > f.received ? f.sent * (kSessionSize - 1) - f.received : 0;
    f.out_of_order = run.out_of_order;
    f.failed = run.failed;
    auto& v = run.samples_us;
    if (!v.empty()) {
        std::sort(v.begin(), v.end());
        f.p50_ms = v[v.size() / 2] / 1000.0;
        f.p99_ms = v[std::min(v.size() - 1, v.size() * 99 / 100)] / 1000.0;
    }
    if (server > 0) {
        f.cpu_pct = 100.0 * (after.cpu_s - before.cpu_s) / wall;
        f.rss_mib = after.rss_kib / 1024.0;
        f.rss_per_client_kib = (after.rss_kib - idle.rss_kib) / n;
    }
    f.ok = !v.empty();
    return f;
}

void print(const char* what, const LoadFigures& f) {
    if (!f.ok) {
        std::printf("  %-15s failed\n", what);
        return;
    }
    std::printf("  %-15s p50 %7.2f ms   p99 %7.2f ms   CPU %5.0f %%   RSS %7.1f MiB (%6.1f KiB a client)   "
                "lost %llu, out of order %llu, sockets failed %llu (%llu sent)\n",
                what, f.p50_ms, f.p99_ms, f.cpu_pct, f.rss_mib, f.rss_per_client_kib,
                static_cast<unsigned long long>(f.lost), static_cast<unsigned long long>(f.out_of_order),
                static_cast<unsigned long long>(f.failed), static_cast<unsigned long long>(f.sent));
}

// Both runs at n clients; answers the two p99s in ms (negative: the run failed).
std::pair<double, double> compare(int n, double seconds) {
    std::printf("%d clients in %d sessions, 30 Hz positions, a placement every 3 s, %.1f s measured\n", n,
                (n + kSessionSize - 1) / kSessionSize, seconds);
    std::fflush(stdout);
    LoadFigures p, r;
    {
        load_bench::ServerProcess srv;
        if (srv.port() == 0) {
            std::fprintf(stderr, "  the server did not start\n");
        } else {
            PlanetsProtocol proto(srv.port());
            p = load_run(proto, n, seconds, srv.pid());
        }
    }
    print("planets-server", p);
    std::fflush(stdout);
    {
        bench_support::RedisServer redis(bench_support::free_port());
        if (!redis.ready()) {
            std::fprintf(stderr, "  redis-server did not start\n");
        } else {
            RedisProtocol proto(redis.port());
            r = load_run(proto, n, seconds, redis.pid());
        }
    }
    print("redis PUBLISH", r);
    if (p.ok && r.ok)
        std::printf("  ratio planets / redis: p50 %.2f, p99 %.2f\n", p.p50_ms / r.p50_ms, p.p99_ms / r.p99_ms);
    std::fflush(stdout);
    return {p.ok ? p.p99_ms : -1, r.ok ? r.p99_ms : -1};
}

// N clients log in and enter their planets' sessions (each thread its share, one after
// another); the server's processor time from the first connection until it is idle again.
void logins(int n) {
    load_bench::ServerProcess srv;
    if (srv.port() == 0) {
        std::fprintf(stderr, "the server did not start\n");
        return;
    }
    PlanetsProtocol proto(srv.port());
    Run run;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<Client>());
        clients.back()->index = i;
    }
    const auto before = srv.figures();
    const auto t0 = Clock::now();
    if (!set_up(proto, run, clients)) {
        std::printf("logins %5d: set-up failed\n", n);
        return;
    }
    const double entered = std::chrono::duration<double>(Clock::now() - t0).count();
    // The clients keep reading while the server finishes what the arrivals caused.
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) threads.emplace_back([&, k] { drive(proto, run, clients, k); });
    double last = srv.figures().cpu_s;
    for (int quiet = 0, i = 0; quiet < 3 && i < 600; ++i) {
        std::this_thread::sleep_for(250ms);
        const double now = srv.figures().cpu_s;
        quiet = now - last < 0.01 ? quiet + 1 : 0;
        last = now;
    }
    run.quit = true;
    for (auto& t : threads) t.join();
    const double cpu = srv.figures().cpu_s - before.cpu_s;
    std::printf("logins %5d: all in their sessions after %6.2f s; server CPU %6.2f s (%.3f ms a client)\n", n,
                entered, cpu, 1000.0 * cpu / n);
    std::fflush(stdout);
}

std::vector<int> counts(int argc, char** argv, int from) {
    std::vector<int> out;
    for (int i = from; i < argc; ++i) out.push_back(std::max(kSessionSize, std::atoi(argv[i])));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (const int served = load_bench::ServerProcess::serve_if_asked(argc, argv); served >= 0) return served;
    ::signal(SIGPIPE, SIG_IGN);
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) == 0) {
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lim);
    }
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 3.0;
    if (mode == "logins") {
        for (int n : counts(argc, argv, 2)) logins(n);
        return 0;
    }
    if (mode == "load" || mode == "sweep") {
        int best_planets = 0, best_redis = 0;
        for (int n : counts(argc, argv, 3)) {
            const auto [p, r] = compare(n, seconds);
            if (p >= 0 && p < 10) best_planets = std::max(best_planets, n);
            if (r >= 0 && r < 10) best_redis = std::max(best_redis, n);
        }
        if (mode == "sweep")
            std::printf("largest count with p99 under 10 ms: planets-server %d, redis %d (ratio %.2f)\n", best_planets,
                        best_redis, best_redis > 0 ? static_cast<double>(best_planets) / best_redis : 0.0);
        return 0;
    }
    // The short form.
    for (int n : {100, 1000}) compare(n, 3.0);
    for (int n : {500, 1000, 2000}) logins(n);
    return 0;
}
