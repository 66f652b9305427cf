// End to end, a whole game against a service that misbehaves: one that takes the
// connection and never answers, one that floods presence messages instead of answering a
// login, one that closes every connection, and the real server with a planet block that
// never arrives (another client holds its lock). Each time the game shows its failure text
// within the deadline, keeps drawing its frames, and is where the player can try again;
// the closing service sees the game's attempts back off.
#include "e2e_planet_player.h"
#include "e2e_raw_peer.h"
#include "game/planets/planet_lifecycle.h"
#include "game/players/login/login_results.h"
#include "runtime/memory.h"
#include "service/orb_bdb.h"
#include "tests/support/raw_socket.h"
#include "tests/support/wire_frames.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using e2e_planets::Player;
using Clock = std::chrono::steady_clock;

const std::string kOffline = std::string(game::login_result_text(24));

// A stand-in service on a loopback port, served from the test's own loop.
class FakeService {
public:
    enum class Mode { silent, close_at_once, flood_presence };
    explicit FakeService(Mode m) : mode_(m) {
        listener_ = test_support::listen_loopback(64, port_);
        if (listener_ >= 0) ::fcntl(listener_, F_SETFL, O_NONBLOCK);
    }
    ~FakeService() {
        for (int fd : clients_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    int port() const { return port_; }
    const std::vector<Clock::time_point>& accepted() const { return accepted_; }

    void poll() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) break;
            accepted_.push_back(Clock::now());
            if (mode_ == Mode::close_at_once) {
                ::close(fd);
                continue;
            }
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            clients_.push_back(fd);
            if (mode_ == Mode::flood_presence) greet(fd);
        }
        for (int fd : clients_) {
            uint8_t buf[4096];
            while (::recv(fd, buf, sizeof buf, 0) > 0) {
            }
            if (mode_ == Mode::flood_presence) flood(fd);
        }
    }

private:
    // The connection accepted, then nothing but presence messages of new players.
    void greet(int fd) { (void)test_support::write_all(fd, test_support::framed(wire::msg_connect, wire::Writer())); }
    void flood(int fd) {
        wire::Writer out;
        for (int i = 0; i < 500; ++i) {
            const auto index = static_cast<uint8_t>(2 + next_id_ % 254);
            wire::write_player_cache_definition(out, index, next_id_);
            wire::Writer p;
            p.u8(0);   // logged in
            p.u8(index);
            p.string("TL_crowd" + std::to_string(next_id_));
            wire::write_frame(out, wire::msg_player_presence, p.span());
            ++next_id_;
        }
        // A client that stops reading is not waited for.
        (void)::send(fd, out.data().data(), out.data().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    Mode mode_;
    uint16_t port_ = 0;
    int listener_ = -1;
    std::vector<int> clients_;
    std::vector<Clock::time_point> accepted_;
    int64_t next_id_ = 1000;
};

// Frames of the game and the service's turn until done() holds; the game's longest frame
// is kept.
struct Loop {
    Player& game;
    FakeService* service = nullptr;
    double slowest_ms = 0;
    bool run(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (done()) return true;
            if (service) service->poll();
            const auto t0 = Clock::now();
            game.frame();
            slowest_ms = std::max(slowest_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        return done();
    }
};

// The login as the login screen sends it.
void log_in(Player& p) {
    game::LoginScreen* screen = game::find_login_screen(p.game);
    ASSERT_NE(screen, nullptr);
    service::orb_login_set_username(p.orb(), "TL_waiting");
    service::orb_login_execute(p.orb(), rt::Value(static_cast<double>(screen->on_login_script)));
}

TEST(E2EHostileService, ASilentServiceAnswersTheLoginWithTheOfflineTextWithinItsDeadline) {
    FakeService service(FakeService::Mode::silent);
    ASSERT_GT(service.port(), 0);
    Player p(service.port(), "patient");
    Loop loop{p, &service};
    ASSERT_TRUE(loop.run([&] { return p.game.room() == p.ctx->rm_login; }, std::chrono::seconds(20)));
    log_in(p);
    const auto asked = Clock::now();
    const service::OrbConfig cfg;
    ASSERT_TRUE(loop.run([&] { return p.notification() == kOffline; }, std::chrono::seconds(60)));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    EXPECT_LE(waited, cfg.login_timeout_ms + cfg.reconnect_max_delay_ms) << "within the deadline";
    EXPECT_EQ(p.game.room(), p.ctx->rm_login) << "where the player can try again";
    EXPECT_LE(loop.slowest_ms, 200.0);
    // Trying again is answered again.
    p.clear_notification();
    log_in(p);
    EXPECT_TRUE(loop.run([&] { return p.notification() == kOffline; }, std::chrono::seconds(60)));
}

TEST(E2EHostileService, APresenceFloodInsteadOfALoginAnswerLeavesTheGameResponsiveAndBounded) {
    FakeService service(FakeService::Mode::flood_presence);
    ASSERT_GT(service.port(), 0);
    Player p(service.port(), "flooded");
    Loop loop{p, &service};
    ASSERT_TRUE(loop.run([&] { return p.game.room() == p.ctx->rm_login; }, std::chrono::seconds(20)));
    const size_t start = rt::resident_bytes();
    log_in(p);
    size_t peak = start;
    ASSERT_TRUE(loop.run(
        [&] {
            peak = std::max(peak, rt::resident_bytes());
            return p.notification() == kOffline;
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
    EXPECT_LE(loop.slowest_ms, 500.0);
    EXPECT_LE(p.orb().__player.size(), service::max_other_players) << "the announced players are bounded";
    EXPECT_LE(peak, start + (256u << 20)) << "far from the hundreds of megabytes a flood took";
}

TEST(E2EHostileService, AServiceThatClosesEveryConnectionSeesTheAttemptsBackOff) {
    FakeService service(FakeService::Mode::close_at_once);
    ASSERT_GT(service.port(), 0);
    Player p(service.port(), "persistent");
    Loop loop{p, &service};
    loop.run([] { return false; }, std::chrono::seconds(8));
    const auto& at = service.accepted();
    ASSERT_GE(at.size(), 3u) << "the game does try again";
    EXPECT_LE(at.size(), 12u) << "not at once, again and again";
    for (size_t i = 2; i < at.size(); ++i) {
        const auto gap = at[i] - at[i - 1], before = at[i - 1] - at[i - 2];
        EXPECT_GE(gap, before) << "each wait at least as long as the one before (" << i << ")";
    }
    EXPECT_LE(loop.slowest_ms, 200.0);
}

// The real server, with a planet whose block another client holds locked for good: the
// entering player is told and is back in the menu within the load's deadline.
TEST(E2EHostileService, APlanetBlockThatNeverArrivesSendsThePlayerBackToTheMenu) {
    e2e_support::Server server("[timing]\nblock_lock_timeout_ms = 3600000\n");
    ASSERT_GT(server.port(), 0);
    Player creator(server.port(), "creator");
    ASSERT_TRUE(creator.log_in());
    creator.press_planet("HELD");
    ASSERT_TRUE(creator.run_until([&] { return creator.planet_button()->hint == game::text_enter_planet; }));
    const int block = std::stoi(service::orb_ini_game_read(creator.orb(), "planet_bdb_index", "HELD").to_string());
    ASSERT_TRUE(creator.run_until([&] { return creator.saves_done(); }));
    // The holder opens the block with a lock and never closes it.
    e2e_raw::RawPeer holder(server.port());
    int held = -1;
    ASSERT_TRUE(holder.login("TL_holder"));
    service::orb_bdb_open(holder.o(), block, true, rt::Value(static_cast<double>(holder.client.script("held", [&](const service::ScriptCall& c) {
        held = static_cast<int>(c.args.at(0).to_number());
    }))));
    ASSERT_TRUE(holder.client.run_until([&] { return held == block; }));

    Player p(server.port(), "entering");
    ASSERT_TRUE(p.log_in());
    p.planets().planet_load_deadline_ms = 4000;
    p.press_planet("HELD");
    Loop loop{p};
    const auto asked = Clock::now();
    ASSERT_TRUE(loop.run(
        [&] {
            holder.client.game.frame();
            return p.notification() == game::text_planet_not_loaded && p.game.room() == p.ctx->rm_menu;
        },
        std::chrono::seconds(60)))
        << p.notification();
    EXPECT_LE(Clock::now() - asked, std::chrono::milliseconds(4000 + 10000));
    EXPECT_LE(loop.slowest_ms, 200.0);
    EXPECT_EQ(p.ctx->globals.planet_name, "<Menu>");
}

} // namespace
