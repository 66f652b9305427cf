// Every write the server acknowledged is there after a SIGKILL and a restart, and no write
// that did not hold is acknowledged: on a full file system, on a volume that fails
// mid-run, with the database locked by another process for 30 s, and after another
// process merely opened and closed the database. A database locked for 12 s delays only
// the writes: an honest client's reads are answered meanwhile. A client that closes while
// its write waits still has everything it sent stored.
#include "tests/server_faults/fault_clients.h"
#include "tests/server_faults/fault_volume.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace faults;
using hostile::log_lines_with;

constexpr size_t kBlockBytes = 16 * 1024;

// Writes block i on writer i, each read back: the acknowledged ones by number; counts
// the ones that ended their connection instead.
struct Written {
    std::map<int, Bytes> acknowledged;
    int refused = 0;
};

void write_each(std::vector<std::unique_ptr<Client>>& clients, int first, int last, Written& out) {
    for (int i = first; i <= last; ++i) {
        const Bytes bytes = pattern(i, kBlockBytes);
        const auto answer = write_then_read(*clients[static_cast<size_t>(i)], i, bytes, 90s);
        if (answer) {
            EXPECT_EQ(*answer, bytes) << "block " << i << ": the read after the write shows other bytes";
            out.acknowledged[i] = bytes;
        } else {
            EXPECT_TRUE(clients[static_cast<size_t>(i)]->closed()) << "block " << i << ": neither answered nor ended";
            ++out.refused;
        }
    }
}

TEST(StorageFaults, OnAFullFileSystemOnlyWritesThatHeldAreAcknowledgedAndAllOfThemSurvive) {
    std::string why;
    auto volume = Volume::tmpfs(5 << 20, why);
    if (!volume) GTEST_SKIP() << "skipped: no small file system for the test (" << why << ")";
    e2e_support::Server server("", volume->data());
    ASSERT_GT(server.port(), 0) << server.log_text();
    constexpr int kWrites = 30;
    auto clients = writers(server.port(), kWrites);
    // Room for a few of the writes, not for all.
    ASSERT_TRUE(volume->fill(160 * 1024));
    Written w;
    write_each(clients, 0, kWrites - 1, w);
    std::printf("full file system: %zu of %d block writes acknowledged, %d refused\n", w.acknowledged.size(), kWrites,
                w.refused);
    EXPECT_GT(w.acknowledged.size(), 0u) << "the first writes had room";
    ASSERT_GT(w.refused, 0) << "the file system never filled: the test shows nothing";
    const std::string log = server.log_text();
    EXPECT_GE(log_lines_with(log, ": not stored, the disk is full"), w.refused) << log;
    volume->unfill();   // the operator makes room, then restarts the server
    expect_acknowledged_survive(server, w.acknowledged);
}

TEST(StorageFaults, OnAVolumeThatFailsMidRunOnlyWritesThatHeldAreAcknowledgedAndAllOfThemSurvive) {
    std::string why;
    auto volume = Volume::ext4(32 << 20, why);
    if (!volume) GTEST_SKIP() << "skipped: no ext4 volume for the test (" << why << ")";
    e2e_support::Server server("", volume->data());
    ASSERT_GT(server.port(), 0) << server.log_text();
    constexpr int kWrites = 12;
    auto clients = writers(server.port(), kWrites);
    Written before;
    write_each(clients, 0, kWrites / 2 - 1, before);
    ASSERT_EQ(before.refused, 0) << server.log_text();
    ASSERT_TRUE(volume->shut_down()) << "the volume could not be shut down";
    Written after;
    write_each(clients, kWrites / 2, kWrites - 1, after);
    std::printf("failing volume: %zu of %d block writes after the failure acknowledged\n", after.acknowledged.size(),
                kWrites / 2);
    EXPECT_TRUE(after.acknowledged.empty()) << "nothing reaches a failed disk";
    const std::string log = server.log_text();
    EXPECT_GE(log_lines_with(log, ": not stored, the disk failed"), after.refused) << log;
    EXPECT_EQ(log_lines_with(log, "malformed"), 0) << "a failed disk is no damaged database:\n" << log;
    server.kill();
    ASSERT_TRUE(volume->remount(why)) << why;   // the disk comes back
    std::map<int, Bytes> acknowledged = before.acknowledged;
    acknowledged.insert(after.acknowledged.begin(), after.acknowledged.end());
    expect_acknowledged_survive(server, acknowledged);
}

TEST(StorageFaults, WithTheDatabaseLocked30sWritesWaitAndAreAcknowledgedOnlyOnceTheyHold) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    auto clients = writers(server.port(), 5);
    Written w;
    write_each(clients, 0, 0, w);
    ASSERT_EQ(w.acknowledged.size(), 1u);

    // Block 1 is written under its lock while the database is locked; another client waits
    // for that lock, past the lock's time-out of 10 s.
    Client& holder = *clients[1];
    size_t from = holder.seen.size();
    send_open(holder, 1, true);
    ASSERT_TRUE(await_content(holder, 1, from, 10s).has_value());
    Locker locker(server.data_dir() / "planets.db", 30s);
    ASSERT_TRUE(locker.locked()) << "the other process could not lock the database";
    const auto locked_at = std::chrono::steady_clock::now();
    from = holder.seen.size();
    const Bytes held_bytes = pattern(1, kBlockBytes);
    send_write(holder, 1, held_bytes);
    send_open(holder, 1);
    Client& waiter = *clients[4];
    const size_t waiter_from = waiter.seen.size();
    send_open(waiter, 1, true);
    // Two more writers, each read back.
    std::map<int, size_t> others_from;
    for (int i = 2; i <= 3; ++i) {
        others_from[i] = clients[static_cast<size_t>(i)]->seen.size();
        send_write(*clients[static_cast<size_t>(i)], i, pattern(i, kBlockBytes));
        send_open(*clients[static_cast<size_t>(i)], i);
    }
    // Nothing is acknowledged while the lock holds.
    holder.drain(20s);
    EXPECT_FALSE(content_after(holder, 1, from).has_value()) << "a write was acknowledged before it held";
    EXPECT_FALSE(content_after(waiter, 1, waiter_from).has_value()) << "the lock passed on before its write held";

    const auto held = await_content(holder, 1, from, 90s);
    ASSERT_TRUE(held.has_value()) << server.log_text();
    EXPECT_GE(std::chrono::steady_clock::now() - locked_at, 25s) << "answered while the database was locked";
    EXPECT_EQ(*held, held_bytes);
    w.acknowledged[1] = held_bytes;
    const auto passed = await_content(waiter, 1, waiter_from, 30s);
    ASSERT_TRUE(passed.has_value());
    EXPECT_EQ(*passed, held_bytes) << "the next holder of the lock reads the write that held";
    for (const auto& [i, at] : others_from) {
        const auto got = await_content(*clients[static_cast<size_t>(i)], i, at, 30s);
        ASSERT_TRUE(got.has_value()) << "block " << i;
        EXPECT_EQ(*got, pattern(i, kBlockBytes));
        w.acknowledged[i] = *got;
    }
    locker.wait();
    expect_acknowledged_survive(server, w.acknowledged);
}

TEST(StorageFaults, WithTheDatabaseLocked12sAnHonestClientsReadsAreAnsweredAtOnce) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    Client honest(server.port()), writer(server.port());
    ASSERT_TRUE(honest.login_guest("Honest"));
    ASSERT_TRUE(writer.login_guest("Writer"));
    ASSERT_TRUE(write_then_read(writer, 5, pattern(5, kBlockBytes), 10s).has_value());

    Locker locker(server.data_dir() / "planets.db", 12s);
    ASSERT_TRUE(locker.locked());
    const auto locked_at = std::chrono::steady_clock::now();
    const size_t writer_from = writer.seen.size();
    send_write(writer, 6, pattern(6, kBlockBytes));   // waits for the lock
    send_open(writer, 6);
    std::vector<double> trips;
    while (std::chrono::steady_clock::now() - locked_at < 10s) {
        const size_t from = honest.seen.size();
        const auto sent = std::chrono::steady_clock::now();
        send_open(honest, 5);
        const auto got = await_content(honest, 5, from, 10s);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, pattern(5, kBlockBytes));
        trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(content_after(writer, 6, writer_from).has_value()) << "the write was acknowledged while locked";
    std::sort(trips.begin(), trips.end());
    const double worst = trips.back(), median = trips[trips.size() / 2];
    std::printf("database locked 12 s: %zu reads of a block, round trip median %.1f ms, worst %.1f ms\n", trips.size(),
                median, worst);
    // A bound far above the target of 100 ms, which a loaded machine may pass now and then,
    // and far below the lock's 12 s that a read waiting for it would take.
    EXPECT_LT(worst, 2000.0);
    ASSERT_TRUE(await_content(writer, 6, writer_from, 60s).has_value()) << "the write is acknowledged once it holds";
}

// Another process that opens the database and closes it again must find it in use: the
// server's connections hold their locks, so the other's close leaves the write-ahead log
// alone, and what the server commits afterwards is still there after a crash.
TEST(StorageFaults, AnotherProcessOpeningAndClosingTheDatabaseTakesNothingFromTheServer) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    Client writer(server.port());
    ASSERT_TRUE(writer.login_guest("Writer"));
    { Locker visitor(server.data_dir() / "planets.db", 0ms); ASSERT_TRUE(visitor.locked()); }
    Written w;
    for (int i = 0; i < 3; ++i) {
        const auto got = write_then_read(writer, i, pattern(i, kBlockBytes), 10s);
        ASSERT_TRUE(got.has_value());
        w.acknowledged[i] = *got;
    }
    EXPECT_TRUE(std::filesystem::exists(server.data_dir() / "planets.db-wal")) << "the log is where the server writes it";
    expect_acknowledged_survive(server, w.acknowledged);
}

TEST(StorageFaults, AClientThatClosesWhileItsWriteWaitsHasEverythingItSentStored) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    {
        Locker locker(server.data_dir() / "planets.db", 3s);
        ASSERT_TRUE(locker.locked());
        Client leaving(server.port());
        ASSERT_TRUE(leaving.login_guest("Leaving"));
        for (int i = 0; i < 4; ++i) send_write(leaving, i, pattern(i, kBlockBytes));
    }   // the client is gone, then the lock
    Client reader(server.port());
    ASSERT_TRUE(reader.login_guest("Reader"));
    for (int i = 0; i < 4; ++i) {
        const size_t from = reader.seen.size();
        send_open(reader, i);
        const auto got = await_content(reader, i, from, 30s);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, pattern(i, kBlockBytes)) << "block " << i << ", sent before the client closed";
    }
}

} // namespace
