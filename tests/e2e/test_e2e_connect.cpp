// End to end: the real server on loopback and a headless game started the way
// `planets` starts, driven frame by frame.
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_errors.h"
#include "service/orb_time.h"
#include "tests/support/e2e_server.h"
#include "tests/support/raw_socket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <functional>
#include <thread>

namespace {

// Drives headless games frame by frame against a server process or a bare loopback socket, and
// judges them by the client's state and the dialogs recorded. HeadlessGame builds and starts a
// game aimed at one port; the tests then advance it through run_until, which checks a condition,
// runs a frame and sleeps briefly. The server or listener comes first in each test, because the
// game needs its port. When two games share a test, the second is stepped inside the condition
// passed to the first.
struct HeadlessGame {
    rt::Game game;
    game::GameContext* ctx = nullptr;
    explicit HeadlessGame(int port, const std::string& save_dir = ".") {
        game.set_platform(rt::make_headless_platform());
        game::GameOptions o;
        o.save_dir = save_dir;
        o.server_host = "127.0.0.1";
        o.server_port = port;
        o.headless = true;
        game::register_game(game, o);
        game.start();
        // The lookup can yield null, and orb() dereferences ctx without a check, so ctx must be
        // known to be set before orb() is used.
        ctx = game::find_context(game);
    }
    service::Orb& orb() { return ctx->orb; }
    // Runs frames until the condition holds; a bounded wait, never a timing assertion.
    bool run_until(const std::function<bool()>& done, int max_frames = 2000) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // With the 3 ms sleep, 2000 frames wait at least 6 seconds and a limit of 50 at least 150
        // ms.
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            game.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        // One more check, because the last frame of the loop may be the one that fulfilled the
        // condition.
        return done();
    }
    // The cast gives null when the platform carries another kind of dialogs; asked() then answers
    // false.
    const rt::ScriptedDialogs* dialogs() { return dynamic_cast<rt::ScriptedDialogs*>(game.platform().dialogs.get()); }
    bool asked(const std::string& text) {
        const auto* d = dialogs();
        if (!d) return false;
        for (const auto& a : d->asked())
            if (a.text == text) return true;
        return false;
    }
};

} // namespace

TEST(E2EConnect, GameStartsIsAcceptedReportsPingAndKeepsTheServiceClock) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    HeadlessGame g(server.port());
    ASSERT_NE(g.ctx, nullptr);
    const int rm_login = g.game.rooms.find("rm_login");
    EXPECT_EQ(g.game.rooms.first(), g.game.rooms.find("rm_start"));
    ASSERT_TRUE(g.run_until([&] { return g.game.room() == rm_login; }, 50)) << "start-up moves on to rm_login";
    ASSERT_TRUE(g.run_until([&] { return service::orb_info_isresponding(g.orb()) == 1; })) << "accepted";
    EXPECT_EQ(service::orb_info_isconnected(g.orb()), 1);
    EXPECT_EQ(g.orb().__set, 1);
    EXPECT_EQ(g.orb().__show_errors, 0) << "the game hides the client's error reports";
    EXPECT_EQ(g.orb().__message_reporting, 0);
    EXPECT_EQ(g.ctx->globals.planet_name, "<Menu>");
    // The default limit of at least 6 seconds leaves room for a ping that takes a few seconds to
    // come.
    ASSERT_TRUE(g.run_until([&] { return g.orb().ping_count > 0; })) << "a ping arrives within a few seconds";
    const double service_now = service::orb_time(g.orb());
    // std::time counts whole seconds, so wall can lag the true time by almost one second; the
    // tolerance of 3 absorbs that.
    const double wall = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(service_now, wall, 3.0) << "orb_time follows the server's clock";
    EXPECT_EQ(g.orb().__received_update, 1) << "the version report was answered";
}

TEST(E2EConnect, KilledServerIsNoticedAndTheGameRestarts) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    HeadlessGame g(server.port());
    ASSERT_TRUE(g.run_until([&] { return service::orb_info_isresponding(g.orb()) == 1; }));
    // Taken before the kill, so that a restart shows up as a higher number.
    const uint64_t generation = g.orb().generation;
    server.kill();
    ASSERT_TRUE(g.run_until([&] { return g.asked("Connection lost!"); })) << "the loss is noticed";
    ASSERT_TRUE(g.run_until([&] { return g.orb().generation > generation; }, 50)) << "on_disconnect restarts";
    // The restarted game finds no server and keeps running frames without hanging.
    EXPECT_TRUE(g.run_until([&] { return g.game.room() == g.game.rooms.find("rm_login"); }, 50));
    // Read again after the restart: if the failed connection attempt triggered on_disconnect once
    // more, the number would rise during the next 30 frames.
    const uint64_t restarted = g.orb().generation;
    for (int i = 0; i < 30; ++i) g.game.frame();
    EXPECT_EQ(service::orb_info_isconnected(g.orb()), 0);
    EXPECT_EQ(g.orb().generation, restarted) << "an unreachable server does not restart the game again and again";
    EXPECT_FALSE(g.game.ended());
}

TEST(E2EConnect, ServiceDyingInTheMiddleOfAFrameNeverCrashesTheClient) {
    // A bare listener stands in for a service that dies after half a frame.
    uint16_t port = 0;
    const int listener = test_support::listen_loopback(1, port);
    ASSERT_GE(listener, 0) << "socket, bind and listen on loopback";
    // Written by the service thread and read here only after join(), so it needs no lock.
    std::vector<uint8_t> first_frame;
    std::thread service([&] {
        // The socket is listening before this thread starts, so a connection made before accept()
        // runs waits in the queue.
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        uint8_t buf[64];
        size_t got = 0;
        // recv may return fewer bytes than asked for, so the loop collects until 52 have come or
        // the connection ends. Up to 64 can arrive, and first_frame keeps them all.
        while (got < 52) {
            const ssize_t n = ::recv(c, buf + got, sizeof buf - got, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        first_frame.assign(buf, buf + got);
        // msg_connect, then the first 3 of the 6 bytes of a msg_time frame
        const uint8_t bytes[] = {0x02, 0x01, 0x0A, 0x38, 0xE8};
        ::send(c, bytes, sizeof bytes, MSG_NOSIGNAL);
        ::usleep(50 * 1000);
        ::close(c);
    });
    HeadlessGame g(port);
    // The result is stored and asserted only after the join: a failed ASSERT returns at once, and
    // destroying a thread that is still joinable terminates the process.
    const bool lost = g.run_until([&] { return g.asked("Connection lost!"); });
    service.join();
    ::close(listener);
    ASSERT_TRUE(lost);
    // Guards the reads of index 0 and 2 below.
    ASSERT_GE(first_frame.size(), 3u);
    EXPECT_EQ(first_frame[0], 50) << "the connection request is the first frame the service sees";
    EXPECT_EQ(first_frame[2], 1);
    for (int i = 0; i < 10; ++i) g.game.frame();
    EXPECT_FALSE(g.game.ended());
}

TEST(E2EConnect, TwoGamesInOneProcessAreTwoClients) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    HeadlessGame a(server.port());
    HeadlessGame b(server.port());
    ASSERT_NE(a.ctx, b.ctx);
    // b has no loop of its own, so the condition steps it: each round runs one frame of b, then
    // one of a. The step stands before the return, where the short-circuit of && can't skip it.
    ASSERT_TRUE(a.run_until([&] {
        b.game.frame();
        return service::orb_info_isresponding(a.orb()) == 1 && service::orb_info_isresponding(b.orb()) == 1;
    }));
    EXPECT_NE(a.orb().__socket, -1);
    EXPECT_NE(a.orb().__sync_pos_start, b.orb().__sync_pos_start) << "each connection has its own sync window";
    server.kill();
    ASSERT_TRUE(a.run_until([&] {
        b.game.frame();
        return a.asked("Connection lost!") && b.asked("Connection lost!");
    }));
}

TEST(E2EConnect, HandshakeConstantsFromTheSettingsFileMustMatchTheServers) {
    // constant3 is 0 here and absent from the accepted case below, so that case also needs the
    // game's own default for it to agree.
    e2e_support::Server server("[handshake]\ngame_id=42\nconstant1=3.5\nconstant2=-7\nconstant3=0\nconstant4=1e9\n");
    ASSERT_GT(server.port(), 0) << "the server did not start";
    struct Case {
        const char* label;
        const char* settings;   // the game's settings.ini, "" for none
        bool accepted;
    };
    const Case cases[] = {
        {"the same constants", "[service]\ngame_id=42\nconstant1=3.5\nconstant2=-7\nconstant4=1e9\n", true},
        {"the defaults", "", false},
        {"one constant differs", "[service]\ngame_id=42\nconstant1=3.5\nconstant2=-7\nconstant4=1\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has its own directory, emptied first, so a settings.ini from another case or
        // an earlier run can't leak into "the defaults".
        const std::string dir = ::testing::TempDir() + "/handshake_" + std::to_string(n++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game is built.
        if (*c.settings) std::ofstream(dir + "/settings.ini") << c.settings;
        HeadlessGame g(server.port(), dir);
        ASSERT_NE(g.ctx, nullptr);
        if (c.accepted) {
            EXPECT_TRUE(g.run_until([&] { return service::orb_info_isresponding(g.orb()) == 1; }));
        } else {
            // A refused client sees its connection closed without ever being accepted.
            EXPECT_TRUE(g.run_until([&] { return g.orb().lost_count > 0; }));
            EXPECT_EQ(service::orb_info_isresponding(g.orb()), 0);
        }
    }
}
