// Every refusal carries its true reason, in the answer and in the log line: a
// registration on a full disk, a store write refused for storage (the writer's mirror is
// put right), a block write past the blocks' limit.
#include "tests/server_faults/fault_clients.h"
#include "tests/server_faults/fault_volume.h"

namespace {

using namespace faults;
using hostile::log_lines_with;

// The keys of the game-store deletes (18) c received after `from`.
std::vector<std::string> deletes_after(const Client& c, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < c.seen.size(); ++i)
        if (c.seen[i].id == wire::msg_ini_game_delete) {
            wire::Reader r(c.seen[i].payload);
            out.push_back(r.string());
        }
    return out;
}

TEST(StorageFaultReasons, OnAFullDiskRegistrationAndStoreWritesAreRefusedAsSuchAndTheMirrorPutRight) {
    std::string why;
    auto volume = Volume::tmpfs(5 << 20, why);
    if (!volume) GTEST_SKIP() << "skipped: no small file system for the test (" << why << ")";
    e2e_support::Server server("", volume->data());
    ASSERT_GT(server.port(), 0) << server.log_text();
    Client writer(server.port()), watcher(server.port()), newcomer(server.port());
    ASSERT_TRUE(writer.login_guest("Writer"));
    ASSERT_TRUE(watcher.login_guest("Watcher"));
    const size_t watcher_from = watcher.seen.size();
    ASSERT_TRUE(volume->fill(0));

    size_t from = newcomer.seen.size();
    newcomer.send_registration("TL_Newcomer", "secret-password");
    const int at = newcomer.wait_for(wire::msg_register, 20s, static_cast<long>(from));
    ASSERT_GE(at, 0) << "the registration was answered";
    ASSERT_EQ(newcomer.seen[static_cast<size_t>(at)].payload.size(), 1u);
    EXPECT_EQ(newcomer.seen[static_cast<size_t>(at)].payload[0], 2)
        << "answered 2, which the game shows as an unexpected error, not as a name that is not allowed (8)";

    // A new key and a changed one; neither holds, and the writer hears what is stored.
    from = writer.seen.size();
    for (int i = 0; i < 40; ++i) writer.write_game_number("quest>filler" + std::to_string(i), i);
    writer.drain(3s);
    watcher.drain(1s);
    const auto corrected = deletes_after(writer, from);
    EXPECT_FALSE(corrected.empty()) << "a write refused for storage puts the writer's mirror right";
    for (const std::string& key : corrected) {
        SCOPED_TRACE(key);
        int heard = 0;
        for (size_t i = watcher_from; i < watcher.seen.size(); ++i) {
            const auto& f = watcher.seen[i];
            const std::string payload(f.payload.begin(), f.payload.end());
            heard += f.id == wire::msg_ini_game_value && payload.find(key) != std::string::npos;
        }
        EXPECT_EQ(heard, 0) << "nobody else hears of a write that did not hold";
    }
    const std::string log = server.log_text();
    EXPECT_GE(log_lines_with(log, "registration of TL_Newcomer not stored: the disk is full"), 1) << log;
    EXPECT_GE(log_lines_with(log, "game-store write of quest>filler"), static_cast<int>(corrected.size())) << log;
    EXPECT_GE(log_lines_with(log, "refused: the disk is full"), static_cast<int>(corrected.size())) << log;
    EXPECT_EQ(log_lines_with(log, "not allowed"), 0);
}

TEST(StorageFaultReasons, ABlockWritePastTheBlocksLimitIsRefusedWithItsReasonAndTheReadShowsWhatIsStored) {
    e2e_support::Server server("[limits]\nblock_store_limit = 20000\n");
    ASSERT_GT(server.port(), 0);
    Client writer(server.port());
    ASSERT_TRUE(writer.login_guest("Writer"));
    ASSERT_TRUE(write_then_read(writer, 1, pattern(1, 16 * 1024), 10s).has_value());
    // Past the limit: refused, the connection goes on, and the read behind it shows the
    // block as stored (empty).
    const auto after = write_then_read(writer, 2, pattern(2, 16 * 1024), 10s);
    ASSERT_TRUE(after.has_value()) << "a refusal by limit ends no connection";
    EXPECT_TRUE(after->empty()) << "the writer reads what is stored, not what it wrote";
    const std::string log = server.log_text();
    EXPECT_EQ(log_lines_with(log, "block 2 written by connection"), 1) << log;
    EXPECT_EQ(log_lines_with(log, "refused, the blocks would hold more than their limit of 20000 bytes (block_store_limit)"), 1)
        << log;
}

} // namespace
