// service/orb_interpolation.h
// Smoothing of received positions: a record (other player or synced instance) keeps
// its last target (OrbMotion::to_x, to_y, to_speed, to_direction) and a displayed
// position (x, y) that moves toward it once per step by one of eleven modes (`__spc`),
// within the interpolation period `__timer_threshold` (microseconds).
//
// Angles are degrees, counter-clockwise, y grows downwards: a length l in direction d
// has the components (l cos d, -l sin d).
#pragma once

#include "service/orb_state.h"

namespace service {

// Takes a newly received target (the target is already set, and last_xto/last_yto hold
// the target before it). now_ms is the client clock.
void interpolation_take_target(OrbMotion& m, double now_ms, double period_us);
// Moves the displayed position one step by mode `mode` (0 to 10; any other mode keeps it).
void interpolation_step(OrbMotion& m, int mode, double now_ms);

// The distance and direction (0 to 360) from (x1, y1) to (x2, y2).
double point_distance(double x1, double y1, double x2, double y2);
double point_direction(double x1, double y1, double x2, double y2);
// The x and y components of a length in a direction.
double lengthdir_x(double length, double direction);
double lengthdir_y(double length, double direction);

} // namespace service
