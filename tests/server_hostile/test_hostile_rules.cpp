// The real server against clients that break its rules: writes to restricted store
// sections under another spelling, syncs of numbers outside the sender's window and
// destroys of another's instance; and the sync windows of crowded sessions.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "hostile_client.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;
constexpr int kSyncWindowSizeForTests = 1000;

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
        writer.write_game_number(k.key, 7);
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

// The sync numbers of the frames of id that c received since from (relayed 8 carries
// the sender's player reference first).
std::vector<int> numbers(const Client& c, uint8_t id, size_t from) {
    const size_t at = id == wire::msg_sync_extended ? 1 : 0;
    std::vector<int> out;
    for (size_t i = from; i < c.seen.size(); ++i)
        if (c.seen[i].id == id && c.seen[i].payload.size() >= at + 2)
            out.push_back(c.seen[i].payload[at] | (c.seen[i].payload[at + 1] << 8));
    return out;
}

TEST(HostileRules, NobodyTakesOverOrDestroysAnotherPlayersSyncedInstance) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    Client owner(server.port()), thief(server.port()), watcher(server.port());
    ASSERT_TRUE(owner.login_guest("Owner"));
    ASSERT_TRUE(thief.login_guest("Thief"));
    ASSERT_TRUE(watcher.login_guest("Watcher"));
    for (Client* c : {&owner, &thief, &watcher}) ASSERT_GT(c->enter_session("planet-a"), 0);
    const int mine = owner.window_start() + 1, theirs = thief.window_start() + 1;
    ASSERT_NE(owner.window_start(), thief.window_start());

    size_t from = watcher.seen.size();
    owner.sync(static_cast<uint16_t>(mine));
    ASSERT_GE(watcher.wait_for(wire::msg_sync_extended, 5s), 0);

    // The thief syncs the owner's number, moves it, sets a variable and destroys it; then
    // syncs a number of its own window, which arrives (after whatever was relayed first).
    from = watcher.seen.size();
    thief.sync(static_cast<uint16_t>(mine), 999);
    thief.sync(65500);   // in nobody's window
    wire::Writer move;
    move.u16(static_cast<uint16_t>(mine));
    wire::write_full4d(move, wire::Position4{1, 2, 0, 0});
    thief.send(wire::msg_instance_4d, move);
    thief.destroy(static_cast<uint16_t>(mine));
    thief.sync(static_cast<uint16_t>(theirs));
    ASSERT_GE(watcher.wait_for(wire::msg_sync_extended, 5s, static_cast<long>(from)), 0);
    watcher.drain(200ms);
    EXPECT_EQ(numbers(watcher, wire::msg_sync_extended, from), std::vector<int>{theirs});
    EXPECT_TRUE(numbers(watcher, wire::msg_instance_4d, from).empty());
    EXPECT_TRUE(numbers(watcher, wire::msg_instance_destroy, from).empty()) << "the owner's instance vanished";

    // The owner still speaks for its instance.
    from = watcher.seen.size();
    owner.destroy(static_cast<uint16_t>(mine));
    ASSERT_GE(watcher.wait_for(wire::msg_instance_destroy, 5s, static_cast<long>(from)), 0);
    EXPECT_EQ(numbers(watcher, wire::msg_instance_destroy, from), std::vector<int>{mine});
}

// Sends every message of a step to all clients first, then waits for each answer, so a
// crowd costs one round trip, not one per client.
TEST(HostileRules, AThousandPlayersInAHundredPlanetsHoldDistinctWindowsPerPlanet) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    constexpr int kPlayers = 1000, kPlanets = 100;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kPlayers; ++i) {
        clients.push_back(std::make_unique<Client>(server.port()));
        ASSERT_GE(clients.back()->window_start(), 0) << i;
    }
    for (int i = 0; i < kPlayers; ++i) clients[i]->send(test_support::guest_login("P" + std::to_string(i)));
    for (int i = 0; i < kPlayers; ++i) ASSERT_GE(clients[i]->wait_for(wire::msg_login, 20s, 0), 0) << i;
    // Ten or eleven players a planet, mixed so that players who arrived 65 apart (who were
    // handed the same first window) meet.
    auto planet = [](int i) { return (i * 37 + i / 13) % kPlanets; };
    std::vector<size_t> marks(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        marks[i] = clients[i]->seen.size();
        wire::Writer w;
        w.u8(1);
        w.string("planet-" + std::to_string(planet(i)));
        clients[i]->send(wire::msg_session, w);
    }
    std::map<int, std::vector<int>> windows;   // session -> the windows of its members
    for (int i = 0; i < kPlayers; ++i) {
        Client& c = *clients[i];
        const int at = c.wait_for(wire::msg_session, 20s, static_cast<long>(marks[i]));
        ASSERT_GE(at, 0) << i;
        const auto& p = c.seen[static_cast<size_t>(at)].payload;
        windows[p[0] | (p[1] << 8)].push_back(c.window_start());
    }
    EXPECT_EQ(windows.size(), static_cast<size_t>(kPlanets));
    for (const auto& [session, list] : windows) {
        const std::set<int> distinct(list.begin(), list.end());
        EXPECT_EQ(distinct.size(), list.size()) << "two players of session " << session << " share a window";
        for (int w : list) EXPECT_TRUE(w >= 0 && w % kSyncWindowSizeForTests == 0 && w + 999 <= 65535) << w;
    }
}

TEST(HostileRules, ASessionWhoseWindowsAreAllHeldRefusesTheNextJoinerWithALogLine) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    constexpr int kWindows = 65;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i <= kWindows; ++i) {
        clients.push_back(std::make_unique<Client>(server.port()));
        ASSERT_TRUE(clients.back()->login_guest("Crowd" + std::to_string(i)));
    }
    std::set<int> held;
    for (int i = 0; i < kWindows; ++i) {
        ASSERT_GT(clients[i]->enter_session("crowded"), 0) << i;
        held.insert(clients[i]->window_start());
    }
    EXPECT_EQ(held.size(), static_cast<size_t>(kWindows));
    Client& last = *clients[kWindows];
    wire::Writer w;
    w.u8(1);
    w.string("crowded");
    const size_t from = last.seen.size();
    last.send(wire::msg_session, w);
    EXPECT_LT(last.wait_for(wire::msg_session, 1s, static_cast<long>(from)), 0) << "joined a session of shared windows";
    EXPECT_NE(server.log_text().find("sync windows are held by its members"), std::string::npos);
    // Once a member leaves, the joiner gets the window it freed.
    const int freed = clients[0]->window_start();
    clients[0].reset();
    last.drain(300ms);
    EXPECT_GT(last.enter_session("crowded"), 0);
    EXPECT_EQ(last.window_start(), freed);
}

} // namespace
