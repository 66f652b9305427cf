// End to end: other players' avatars. A's player object follows a path; B's avatar of A
// tracks it (smoothing mode 8), hides while A is in another room, and a late joiner C
// sees A's published state at once. Real server, headless clients, loopback.
#include "e2e_sync_fixture.h"
#include "runtime/platform.h"
#include "service/orb_self.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

namespace {

using e2e_sync::Player;
using e2e_sync::Server;

struct Point {
    double x, y;
};

double distance_to_segment(Point p, Point a, Point b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

double distance_to_path(Point p, const std::deque<Point>& path) {
    double best = 1e18;
    for (size_t i = 0; i + 1 < path.size(); ++i) best = std::min(best, distance_to_segment(p, path[i], path[i + 1]));
    if (path.size() == 1) best = std::hypot(p.x - path[0].x, p.y - path[0].y);
    return best;
}

Point path_at(int t) { return {200 + 2.5 * t, 300 + 60 * std::sin(t / 25.0)}; }

// Whole pixels on the wire: a displayed point is at most half a pixel off in x and in y.
constexpr double kQuantisation = 0.7072;
// What mode 8 may cut off a gently curved path while it eases between targets.
constexpr double kCurveAllowance = 2.0;
// How many frames of the path the avatar may trail (network and easing), generous so a
// busy machine never fails the test: the bound checks the lag is finite, not its size.
constexpr size_t kLagFrames = 150;

// Time that moves one room-speed frame per game frame, from where the clock stood, so the
// easing sees the frame rate a player sees however busy the machine running the test is
// (the wall clock under load puts many frames of path into one interpolation period).
class FrameClock final : public rt::Clock {
public:
    explicit FrameClock(rt::Game& g)
        : game_(g), was_(g.platform().clock->micros()), unix_(g.platform().clock->unix_seconds()),
          frame0_(g.frame_count()) {}
    int64_t micros() const override { return was_ + (game_.frame_count() - frame0_) * 1'000'000 / 30; }
    int64_t unix_seconds() const override { return unix_ + (micros() - was_) / 1'000'000; }

private:
    const rt::Game& game_;
    int64_t was_, unix_, frame0_;
};

void use_frame_clock(rt::Game& g) { g.platform().clock = std::make_unique<FrameClock>(g); }

struct Session {
    Server server{e2e_accounts::kConfig};
};

TEST(E2EPlayers, AvatarTracksThePathWithinQuantisationAndLagAndHidesInAnotherRoom) {
    Session s;
    ASSERT_GT(s.server.port(), 0);
    Player a(s.server.port(), "alice"), b(s.server.port(), "bob");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    a.join("planet-one");
    b.join("planet-one");
    rt::Instance* me = a.game().instance_create(path_at(0).x, path_at(0).y, a.me);
    ASSERT_NE(me, nullptr);
    b.o().__spc = 8;
    use_frame_clock(a.game());
    use_frame_clock(b.game());
    ASSERT_TRUE(e2e_sync::run_all({&a, &b}, [&] { return b.avatar_of(a) && a.knows(b); })) << "B has an avatar of A";

    std::deque<Point> path;
    double worst = 0;
    int checked = 0;
    for (int t = 0; t < 300; ++t) {
        const Point p = path_at(t);
        me->x = p.x;
        me->y = p.y;
        path.push_back({std::round(p.x), std::round(p.y)});
        if (path.size() > kLagFrames) path.pop_front();
        e2e_sync::run_frames({&a, &b}, 1);
        rt::Instance* av = b.avatar_of(a);
        ASSERT_NE(av, nullptr);
        if (t < 30) continue;   // the avatar first catches up with where A started
        ASSERT_TRUE(av->visible);
        const double d = distance_to_path({av->x, av->y}, path);
        worst = std::max(worst, d);
        ++checked;
        EXPECT_LE(d, kQuantisation + kCurveAllowance) << "frame " << t << ": avatar at " << av->x << ", " << av->y;
    }
    EXPECT_EQ(checked, 270);
    RecordProperty("worst_distance_px", std::to_string(worst));

    // A stops: the avatar settles on A's last position, whole pixels apart at most.
    const Point end{std::round(me->x), std::round(me->y)};
    ASSERT_TRUE(e2e_sync::run_all({&a, &b}, [&] {
        rt::Instance* av = b.avatar_of(a);
        return av && std::hypot(av->x - end.x, av->y - end.y) <= kQuantisation;
    })) << "the avatar comes to rest on A";
    EXPECT_EQ(b.avatar_of(a)->speed, 0) << "only the interpolation moves an avatar";

    // A goes to another room: B's avatar of A stands hidden off the room.
    a.game().room_goto(a.room_far);
    ASSERT_TRUE(e2e_sync::run_all({&a, &b}, [&] {
        rt::Instance* av = b.avatar_of(a);
        return av && !av->visible;
    }));
    rt::Instance* hidden = b.avatar_of(a);
    EXPECT_EQ(hidden->x, -1000);
    EXPECT_EQ(hidden->y, -1000);
    e2e_sync::run_frames({&a, &b}, 20);
    EXPECT_FALSE(b.avatar_of(a)->visible) << "stays hidden while the rooms differ";

    // Back in the same room: visible again, where A stands.
    a.game().room_goto(a.room_main);
    ASSERT_TRUE(e2e_sync::run_all({&a, &b}, [&] {
        rt::Instance* av = b.avatar_of(a);
        return av && av->visible && std::hypot(av->x - end.x, av->y - end.y) <= kQuantisation;
    }));
    EXPECT_EQ(b.avatar_of(a)->get("name").to_string(), a.o().__name) << "the avatar carries A's name";
}

TEST(E2EPlayers, LateJoinerSeesPublishedVariablesAndPositionAtOnce) {
    Session s;
    ASSERT_GT(s.server.port(), 0);
    Player a(s.server.port(), "anna"), b(s.server.port(), "ben");
    ASSERT_TRUE(a.login());
    ASSERT_TRUE(b.login());
    a.join("planet-two");
    b.join("planet-two");
    rt::Instance* me = a.game().instance_create(321, 654, a.me);
    ASSERT_NE(me, nullptr);
    me->image_xscale = 0;   // drawn by the others at 0.0001, never at 0
    service::orb_self_set(a.o(), "hat", rt::Value("red"));
    service::orb_self_set(a.o(), "level", 7.0);
    ASSERT_TRUE(e2e_sync::run_all({&a, &b}, [&] {
        rt::Instance* av = b.avatar_of(a);
        return av && av->x == 321 && av->y == 654 && service::orb_other_get_string(b.o(), a.id(), "hat") == "red";
    }));
    // A stands still from here on: whatever C learns comes from the service's record.
    Player c(s.server.port(), "cleo");
    ASSERT_TRUE(c.login());
    c.join("planet-two");
    ASSERT_TRUE(c.client.run_until([&] { return c.avatar_of(a) != nullptr; })) << "C gets an avatar of A";
    rt::Instance* av = c.avatar_of(a);
    EXPECT_EQ(av->x, 321) << "at A's place in the frame the avatar appears";
    EXPECT_EQ(av->y, 654);
    EXPECT_TRUE(av->visible);
    EXPECT_EQ(service::orb_other_get_string(c.o(), a.id(), "hat"), "red");
    EXPECT_EQ(service::orb_other_get_real(c.o(), a.id(), "level"), 7);
    EXPECT_EQ(service::orb_other_get_real(c.o(), a.id(), "room"), a.room_main);
    EXPECT_FLOAT_EQ(av->image_xscale, 0.0001);
    // B, already in the session, hears of C as a login of someone new.
    ASSERT_TRUE(e2e_sync::run_all({&a, &b, &c}, [&] { return b.avatar_of(c) && a.avatar_of(c); }));
}

} // namespace
