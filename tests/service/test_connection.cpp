// Connection behaviour: the connection request, the port fallback, failures, the
// reception of bytes and its buffer growth, configuration.
#include "orb_fixture.h"
#include "service/orb_accounts.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_logout.h"
#include "wire/message_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace orbtest;
using namespace service;

// configure() opens the socket and only queues the request, and step() is what sends it. The
// request takes 52 bytes: two for the size, one for the id and a body of 49. The size field says
// 50 because it counts the id too.
TEST(OrbConnect, RequestIsQueuedAsSpecialFrameAndLeavesWithTheNextFlush) {
    OrbFixture f;
    f.configure();
    EXPECT_EQ(f.orb->__socket_connecting, 1);
    EXPECT_EQ(orb_info_isconnected(*f.orb), 0) << "not connected before the first bytes arrive";
    ASSERT_TRUE(f.sockets->sent.empty()) << "nothing leaves before the step's flush";
    f.step();
    const auto& s = f.sockets->sent;
    ASSERT_GE(s.size(), 52u);
    EXPECT_EQ(s[0], 50);   // u16 size 50
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 1);    // msg_connect
    // Skips the three header bytes, so the reader sees just the 49 bytes of the body.
    wire::Reader r(s.data() + 3, 49);
    EXPECT_DOUBLE_EQ(r.f64(), 2.01);
    EXPECT_EQ(r.u8(), 1);
    EXPECT_TRUE(r.ok());
    // The version report follows the request in the same flush.
    EXPECT_EQ(s[52], 18);  // size 9 → one byte 18
    EXPECT_EQ(s[53], 65);
}

// configure() has already started one attempt. The unchanged write position and the single attempt
// show that orb_connect() returns early while that one is pending.
TEST(OrbConnect, SecondConnectWhileConnectingQueuesNothing) {
    OrbFixture f;
    f.configure();
    const size_t queued = f.orb->__send_buffer.pos;
    orb_connect(*f.orb);
    EXPECT_EQ(f.orb->__send_buffer.pos, queued);
    EXPECT_EQ(f.sockets->attempts.size(), 1u);
}

TEST(OrbConnect, Attempts) {
    struct Row {
        const char* what;
        std::set<int> open;
        bool resolves;
        size_t attempts;
        int connecting;
        bool failed_line;
    };
    // The first port is 25500 and the fallback is 110. A connecting value of 1 means the socket
    // opened and the service's first bytes are still awaited. An unresolved host never reaches
    // connect(), so it makes no attempts and prints no failure line.
    const Row rows[] = {
        {"first port connects", {25500}, true, 1, 1, false},
        {"fallback port connects on a new socket", {110}, true, 2, 1, false},
        {"both ports refuse", {}, true, 2, 0, true},
        {"host does not resolve in any form", {25500}, false, 0, 0, false},
    };
    for (const Row& row : rows) {
        OrbFixture f;
        // configure() would set this, but the test calls orb_connect() directly.
        f.orb->__debugging = 1;
        f.sockets->open_ports = row.open;
        if (!row.resolves) f.sockets->resolves.clear();
        orb_connect(*f.orb);
        EXPECT_EQ(f.sockets->attempts.size(), row.attempts) << row.what;
        EXPECT_EQ(f.orb->__socket_connecting, row.connecting) << row.what;
        EXPECT_EQ(f.orb->__socket_connected, 0) << row.what;
        const bool line = std::find(f.debug.begin(), f.debug.end(), "Socket failed to connect to server!") != f.debug.end();
        EXPECT_EQ(line, row.failed_line) << row.what;
        // Two attempts mean the fallback was tried, and it has to run on a socket of its own
        // instead of reusing the one that was refused.
        if (row.attempts == 2) {
            EXPECT_EQ(f.sockets->attempts[1].port, 110) << row.what;
            EXPECT_NE(f.sockets->attempts[0].socket, f.sockets->attempts[1].socket) << row.what;
            EXPECT_EQ(f.sockets->timeout_ms, 2500);
        }
    }
}

TEST(OrbConnect, LoginWaitingForAFailedConnectionIsAnsweredWith24) {
    for (const bool resolves : {true, false}) {
        const char* what = resolves ? "neither port connects" : "the host does not resolve";
        OrbFixture f;
        f.sockets->open_ports.clear();
        if (!resolves) f.sockets->resolves.clear();
        // Starts at a value no row expects, so a script that is never called cannot pass for an
        // answer.
        int code = -100;
        const ScriptRef s = f.orb->scripts.add("on_login", [&](const ScriptCall& c) {
            code = static_cast<int>(c.args.at(0).number());
            return rt::Value(0.0);
        });
        f.orb->__login_finish_script = s;
        // The login is queued by hand before configure(), because configure() makes the attempt
        // that fails and the login has to be waiting by then.
        XRelay_script_push(*f.orb, script_queued_login);
        f.configure();
        f.step();
        EXPECT_EQ(code, 24) << what;
        // The queue must be empty afterwards, or the same login could be answered again later.
        EXPECT_TRUE(f.orb->__socket_script_queue.empty()) << what;
    }
}

// No step runs here, so nothing is parsed and the write position shows just how much arrived. The
// first 3000 bytes take the buffer from 512 to 4096. The next 1096 fill it exactly, and it still
// grows to 6144, so there is always room past the write position.
TEST(OrbNetwork, ReceiveBufferGrowsInSteps) {
    OrbFixture f;
    f.configure();
    EXPECT_EQ(f.orb->_rr.size(), 512u);
    f.receive(std::vector<uint8_t>(3000, 0x02));
    EXPECT_EQ(f.orb->_rr.size(), 4096u);
    EXPECT_EQ(f.orb->_rr.pos, 3000u);
    // The first bytes to arrive, whatever they contain, turn a connecting socket into a connected
    // one.
    EXPECT_EQ(f.orb->__socket_connected, 1);
    EXPECT_EQ(f.orb->__socket_connecting, 0);
    f.receive(std::vector<uint8_t>(1096, 0x02));
    EXPECT_EQ(f.orb->_rr.pos, 4096u);
    EXPECT_EQ(f.orb->_rr.size(), 6144u);
}

TEST(OrbNetwork, OtherSocketsAndNonDataEventsAreIgnored) {
    OrbFixture f;
    f.configure();
    rt::NetworkEvent e;
    // The data is fine here and only the socket number is wrong.
    e.socket = f.orb->__socket + 1;
    e.data = "abc";
    orb_network(*f.orb, e);
    EXPECT_EQ(f.orb->_rr.pos, 0u);
    e.socket = f.orb->__socket;
    // Now the socket is right and the event still carries "abc", so its type alone must keep the
    // bytes out. A connect event does not mark the client as connected either.
    e.type = rt::NetworkEvent::Type::connect;
    orb_network(*f.orb, e);
    EXPECT_EQ(f.orb->_rr.pos, 0u);
    EXPECT_EQ(f.orb->__socket_connected, 0);
}

TEST(OrbNetwork, PeerCloseCountsAsOneLostConnection) {
    // An orderly close (a read of 0 bytes) and a read error both arrive as the disconnect event.
    for (const bool read_error : {false, true}) {
        OrbFixture f;
        f.configure();
        // The connection has to be accepted first, since one that never was does not count as
        // lost.
        f.receive(frame(1));
        rt::NetworkEvent e;
        e.socket = f.orb->__socket;
        e.type = rt::NetworkEvent::Type::disconnect;
        e.succeeded = !read_error;
        orb_network(*f.orb, e);
        // The same event is delivered again, and the count must stay at 1, so the second delivery
        // has to find the connection already closed.
        orb_network(*f.orb, e);
        EXPECT_EQ(f.orb->__socket_connected, 0) << read_error;
        EXPECT_EQ(f.orb->lost_count, 1) << read_error;
        ASSERT_FALSE(f.orb->__actions.empty()) << read_error;
        EXPECT_EQ(f.orb->__actions.back().type, action_disconnect) << read_error;
    }
}

TEST(OrbSettings, NegativePlayerObjectSetsBothToNone) {
    OrbFixture f;
    rt::KindInfo other;
    other.index = 20;
    other.name = "obj_other_player";
    f.game.kinds.add(std::move(other));
    // Kind 20 is a valid other-player object, but the player object is -1, so both are dropped and
    // kind 20 is not made persistent.
    orb_settings(*f.orb, 1.0, 1.0, -1, 20);
    EXPECT_EQ(f.orb->__obj_player, object_none);
    EXPECT_EQ(f.orb->__obj_other_player, object_none);
    EXPECT_FALSE(f.game.kinds.get(20)->persistent);
    EXPECT_EQ(f.orb->__set, 1);
    EXPECT_EQ(f.game.instance_number(f.driver_kind), 1) << "the driver instance is created when none exists";
}

TEST(OrbSettings, OtherPlayerObjectBecomesPersistent) {
    OrbFixture f;
    for (int k : {20, 21}) {
        rt::KindInfo info;
        info.index = k;
        info.name = "kind" + std::to_string(k);
        f.game.kinds.add(std::move(info));
    }
    // Both objects are given this time, so kind 21, the other player's, has its persistent flag
    // switched on.
    orb_settings(*f.orb, 0.2, 1.0, 20, 21);
    EXPECT_EQ(f.orb->__simple_mode, 0);
    EXPECT_TRUE(f.game.kinds.get(21)->persistent);
}

TEST(OrbInit, NonPersistentDriverIsFatal) {
    // The fixture's constructor already runs orb_init(), so the error is recorded before the first
    // check.
    OrbFixture f(false);
    const auto e = f.errors();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.back(), "orb_init(): The Orbline-object should be persistent.");
    EXPECT_TRUE(f.dialogs->fatal_shown());
}

TEST(OrbInit, SecondInitRecreatesStateAndReleasesTheOldSocket) {
    OrbFixture f;
    f.configure();
    f.orb->__name = "someone";
    const int old = f.orb->__socket;
    // A second init must reset the account name and the settings flag, and also destroy the socket
    // it replaces, which would otherwise stay open with nobody holding its number.
    orb_init(*f.orb, f.driver_kind);
    EXPECT_EQ(f.orb->__name, "");
    EXPECT_EQ(f.orb->__set, 0);
    EXPECT_NE(f.orb->__socket, old);
    EXPECT_NE(std::find(f.sockets->destroyed.begin(), f.sockets->destroyed.end(), old), f.sockets->destroyed.end());
}

TEST(OrbNetwork, UnparsedInputBeyondItsBoundDropsTheConnection) {
    OrbFixture f;
    f.configure();
    // The first 6000 bytes fit under 10000. The second 6000 would make 12000, so the connection is
    // dropped and counted as lost before the buffer is enlarged for them.
    f.orb->config.receive_cap = 10000;
    f.receive(std::vector<uint8_t>(6000, 0x03));   // the start of a frame that never completes
    EXPECT_EQ(f.orb->__socket_connected, 1);
    f.receive(std::vector<uint8_t>(6000, 0x03));
    EXPECT_EQ(f.orb->__socket_connected, 0);
    EXPECT_EQ(f.orb->_rr.pos, 0u) << "what was held is let go";
    EXPECT_LE(f.orb->_rr.size(), 8192u) << "and the buffer did not grow past the bound";
    EXPECT_EQ(f.orb->lost_count, 1);
}

TEST(OrbConnect, ReconnectAfterALossStartsAFreshStreamOnAFreshSocket) {
    OrbFixture f;
    f.configure();
    f.step();
    f.receive(frame(1));
    const int old_socket = f.orb->__socket;
    rt::NetworkEvent e;
    e.socket = old_socket;
    e.type = rt::NetworkEvent::Type::disconnect;
    orb_network(*f.orb, e);
    ASSERT_EQ(f.orb->lost_count, 1);
    // Bytes queued for the lost connection (a logout after a kick, say) must not lead the new one.
    f.orb->__send_buffer.append_u8(0xEE);
    f.sockets->sent.clear();
    orb_connect(*f.orb);
    EXPECT_EQ(f.orb->__socket_connecting, 0) << "a connection right after a loss waits its back-off";
    // The delay is in milliseconds and the clock in microseconds. Moving time alone does nothing,
    // and it is the deadline check after it that makes the postponed attempt on a new socket.
    f.clock->advance_us(int64_t{f.orb->config.reconnect_first_delay_ms} * 1000);
    XRelay_check_deadlines(*f.orb);
    EXPECT_NE(f.orb->__socket, old_socket);
    EXPECT_NE(std::find(f.sockets->destroyed.begin(), f.sockets->destroyed.end(), old_socket),
              f.sockets->destroyed.end());
    f.step();
    const auto& s = f.sockets->sent;
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0], 50) << "the connection request is the first frame of the new stream";
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 1);
}

TEST(OrbConnect, DeferredLoginsBeforeTheConnectionStandsSendOneLoginWithTheLastCredentials) {
    // Each row: how many logins the game asks for before the service answers.
    for (int logins : {1, 2, 3}) {
        OrbFixture f;
        f.configure();
        f.step();
        // The connection is not accepted yet, so each request only replaces the stored
        // credentials, and the queue must hold a single login however often one is asked for.
        for (int i = 1; i <= logins; ++i) {
            orb_login_set_username(*f.orb, "TL_player" + std::to_string(i));
            orb_login_set_password(*f.orb, "secret" + std::to_string(i));
            orb_login_execute(*f.orb, -1.0);
        }
        EXPECT_EQ(std::count(f.orb->__socket_script_queue.begin(), f.orb->__socket_script_queue.end(),
                             script_queued_login),
                  1)
            << logins;
        // Clearing here leaves only what goes out after the acceptance, so the names counted below
        // come from logins alone.
        f.sockets->sent.clear();
        f.receive(frame(1));
        f.step();
        f.step();
        const std::string sent(f.sockets->sent.begin(), f.sockets->sent.end());
        const std::string last = "TL_player" + std::to_string(logins);
        size_t names = 0;
        // The search moves on one byte after each hit, so every login in the sent bytes is found.
        // With three requests only "TL_player3" may appear, and only once.
        for (size_t at = sent.find("TL_player"); at != std::string::npos; at = sent.find("TL_player", at + 1)) ++names;
        EXPECT_EQ(names, 1u) << logins << ": one login goes out, not one per request";
        EXPECT_NE(sent.find(last), std::string::npos) << logins;
        EXPECT_EQ(f.orb->__name, last) << logins;
    }
}

// A service that takes the connection and never answers it, or never answers a login:
// past each deadline the waiting login is answered (the game shows its failure text and
// stays where the player can try again), and a connection never accepted is given up.
TEST(OrbDeadlines, ASilentServiceAnswersTheLoginWithinItsDeadline) {
    struct Row {
        const char* what;
        bool accepted;   // the service sent its 1
        int timeout_ms;
        int code;        // what the login result script hears
    };
    // The deadlines come from a default OrbConfig, so the test follows when those defaults change.
    // The codes differ so that the game can tell a missing connection (24) from an unanswered
    // login (13).
    const Row rows[] = {
        {"no answer to the connection request", false, OrbConfig{}.handshake_timeout_ms, 24},
        {"the connection accepted, the login never answered", true, OrbConfig{}.login_timeout_ms, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OrbFixture f;
        int code = -100, calls = 0;
        f.orb->__login_finish_script = f.orb->scripts.add("on_login", [&](const ScriptCall& c) {
            code = static_cast<int>(c.args.at(0).number());
            ++calls;
            return rt::Value(0.0);
        });
        f.configure();
        f.step();
        if (row.accepted) {
            f.receive(frame(1));
            f.step();
        }
        orb_login_set_username(*f.orb, "TL_waiter");
        orb_login_execute(*f.orb, rt::Value(static_cast<double>(f.orb->__login_finish_script)));
        const int old_socket = f.orb->__socket;
        // Stops 100 ms before the deadline; the 200 ms added later end 100 ms past it. The manual
        // clock has not moved since configure(), so the connection's deadline and the login's are
        // both measured from the same moment.
        f.clock->advance_us(int64_t{row.timeout_ms - 100} * 1000);
        f.step();
        EXPECT_EQ(calls, 0) << "still within the deadline";
        f.clock->advance_us(200'000);
        f.step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(code, row.code);
        EXPECT_TRUE(f.orb->__socket_script_queue.empty());
        if (!row.accepted) {
            EXPECT_NE(f.orb->__socket, old_socket) << "the silent socket is given up";
            EXPECT_EQ(f.orb->__socket_connecting, 0);
            EXPECT_EQ(f.orb->lost_count, 0) << "a connection never accepted is no lost one";
        }
        // A later step answers nothing more.
        f.clock->advance_us(60'000'000);
        // A full minute later the script must still have been called just once, so a deadline that
        // has fired may not fire again.
        f.step();
        EXPECT_EQ(calls, 1);
    }
}

// A service that closes every connection: each new attempt waits twice as long as the one
// before, up to the last delay, and a login that succeeds ends the back-off.
TEST(OrbDeadlines, ReconnectsToAServiceThatClosesEveryConnectionBackOff) {
    OrbFixture f;
    f.configure();
    // Loses the connection, then steps 10 ms at a time until the next attempt goes out;
    // answers how long that took (-1: no attempt came).
    const auto lose_and_await_the_next_attempt = [&]() -> int64_t {
        // The wait is measured by watching this counter, since an attempt made by a later step
        // shows up there and not in a return value.
        const int attempts = f.orb->connect_attempts;
        const int64_t lost_at = f.clock->micros();
        rt::NetworkEvent e;
        e.socket = f.orb->__socket;
        e.type = rt::NetworkEvent::Type::disconnect;
        orb_network(*f.orb, e);
        orb_connect(*f.orb);   // as a restarted game does at once
        // The loop ends after 100000 steps of 10 ms, or 1000 seconds of manual time, so an attempt
        // that never comes fails the test instead of hanging it.
        for (int i = 0; i < 100000 && f.orb->connect_attempts == attempts; ++i) {
            f.clock->advance_us(10'000);
            f.step();
        }
        return f.orb->connect_attempts > attempts ? f.clock->micros() - lost_at : -1;
    };
    std::vector<int64_t> gaps;
    // Nothing is received in this loop, so each close hits a connection that was still waiting to
    // be accepted. Those failures must lengthen the delay too.
    for (int loss = 0; loss < 10; ++loss) {
        gaps.push_back(lose_and_await_the_next_attempt());
        ASSERT_GE(gaps.back(), 0) << loss;
    }
    const OrbConfig cfg;
    EXPECT_GE(gaps[0], int64_t{cfg.reconnect_first_delay_ms} * 1000);
    for (size_t i = 1; i < gaps.size(); ++i) {
        // A measured gap can run up to one 10 ms step over the real delay, and doubling it doubles
        // that error, hence the 20 ms allowance. With delays of 1000 and 2000 ms, a first gap
        // measured as 1010 asks for at least 2 * 1010 - 20 = 2000. Once the maximum is reached,
        // the maximum itself is the lower bound.
        EXPECT_GE(gaps[i], std::min<int64_t>(2 * gaps[i - 1] - 20'000, int64_t{cfg.reconnect_max_delay_ms} * 1000)) << i;
        EXPECT_LE(gaps[i], int64_t{cfg.reconnect_max_delay_ms} * 1000 + 20'000) << i;
    }
    // A successful login: the next loss reconnects after the first delay again.
    f.receive(frame(1));
    // A login answer whose first byte is 1 means success. Accepting the connection is not what
    // this part tests; the failure count is checked only after the login has been handled by a
    // step.
    wire::Writer ok;
    ok.u8(1);
    f.receive(frame(wire::msg_login, ok));
    f.step();
    EXPECT_EQ(f.orb->connect_failures, 0);
    const int64_t gap = lose_and_await_the_next_attempt();
    ASSERT_GE(gap, 0);
    EXPECT_GE(gap, int64_t{cfg.reconnect_first_delay_ms} * 1000);
    // The upper bound is the telling one: had the failures not been cleared, this wait would be
    // close to the maximum delay.
    EXPECT_LE(gap, int64_t{cfg.reconnect_first_delay_ms} * 1000 + 20'000) << "the back-off starts again";
}
