// End to end, floods from one peer: a victim and an honest player, both whole games on
// the planet FLOODLAND, and a modified client (the service client, writing its own frames)
// that floods the victim with chat lines, private messages, status queries, friend
// requests, removals and long lines, on the planet and from a menu to everyone, each in
// well under a second, through the real server with its default budgets. The victim
// keeps drawing its frames in time, its resident size stays near where it started during
// each flood and comes back after it, and the honest player is still heard.
//
// Resident sizes are of this whole process (two games and the flooder), with margins far
// above what the floods may honestly cost. The address sanitizer's quarantine is kept
// small here, so freed memory counts as freed.
#include "e2e_chat_player.h"
#include "e2e_raw_peer.h"
#include "runtime/memory.h"
#include "service/orb_p2p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=4:allocator_release_to_os_interval_ms=200:thread_local_quarantine_size_kb=64";
}

namespace {

using e2e_chat::GamePlayer;
using Clock = std::chrono::steady_clock;
using V = std::vector<rt::Value>;

constexpr size_t MiB = size_t{1} << 20;
constexpr const char* kPlanet = "FLOODLAND";

// The flooder: a guest on the planet.
using Flooder = e2e_raw::RawPeer;

struct Floods : ::testing::Test {
    e2e_chat::Server server{e2e_chat::kConfig};
    GamePlayer victim{server.port(), "victim", true}, honest{server.port(), "honest"};
    Flooder flooder{server.port()};
    size_t start_rss = 0, peak_rss = 0;
    double slowest_frame_ms = 0;
    int honest_lines = 0;

    void SetUp() override {
        ASSERT_GT(server.port(), 0);
        ASSERT_TRUE(victim.log_in() && honest.log_in() && flooder.login("TL_flooder"));
        ASSERT_TRUE(victim.enter(kPlanet) && honest.enter(kPlanet));
        enter_planet();
        // The test's own records of what the games heard would grow with a flood.
        victim.ctx->hooks.on_p2p = nullptr;
        honest.ctx->hooks.on_p2p = nullptr;
        ASSERT_TRUE(run([&] { return victim.o().__player.size() == 2; }));
        // Warm up: a small flood of each kind, so what the first real flood allocates
        // once (pools, caches, the chat history) is in the start.
        for (int kind : {3, 6, 15, 18, 2}) send(kind, 0, 200, [&](int i) { return values_of(kind, i, 40); });
        settle();
        start_rss = rt::resident_bytes();
        ASSERT_GT(start_rss, 0u);
    }

    void enter_planet() { service::orb_session_create_ext(flooder.o(), 1, kPlanet); }

    // One frame of everyone; the victim's frame is timed and the resident size sampled.
    void frame() {
        const auto t0 = Clock::now();
        victim.frame();
        slowest_frame_ms =
            std::max(slowest_frame_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        honest.frame();
        flooder.client.game.frame();
        victim.notes.clear();
        peak_rss = std::max(peak_rss, rt::resident_bytes());
    }
    bool run(const std::function<bool()>& done, int frames = 4000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Frames for a while with nothing sent: what was queued drains and is given back.
    void settle(int frames = 300) {
        for (int i = 0; i < frames; ++i) frame();
    }

    V values_of(int kind, int i, size_t text_bytes) {
        const std::string n = std::to_string(i);
        switch (kind) {
        case 3: return {rt::Value(std::string(text_bytes, 'f') + n)};
        case 6: return {rt::Value("victim"), rt::Value("private " + n)};
        case 15: return {rt::Value("victim"), rt::Value("flooder")};
        case 18: return {};
        case 2: return {rt::Value("block_x" + std::to_string(32 * (i % 40 + 1)) + "y96")};
        default: return {};
        }
    }
    // `count` messages of kind sent as fast as the flooder's frames carry them out.
    void send(int kind, int64_t target, int count, const std::function<V(int)>& values) {
        const int per_frame = 2000;
        for (int i = 0; i < count; ++i) {
            service::orb_p2p_send(flooder.o(), kind, target, values(i));
            if (i % per_frame == per_frame - 1 || flooder.o().__send_buffer.pos > (2u << 20)) frame();
        }
        frame();
    }
    // The honest player says something on the planet; true once the victim shows it.
    bool honest_heard() {
        const std::string line = "honest line " + std::to_string(++honest_lines);
        service::orb_p2p_send(honest.o(), 3, service::p2p_target_session, {rt::Value(line)});
        return run([&] { return victim.has_line(line); });
    }
};

TEST_F(Floods, EachFloodLeavesTheVictimAnsweringBoundedAndHearingTheHonest) {
    struct Flood {
        const char* what;
        int kind;
        int count;
        size_t text_bytes;
        bool from_menu;
    };
    const Flood floods[] = {
        {"20,000 chat lines", 3, 20000, 20, false},
        {"10,000 private messages", 6, 10000, 0, false},
        {"10,000 status queries", 18, 10000, 0, false},
        {"10,000 friend requests", 15, 10000, 0, false},
        {"20,000 removals", 2, 20000, 0, false},
        {"600 lines of 30,000 bytes", 3, 600, 30000, false},
        {"2,000 chat lines of 1,005 characters", 3, 2000, 1000, false},
        {"2,000 long lines from a menu to everyone", 3, 2000, 1000, true},
    };
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.what);
        if (f.from_menu) {
            service::orb_session_create_ext(flooder.o(), 0, "<Menu>");
            ASSERT_TRUE(run([&] { return victim.o().__player.size() == 1; })) << "the flooder left for a menu";
        }
        peak_rss = rt::resident_bytes();
        slowest_frame_ms = 0;
        const int64_t target = f.kind == 6 || f.kind == 18 ? victim.id()
                               : f.from_menu                 ? service::p2p_target_everyone
                                                             : service::p2p_target_session;
        const auto sent_at = Clock::now();
        send(f.kind, target, f.count, [&](int i) { return values_of(f.kind, i, f.text_bytes); });
        const double sending_ms = std::chrono::duration<double, std::milli>(Clock::now() - sent_at).count();
        // The flood is heard for a while (what the server lets through), then stops.
        for (int i = 0; i < 200; ++i) frame();
        EXPECT_TRUE(honest_heard()) << "the honest player is heard during the flood";
        EXPECT_LE(peak_rss, start_rss + 64 * MiB) << "during the flood (sent in " << sending_ms << " ms)";
        EXPECT_LE(slowest_frame_ms, 200.0) << "the victim's longest frame";
        settle();
        std::printf("%-45s sent in %6.0f ms, peak +%5.1f MiB, after %+5.1f MiB, slowest frame %5.1f ms, text cache %zu lines %5.1f MiB\n", f.what,
                    sending_ms, (static_cast<double>(peak_rss) - static_cast<double>(start_rss)) / MiB,
                    (static_cast<double>(rt::resident_bytes()) - static_cast<double>(start_rss)) / MiB,
                    slowest_frame_ms, victim.canvas()->cached_text_lines(),
                    static_cast<double>(victim.canvas()->cached_text_bytes()) / MiB);
        EXPECT_LE(rt::resident_bytes(), start_rss + 16 * MiB) << "after the flood";
        EXPECT_EQ(service::orb_info_isconnected(victim.o()), 1);
        EXPECT_EQ(victim.game.room(), victim.ctx->rm_play);
        if (f.from_menu) enter_planet();
    }
    EXPECT_LE(victim.o().__actions.dropped(), 0u) << "the server's budget kept the victim's queue short";
}

} // namespace
