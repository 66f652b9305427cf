// bench_storage: writes per second of the server's storage (store set, block span write) with
// synchronous=FULL and NORMAL, and password logins per second at the default PBKDF2 cost.
// Usage: bench_storage [seconds per case, default 2] [data folder, default a temporary one]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "server/storage.h"

namespace {

using Clock = std::chrono::steady_clock;
using server::Storage;
using server::StorageOptions;
using server::StoreValue;

// Deletes whatever `dir` holds before opening, so no case starts on rows left by an earlier one. A
// failed open ends the program. On success the unique_ptr is moved out of the result, and the
// caller's handle keeps the database open.
std::unique_ptr<Storage> open_fresh(const std::filesystem::path& dir, bool full_sync, server::HashCost cost) {
    std::filesystem::remove_all(dir);
    StorageOptions o;
    o.full_sync = full_sync;
    o.hash_cost = cost;
    auto s = Storage::open(dir, std::move(o));
    if (!s) {
        std::fprintf(stderr, "open failed: %s\n", s.error().message.c_str());
        std::exit(1);
    }
    return std::move(s).value();
}

// Runs op(i) until `seconds` pass; returns operations per second.
template <class Op>
double rate(double seconds, Op op) {
    // The clock is read once per 16 calls, which keeps its cost out of fast operations. At least
    // one batch runs, even for 0 seconds.
    const auto start = Clock::now();
    long n = 0;
    double elapsed = 0;
    do {
        for (int k = 0; k < 16; ++k) op(n++);
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    // Divides by the time really taken, since the last batch overruns: 3200 calls in 2.1 s give
    // about 1524 per second, not 1600.
    return static_cast<double>(n) / elapsed;
}

// Appends rather than "text" + std::to_string(i), which trips a false -Wrestrict in GCC 12 at -O3.
std::string numbered(const char* prefix, long i) {
    std::string out(prefix);
    out += std::to_string(i);
    return out;
}

// std::exit skips the cleanup at the end of main, so a failed run leaves its data folder on disk.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // atof turns text that is no number into 0, which leaves a single batch of 16 per case.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const std::filesystem::path base = argc > 2 ? std::filesystem::path(argv[2])
                                                : std::filesystem::temp_directory_path() /
                                                      numbered("planets-bench-storage-", ::getpid());
    std::printf("bench_storage: %.1f s per case, data in %s\n", seconds, base.c_str());

    for (const bool full : {true, false}) {
        const char* sync = full ? "FULL" : "NORMAL";
        auto db = open_fresh(base / sync, full, server::cheapest_hash_cost);
        const double inserts = rate(seconds, [&](long i) {
            check(db->store_set(0, numbered("bench>", i), StoreValue(static_cast<double>(i))).ok(), "store insert");
        });
        // Cycles through 100 keys stored by the insert case, so that case must come first; i = 250
        // writes "v250" to "bench>50".
        const double updates = rate(seconds, [&](long i) {
            check(db->store_set(0, numbered("bench>", i % 100), StoreValue(numbered("v", i))).ok(),
                  "store update");
        });
        // Every write carries new bytes: SQLite skips pages whose content an update leaves unchanged,
        // which would measure no write at all.
        std::vector<std::uint8_t> planet(6 * 1024);  // about one planet record
        // A block comes round again after 64 writes with a different fill byte: block 5 gets 5,
        // 69, 133, 197, then 5 again.
        const double spans = rate(seconds, [&](long i) {
            std::fill(planet.begin(), planet.end(), static_cast<std::uint8_t>(i));
            check(db->block_write(static_cast<int>(i % 64), 0, planet).ok(), "block write");
        });
        std::vector<std::uint8_t> small(16);
        // Offsets run from 0 to 5984 in steps of 16 and wrap after 375 writes, so each span ends
        // within the 6 KiB written above.
        const double small_spans = rate(seconds, [&](long i) {
            std::fill(small.begin(), small.end(), static_cast<std::uint8_t>(i * 7 + 1));
            check(db->block_write(static_cast<int>(i % 64), (i * 16) % 6000, small).ok(), "small block write");
        });
        // Block 100 lies outside the 0 to 63 used so far, and is written at full size before the
        // timing starts.
        const std::vector<std::uint8_t> whole(static_cast<std::size_t>(server::max_block_bytes), 1);
        check(db->block_write(100, 0, whole).ok(), "1 MiB block");
        // Taking the remainder by the size less 16 keeps the span inside the block. With 1 MiB, i
        // = 255 starts at 1045245 and i = 256 wraps to 784.
        const double big_block_spans = rate(seconds, [&](long i) {
            std::fill(small.begin(), small.end(), static_cast<std::uint8_t>(i * 5 + 3));
            check(db->block_write(100, (i * 4099) % (server::max_block_bytes - 16), small).ok(), "span in 1 MiB block");
        });
        std::printf("synchronous=%-6s store set (new key) %9.0f /s   store set (update) %9.0f /s\n", sync, inserts, updates);
        std::printf("synchronous=%-6s block span 6 KiB    %9.0f /s   block span 16 B    %9.0f /s   16 B into a 1 MiB block %9.0f /s\n",
                    sync, spans, small_spans, big_block_spans);
        check(db->integrity_check().ok(), "integrity");
    }

    {
        const StorageOptions defaults;
        auto db = open_fresh(base / "login", true, defaults.hash_cost);
        server::RegistrationRequest r{"TL_benchuser", "benchpass", "benchpass", "bench@example.org", "127.0.0.1"};
        check(db->register_account(r).ok(), "register");
        // Computed once, outside the timed loop, so the rate covers the storage's check alone. The
        // salts must be those the database was opened with; open_fresh leaves them at their
        // defaults.
        const auto d = server::login_digests("benchpass", "TL_benchuser", defaults.salts);
        const double logins = rate(seconds, [&](long) {
            check(db->check_password_login("TL_benchuser", d, "127.0.0.1").value().code == server::LoginCode::success,
                  "login");
        });
        std::printf("password login check (Argon2id, %u KiB, %u passes) %7.1f /s on one thread\n",
                    defaults.hash_cost.memory_kib, defaults.hash_cost.passes, logins);
    }
    // Runs after the block above has closed the last database. It removes the whole base folder,
    // including one named on the command line and anything else in it.
    std::filesystem::remove_all(base);
    return 0;
}
