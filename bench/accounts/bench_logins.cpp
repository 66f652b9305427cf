// bench_logins: password logins per second against one in-process server on loopback,
// with the p50 and p99 latency of a login (request sent to result received). Accounts
// are registered once; then each of the connections logs in and out in a loop. The rate
// counts the logins finished in the steady part of the run: after a warm-up of a tenth
// of it, and before the stop (the logins still on their way then finish unmeasured).
// Runs at the cheapest hash cost and at the default cost of the settings, and prints
// the logins per second per hash thread beside two anchors, each measured in the same
// run: one bare hash alone on one thread, and one bare hash per thread while as many
// threads as the server has hash at once (measured just before and just after the
// logins, averaged). The goal, within 10 % of the bare hash, is read against the second
// where the machine does not hash on all threads at the speed of one.
// Usage: bench_logins [seconds per case, default 3] [connections, default 50]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/account_settings.h"
#include "server/hash_queue.h"
#include "server/log.h"
#include "server/storage.h"
#include "tests/support/loopback_server.h"
#include "tests/support/raw_socket.h"
#include "tests/support/scratch_storage.h"
#include "tests/support/wire_frames.h"
#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

// A blocking loopback client speaking raw frames.
class Conn {
public:
    // Connects from 127.0.0.(1 + k % 200): the server shares its hash threads fairly by
    // address and bounds what one address may queue, as real players come from many.
    Conn(uint16_t port, int k) {
        fd_ = connect_from(k, port);
        ok_ = fd_ >= 0;
        write_all(test_support::connection_request());
        wait_for(wire::msg_limits);
    }
    ~Conn() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

    void send(uint8_t id, const wire::Writer& body) { write_all(test_support::framed(id, body)); }
    // Reads frames until one of this id; answers its payload.
    std::vector<uint8_t> wait_for(uint8_t id) {
        for (;;) {
            wire::FrameView f;
            while (wire::peek_frame(std::span<const uint8_t>(in_.data() + pos_, in_.size() - pos_), 1u << 21, f) ==
                   wire::FrameStatus::complete) {
                pos_ += f.total;
                if (f.id == id) {
                    std::vector<uint8_t> payload(f.payload.begin(), f.payload.end());
                    compact();
                    return payload;
                }
            }
            compact();
            uint8_t buf[16384];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                ok_ = false;
                return {};
            }
            in_.insert(in_.end(), buf, buf + n);
        }
    }

private:
    static int connect_from(int k, uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<uint32_t>(k % 200));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void write_all(std::span<const uint8_t> b) {
        if (!test_support::write_all(fd_, b)) ok_ = false;
    }
    void compact() {
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    int fd_ = -1;
    bool ok_ = false;
    std::vector<uint8_t> in_;
    size_t pos_ = 0;
};

std::string name_of(int i) { return "TL_bench" + std::to_string(i); }

struct Result {
    double per_second = 0, p50_ms = 0, p99_ms = 0;
    long logins = 0;
};

Result run_case(const server::HashCost& cost, double seconds, int connections) {
    server::Settings settings;
    settings.port = 0;
    settings.hash_memory_kib = cost.memory_kib;
    settings.hash_passes = cost.passes;
    test_support::ScratchStorage db("bench-logins", settings, true);
    if (!db.storage) {
        std::fprintf(stderr, "cannot open the database: %s\n", db.error.c_str());
        std::exit(1);
    }
    test_support::LoopbackServer srv(settings, db.storage.get());
    std::string error;
    if (!srv.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    const uint16_t port = srv.port();
    const auto salts = db.salts;

    {
        // Register once, one connection per account, in parallel.
        std::vector<std::thread> reg;
        for (int i = 0; i < connections; ++i)
            reg.emplace_back([&, i] {
                Conn c(port, i);
                wire::Writer w;
                w.string(name_of(i));
                w.string("benchpass");
                w.string("benchpass");
                w.string(name_of(i) + "@example.org");
                c.send(wire::msg_register, w);
                c.wait_for(wire::msg_register);
            });
        for (auto& t : reg) t.join();
    }

    std::mutex m;
    std::vector<double> latencies_ms;
    std::vector<Clock::time_point> finished;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    const auto measured_from = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds / 10));
    const auto measured_to = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; i < connections; ++i)
        workers.emplace_back([&, i] {
            Conn c(port, i);
            const auto digests = server::login_digests("benchpass", name_of(i), salts);
            std::vector<double> mine;
            std::vector<Clock::time_point> mine_at;
            while (!stop && c.ok()) {
                wire::Writer w;
                w.u8(1);
                w.string(name_of(i));
                w.string(digests.first);
                w.u8(9);
                w.string(digests.second);
                const auto t0 = Clock::now();
                c.send(wire::msg_login, w);
                const auto answer = c.wait_for(wire::msg_login);
                if (answer.empty() || answer[0] != 1) break;
                const auto t1 = Clock::now();
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                mine_at.push_back(t1);
                c.send(wire::msg_disconnect, wire::Writer());
            }
            std::lock_guard lock(m);
            latencies_ms.insert(latencies_ms.end(), mine.begin(), mine.end());
            finished.insert(finished.end(), mine_at.begin(), mine_at.end());
        });
    std::this_thread::sleep_until(measured_to);
    stop = true;
    for (auto& t : workers) t.join();
    srv.stop();

    Result r;
    r.logins = static_cast<long>(latencies_ms.size());
    const auto in_window = std::count_if(finished.begin(), finished.end(),
                                         [&](Clock::time_point t) { return t >= measured_from && t < measured_to; });
    r.per_second = static_cast<double>(in_window) / std::chrono::duration<double>(measured_to - measured_from).count();
    if (!latencies_ms.empty()) {
        std::sort(latencies_ms.begin(), latencies_ms.end());
        auto at = [&](double q) { return latencies_ms[static_cast<size_t>(q * static_cast<double>(latencies_ms.size() - 1))]; };
        r.p50_ms = at(0.50);
        r.p99_ms = at(0.99);
    }
    return r;
}

// Verifications of one stored hash per second, in all, by `threads` threads at once for
// about `seconds` (one thread: the cost of one bare hash).
double bare_hashes_per_second(const server::HashCost& cost, double seconds, unsigned threads) {
    const auto stored = server::make_slow_hash("bench secret", cost);
    if (!stored) {
        std::fprintf(stderr, "cannot hash\n");
        std::exit(1);
    }
    std::atomic<long> n{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            while (!stop) {
                if (!server::verify_slow_hash("bench secret", *stored)) std::exit(1);
                ++n;
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& w : workers) w.join();
    return static_cast<double>(n) / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int connections = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const server::HashCost default_cost;
    const unsigned threads = server::default_hash_threads();
    server::set_log_level(server::LogLevel::warning);   // one line per login would be measured too
    std::printf("bench_logins: %d connections, %.1f s per case, login + logout in a loop, %u hash threads\n",
                connections, seconds, threads);
    for (const server::HashCost& cost : {server::cheapest_hash_cost, default_cost}) {
        const bool is_default = cost.memory_kib == default_cost.memory_kib && cost.passes == default_cost.passes;
        const double anchor_time = std::min(seconds / 2, 2.0);
        const double all_before = bare_hashes_per_second(cost, anchor_time, threads);
        const Result r = run_case(cost, seconds, connections);
        const double all_after = bare_hashes_per_second(cost, anchor_time, threads);
        const double alone = bare_hashes_per_second(cost, anchor_time, 1);
        const double per_thread = r.per_second / threads;
        const double alongside = (all_before + all_after) / 2 / threads;
        std::printf("  Argon2id %6u KiB, %u passes%s: %8.1f logins/s  p50 %8.2f ms  p99 %8.2f ms  (%ld logins)\n",
                    cost.memory_kib, cost.passes, is_default ? " (default)" : " (test)   ", r.per_second, r.p50_ms,
                    r.p99_ms, r.logins);
        std::printf("      per hash thread %8.1f logins/s\n", per_thread);
        const std::string beside = "anchor, one bare hash per thread, " + std::to_string(threads) + " at once:";
        std::printf("      %-44s %9.1f /s (%6.2f ms)   ratio %.2f\n", "anchor, one bare hash alone on one thread:",
                    alone, 1000.0 / alone, per_thread / alone);
        std::printf("      %-44s %9.1f /s (%6.2f ms)   ratio %.2f   (%.1f /s in all; before %.1f, after %.1f)\n",
                    beside.c_str(), alongside, 1000.0 / alongside, per_thread / alongside, alongside * threads,
                    all_before, all_after);
    }
    return 0;
}
