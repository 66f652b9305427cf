// The real server against clients that break its rules: writes to restricted store
// sections under another spelling.
#include <gtest/gtest.h>

#include "hostile_client.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;

void write_game_store(Client& c, const std::string& key, double value) {
    wire::Writer w;
    w.u8(1);   // an inline number entry
    w.string(key);
    w.f64(value);
    c.send(wire::msg_ini_game_value, w);
}

TEST(HostileRules, RestrictedSectionsHoldWhateverTheirSpelling) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    Client writer(server.port()), watcher(server.port());
    ASSERT_TRUE(writer.login_guest("Writer"));
    ASSERT_TRUE(watcher.login_guest("Watcher"));

    struct Case {
        const char* key;
        bool allowed;
    };
    const Case cases[] = {
        {"system>motd", false},   {"System>motd", false},        {"SYSTEM>motd", false},
        {" system>motd", false},  {"system\t>motd", false},      {"LOCKED>x", false},
        {"locked>x", false},      {"QK5M3TZV9PBXN4C>x", false},  {" qk5m3tzv9pbxn4c >x", false},
        {"systems>motd", true},   {"my system>motd", true},
    };
    for (const Case& k : cases) {
        const size_t from_writer = writer.seen.size(), from_watcher = watcher.seen.size();
        write_game_store(writer, k.key, 7);
        // A refused write puts the writer's mirror right (18: the key is absent); an
        // accepted one reaches the others (14).
        if (k.allowed) {
            EXPECT_GE(watcher.wait_for(wire::msg_ini_game_value, 5s, static_cast<long>(from_watcher)), 0) << k.key;
            EXPECT_EQ(writer.count(wire::msg_ini_game_delete, from_writer), 0) << k.key;
        } else {
            EXPECT_GE(writer.wait_for(wire::msg_ini_game_delete, 5s, static_cast<long>(from_writer)), 0) << k.key;
            EXPECT_EQ(watcher.count(wire::msg_ini_game_value, from_watcher), 0) << k.key;
        }
    }
}

} // namespace
