// Sessions on the server: create and join by tag, private sessions, moves with their
// presence, leaving by logout and disconnect, and the session list push.
#include "hub_fixture.h"

#include "server/sessions.h"

#include <asio.hpp>

namespace sess_test {
namespace {

using Sessions = HubTest;

TEST_F(Sessions, TypeOneTagJoinsTheExistingSessionIgnoringCase) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    TestClient& c = player("TL_carol");

    a.create_session(1, "MOON1");
    const auto a_frames = a.drain();
    const auto moon = TestClient::session_answer(a_frames);
    ASSERT_TRUE(moon.has_value());
    EXPECT_NE(*moon, 0);
    auto list = last_list(b.drain());
    ASSERT_TRUE(list.has_value()) << "every logged-in client hears of the new session";
    EXPECT_EQ(*list, (std::vector<ListedSession>{{*moon, 1, 1, "MOON1"}}));
    c.drain();

    // Both arrive "at the same moment": two requests before anyone reads an answer.
    b.create_session(1, "moon1");
    c.create_session(1, "Moon1");
    const auto b_frames = b.drain();
    const auto c_frames = c.drain();
    const auto a_after = a.drain();
    EXPECT_EQ(TestClient::session_answer(b_frames), moon);
    EXPECT_EQ(TestClient::session_answer(c_frames), moon);

    EXPECT_EQ(presences(a, a_after), (std::vector<PresenceEvent>{{0, b.player_id, "TL_bob"}, {0, c.player_id, "TL_carol"}}));
    EXPECT_EQ(presences(b, b_frames),
              (std::vector<PresenceEvent>{{2, a.player_id, "TL_alice"}, {0, c.player_id, "TL_carol"}}));
    EXPECT_EQ(presences(c, c_frames),
              (std::vector<PresenceEvent>{{2, a.player_id, "TL_alice"}, {2, b.player_id, "TL_bob"}}));
    list = last_list(c_frames);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<ListedSession>{{*moon, 1, 3, "MOON1"}}));
    EXPECT_EQ(server::session_members(*hub_, a.conn, true).size(), 3u);
}

TEST_F(Sessions, OtherTypesArePrivate) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    a.create_session(0, "<Menu>");
    b.create_session(0, "<Menu>");
    const auto sa = TestClient::session_answer(a.drain());
    const auto b_frames = b.drain();
    const auto sb = TestClient::session_answer(b_frames);
    ASSERT_TRUE(sa && sb);
    EXPECT_NE(*sa, *sb) << "each create of a type-0 session makes a new one";
    EXPECT_TRUE(presences(b, b_frames).empty());

    b.join_session(*sa);
    EXPECT_FALSE(TestClient::session_answer(b.drain()).has_value()) << "nobody joins a private session by id";
    EXPECT_EQ(server::current_session(*hub_, b.conn), *sb);
    EXPECT_TRUE(a.take(wire::msg_player_presence).empty());

    // A type-1 session of the same tag is a different session.
    TestClient& c = player("TL_carol");
    c.create_session(1, "<Menu>");
    const auto sc = TestClient::session_answer(c.drain());
    ASSERT_TRUE(sc);
    EXPECT_NE(*sc, *sa);
    EXPECT_NE(*sc, *sb);
}

TEST_F(Sessions, MovingTellsBothSessionsAndTheMover) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    TestClient& m = player("TL_mover");
    a.create_session(1, "OLD");
    b.create_session(1, "NEW");
    const auto old_id = TestClient::session_answer(a.drain());
    const auto new_id = TestClient::session_answer(b.drain());
    m.create_session(1, "OLD");
    m.drain();
    a.drain();

    m.join_session(*new_id);
    const auto m_frames = m.drain();
    EXPECT_EQ(TestClient::session_answer(m_frames), new_id);
    EXPECT_EQ(presences(m, m_frames), (std::vector<PresenceEvent>{{3, a.player_id, ""}, {2, b.player_id, "TL_bob"}}));
    EXPECT_EQ(presences(a, a.drain()), (std::vector<PresenceEvent>{{3, m.player_id, ""}}));
    const auto b_frames = b.drain();
    EXPECT_EQ(presences(b, b_frames), (std::vector<PresenceEvent>{{0, m.player_id, "TL_mover"}}));
    const auto list = last_list(b_frames);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<ListedSession>{{*new_id, 1, 2, "NEW"}, {*old_id, 1, 1, "OLD"}}))
        << "the fullest first";

    // Joining the session one is in changes nothing but answers the id.
    m.join_session(*new_id);
    const auto again = m.drain();
    EXPECT_EQ(TestClient::session_answer(again), new_id);
    EXPECT_TRUE(presences(m, again).empty());
    EXPECT_TRUE(b.take(wire::msg_player_presence).empty());
}

TEST_F(Sessions, LeavingByLogoutOrDisconnectRemovesEmptiedSessions) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    a.create_session(1, "MOON1");
    const auto moon = TestClient::session_answer(a.drain());
    b.create_session(1, "MOON1");
    b.drain();
    a.drain();

    b.send(wire::msg_disconnect);   // logout
    EXPECT_EQ(presences(a, a.drain()), (std::vector<PresenceEvent>{{1, b.player_id, ""}}));
    EXPECT_EQ(server::current_session(*hub_, b.conn), 0);

    TestClient& c = player("TL_carol");
    c.drain();
    a.conn.transport_closed("gone");
    const auto c_frames = c.drain();
    EXPECT_TRUE(presences(c, c_frames).empty()) << "carol was not in the session";
    const auto list = last_list(c_frames);
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty()) << "the emptied session went";
    EXPECT_EQ(server::find_session(*hub_, *moon), nullptr);
}

TEST_F(Sessions, ListGoesToEveryLoginFullestFirstAndAtMost255) {
    // On an event loop the pushes of a burst of moves wait for the end of the turn: one
    // list per client instead of one per move (which also keeps this test quick).
    asio::io_context io;
    hub_->io = &io;
    // 260 private sessions of one player each, then one of three players.
    for (int i = 0; i < 260; ++i) quick_player("TL_p" + std::to_string(i), 1000 + i).create_session(0, "<Menu>");
    TestClient& x = quick_player("TL_x", 2001);
    TestClient& y = quick_player("TL_y", 2002);
    TestClient& z = quick_player("TL_z", 2003);
    x.create_session(1, "BIG");
    y.create_session(1, "BIG");
    z.create_session(1, "BIG");

    // The login itself pushes the list.
    TestClient& fresh = client();
    wire::Writer w;
    w.u8(0);
    w.string("TL_fresh");
    fresh.send(wire::msg_login, w);
    const auto list = last_list(fresh.drain());
    ASSERT_TRUE(list.has_value()) << "a login gets the list at once";
    ASSERT_EQ(list->size(), 255u);
    EXPECT_EQ(list->front().tag, "BIG");
    EXPECT_EQ(list->front().players, 3);
    for (size_t i = 1; i < list->size(); ++i) EXPECT_EQ((*list)[i].players, 1);

    TestClient& p0 = *clients_.front();
    p0.drain();
    io.poll();
    EXPECT_EQ(p0.take(wire::msg_session_list).size(), 1u) << "one push for the whole burst";
    // Everyone leaves while the loop is still there, so their leaves coalesce too.
    clients_.clear();
    hub_->io = nullptr;
}

TEST_F(Sessions, ListPushIsAtMostOneAnIntervalAndOnlyWhenChanged) {
    hub_->settings().session_list_interval_ms = 100;
    asio::io_context io;
    hub_->io = &io;
    TestClient& a = quick_player("TL_a", 3001);
    TestClient& b = quick_player("TL_b", 3002);
    a.create_session(1, "MOON");
    io.poll();
    const auto first = last_list(b.drain());
    ASSERT_TRUE(first.has_value()) << "the first change goes out at the end of the turn";
    a.drain();

    b.create_session(1, "MOON");
    io.poll();
    EXPECT_TRUE(b.take(wire::msg_session_list).empty()) << "the next waits for the rest of the interval";
    io.restart();
    io.run_one_for(std::chrono::seconds(10));
    const auto second = last_list(b.drain());
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ(second->front().players, 2);
    a.drain();

    // b leaves for another planet and comes back within one interval: the list is what
    // everyone got last, so nobody gets it again.
    b.create_session(1, "SUN");
    b.create_session(1, "MOON");
    io.restart();
    io.run_one_for(std::chrono::seconds(10));
    EXPECT_TRUE(a.take(wire::msg_session_list).empty());
    EXPECT_TRUE(b.take(wire::msg_session_list).empty());
    clients_.clear();
    hub_->io = nullptr;
}

TEST_F(Sessions, RefusedRequestsChangeNothing) {
    TestClient& a = player("TL_alice");
    TestClient anon(*hub_);   // connected, never logged in
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const std::vector<Case> cases = {
        {"tag of 256 bytes", [&] { a.create_session(1, std::string(256, 'x')); }},
        {"join of an unknown id", [&] { a.join_session(4321); }},
        {"join of id 0", [&] { a.join_session(0); }},
        {"create before login", [&] { anon.create_session(1, "MOON1"); }},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_FALSE(TestClient::session_answer(a.drain()).has_value()) << c.what;
        EXPECT_FALSE(TestClient::session_answer(anon.drain()).has_value()) << c.what;
        EXPECT_TRUE(a.conn.is_open()) << c.what;
        EXPECT_TRUE(anon.conn.is_open()) << c.what;
    }
    EXPECT_EQ(server::current_session(*hub_, a.conn), 0);
    // A tag of exactly 255 bytes is fine.
    a.create_session(1, std::string(255, 'x'));
    EXPECT_TRUE(TestClient::session_answer(a.drain()).has_value());
    // A create cut short is a bad frame of that connection only.
    anon.send(wire::msg_session, wire::Writer());
    EXPECT_TRUE(anon.conn.is_closed());
    EXPECT_TRUE(a.conn.is_open());
}

TEST_F(Sessions, PresenceCarriesTheMemberStateFromItsFamily) {
    std::vector<std::pair<uint64_t, uint64_t>> calls;   // (to, about)
    server::set_member_state_writer(*hub_, [&](server::Connection& to, server::Connection& member) {
        calls.emplace_back(to.id(), member.id());
    });
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    a.create_session(1, "MOON1");
    b.create_session(1, "MOON1");
    EXPECT_EQ(calls, (std::vector<std::pair<uint64_t, uint64_t>>{{b.conn.id(), a.conn.id()}, {a.conn.id(), b.conn.id()}}));
}

} // namespace
} // namespace sess_test
