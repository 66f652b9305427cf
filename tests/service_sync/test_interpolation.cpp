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
