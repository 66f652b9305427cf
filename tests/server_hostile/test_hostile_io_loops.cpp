// The real server with its sockets spread over several I/O loops: the members of a
// session sit on different loops, yet every member's positions reach every other member
// whole and in order; and a client that stops reading is dropped once what it has not
// taken, queued on its loop or not yet handed there, passes the output limit, while the
// sender goes on being served; and a burst far larger than one read, with nothing after
// it, is served to its end.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostile_client.h"
#include "tests/support/e2e_server.h"
#include "wire/compact_value.h"
#include "wire/player_cache.h"

namespace {

using namespace hostile;

constexpr uint8_t kSessionTarget = 2;   // the cache index each client gives player 0

int64_t player_id_of(const Client& c) {
    for (const auto& f : c.seen)
        if (f.id == wire::msg_player_id) {
            wire::Reader r(f.payload);
            return r.player_id();
        }
    return -1;
}

// A guest named name in the type-1 session tag, with player 0 defined for peer messages.
std::unique_ptr<Client> member(int port, const std::string& name, const std::string& tag) {
    auto c = std::make_unique<Client>(port);
    if (!c->login_guest(name) || c->enter_session(tag) < 0) return nullptr;
    wire::Writer def;
    wire::write_player_cache_definition(def, kSessionTarget, 0);
    c->send(Bytes(def.span().begin(), def.span().end()));
    return c;
}

TEST(IoLoops, EveryMembersPositionsReachTheOthersWholeAndInOrderAcrossTheLoops) {
    e2e_support::Server server("[network]\nio_threads=4\n");
    ASSERT_GT(server.port(), 0);
    constexpr int kSessions = 3, kMembers = 8, kPositions = 300;
    std::vector<std::unique_ptr<Client>> clients;
    std::map<int64_t, int> index_of;   // player id -> client index
    for (int i = 0; i < kSessions * kMembers; ++i) {
        clients.push_back(member(server.port(), "IO" + std::to_string(i), "IOLOOP" + std::to_string(i / kMembers)));
        ASSERT_NE(clients.back(), nullptr) << "client " << i;
        index_of[player_id_of(*clients.back())] = i;
    }
    for (auto& c : clients) c->drain(50ms);

    // Each member sends its positions in one burst, x carrying its sequence number.
    for (auto& c : clients) {
        Bytes burst;
        for (int seq = 0; seq < kPositions; ++seq) {
            wire::Writer body;
            wire::write_full4d(body, wire::Position4{static_cast<double>(seq), 1, 0, 0});
            const Bytes frame = test_support::framed(wire::msg_player_4d_full, body);
            burst.insert(burst.end(), frame.begin(), frame.end());
        }
        c->send(burst);
    }

    for (int i = 0; i < kSessions * kMembers; ++i) {
        Client& c = *clients[static_cast<size_t>(i)];
        wire::PlayerIdDecodeTable players;
        std::array<int, kSessions * kMembers> next{};   // the sequence number due from each sender
        int received = 0, out_of_order = 0, foreign = 0;
        size_t parsed = 0;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (received < (kMembers - 1) * kPositions && std::chrono::steady_clock::now() < deadline) {
            c.drain(20ms);
            for (; parsed < c.seen.size(); ++parsed) {
                const Frame& f = c.seen[parsed];
                wire::Reader r(f.payload);
                if (f.id == wire::msg_player_cache) {
                    ASSERT_TRUE(players.read_definition(r));
                } else if (f.id == wire::msg_player_4d_full) {
                    const int64_t from = players.read(r);
                    const wire::Position4 p = wire::read_full4d(r);
                    ASSERT_TRUE(r.ok());
                    const auto it = index_of.find(from);
                    ASSERT_NE(it, index_of.end());
                    if (it->second / kMembers != i / kMembers) ++foreign;
                    int& due = next[static_cast<size_t>(it->second)];
                    if (static_cast<int>(p.x) != due) ++out_of_order;
                    due = static_cast<int>(p.x) + 1;
                    ++received;
                }
            }
        }
        EXPECT_EQ(received, (kMembers - 1) * kPositions) << "receiver " << i;
        EXPECT_EQ(out_of_order, 0) << "receiver " << i;
        EXPECT_EQ(foreign, 0) << "receiver " << i;
        for (int m = 0; m < kSessions * kMembers; ++m) {
            if (m == i || m / kMembers != i / kMembers) continue;
            EXPECT_EQ(next[static_cast<size_t>(m)], kPositions) << "receiver " << i << " from " << m;
        }
    }
}

TEST(IoLoops, AClientThatStopsReadingIsDroppedOnceWhatItHasNotTakenPassesTheLimit) {
    // Budgets out of the way: only the output limit stands between the flood and the reader.
    e2e_support::Server server(
        "[network]\nio_threads=2\n[limits]\nmax_output_bytes=262144\np2p_rate=1000000\np2p_burst=1000000\n"
        "p2p_relay_bytes_per_second=1000000000000\np2p_relay_bytes_burst=1000000000000\n");
    ASSERT_GT(server.port(), 0);
    auto sender = member(server.port(), "Flooder", "STALL");
    auto reader = member(server.port(), "Sleeper", "STALL");
    ASSERT_NE(sender, nullptr);
    ASSERT_NE(reader, nullptr);
    reader->drain(100ms);

    // Peer messages of 60,000 bytes to the reader alone, far past what the kernel's buffers
    // take for a reader that never reads.
    constexpr uint8_t kReader = 3;
    wire::Writer def;
    wire::write_player_cache_definition(def, kReader, player_id_of(*reader));
    sender->send(Bytes(def.span().begin(), def.span().end()));
    wire::Writer body;
    body.u8(kReader);
    body.u8(1);
    body.u8(1);
    wire::write_compact(body, wire::CompactValue::of(std::string(60'000, 'x')), 1);
    const Bytes frame = test_support::framed(wire::msg_p2p, body);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::string log;
    for (int sent = 0; std::chrono::steady_clock::now() < deadline && sent < 2000; ++sent) {
        sender->send(frame);
        if (sent % 50 == 49) {
            log = server.log_text();
            if (log.find("output backlog") != std::string::npos) break;
        }
    }
    EXPECT_NE(log.find("output backlog"), std::string::npos) << "the reader's output grows without bound";
    EXPECT_TRUE(reader->wait_closed(20s)) << "the reader was not dropped";
    EXPECT_FALSE(sender->closed());
    wire::Writer version;
    version.f64(1.0);
    const size_t from = sender->seen.size();
    sender->send(wire::msg_version, version);
    EXPECT_GE(sender->wait_for(wire::msg_update_none, 10s, static_cast<long>(from)), 0) << "the sender is no longer served";
}

TEST(IoLoops, ABurstFarLargerThanOneReadIsServedToItsEndThoughNothingFollowsIt) {
    // One loop, so that the burst waits in the kernel while that loop serves the first reads.
    e2e_support::Server server("[network]\nio_threads=1\n");
    ASSERT_GT(server.port(), 0);
    Client c(server.port());
    ASSERT_TRUE(c.login_guest("Burster"));
    c.drain(50ms);
    // Version checks, each answered, in one write of some 300 KiB; then the client only reads.
    constexpr int kChecks = 25'000;
    wire::Writer version;
    version.f64(1.0);
    const Bytes one = test_support::framed(wire::msg_version, version);
    Bytes burst;
    for (int k = 0; k < kChecks; ++k) burst.insert(burst.end(), one.begin(), one.end());
    const size_t from = c.seen.size();
    c.send(burst);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (c.count(wire::msg_update_none, from) < kChecks && !c.closed() && std::chrono::steady_clock::now() < deadline)
        c.drain(20ms);
    EXPECT_EQ(c.count(wire::msg_update_none, from), kChecks) << "the end of the burst was never read";
    EXPECT_FALSE(c.closed());
}

} // namespace
