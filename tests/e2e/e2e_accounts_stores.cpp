// End to end: a game-store write of one client reaches the other client's mirror; a
// player-store value survives a logout, a client restart and a server restart; globals
// are relayed and pushed at login; a refused write is put right in the writer's mirror.
#include "e2e_accounts_helpers.h"
#include "service/orb_globals.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e_accounts;

// Waits until the server has answered a request sent after everything c sent so far.
bool served(Client& c, const std::string& probe) {
    service::orb_login_player_has_account(c.o(), probe);
    return c.run_until([&] { return service::orb_login_player_has_account(c.o(), probe) != -1; });
}

TEST(E2EStores, GameStoreWriteReachesTheOtherMirror) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client a(server.port()), b(server.port());
    ASSERT_EQ(make_and_login(a, "TL_alice", "secret1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);

    EXPECT_EQ(service::orb_ini_game_write(a.o(), "planet", "earth", "TL_alice"), 0);
    EXPECT_EQ(service::orb_ini_game_read(a.o(), "planet", "earth"), rt::Value("TL_alice")) << "the writer's mirror at once";
    a.frame();   // frame 1: the write leaves with this frame's flush
    // The server relays to B before it serves A's next request, so once that is answered
    // B's copy is on its way and B's next frame (frame 2) applies it.
    ASSERT_TRUE(served(a, "TL_probe0"));
    b.frame();
    EXPECT_EQ(service::orb_ini_game_read(b.o(), "planet", "earth"), rt::Value("TL_alice"))
        << "in B's mirror by the second frame";
    ASSERT_TRUE(b.run_until([&] { return service::orb_ini_game_exists(b.o(), "planet", "earth") == 1; }));

    service::orb_ini_game_delete(a.o(), "planet", "earth");
    a.frame();
    ASSERT_TRUE(b.run_until([&] { return service::orb_ini_game_exists(b.o(), "planet", "earth") == 0; }));

    // A restricted section refuses a player; the server puts the writer's mirror right.
    service::orb_ini_game_write(a.o(), "system", "maintenance", 1.0);
    EXPECT_EQ(service::orb_ini_game_exists(a.o(), "system", "maintenance"), 1);
    ASSERT_TRUE(a.run_until([&] { return service::orb_ini_game_exists(a.o(), "system", "maintenance") == 0; }));
    ASSERT_TRUE(served(b, "TL_probe"));
    EXPECT_EQ(service::orb_ini_game_exists(b.o(), "system", "maintenance"), 0) << "never reached the others";
}

TEST(E2EStores, GlobalsAreRelayedAndPushedAtLogin) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client a(server.port()), b(server.port());
    ASSERT_EQ(make_and_login(a, "TL_alice", "secret1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);
    service::orb_global_set(a.o(), "weather", "rain");
    service::orb_global_set(a.o(), "season", 3.5);
    ASSERT_TRUE(e2e_support::run_all_until({&a, &b}, [&] { return service::orb_global_exists(b.o(), "season") == 1; }));
    EXPECT_EQ(service::orb_global_get_string(b.o(), "weather"), "rain");
    EXPECT_EQ(service::orb_global_get_real(b.o(), "season"), 3.5);
    Client c(server.port());
    ASSERT_EQ(make_and_login(c, "TL_carol", "secret1"), 0);
    EXPECT_EQ(service::orb_global_get_string(c.o(), "weather"), "rain") << "pushed before the login result";
}

TEST(E2EStores, PlayerStoreSurvivesLogoutClientRestartAndServerRestart) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    {
        Client a(server.port());
        ASSERT_EQ(make_and_login(a, "TL_alice", "secret1"), 0);
        service::orb_ini_player_write(a.o(), "status", "gems", 250.0);
        service::orb_ini_player_write(a.o(), "status", "level", "5");
        ASSERT_TRUE(served(a, "TL_probe1"));
        service::orb_logout(a.o());
        EXPECT_EQ(service::orb_ini_player_exists(a.o(), "status", "gems"), 0) << "logout empties the player mirror";
        ASSERT_EQ(login(a, "TL_alice", "secret1"), 0);
        EXPECT_EQ(service::orb_ini_player_read(a.o(), "status", "gems"), rt::Value(250.0)) << "after a logout";
    }
    {
        Client fresh(server.port());   // the client restarted: nothing of before in memory
        ASSERT_EQ(login(fresh, "TL_alice", "secret1"), 0);
        EXPECT_EQ(service::orb_ini_player_read(fresh.o(), "status", "gems"), rt::Value(250.0)) << "after a client restart";
        service::orb_ini_player_write(fresh.o(), "status", "gems", 300.0);
        ASSERT_TRUE(served(fresh, "TL_probe2"));
    }
    server.stop();
    ASSERT_TRUE(server.start());
    Client after(server.port());
    ASSERT_EQ(login(after, "TL_alice", "secret1"), 0);
    EXPECT_EQ(service::orb_ini_player_read(after.o(), "status", "gems"), rt::Value(300.0)) << "after a server restart";
    EXPECT_EQ(service::orb_ini_player_read(after.o(), "status", "level"), rt::Value("5")) << "a text stays a text";
}

} // namespace
