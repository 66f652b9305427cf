// Durability: a child process writes and reports each committed write through a pipe, is killed with
// SIGKILL at a random moment, and every reported write is found after reopening; plus the schema
// version bookkeeping and the integrity check.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "storage_fixture.h"

namespace server::testing {
namespace {

// Runs in the forked child: writes store values and block spans for ever, reporting each committed
// write's sequence number after the call returned. Never returns.
[[noreturn]] void child_writer(const std::filesystem::path& folder, int report_fd, std::uint32_t start) {
    StorageOptions o;
    o.hash_cost = cheapest_hash_cost;
    o.full_sync = true;
    auto opened = Storage::open(folder, std::move(o));
    if (!opened) _exit(3);
    auto& db = *opened.value();
    for (std::uint32_t seq = start;; ++seq) {
        bool ok = false;
        if (seq % 2 == 0) {
            ok = db.store_set(0, "crash>" + std::to_string(seq), StoreValue(static_cast<double>(seq))).ok();
        } else {
            // Block (seq % 64) gets the 4 bytes of seq at offset (seq / 64) * 4.
            std::uint8_t bytes[4];
            std::memcpy(bytes, &seq, 4);
            ok = db.block_write(static_cast<int>(seq % 64), (seq / 64) * 4, bytes).ok();
        }
        if (!ok) _exit(4);
        if (write(report_fd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) _exit(5);
    }
}

TEST(StorageDurability, EveryReportedWriteSurvivesSigkill) {
    const auto folder = fresh_folder("crash");
    std::mt19937 rng(std::random_device{}());
    std::vector<std::uint32_t> reported;
    std::uint32_t next = 0;
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child_writer(folder, fds[1], next);
        }
        close(fds[1]);
        // Let it commit a random number of writes, then kill it at a random moment after that.
        const auto wanted = std::uniform_int_distribution<int>(1, 60)(rng);
        std::uint32_t seq = 0;
        for (int i = 0; i < wanted; ++i) {
            ASSERT_EQ(read(fds[0], &seq, sizeof seq), static_cast<ssize_t>(sizeof seq)) << "child stopped early";
            reported.push_back(seq);
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        // Reports already in the pipe were sent after their commit: they count too.
        while (read(fds[0], &seq, sizeof seq) == static_cast<ssize_t>(sizeof seq)) reported.push_back(seq);
        close(fds[0]);
        next = reported.back() + 1;  // a later round never rewrites an earlier value
    }

    auto opened = Storage::open(folder, StorageOptions{});
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    auto& db = *opened.value();
    EXPECT_EQ(db.integrity_check().value(), "ok");
    for (const auto seq : reported) {
        if (seq % 2 == 0) {
            auto v = db.store_get(0, "crash>" + std::to_string(seq));
            ASSERT_TRUE(v.ok() && v.value()) << "store write " << seq << " lost";
            EXPECT_EQ(v.value()->number(), seq);
        } else {
            const auto block = db.block_read(static_cast<int>(seq % 64)).value();
            const auto at = (seq / 64) * 4;
            ASSERT_GE(block.size(), at + 4) << "block write " << seq << " lost";
            std::uint32_t got = 0;
            std::memcpy(&got, block.data() + at, 4);
            EXPECT_EQ(got, seq) << "block write " << seq;
        }
    }
    opened.value().reset();
    std::filesystem::remove_all(folder);
}

TEST_F(StorageTest, SchemaVersionIsCurrentAndStaysOnReopen) {
    EXPECT_EQ(db_->schema_version().value(), current_schema_version);
    reopen();
    EXPECT_EQ(db_->schema_version().value(), current_schema_version);
    EXPECT_EQ(db_->integrity_check().value(), "ok");
}

TEST_F(StorageTest, NewerSchemaIsRefused) {
    db_.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "planets.db").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    auto opened = Storage::open(folder_, options());
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find("newer"), std::string::npos) << opened.error().message;
}

TEST_F(StorageTest, UsesWalAndForeignKeys) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_->handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    // A player store row for an account that does not exist violates the foreign key.
    EXPECT_FALSE(db_->store_set(12345, "a>b", StoreValue(1.0)).ok());
}

// The login count commits without waiting for the disk; the connection is back at FULL for every
// other write at once, and the count is there after a reopen.
TEST_F(StorageTest, LoginCountsLeaveTheOtherWritesFullySynced) {
    auto synchronous = [&] {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_->handle(), "PRAGMA synchronous", -1, &st, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int mode = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return mode;
    };
    StorageOptions full = options();
    full.full_sync = true;
    reopen_with(full);
    const PlayerId alice = make_account("TL_alice");
    EXPECT_EQ(synchronous(), 2) << "FULL";
    EXPECT_EQ(db_->record_login(alice).value(), 1u);
    EXPECT_EQ(synchronous(), 2) << "FULL again after the count";
    EXPECT_FALSE(db_->record_login(alice + 1000).ok()) << "no such account";
    EXPECT_EQ(synchronous(), 2) << "FULL again after a failed count";
    reopen_with(full);
    EXPECT_EQ(db_->record_login(alice).value(), 2u);
}

TEST_F(StorageTest, DatabaseFileIsPrivateToItsOwner) {
    const auto perms = std::filesystem::status(folder_ / "planets.db").permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST(StorageOpen, UnusableFolderIsAnError) {
    auto opened = Storage::open("/proc/planets-storage-cannot-exist", StorageOptions{});
    EXPECT_FALSE(opened.ok());
}

}  // namespace
}  // namespace server::testing
