// End to end: planets in data blocks. A opens block 7 with a lock, writes a planet
// record and closes; B reads exactly those bytes. Closes send only what changed. Two
// locked opens queue; a holder that disconnects, or holds past the time-out, frees the
// lock; the block survives a SIGKILL of the server; absurd requests harm nobody else.
#include "e2e_sessions_helpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace e2e_sess;
using service::bdb_string;
using service::bdb_u8;

constexpr int32_t kPlanet = 7;

bool opened(Player& p, int block) {
    auto it = p.o().__bdb_cache.find(block);
    return it != p.o().__bdb_cache.end() && it->second.opened == 1;
}

// The content as it arrived (the buffer holds one spare byte after it).
std::vector<uint8_t> content(Player& p, int block) {
    const auto& buf = p.o().__bdb_cache.at(block).buffer.bytes;
    return std::vector<uint8_t>(buf.begin(), buf.end() - 1);
}

// What a writer's buffer holds after its writes (they grew it to fit, no spare byte).
std::vector<uint8_t> written(Player& p, int block) { return p.o().__bdb_cache.at(block).buffer.bytes; }

// Writes a planet-sized record: 300 rows of u16-prefixed texts, about 6 KB.
void write_planet(Player& p, int block, const std::string& seed) {
    service::orb_bdb_seek(p.o(), block, 0);
    for (int row = 0; row < 300; ++row) {
        char text[32];
        std::snprintf(text, sizeof text, "%s:%03d:block_dirt", seed.c_str(), row);
        service::orb_bdb_write(p.o(), block, bdb_string, std::string(text));
    }
}

std::vector<RecordingSockets::Frame> block_writes(Player& p) {
    std::vector<RecordingSockets::Frame> out;
    for (auto& f : p.sent->take_frames())
        if (f.id == wire::msg_bdb_write) out.push_back(std::move(f));
    return out;
}

std::vector<uint8_t> le32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

TEST(E2EBlocks, PlanetRecordWrittenByOneIsReadByAnother) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());

    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); }));
    EXPECT_EQ(a.opened_blocks, (std::vector<int>{kPlanet})) << "the open callback ran with the block number";
    EXPECT_EQ(a.o().__bdb_cache.at(kPlanet).locked, 1);
    EXPECT_EQ(service::orb_bdb_size(a.o(), kPlanet), 1) << "a block never written: no content, one spare byte";
    write_planet(a, kPlanet, "MOON1");
    const std::vector<uint8_t> record = std::vector<uint8_t>(a.o().__bdb_cache.at(kPlanet).buffer.bytes);
    ASSERT_GT(record.size(), 5000u);
    a.sent->take_frames();
    service::orb_bdb_close(a.o(), kPlanet);
    ASSERT_TRUE(round_trip({&a}, a));
    auto writes = block_writes(a);
    ASSERT_EQ(writes.size(), 1u);
    std::vector<uint8_t> expected = le32({kPlanet, 0, static_cast<int32_t>(record.size())});
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(writes[0].payload, expected) << "the whole record as one span";

    service::orb_bdb_open(b.o(), kPlanet, false, b.on_block);
    ASSERT_TRUE(run_all({&b}, [&] { return opened(b, kPlanet); }));
    EXPECT_EQ(content(b, kPlanet), record) << "B reads exactly A's bytes";
    EXPECT_EQ(service::orb_bdb_read(b.o(), kPlanet, bdb_string).text(), "MOON1:000:block_dirt");
    b.sent->take_frames();
    service::orb_bdb_close(b.o(), kPlanet);
    ASSERT_TRUE(round_trip({&b}, b));
    EXPECT_TRUE(block_writes(b).empty()) << "unchanged and unlocked: the close sends nothing";

    // Rewriting the same record changes nothing: the close only releases the lock.
    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); }));
    write_planet(a, kPlanet, "MOON1");
    a.sent->take_frames();
    service::orb_bdb_close(a.o(), kPlanet);
    ASSERT_TRUE(round_trip({&a}, a));
    writes = block_writes(a);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].payload, le32({kPlanet, -1}));

    // One changed byte: a one-byte span.
    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); }));
    service::orb_bdb_seek(a.o(), kPlanet, 100);
    service::orb_bdb_write(a.o(), kPlanet, bdb_u8, static_cast<double>(record[100] ^ 0xFF));
    a.sent->take_frames();
    service::orb_bdb_close(a.o(), kPlanet);
    ASSERT_TRUE(round_trip({&a}, a));
    writes = block_writes(a);
    ASSERT_EQ(writes.size(), 1u);
    expected = le32({kPlanet, 100, 1});
    expected.push_back(static_cast<uint8_t>(record[100] ^ 0xFF));
    EXPECT_EQ(writes[0].payload, expected);

    service::orb_bdb_open(b.o(), kPlanet, false, b.on_block);
    ASSERT_TRUE(run_all({&b}, [&] { return opened(b, kPlanet); }));
    auto changed = record;
    changed[100] ^= 0xFF;
    EXPECT_EQ(content(b, kPlanet), changed);
}

TEST(E2EBlocks, LockedOpensQueueAndAHolderThatLeavesFreesTheLock) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());

    // Both ask in the same frame; whoever the server serves first holds the lock.
    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    service::orb_bdb_open(b.o(), kPlanet, true, b.on_block);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return opened(a, kPlanet) || opened(b, kPlanet); }));
    Player& first = opened(a, kPlanet) ? a : b;
    Player& second = &first == &a ? b : a;
    ASSERT_TRUE(round_trip({&a, &b}, second));
    EXPECT_FALSE(opened(second, kPlanet)) << "the second waits while the first holds the lock";

    write_planet(first, kPlanet, "FIRST");
    const auto record = written(first, kPlanet);
    service::orb_bdb_close(first.o(), kPlanet);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return opened(second, kPlanet); })) << "the close hands the lock on";
    EXPECT_EQ(content(second, kPlanet), record) << "the second sees the first's write";
    EXPECT_EQ(second.o().__bdb_cache.at(kPlanet).locked, 1);
    service::orb_bdb_close(second.o(), kPlanet);
    ASSERT_TRUE(round_trip({&a, &b}, second));

    // A holder whose connection ends frees its lock.
    Player c(server.port(), "TL_carol");
    ASSERT_TRUE(c.login());
    service::orb_bdb_open(c.o(), kPlanet, true, c.on_block);
    ASSERT_TRUE(run_all({&c}, [&] { return opened(c, kPlanet); }));
    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    ASSERT_TRUE(round_trip({&a, &c}, a));
    EXPECT_FALSE(opened(a, kPlanet));
    c.client.game.platform().sockets->destroy(c.o().__socket);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); })) << "the lock came free with C's disconnect";
    EXPECT_EQ(content(a, kPlanet), record);
    service::orb_bdb_close(a.o(), kPlanet);
}

TEST(E2EBlocks, AHeldLockTimesOut) {
    Server server("[timing]\nblock_lock_timeout_ms = 300\n");
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); }));
    service::orb_bdb_open(b.o(), kPlanet, true, b.on_block);
    // A never closes; after the time-out the lock passes to B and A hears it lost it.
    ASSERT_TRUE(run_all({&a, &b}, [&] { return opened(b, kPlanet); }));
    EXPECT_EQ(b.o().__bdb_cache.at(kPlanet).locked, 1);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.o().__bdb_cache.at(kPlanet).locked == 0; }));

    // An orderly shutdown while B holds the lock and A waits for it ends cleanly (the
    // lock's timer goes with its holder's connection).
    service::orb_bdb_close(a.o(), kPlanet);
    service::orb_bdb_open(a.o(), 8, true, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, 8); }));
    service::orb_bdb_open(b.o(), 8, true, b.on_block);
    ASSERT_TRUE(round_trip({&a, &b}, b));
    server.stop();
    EXPECT_EQ(server.log_text().find("ERROR"), std::string::npos) << server.log_text();
}

TEST(E2EBlocks, BlockSurvivesAKilledServer) {
    Server server;
    ASSERT_GT(server.port(), 0);
    std::vector<uint8_t> record;
    {
        Player a(server.port(), "TL_alice");
        ASSERT_TRUE(a.login());
        service::orb_bdb_open(a.o(), kPlanet, true, a.on_block);
        ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet); }));
        write_planet(a, kPlanet, "KEPT");
        record = written(a, kPlanet);
        service::orb_bdb_close(a.o(), kPlanet);
        // Once the marker is back, the write was served, and so committed.
        ASSERT_TRUE(round_trip({&a}, a));
        server.kill();
    }
    ASSERT_TRUE(server.start()) << "the server starts again on the same database";
    Player b(server.port(), "TL_bob");
    ASSERT_TRUE(b.login());
    service::orb_bdb_open(b.o(), kPlanet, true, b.on_block);
    ASSERT_TRUE(run_all({&b}, [&] { return opened(b, kPlanet); }));
    EXPECT_EQ(content(b, kPlanet), record);
    EXPECT_EQ(b.o().__bdb_cache.at(kPlanet).locked, 1) << "locks do not outlive the server";
}

TEST(E2EBlocks, AbsurdRequestsHarmNobodyElse) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "TL_alice"), bystander(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(bystander.login());
    service::orb_bdb_open(bystander.o(), kPlanet, true, bystander.on_block);
    ASSERT_TRUE(run_all({&bystander}, [&] { return opened(bystander, kPlanet); }));
    write_planet(bystander, kPlanet, "SAFE");
    const auto record = written(bystander, kPlanet);
    service::orb_bdb_close(bystander.o(), kPlanet);
    ASSERT_TRUE(round_trip({&bystander}, bystander));
    service::orb_bdb_open(bystander.o(), kPlanet, true, bystander.on_block);
    ASSERT_TRUE(run_all({&bystander}, [&] { return opened(bystander, kPlanet); }));

    // Block numbers out of range are answered with no content.
    for (int32_t block : {-1, 4096, INT_MAX}) {
        service::orb_bdb_open(a.o(), block, true, a.on_block);
        ASSERT_TRUE(run_all({&a}, [&] { return opened(a, block); })) << block;
        EXPECT_EQ(a.o().__bdb_cache.at(block).locked, 0) << block;
        EXPECT_EQ(service::orb_bdb_size(a.o(), block), 32) << block << ": the buffer stays as it was";
        service::orb_bdb_write(a.o(), block, bdb_u8, 1.0);
        service::orb_bdb_close(a.o(), block);
    }
    // Spans out of range, written by hand as a broken client would.
    struct Span {
        int32_t block, first, count;
    };
    for (const Span s : std::vector<Span>{{kPlanet, 0, 4}, {8, -7, 4}, {8, INT_MAX - 1, 4}, {8, 1 << 20, 4}}) {
        service::XRelay_preparesend(a.o());
        a.o()._b.s32(s.block);
        a.o()._b.s32(s.first);
        a.o()._b.s32(s.count);
        for (int i = 0; i < s.count; ++i) a.o()._b.u8(0xAB);
        service::XRelay_send(a.o(), wire::msg_bdb_write);
    }
    ASSERT_TRUE(round_trip({&a, &bystander}, a));
    EXPECT_EQ(service::orb_info_isconnected(a.o()), 1) << "refused, not dropped";
    ASSERT_TRUE(round_trip({&a, &bystander}, bystander));
    EXPECT_EQ(bystander.o().__bdb_cache.at(kPlanet).locked, 1) << "the bystander still holds its lock";
    service::orb_bdb_close(bystander.o(), kPlanet);

    service::orb_bdb_open(a.o(), kPlanet, false, a.on_block);
    service::orb_bdb_open(a.o(), 8, false, a.on_block);
    ASSERT_TRUE(run_all({&a}, [&] { return opened(a, kPlanet) && opened(a, 8); }));
    EXPECT_EQ(content(a, kPlanet), record) << "the write over the held lock was refused";
    EXPECT_TRUE(content(a, 8).empty()) << "nothing was written out of range";
}

} // namespace
