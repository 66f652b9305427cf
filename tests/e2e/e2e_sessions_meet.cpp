// End to end: players meet in sessions. A creates the planet session MOON1, B finds
// it by tag in the list the server pushes and joins; C creates the same tag in the
// same frame and lands in the same session; everyone holds the others' records; the
// records go as players leave, and the emptied session leaves the list.
#include "e2e_sessions_helpers.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e_sess;

bool holds(Player& p, Player& other) { return p.o().__player.contains(other.id()); }

TEST(E2ESessions, PlayersMeetOnAPlanetByItsTag) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob"), c(server.port(), "TL_carol");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(c.login());

    service::orb_session_create_ext(a.o(), 1, "MOON1");
    ASSERT_TRUE(run_all({&a, &c}, [&] { return listed_session(c.o(), "MOON1") > 0; }))
        << "a client logged in hears of the new session";
    // B logs in afterwards and finds it in the list its login brings.
    ASSERT_TRUE(b.login());
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return listed_session(b.o(), "MOON1") > 0; }));
    const double moon = listed_session(b.o(), "MOON1");
    EXPECT_EQ(service::orb_session_type(b.o(), moon), 1);
    EXPECT_EQ(service::orb_session_player_count(b.o(), moon), 1);
    ASSERT_TRUE(run_all({&a}, [&] { return service::orb_session_current_id(a.o()) == moon; }));

    // B joins by id while C creates the same tag (in other letter case) in the same frame.
    service::orb_session_join(b.o(), moon);
    service::orb_session_create_ext(c.o(), 1, "moon1");
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] {
        return holds(a, b) && holds(a, c) && holds(b, a) && holds(b, c) && holds(c, a) && holds(c, b);
    })) << "each holds the others' records";
    EXPECT_EQ(service::orb_session_current_id(b.o()), moon);
    EXPECT_EQ(service::orb_session_current_id(c.o()), moon) << "C landed in the same session";
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return service::orb_session_player_count(a.o(), moon) == 3; }));
    EXPECT_EQ(service::orb_session_count(a.o()), 1) << "one session, not two";
    EXPECT_EQ(a.o().__player.at(b.id()).name, "TL_bob");

    // C goes to its own menu (a private session): A and B drop C's record.
    service::orb_session_create_ext(c.o(), 0, "<Menu>");
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return !holds(a, c) && !holds(b, c) && !holds(c, a) && !holds(c, b); }));
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return service::orb_session_count(a.o()) == 2; }));
    const double menu = listed_session(a.o(), "<Menu>");
    EXPECT_EQ(service::orb_session_type(a.o(), menu), 0);
    EXPECT_EQ(service::orb_session_id(a.o(), 0), moon) << "the fullest first";

    // A logs out, B disconnects: the planet session goes.
    service::orb_logout(a.o());
    ASSERT_TRUE(run_all({&b, &c}, [&] { return !holds(b, a); }));
    b.client.game.platform().sockets->destroy(b.o().__socket);
    ASSERT_TRUE(run_all({&c}, [&] { return listed_session(c.o(), "MOON1") < 0; })) << "the emptied session went";
    EXPECT_EQ(service::orb_session_count(c.o()), 1);
}

TEST(E2ESessions, MenuSessionsArePrivate) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    service::orb_session_create_ext(a.o(), 0, "<Menu>");
    service::orb_session_create_ext(b.o(), 0, "<Menu>");
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return service::orb_session_current_id(a.o()) != 0 && service::orb_session_current_id(b.o()) != 0 &&
               service::orb_session_count(a.o()) == 2;
    }));
    EXPECT_NE(service::orb_session_current_id(a.o()), service::orb_session_current_id(b.o()));
    // B tries to join A's menu by id: refused, B stays where it was.
    const double b_menu = service::orb_session_current_id(b.o());
    service::orb_session_join(b.o(), service::orb_session_current_id(a.o()));
    ASSERT_TRUE(round_trip({&a, &b}, b));
    EXPECT_EQ(service::orb_session_current_id(b.o()), b_menu);
    EXPECT_FALSE(holds(a, b));
}

} // namespace
