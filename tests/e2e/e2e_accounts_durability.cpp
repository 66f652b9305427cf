// End to end: a client writes store values, globals and a data block while the server is killed with
// SIGKILL at random points; after each restart every write that the server had answered
// a later request for is there, and the database passes PRAGMA integrity_check.
#include "e2e_accounts_helpers.h"
#include "service/orb_bdb.h"
#include "service/orb_globals.h"
#include "service/orb_social.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace {

using namespace e2e_accounts;

std::string integrity(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return result;
}

TEST(E2EDurability, AnsweredWritesSurviveSigkill) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int next_value = 0;       // values written so far: 0 .. next_value-1
    int acknowledged = 0;     // values whose write the server answered a later request for
    int block_next = 0;       // u32 values written into block 7 at 4 * i: 0 .. block_next-1
    int block_acknowledged = 0;
    int globals_acknowledged = 0;   // "last" values sent before an answered request
    constexpr int32_t kBlock = 7;
    {
        Client c(server.port());
        ASSERT_EQ(make_and_login(c, "TL_alice", "secret1"), 0);
    }
    for (int round = 0; round < 4; ++round) {
        Client c(server.port());
        ASSERT_EQ(login(c, "TL_alice", "secret1"), 0) << "round " << round;
        // Every acknowledged write of the rounds before is there.
        for (int v = 0; v < acknowledged; ++v) {
            ASSERT_EQ(service::orb_ini_player_read(c.o(), "k", std::to_string(v)), rt::Value(static_cast<double>(v)))
                << "player-store value " << v << " of " << acknowledged << " lost, round " << round;
            ASSERT_EQ(service::orb_ini_game_read(c.o(), "g", std::to_string(v)), rt::Value(std::to_string(v)))
                << "game-store value " << v << " lost, round " << round;
        }
        if (globals_acknowledged > 0) {
            EXPECT_GE(service::orb_global_get_real(c.o(), "last"), globals_acknowledged - 1) << "round " << round;
        }
        const auto opened = c.script("on_block", [](const service::ScriptCall&) {});
        if (block_acknowledged > 0) {
            service::orb_bdb_open(c.o(), kBlock, false, static_cast<double>(opened));
            ASSERT_TRUE(c.run_until([&] { return c.o().__bdb_cache[kBlock].opened == 1; })) << "round " << round;
            for (int v = 0; v < block_acknowledged; ++v) {
                service::orb_bdb_seek(c.o(), kBlock, 4 * v);
                ASSERT_EQ(service::orb_bdb_read_real(c.o(), kBlock, service::bdb_u32), v)
                    << "block value " << v << " of " << block_acknowledged << " lost, round " << round;
            }
            service::orb_bdb_close(c.o(), kBlock);
        }
        bool block_asked = false;
        int globals_sent = globals_acknowledged;   // what this round's earlier frames sent of "last"

        // A friend request is answered in order after the writes before it.
        // A global set is queued and goes out in the frame's step, after the request of
        // that frame: a request answers for the globals sent by the frames before it.
        struct Mark {
            int values, block_values, global_values;
        };
        std::vector<Mark> pending_marks;   // the counts at each request, oldest first
        const auto s = c.script("on_friend_answer", [&](const service::ScriptCall&) {
            if (!pending_marks.empty()) {
                acknowledged = std::max(acknowledged, pending_marks.front().values);
                block_acknowledged = std::max(block_acknowledged, pending_marks.front().block_values);
                globals_acknowledged = std::max(globals_acknowledged, pending_marks.front().global_values);
                pending_marks.erase(pending_marks.begin());
            }
        });
        // A round ends after a random number of frames, but on a busy machine the block's lock
        // may take longer than that to arrive: the round goes on (bounded) until some block
        // write has been answered, so the story always has block writes to check.
        const int frames = std::uniform_int_distribution<int>(5, 60)(rng);
        for (int f = 0; f < frames || (block_acknowledged == 0 && f < 900); ++f) {
            const int writes = std::uniform_int_distribution<int>(1, 4)(rng);
            for (int w = 0; w < writes; ++w, ++next_value) {
                service::orb_ini_player_write(c.o(), "k", std::to_string(next_value), static_cast<double>(next_value));
                service::orb_ini_game_write(c.o(), "g", std::to_string(next_value), std::to_string(next_value));
                service::orb_global_set(c.o(), "last", static_cast<double>(next_value));
            }
            // The block: written and closed (sent back, lock released) whenever it is open
            // with its lock, then asked for again.
            service::OrbBlock& b = c.o().__bdb_cache[kBlock];
            if (block_asked && b.opened && b.locked) {
                for (int w = 0; w < writes; ++w, ++block_next) {
                    service::orb_bdb_seek(c.o(), kBlock, 4 * block_next);
                    service::orb_bdb_write_real(c.o(), kBlock, service::bdb_u32, block_next);
                }
                service::orb_bdb_close(c.o(), kBlock);
                block_asked = false;
            }
            if (!block_asked && !b.opened) {
                service::orb_bdb_open(c.o(), kBlock, true, static_cast<double>(opened));
                block_asked = true;
            }
            service::orb_friend_send_request(c.o(), "TL_nobody", static_cast<double>(s));
            pending_marks.push_back({next_value, block_next, globals_sent});
            c.frame();
            globals_sent = next_value;
        }
        server.kill();
        // What arrived before the kill still counts as answered.
        for (int i = 0; i < 5; ++i) c.frame();
        ASSERT_EQ(integrity(server.data_dir() / "planets.db"), "ok") << "round " << round;
        ASSERT_TRUE(server.start()) << "round " << round;
        // Writes sent but never answered may or may not be there; the next round writes on
        // from the first value not known to be kept.
        next_value = acknowledged;
        block_next = block_acknowledged;
    }
    EXPECT_GT(acknowledged, 0) << "some writes were answered";
    EXPECT_GT(block_acknowledged, 0) << "some block writes were answered";
}

} // namespace
