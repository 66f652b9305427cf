// One client's orb_step cost per frame with 250 other players in its session, each
// sending a position every frame: parsing, interpolation (smoothing mode 8 and the
// default 9) and the mirroring of 250 avatars, in microseconds per frame, against the
// 33,333 us of one frame at 30 frames per second.
//
// The 250 players' traffic is recorded first (what the service would relay: compact
// positions, every tenth frame a variable) and handed to the client's receive path
// frame by frame, so the figure is the client's own cost, with no network or server.
//
// Beside the time, the heap allocations made by the timed steps (a counting operator new),
// at 250 players and at 25: a step that allocates per player shows it as a difference.
#include "runtime/game.h"
#include "service/orb_driver.h"
#include "service/orb_errors.h"
#include "tests/service/orb_fixture.h"
#include "tests/service_sync/sync_test_support.h"
#include "wire/position.h"
#include "wire/variable_entry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Kept out of line, so the compiler pairs each delete with this new and not with malloc.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class obj_me final : public rt::Instance {};
class obj_avatar final : public rt::Instance {};

constexpr int kFrames = 600;
constexpr int64_t kFrameUs = 33333;

// What the service sends in one frame for every player.
std::vector<std::vector<uint8_t>> record(synctest::ServiceStream& s, int players) {
    std::vector<std::vector<uint8_t>> frames;
    wire::VariableNameEncodeCache names;
    std::vector<wire::Position4> last(players);
    for (int t = 0; t < kFrames; ++t) {
        for (int p = 0; p < players; ++p) {
            const double a = (t + p * 7) / 40.0;
            const wire::Position4 now{400 + p * 3 + 120 * std::cos(a), 300 + p + 80 * std::sin(a), 3, std::fmod(a * 57.3 + 90, 360)};
            unsigned flags = 0;
            if (std::lround(now.x) != std::lround(last[p].x)) flags |= wire::pos_x;
            if (std::lround(now.y) != std::lround(last[p].y)) flags |= wire::pos_y;
            flags |= wire::pos_direction | wire::pos_speed;
            last[p] = now;
            wire::Writer body;
            s.player(body, 1000 + p);
            const uint8_t n = wire::write_compact4d(body, flags, now);
            s.frame(static_cast<uint8_t>(wire::msg_4d_compact + n), body);
            if ((t + p) % 10 == 0) {
                wire::Writer var;
                s.player(var, 1000 + p);
                wire::write_variable(var, s.out, names, wire::var_kind_self, "image_index",
                                     wire::CompactValue::of(t % 8), 0.01);
                s.frame(wire::msg_player_variable, var);
            }
        }
        frames.push_back(s.take());
    }
    return frames;
}

struct Figures {
    double mean, p50, p99, max;
    double allocations_per_frame;
};

Figures run(int mode, int players) {
    orbtest::OrbFixture f;
    const rt::KindIndex me = f.game.kinds.add<obj_me>("obj_me");
    const rt::KindIndex avatar = f.game.kinds.add<obj_avatar>("obj_avatar");
    f.configure();
    service::Orb& o = *f.orb;
    service::orb_debug_hide_errors(o);
    o.__debugging = 0;
    o.__obj_player = me;
    o.__obj_other_player = avatar;
    o.__player_id = 1;
    o.__loggedin = 1;
    o.__spc = mode;
    f.game.instance_create(100, 100, me);

    synctest::ServiceStream s;
    wire::Writer connect;
    s.frame(wire::msg_connect, connect);
    wire::VariableNameEncodeCache names;
    for (int p = 0; p < players; ++p) {
        wire::Writer presence;
        presence.u8(2);
        s.player(presence, 1000 + p);
        presence.string("TL_player_" + std::to_string(p));
        s.frame(wire::msg_player_presence, presence);
        for (const char* v : {"room", "sprite_index", "image_xscale", "image_yscale", "image_alpha"}) {
            wire::Writer var;
            s.player(var, 1000 + p);
            wire::write_variable(var, s.out, names, wire::var_kind_self, v,
                                 wire::CompactValue::of(std::string_view(v) == "room" ? 0 : 1), 0.01);
            s.frame(wire::msg_player_variable, var);
        }
    }
    f.receive(s.take());
    service::orb_step(o);
    const auto frames = record(s, players);
    if (f.game.instance_number(avatar) != players) std::fprintf(stderr, "avatars missing\n");

    std::vector<double> us;
    us.reserve(kFrames);
    allocations = 0;
    for (const auto& bytes : frames) {
        f.clock->advance_us(kFrameUs);
        const auto t0 = std::chrono::steady_clock::now();
        f.receive(bytes);
        counting = true;
        service::orb_step(o);
        counting = false;
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        f.sockets->sent.clear();
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    return {sum / us.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(),
            static_cast<double>(allocations.load()) / kFrames};
}

} // namespace

int main() {
    constexpr int kPlayers = 250;
    std::printf("bench_orb_step: %d other players, a position from each every frame, %d frames\n", kPlayers, kFrames);
    for (int mode : {8, 9}) {
        const Figures r = run(mode, kPlayers);
        std::printf("  smoothing mode %d: %.1f us per frame (p50 %.1f, p99 %.1f, max %.1f); budget 33333 us at 30 fps, "
                    "%.2f%% used; %.1f allocations per step\n",
                    mode, r.mean, r.p50, r.p99, r.max, 100.0 * r.mean / 33333.0, r.allocations_per_frame);
    }
    const Figures few = run(8, kPlayers / 10);
    std::printf("  %d players, mode 8: %.1f us per frame, %.1f allocations per step (none per player when this equals "
                "the figure at %d)\n",
                kPlayers / 10, few.mean, few.allocations_per_frame, kPlayers);
    return 0;
}
