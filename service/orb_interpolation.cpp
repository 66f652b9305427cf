// service/orb_interpolation.cpp
// Taking a new target and the eleven smoothing modes (see orb_interpolation.h).
//
// The smoothing state is plain numbers (OrbMotion): a step reads and writes its fields
// and allocates nothing.
#include "service/orb_interpolation.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {

// Turns received targets into a shown position that moves a little each step.
// interpolation_take_target runs once per new target and fixes the start point, the time window
// and the speed figures; interpolation_step then reads these on each step, picks a formula by mode
// and writes x and y back. The delay field links the two: a step adds one to it, and the next
// target reads it before setting it to zero.
constexpr double kDegToRad = M_PI / 180.0;

struct Point {
    double x, y;
};
// The weights are not normalised, so callers pass pairs that sum to 1. A fraction above 1 carries
// on past b: from 0 to 10 with weights -0.2 and 1.2 gives 12.
Point mix(Point a, double wa, Point b, double wb) { return {a.x * wa + b.x * wb, a.y * wa + b.y * wb}; }
double dist(Point a, Point b) { return point_distance(a.x, a.y, b.x, b.y); }
Point along(Point p, double length, double direction) {
    return {p.x + lengthdir_x(length, direction), p.y + lengthdir_y(length, direction)};
}
// fmod keeps the sign of a - b, so one fold is enough to reach -180 to 180: 350 against 10 gives
// 340, then -20.
double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

} // namespace

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double point_direction(double x1, double y1, double x2, double y2) {
    // dy is flipped because y grows downwards: a point straight above gives 90.
    const double dx = x2 - x1, dy = y1 - y2;
    if (dx == 0 && dy == 0) return 0;
    // Exact quarter turns, so a straight path along an axis predicts exactly.
    if (dy == 0) return dx > 0 ? 0 : 180;
    if (dx == 0) return dy > 0 ? 90 : 270;
    double a = std::atan2(dy, dx) / kDegToRad;
    if (a < 0) a += 360;
    return a;
}

double lengthdir_x(double length, double direction) {
    const double d = std::fmod(direction, 360.0);
    // The cosine of a rounded 90 degrees is tiny but not zero, which would make a vertical path
    // drift sideways. Negative angles are listed because fmod keeps the sign.
    if (d == 90 || d == 270 || d == -90 || d == -270) return 0;
    return length * std::cos(direction * kDegToRad);
}

double lengthdir_y(double length, double direction) {
    const double d = std::fmod(direction, 360.0);
    if (d == 0 || d == 180 || d == -180) return 0;
    return -length * std::sin(direction * kDegToRad);
}

void interpolation_take_target(OrbMotion& m, double now_ms, double period_us) {
    const Point to{m.to_x, m.to_y};
    const Point to_last{m.last_xto, m.last_yto};
    Point now{m.x, m.y};
    const double period = period_us / 1000.0;
    const double speed = m.to_speed;

    // Far away: show the target at once, and ease from there; easing from the old point
    // would pull the shown position most of the way back to where it was.
    if ((now.x - to.x) * (now.x - to.x) + (now.y - to.y) * (now.y - to.y) > 10000) {
        m.x = to.x;
        m.y = to.y;
        m.speed = speed;
        m.direction = m.to_direction;
        // The segment stored below then has zero length, so smooth_speed becomes 0 and nothing is
        // extrapolated from the jump.
        now = to;
    }

    double speed_up = 0;
    if (m.delay > 0) {
        const double current = dist(now, to), actual = dist(to_last, to);
        // Progress is negative when the shown point is farther from the new target than the old
        // target was, so it lags and needs extra speed. With actual 10, current 15 and speed 5,
        // progress is -0.5 and speed_up 2.5.
        const double progress = (std::fabs(current - actual) > 1 && actual > 1) ? 1 - current / actual : 1;
        if (progress > 0) speed_up = 0;
        else if (std::fabs(speed) <= 0.1 || current / speed > 30) speed_up = m.speed_correction;
        else speed_up = speed * -progress;
        // A correction of twice the speed or more is dropped and the segment starts at the target
        // instead. Only the start point moves here; m.x and m.y keep the shown position.
        if (std::fabs(speed_up) >= 2 * std::fabs(speed)) {
            speed_up = 0;
            now = to;
        }
    }
    // Near-zero speeds are not stored, so mode 10 still knows the last moving speed after a stop.
    if (std::fabs(speed) > 0.01) m.last_speed = speed;

    m.tickstart = now_ms;
    m.tickend = now_ms + period;
    m.delay = 0;
    m.last_x = now.x;
    m.last_y = now.y;
    m.speed_up = speed_up;
    // Pixels per millisecond: 10 pixels in a 50 ms period give 0.2.
    m.smooth_speed = period > 0 ? dist(now, to) / period : 0;
    m.sharp_turn = std::fabs(m.last_direction - m.to_direction) > 90 ? 1.0 : 0.0;
    m.last_direction = m.to_direction;
}

void interpolation_step(OrbMotion& m, int mode, double now_ms) {
    const Point to{m.to_x, m.to_y};
    const Point last{m.last_x, m.last_y};
    const double speed = m.to_speed;
    const double direction = m.to_direction;
    const double delay = m.delay;
    const double start = m.tickstart, end = m.tickend;
    Point now{m.x, m.y};

    double f = 1;
    // The elapsed share of the period, above 1 once the next target is late. Without a period,
    // modes 0, 6 and 7 get 2, which selects their past-the-end branch.
    if (end - start > 0) f = (now_ms - start) / (end - start);
    else if (mode == 0 || mode == 6 || mode == 7) f = 2;
    const double g = std::min(1.0, f);
    const double period = end - start;
    const double smooth = m.smooth_speed;
    // How far past the target the motion carries after `fraction` periods, bounded so a
    // stale record never runs away.
    auto extrapolation = [&](double fraction) { return std::clamp(smooth * fraction * period, 0.0, 64.0); };

    switch (mode) {
    case 0: now = f <= 1 ? mix(last, 1 - f, to, f) : to; break;
    case 1: {
        const double d = dist(now, to);
        // Covers 35% of the remaining way per step, and jumps when within 2 pixels or at least 64
        // away: 20 pixels shrink to 13, then 8.45.
        now = (d > 2 && d < 64) ? mix(to, 0.35, now, 0.65) : to;
        break;
    }
    case 2: now = to; break;
    case 3: now = mix(to, 0.35, mix(last, 1 - g, now, g), 0.65); break;
    case 4: break;
    case 5:
        // Holds still for up to half a period after the window ends, while the next target may be
        // due.
        if (f > 1 && f < 1.5) break;
        if (m.sharp_turn != 0) now = mix(now, 0.35, mix(last, 1 - f, to, f), 0.65);
        else if (smooth > 0.15) now = mix(to, 0.35, now, 0.65);
        else now = mix(now, 0.5, mix(last, 1 - f, to, f), 0.5);
        break;
    case 6:
        if (f <= 1) now = mix(now, 0.2, mix(last, 1 - f, to, f), 0.8);
        else now = mix(now, 0.2, along(to, extrapolation(f - 1), direction), 0.8);
        break;
    case 7: {
        Point t = to;
        if (f < 1.1) {
            const Point ahead = along(last, extrapolation(f), direction);
            t = mix(now, 0.35, mix(ahead, 1 - 0.3 * f, to, 0.3 * f), 0.65);
        }
        now = mix(t, 0.6, now, 0.4);
        break;
    }
    case 8: now = mix(now, 0.5, mix(last, 1 - g, to, g), 0.5); break;
    case 9:
        if (std::fabs(speed) > 0.1) {
            const double correction = m.speed_correction;
            // delay counts steps here, so speed 4 with no correction aims 12 pixels ahead at delay
            // 3.
            now = mix(now, 0.6, along(to, (speed + correction) * delay, direction), 0.4);
        } else {
            now = mix(now, 0.6, to, 0.4);
        }
        break;
    case 10: {
        const double last_speed = m.last_speed;
        // More than 15 steps without a new target count as a stop, so the reported speed is no
        // longer followed.
        if (std::fabs(speed) <= 0.1 || delay > 15) {
            if (dist(now, to) > last_speed && last_speed >= 0.01)
                now = along(now, last_speed, point_direction(last.x, last.y, to.x, to.y));
            else
                now = to;
        } else {
            double speed_up = m.speed_up;
            // A segment under 10 pixels gives an unreliable heading, so the reported direction is
            // used.
            double a = dist(last, to) < 10 ? direction : point_direction(last.x, last.y, to.x, to.y);
            if (std::fabs(angle_difference(a, point_direction(now.x, now.y, to.x, to.y))) > 30) {
                speed_up *= 0.9;
                a = direction;
            }
            now = along(now, speed + speed_up, a);
            // The 1% pull slowly removes the error that moving by heading alone would leave.
            now = mix(now, 0.99, to, 0.01);
        }
        break;
    }
    default: break;
    }

    m.delay = delay + 1;
    // A non-finite position would feed into the following steps through mix, so the target
    // replaces it.
    if (!std::isfinite(now.x) || !std::isfinite(now.y)) now = to;
    m.x = now.x;
    m.y = now.y;
    m.speed = 0;
    m.direction = direction;
}

} // namespace service
