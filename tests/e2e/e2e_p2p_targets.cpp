// End to end: peer messages. A and B are on MOON1, C on MARS, D logged in on no
// planet. A message to target 0 reaches A and B (the sender too), one to B's id only
// B, one to -1 everyone logged in; each carries A's id as its sender and its values
// as sent.
#include "e2e_sessions_helpers.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e_sess;

TEST(E2EPeerMessages, EachTargetReachesItsPlayers) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob"), c(server.port(), "TL_carol"),
        d(server.port(), "TL_dave");
    for (Player* p : {&a, &b, &c, &d}) ASSERT_TRUE(p->login()) << p->name;
    service::orb_session_create_ext(a.o(), 1, "MOON1");
    service::orb_session_create_ext(b.o(), 1, "MOON1");
    service::orb_session_create_ext(c.o(), 1, "MARS");
    ASSERT_TRUE(run_all({&a, &b, &c, &d}, [&] {
        return a.o().__player.contains(b.id()) && b.o().__player.contains(a.id()) &&
               service::orb_session_current_id(c.o()) != 0;
    }));

    struct Case {
        const char* what;
        int kind;
        int64_t target;
        std::vector<Player*> receivers;
    };
    const std::vector<Case> cases = {
        {"target 0: the session, the sender included", 3, 0, {&a, &b}},
        {"B's id: only B", 11, b.id(), {&b}},
        {"-1: everyone logged in, the sender included", 21, -1, {&a, &b, &c, &d}},
    };
    const std::vector<rt::Value> values = {std::string("`2hello"), 5.0, -1.5, std::string("")};
    for (const auto& k : cases) {
        service::orb_p2p_send(a.o(), k.kind, k.target, values);
        // Once each player's own marker is back, anything for it sent before has arrived.
        for (Player* p : {&a, &b, &c, &d}) ASSERT_TRUE(round_trip({&a, &b, &c, &d}, *p)) << k.what;
        for (Player* p : {&a, &b, &c, &d}) {
            const auto got = p->received(k.kind);
            const bool expected = std::find(k.receivers.begin(), k.receivers.end(), p) != k.receivers.end();
            ASSERT_EQ(got.size(), expected ? 1u : 0u) << k.what << " at " << p->name;
            if (!expected) continue;
            EXPECT_EQ(got[0].sender, a.id()) << k.what << ": stamped with the sender";
            EXPECT_EQ(got[0].values, values) << k.what;
        }
    }
}

TEST(E2EPeerMessages, BurstsArriveInOrderAndOthersStayConnected) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "TL_alice"), b(server.port(), "TL_bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    service::orb_session_create_ext(a.o(), 1, "MOON1");
    service::orb_session_create_ext(b.o(), 1, "MOON1");
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.o().__player.contains(b.id()); }));
    // 200 messages in one frame go out in one flush and arrive in the order sent.
    for (int i = 0; i < 200; ++i) service::orb_p2p_send(a.o(), 2, 0, {static_cast<double>(i), std::string(40, 'x')});
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.received(2).size() == 200 && a.received(2).size() == 200; }))
        << b.received(2).size() << " at B, " << a.received(2).size() << " at A";
    const auto got = b.received(2);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(got[static_cast<size_t>(i)].values.at(0).number(), i);

    // A message with a value the client cannot have written ends only its sender.
    Player e(server.port(), "TL_eve");
    ASSERT_TRUE(e.login());
    service::orb_session_create_ext(e.o(), 1, "MOON1");
    ASSERT_TRUE(run_all({&a, &b, &e}, [&] { return b.o().__player.contains(e.id()); }));
    service::XRelay_preparesend(e.o());
    service::XOrb_cache_player_write(e.o(), e.o()._b, 0);
    e.o()._b.u8(2);
    e.o()._b.u8(3);   // three values announced, one given
    e.o()._b.u8(0xC5);
    service::XRelay_send(e.o(), wire::msg_p2p);
    ASSERT_TRUE(run_all({&a, &b, &e}, [&] { return !b.o().__player.contains(e.id()); })) << "E was dropped";
    ASSERT_TRUE(round_trip({&a, &b}, b));
    EXPECT_EQ(b.received(2).size(), 200u) << "nothing of E's reached B";
    EXPECT_EQ(service::orb_info_isconnected(b.o()), 1);
}

} // namespace
