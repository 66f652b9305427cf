// bench_p2p_fanout: peer-message fan-out. N clients (32 by default) in one session
// each send small peer messages to target 0 (the session, the sender included) as
// fast as the server takes them, for S seconds (10 by default); prints deliveries per
// second at the receivers and the p50 / p99 delivery latency (send to receipt).
//
// The same fan-out then runs through a local Redis server's PUBLISH/SUBSCRIBE (started
// here on a free loopback port, without persistence): N subscribers on one channel
// and N publishers, each publishing a payload of the same size. Both figures and their
// ratio are printed.
//
// Load: every sender keeps at most kWindow of its own messages in flight (sent and
// not yet received back by itself), so the run measures what the server takes rather
// than how deep the queues grow. Both runs use the same window.
//
// Usage: bench_p2p_fanout [seconds, default 10] [clients, default 32]
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/redis_server.h"
#include "server/account_settings.h"
#include "server/log.h"
#include "server/storage.h"
#include "tests/support/loopback_server.h"
#include "tests/support/raw_socket.h"
#include "tests/support/scratch_storage.h"
#include "tests/support/wire_frames.h"
#include "wire/buffer.h"
#include "wire/compact_value.h"
#include "wire/frame.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindow = 16;          // own messages in flight per sender
constexpr size_t kPayloadBytes = 12; // what follows the target reference: id, count, values
constexpr int kSampleEvery = 8;      // latency samples: every 8th delivery per receiver

int64_t now_ns() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

using bench_support::free_port;
using bench_support::RedisServer;
using bench_support::RespReader;
using test_support::connect_loopback;

bool write_all(int fd, const uint8_t* p, size_t n) { return test_support::write_all(fd, {p, n}); }

// What one run measured.
struct Figures {
    double deliveries_per_s = 0;
    double p50_us = 0, p99_us = 0;
    uint64_t deliveries = 0;
    bool ok = false;
};

// Counters every receiver adds to, and the per-sender flow control.
struct Shared {
    explicit Shared(int n) : own_back(static_cast<size_t>(n)), sent(static_cast<size_t>(n)) {}
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> deliveries{0};
    std::vector<std::atomic<uint64_t>> own_back;   // per sender: own messages received back
    std::vector<std::atomic<uint64_t>> sent;       // per sender
    std::mutex samples_mutex;
    std::vector<uint32_t> samples_us;

    void add_samples(std::vector<uint32_t>& mine) {
        std::lock_guard<std::mutex> lock(samples_mutex);
        samples_us.insert(samples_us.end(), mine.begin(), mine.end());
    }
    // A delivery of a message stamped with sent_ns by sender `from`, seen by receiver `me`.
    void delivered(int me, int from, int64_t sent_ns, uint64_t& count, std::vector<uint32_t>& mine) {
        if (from == me) {
            own_back[static_cast<size_t>(me)].fetch_add(1, std::memory_order_release);
            own_back[static_cast<size_t>(me)].notify_one();
        }
        if (!measuring.load(std::memory_order_relaxed)) return;
        ++count;
        if (count % kSampleEvery == 0) {
            const int64_t us = (now_ns() - sent_ns) / 1000;
            mine.push_back(static_cast<uint32_t>(std::clamp<int64_t>(us, 0, UINT32_MAX)));
        }
    }
    // Blocks while sender `me` has a full window; false once the run stops.
    bool wait_window(int me) {
        auto& back = own_back[static_cast<size_t>(me)];
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return false;
            const uint64_t b = back.load(std::memory_order_acquire);
            if (sent[static_cast<size_t>(me)].load(std::memory_order_relaxed) < b + kWindow) return true;
            back.wait(b, std::memory_order_acquire);
        }
    }
};

Figures summarise(Shared& s, double seconds) {
    Figures f;
    f.deliveries = s.deliveries.load();
    f.deliveries_per_s = static_cast<double>(f.deliveries) / seconds;
    auto& v = s.samples_us;
    if (!v.empty()) {
        std::sort(v.begin(), v.end());
        f.p50_us = v[v.size() / 2];
        f.p99_us = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    }
    f.ok = f.deliveries > 0;
    return f;
}

// Runs the measuring window: warm-up, then `seconds` of counting, then stop.
void measure(Shared& s, double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    s.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    s.measuring = false;
    s.stop = true;
    for (auto& b : s.own_back) {
        b.fetch_add(0);
        b.notify_all();
    }
}

// ---- the planets server -------------------------------------------------------------------

// A frame reader over a blocking socket.
class FrameReader {
public:
    explicit FrameReader(int fd) : in_(fd) {}
    // The next frame; false when the socket closed.
    bool next(wire::FrameView& f) {
        for (;;) {
            if (wire::peek_frame(in_.rest(), 1u << 21, f) == wire::FrameStatus::complete) {
                in_.take(f.total);
                return true;
            }
            if (!in_.fill()) return false;
        }
    }

private:
    bench_support::ReadBuffer in_;
};

struct PlanetsClient {
    int fd = -1;
    int index = 0;
    int64_t player_id = 0;
    std::unique_ptr<FrameReader> reader;
    wire::PlayerIdDecodeTable players;
};

bool send_frame(int fd, uint8_t id, const wire::Writer& body) {
    return test_support::write_all(fd, test_support::framed(id, body));
}

// Reads frames until one of id; answers false when the socket closed first.
bool wait_for(PlanetsClient& c, uint8_t id, std::vector<uint8_t>* payload = nullptr) {
    wire::FrameView f;
    while (c.reader->next(f)) {
        if (f.id == wire::msg_player_cache) {
            wire::Reader r(f.payload);
            c.players.read_definition(r);
        }
        if (f.id == id) {
            if (payload) payload->assign(f.payload.begin(), f.payload.end());
            return true;
        }
    }
    return false;
}

// The 12 bytes after the target: message id 1, count 2, the send time as an f64
// compact value (9 bytes), the sender's index as a small integer (1 byte).
void write_body(wire::Writer& w, int index, int64_t t) {
    w.u8(1);
    w.u8(2);
    w.u8(wire::ct_f64);
    w.f64(static_cast<double>(t));
    w.u8(static_cast<uint8_t>(wire::ct_small_int_base + 64 + index));
}

Figures run_planets(double seconds, int n) {
    server::set_log_level(server::LogLevel::warning);
    server::Settings settings;
    settings.port = 0;
    // The relay's own capacity is measured: no sender's budget (an anti-flood limit a
    // player meets far below this rate) drops anything, as Redis has none either.
    settings.p2p_rate = settings.p2p_burst = 1e9;
    settings.p2p_relay_bytes_per_second = settings.p2p_relay_bytes_burst = 1e12;
    test_support::ScratchStorage db("bench-fanout", settings, false);
    if (!db.storage) {
        std::fprintf(stderr, "cannot open the database: %s\n", db.error.c_str());
        return {};
    }
    test_support::LoopbackServer srv(settings, db.storage.get());
    std::string error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }

    std::vector<PlanetsClient> clients(static_cast<size_t>(n));
    bool ready = true;
    for (int i = 0; i < n && ready; ++i) {
        PlanetsClient& c = clients[static_cast<size_t>(i)];
        c.index = i;
        c.fd = connect_loopback(srv.port());
        if (c.fd < 0) { ready = false; break; }
        c.reader = std::make_unique<FrameReader>(c.fd);
        test_support::write_all(c.fd, test_support::connection_request());
        test_support::write_all(c.fd, test_support::guest_login("TL_bench" + std::to_string(i)));
        std::vector<uint8_t> id;
        ready = wait_for(c, wire::msg_player_id, &id) && wait_for(c, wire::msg_login);
        if (ready) {
            wire::Reader r(id);
            c.player_id = r.player_id();
        }
        // Target 0 at cache index 2, then into the session.
        wire::Writer def;
        wire::write_player_cache_definition(def, 2, 0);
        write_all(c.fd, def.data().data(), def.size());
        wire::Writer session;
        session.u8(1);
        session.string("BENCH");
        send_frame(c.fd, wire::msg_session, session);
        ready = ready && wait_for(c, wire::msg_session);
    }
    // Everyone hears of everyone (the last one's presence reaches all earlier ones).
    for (int i = 0; i < n - 1 && ready; ++i) {
        auto& c = clients[static_cast<size_t>(i)];
        int others = 0;
        std::vector<uint8_t> p;
        while (others < n - 1 - i && (ready = wait_for(c, wire::msg_player_presence, &p))) ++others;
    }

    Figures result;
    if (ready) {
        Shared shared(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i) {
            threads.emplace_back([&, i] {   // receiver
                PlanetsClient& c = clients[static_cast<size_t>(i)];
                uint64_t count = 0;
                std::vector<uint32_t> mine;
                wire::FrameView f;
                while (c.reader->next(f)) {
                    if (f.id == wire::msg_player_cache) {
                        wire::Reader r(f.payload);
                        c.players.read_definition(r);
                        continue;
                    }
                    if (f.id != wire::msg_p2p) continue;
                    wire::Reader r(f.payload);
                    (void)r.u8();   // the sender reference
                    (void)r.u8();
                    (void)r.u8();
                    const auto t = static_cast<int64_t>(wire::read_compact(r).number);
                    const int from = r.u8() - wire::ct_small_int_base - 64;
                    shared.delivered(i, from, t, count, mine);
                }
                shared.deliveries += count;
                shared.add_samples(mine);
            });
            threads.emplace_back([&, i] {   // sender
                PlanetsClient& c = clients[static_cast<size_t>(i)];
                wire::Writer batch;
                while (shared.wait_window(i)) {
                    batch.clear();
                    const uint64_t room = shared.own_back[static_cast<size_t>(i)].load() + kWindow -
                                          shared.sent[static_cast<size_t>(i)].load();
                    const int64_t t = now_ns();
                    for (uint64_t k = 0; k < room; ++k) {
                        wire::Writer body;
                        body.u8(2);   // target 0, cache index 2
                        write_body(body, i, t);
                        wire::write_frame(batch, wire::msg_p2p, body.span());
                    }
                    shared.sent[static_cast<size_t>(i)] += room;
                    if (!write_all(c.fd, batch.data().data(), batch.size())) break;
                }
            });
        }
        measure(shared, seconds);
        // The senders stop; closing the sockets ends the receivers.
        for (size_t k = 1; k < threads.size(); k += 2) threads[k].join();
        for (auto& c : clients) ::shutdown(c.fd, SHUT_RDWR);
        for (size_t k = 0; k < threads.size(); k += 2) threads[k].join();
        result = summarise(shared, seconds);
    } else {
        std::fprintf(stderr, "planets: the clients did not all reach the session\n");
    }
    for (auto& c : clients)
        if (c.fd >= 0) ::close(c.fd);
    srv.stop();
    return result;
}

// ---- Redis --------------------------------------------------------------------------------

Figures run_redis(double seconds, int n) {
    const uint16_t port = free_port();
    RedisServer redis(port);
    if (!redis.ready()) {
        std::fprintf(stderr, "redis: redis-server did not start on port %u\n", port);
        return {};
    }
    std::vector<int> subs(static_cast<size_t>(n), -1), pubs(static_cast<size_t>(n), -1);
    std::vector<std::unique_ptr<RespReader>> sub_readers, pub_readers;
    bool ready = true;
    for (int i = 0; i < n && ready; ++i) {
        subs[static_cast<size_t>(i)] = connect_loopback(port);
        pubs[static_cast<size_t>(i)] = connect_loopback(port);
        ready = subs[static_cast<size_t>(i)] >= 0 && pubs[static_cast<size_t>(i)] >= 0;
        if (!ready) break;
        sub_readers.push_back(std::make_unique<RespReader>(subs[static_cast<size_t>(i)]));
        pub_readers.push_back(std::make_unique<RespReader>(pubs[static_cast<size_t>(i)]));
        const char sub[] = "*2\r\n$9\r\nSUBSCRIBE\r\n$5\r\nbench\r\n";
        write_all(subs[static_cast<size_t>(i)], reinterpret_cast<const uint8_t*>(sub), sizeof sub - 1);
        std::vector<std::string> confirm;
        ready = sub_readers.back()->array(confirm) && confirm.size() == 3 && confirm[0] == "subscribe";
    }

    Figures result;
    if (ready) {
        Shared shared(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i) {
            threads.emplace_back([&, i] {   // subscriber
                uint64_t count = 0;
                std::vector<uint32_t> mine;
                std::vector<std::string> msg;
                while (sub_readers[static_cast<size_t>(i)]->array(msg)) {
                    if (msg.size() != 3 || msg[0] != "message" || msg[2].size() != kPayloadBytes) continue;
                    int64_t t = 0;
                    std::memcpy(&t, msg[2].data(), 8);
                    shared.delivered(i, static_cast<uint8_t>(msg[2][8]), t, count, mine);
                }
                shared.deliveries += count;
                shared.add_samples(mine);
            });
            threads.emplace_back([&, i] {   // the publisher's replies (:N), drained
                std::string l;
                while (pub_readers[static_cast<size_t>(i)]->line(l)) {
                }
            });
            threads.emplace_back([&, i] {   // publisher
                std::string batch;
                const std::string head = "*3\r\n$7\r\nPUBLISH\r\n$5\r\nbench\r\n$" + std::to_string(kPayloadBytes) + "\r\n";
                while (shared.wait_window(i)) {
                    batch.clear();
                    const uint64_t room = shared.own_back[static_cast<size_t>(i)].load() + kWindow -
                                          shared.sent[static_cast<size_t>(i)].load();
                    const int64_t t = now_ns();
                    char payload[kPayloadBytes] = {};
                    std::memcpy(payload, &t, 8);
                    payload[8] = static_cast<char>(i);
                    for (uint64_t k = 0; k < room; ++k) {
                        batch += head;
                        batch.append(payload, kPayloadBytes);
                        batch += "\r\n";
                    }
                    shared.sent[static_cast<size_t>(i)] += room;
                    if (!write_all(pubs[static_cast<size_t>(i)], reinterpret_cast<const uint8_t*>(batch.data()),
                                   batch.size()))
                        break;
                }
            });
        }
        measure(shared, seconds);
        for (size_t k = 2; k < threads.size(); k += 3) threads[k].join();
        for (int fd : subs) ::shutdown(fd, SHUT_RDWR);
        for (int fd : pubs) ::shutdown(fd, SHUT_RDWR);
        for (size_t k = 0; k < threads.size(); ++k)
            if (k % 3 != 2) threads[k].join();
        result = summarise(shared, seconds);
    } else {
        std::fprintf(stderr, "redis: the subscribers did not all subscribe\n");
    }
    for (int fd : subs)
        if (fd >= 0) ::close(fd);
    for (int fd : pubs)
        if (fd >= 0) ::close(fd);
    return result;
}

void print(const char* what, const Figures& f) {
    std::printf("%-28s %12.0f deliveries/s   p50 %8.0f us   p99 %8.0f us   (%llu deliveries)\n", what,
                f.deliveries_per_s, f.p50_us, f.p99_us, static_cast<unsigned long long>(f.deliveries));
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 10.0;
    const int n = argc > 2 ? std::clamp(std::atoi(argv[2]), 2, 63) : 32;   // the index is a small integer
    ::signal(SIGPIPE, SIG_IGN);
    std::printf("peer-message fan-out: %d clients in one session, %zu-byte messages to the whole session, "
                "%d in flight per sender, %.1f s per run\n",
                n, kPayloadBytes, kWindow, seconds);
    const Figures planets = run_planets(seconds, n);
    print("planets-server (target 0)", planets);
    const Figures redis = run_redis(seconds, n);
    print("redis-server PUBLISH", redis);
    if (planets.ok && redis.ok) {
        std::printf("ratio planets / redis: deliveries %.2f, p99 latency %.2f\n",
                    planets.deliveries_per_s / redis.deliveries_per_s,
                    redis.p99_us > 0 ? planets.p99_us / redis.p99_us : 0.0);
    }
    return 0;
}
