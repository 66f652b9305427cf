// The real server against a guest that writes data blocks to make it work: block writes
// are committed off the event loop (others are served meanwhile), and what one account
// or address may add to the blocks, and what they may hold in all, is bounded.
#include <gtest/gtest.h>

#include <string>

#include "hostile_client.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;

// One byte at the last offset of a block: a block never written grows to 1 MiB.
void write_last_byte(Client& c, int32_t block) {
    wire::Writer w;
    w.s32(block);
    w.s32((1 << 20) - 1);
    w.s32(1);
    w.u8(0x5A);
    c.send(wire::msg_bdb_write, w);
}

void ask_version(Client& c) {
    wire::Writer w;
    w.f64(1.0);
    c.send(wire::msg_version, w);
}

// The length the server reports for block (75), -1 without an answer.
int64_t block_length(Client& c, int32_t block) {
    wire::Writer w;
    w.s32(block);
    const size_t from = c.seen.size();
    c.send(wire::msg_bdb_open, w);
    const int at = c.wait_for(wire::msg_bdb_open, 20s, static_cast<long>(from));
    if (at < 0) return -1;
    wire::Reader r(c.seen[static_cast<size_t>(at)].payload);
    (void)r.s32();
    return r.s32();
}

TEST(HostileBlocks, GrowingBlocksDoesNotStallTheOthers) {
    e2e_support::Server server("[limits]\nblock_growth_per_minute = 1099511627776\n");
    ASSERT_GT(server.port(), 0);
    Client guest(server.port()), other(server.port());
    ASSERT_TRUE(guest.login_guest("Grower"));
    ASSERT_TRUE(other.login_guest("Other"));

    // Forty blocks grown to 1 MiB each, in one burst, then a question behind them.
    for (int32_t b = 0; b < 40; ++b) write_last_byte(guest, b);
    const size_t guest_from = guest.seen.size();
    ask_version(guest);
    other.drain(50ms);
    ask_version(other);
    ASSERT_GE(other.wait_for(wire::msg_update_none, 30s), 0);
    guest.poll();
    EXPECT_EQ(guest.count(wire::msg_update_none, guest_from), 0)
        << "the other client was served only after every block write";
    // The guest's own question waits for its writes, which are all there.
    ASSERT_GE(guest.wait_for(wire::msg_update_none, 60s, static_cast<long>(guest_from)), 0);
    for (int32_t b : {0, 39}) EXPECT_EQ(block_length(other, b), 1 << 20) << b;
}

TEST(HostileBlocks, WhatBlocksMayGrowIsBoundedPerMinuteAndInAll) {
    struct Case {
        const char* config;
        int accepted;   // of 16 blocks grown to 1 MiB
    };
    const Case cases[] = {
        {"", 4},   // 4 MiB a minute per account or address by default
        {"[limits]\nblock_growth_per_minute = 1099511627776\nblock_store_limit = 3145728\n", 3},
    };
    for (const Case& k : cases) {
        e2e_support::Server server(k.config);
        ASSERT_GT(server.port(), 0);
        Client guest(server.port());
        ASSERT_TRUE(guest.login_guest("Grower"));
        for (int32_t b = 100; b < 116; ++b) write_last_byte(guest, b);
        int grown = 0;
        for (int32_t b = 100; b < 116; ++b) {
            const int64_t n = block_length(guest, b);
            EXPECT_TRUE(n == 0 || n == 1 << 20) << n;
            grown += n == 1 << 20;
        }
        EXPECT_EQ(grown, k.accepted) << k.config;
        EXPECT_NE(server.log_text().find(": refused, "), std::string::npos);
        // Inside what a block holds already, writes go on.
        wire::Writer w;
        w.s32(100);
        w.s32(10);
        w.s32(2);
        w.u8(1);
        w.u8(2);
        guest.send(wire::msg_bdb_write, w);
        EXPECT_EQ(block_length(guest, 100), 1 << 20);
        EXPECT_EQ(server.log_text().find("block 100 written by"), std::string::npos) << server.log_text();
    }
}

} // namespace
