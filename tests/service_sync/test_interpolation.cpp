// Smoothing of received positions: one step of each mode from one start, the far-away
// snap, and what every step leaves in the displayed speed and direction.
#include "service/orb_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace service;

namespace {

// A record shown at (0, 0) that just received the target (100, 0): the period is
// 100 ms and started at t = 0.
OrbMotion fresh(double speed = 0, double direction = 0) {
    OrbMotion r;
    r.to_x = 100;
    r.to_speed = speed;
    r.to_direction = direction;
    interpolation_take_target(r, 0, 100000);
    return r;
}

struct ModeCase {
    int mode;
    double x_after_half_period;
    const char* why;
};

TEST(Interpolation, OneStepOfEachModeHalfWayThroughThePeriod) {
    const ModeCase cases[] = {
        {0, 50, "linear from the start point to the target"},
        {1, 100, "100 px away is outside the 2-64 px easing band: the target"},
        {2, 100, "every target at once"},
        {3, 35, "0.35 of the target over the eased start point"},
        {4, 0, "unchanged"},
        {5, 35, "fast (smooth speed 1 px/ms): 0.35 of the way"},
        {6, 40, "0.8 of the linear point"},
        {7, 22.425, "eased toward a point ahead of the start"},
        {8, 25, "half of the way to the point the period has reached"},
        {9, 40, "standing still: 0.4 of the way"},
        {10, 100, "no speed ever received: the target"},
        {11, 0, "an unknown mode keeps the position"},
    };
    for (const ModeCase& c : cases) {
        OrbMotion r = fresh();
        interpolation_step(r, c.mode, 50);
        EXPECT_NEAR(r.x, c.x_after_half_period, 1e-9) << "mode " << c.mode << ": " << c.why;
        EXPECT_EQ(r.y, 0) << "mode " << c.mode;
        EXPECT_EQ(r.speed, 0) << "only the interpolation moves the shown instance";
        EXPECT_EQ(r.delay, 1);
    }
}

TEST(Interpolation, ModeEightClosesHalfTheGapEachStepOnceThePeriodIsOver) {
    OrbMotion r = fresh();
    double expected_gap = 100;
    for (int i = 0; i < 6; ++i) {
        interpolation_step(r, 8, 150 + i);   // past the period: the eased point is the target
        expected_gap /= 2;
        EXPECT_NEAR(100 - r.x, expected_gap, 1e-9) << "step " << i;
    }
}

TEST(Interpolation, ModeNineLeadsAMovingTargetAlongItsDirection) {
    OrbMotion r = fresh(2, 90);   // moving up at 2 px per step
    interpolation_step(r, 9, 10);
    EXPECT_NEAR(r.x, 40, 1e-9) << "no step since the target yet: no lead";
    interpolation_step(r, 9, 20);
    // 0.6 of (40, 0) plus 0.4 of the target led by one step: (100, -2).
    EXPECT_NEAR(r.x, 64, 1e-9);
    EXPECT_NEAR(r.y, -0.8, 1e-9);
    EXPECT_EQ(r.direction, 90);
}

// The record above, moving along `direction` (smooth speed 1 px/ms over the 100 ms period):
// past the period mode 6 eases toward the target carried on along the direction, by a
// distance that grows with the time past it and stops at 64 px; mode 7 leads from the start
// point along the direction within the period and eases to the target itself after it.
TEST(Interpolation, ModesSixAndSevenExtrapolateAlongTheDirection) {
    struct Case {
        int mode;
        double now_ms, direction;
        double x, y;
        const char* why;
    };
    const double c30 = std::cos(M_PI / 6), s30 = 0.5;
    const Case cases[] = {
        {6, 150, 30, 0.8 * (100 + 50 * c30), 0.8 * -50 * s30, "half a period past the target: 50 px further on"},
        {6, 150, 90, 80, -40, "straight up: the extrapolation's y alone"},
        {6, 300, 30, 0.8 * (100 + 64 * c30), 0.8 * -64 * s30, "two periods past: bounded at 64 px"},
        {6, 5000, 30, 0.8 * (100 + 64 * c30), 0.8 * -64 * s30, "a stale record does not run away"},
        // ahead = last + 50 px up = (0, -50); T = 0.65 (0.85 ahead + 0.15 to); then 0.6 T.
        {7, 50, 90, 0.6 * 0.65 * 15, 0.6 * 0.65 * 0.85 * -50, "within the period: led from the start point"},
        {7, 150, 90, 60, 0, "past 1.1 periods: toward the target itself"},
    };
    for (const Case& c : cases) {
        OrbMotion r = fresh(2, c.direction);
        interpolation_step(r, c.mode, c.now_ms);
        EXPECT_NEAR(r.x, c.x, 1e-9) << "mode " << c.mode << " at " << c.now_ms << " ms: " << c.why;
        EXPECT_NEAR(r.y, c.y, 1e-9) << "mode " << c.mode << " at " << c.now_ms << " ms: " << c.why;
    }
}

// Mode 10 with a moving target: the shown point moves by the speed plus the correction in
// the direction from the start point to the target (the target's own direction when the two
// are within 10 px), a hundredth of the way to the target on top; when that course is more
// than 30 degrees off the way to the target it takes the target's direction and 0.9 of the
// correction.
TEST(Interpolation, ModeTenMovesAMovingTargetBySpeedAlongItsCourse) {
    struct Case {
        double now_x, now_y, last_x, direction, speed_up;
        double moved, course;   // how far and in which direction the point moves before the 1 %
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0.5, 2.5, 0, "on course: speed 2 plus the correction"},
        {0, 0, 0, 20, 0.5, 2.5, 0, "the course is start point to target, not the direction"},
        {95, 0, 95, 10, 0, 2, 10, "start point 5 px from the target: its direction"},
        {50, -60, 0, 90, 1, 2.9, 90, "60 px off the way: the direction, 0.9 of the correction"},
    };
    for (const Case& c : cases) {
        OrbMotion r = fresh(2, c.direction);
        r.x = c.now_x;
        r.y = c.now_y;
        r.last_x = c.last_x;
        r.speed_up = c.speed_up;
        interpolation_step(r, 10, 50);
        const double x = c.now_x + lengthdir_x(c.moved, c.course), y = c.now_y + lengthdir_y(c.moved, c.course);
        EXPECT_NEAR(r.x, 0.99 * x + 0.01 * 100, 1e-9) << c.why;
        EXPECT_NEAR(r.y, 0.99 * y, 1e-9) << c.why;
    }
}

TEST(Interpolation, AFarTargetShowsAtOnceAndTheEasingStartsThere) {
    OrbMotion r;
    r.to_x = 500;
    r.to_y = 300;
    r.to_direction = 45;
    interpolation_take_target(r, 0, 33333);
    EXPECT_EQ(r.x, 500);
    EXPECT_EQ(r.y, 300);
    for (int mode = 0; mode <= 10; ++mode) {
        OrbMotion copy = r;
        interpolation_step(copy, mode, 5);
        EXPECT_NEAR(copy.x, 500, 1e-6) << "mode " << mode << " does not pull back toward the old place";
        EXPECT_NEAR(copy.y, 300, 1e-6) << "mode " << mode;
    }
}

TEST(Interpolation, TargetBookkeeping) {
    OrbMotion r = fresh(3, 10);
    EXPECT_EQ(r.tickstart, 0);
    EXPECT_EQ(r.tickend, 100);
    EXPECT_EQ(r.smooth_speed, 1);
    EXPECT_EQ(r.last_speed, 3);
    EXPECT_EQ(r.sharp_turn, 0);
    r.to_direction = 200;
    interpolation_take_target(r, 10, 100000);
    EXPECT_EQ(r.sharp_turn, 1) << "a turn of more than 90 degrees";
    EXPECT_EQ(r.last_direction, 200);
}

TEST(Interpolation, DirectionsAndComponents) {
    EXPECT_EQ(point_direction(0, 0, 10, 0), 0);
    EXPECT_EQ(point_direction(0, 0, 0, -10), 90) << "y grows downwards";
    EXPECT_EQ(point_direction(0, 0, -10, 0), 180);
    EXPECT_EQ(point_direction(0, 0, 0, 10), 270);
    EXPECT_NEAR(point_direction(0, 0, 10, -10), 45, 1e-12);
    EXPECT_EQ(lengthdir_x(2, 90), 0) << "exact on the axes";
    EXPECT_EQ(lengthdir_y(2, 90), -2);
    EXPECT_EQ(lengthdir_y(2, 180), 0);
}

} // namespace
