// service/orb_interpolation.cpp
// Taking a new target and the eleven smoothing modes (see orb_interpolation.h).
//
// The record is a map keyed by text; each step reads and writes a few of its entries
// through references found once (short keys stay in the strings' inline storage, so
// nothing is allocated once the entries exist).
#include "service/orb_interpolation.h"

#include <algorithm>
#include <cmath>

namespace service {

namespace {

constexpr double kDegToRad = M_PI / 180.0;

struct Num {
    rt::Value* v;
    Num(OrbRecord& rec, const char* key) : v(&rec.try_emplace(key, 0.0).first->second) {}
    operator double() const { return v->is_number() ? v->number() : v->to_number(); }
    Num& operator=(double d) {
        *v = d;
        return *this;
    }
    Num& operator=(const Num& o) { return *this = static_cast<double>(o); }
};

struct Point {
    double x, y;
};
Point mix(Point a, double wa, Point b, double wb) { return {a.x * wa + b.x * wb, a.y * wa + b.y * wb}; }
double dist(Point a, Point b) { return point_distance(a.x, a.y, b.x, b.y); }
Point along(Point p, double length, double direction) {
    return {p.x + lengthdir_x(length, direction), p.y + lengthdir_y(length, direction)};
}
double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

} // namespace

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double point_direction(double x1, double y1, double x2, double y2) {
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
    if (d == 90 || d == 270 || d == -90 || d == -270) return 0;
    return length * std::cos(direction * kDegToRad);
}

double lengthdir_y(double length, double direction) {
    const double d = std::fmod(direction, 360.0);
    if (d == 0 || d == 180 || d == -180) return 0;
    return -length * std::sin(direction * kDegToRad);
}

void interpolation_take_target(OrbRecord& rec, double now_ms, double period_us) {
    Num sx(rec, "*x"), sy(rec, "*y"), sspeed(rec, "*speed"), sdir(rec, "*direction");
    Num tx(rec, "#x"), ty(rec, "#y"), tspeed(rec, "#speed"), tdir(rec, "#direction");
    const Point to{tx, ty};
    const Point to_last{Num(rec, "#last-xto"), Num(rec, "#last-yto")};
    Point now{sx, sy};
    const double period = period_us / 1000.0;
    const double speed = tspeed;

    // Far away: show the target at once, and ease from there; easing from the old point
    // would pull the shown position most of the way back to where it was.
    if ((now.x - to.x) * (now.x - to.x) + (now.y - to.y) * (now.y - to.y) > 10000) {
        sx = to.x;
        sy = to.y;
        sspeed = speed;
        sdir = static_cast<double>(tdir);
        now = to;
    }

    Num delay(rec, "#delay");
    double speed_up = 0;
    if (delay > 0) {
        const double current = dist(now, to), actual = dist(to_last, to);
        const double progress = (std::fabs(current - actual) > 1 && actual > 1) ? 1 - current / actual : 1;
        if (progress > 0) speed_up = 0;
        else if (std::fabs(speed) <= 0.1 || current / speed > 30) speed_up = Num(rec, "#speedCorrection");
        else speed_up = speed * -progress;
        if (std::fabs(speed_up) >= 2 * std::fabs(speed)) {
            speed_up = 0;
            now = to;
        }
    }
    if (std::fabs(speed) > 0.01) Num(rec, "#last-speed") = speed;

    Num(rec, "#tickstart") = now_ms;
    Num(rec, "#tickend") = now_ms + period;
    delay = 0;
    Num(rec, "#last-x") = now.x;
    Num(rec, "#last-y") = now.y;
    Num(rec, "#speedUp") = speed_up;
    Num(rec, "#smoothSpeed") = period > 0 ? dist(now, to) / period : 0;
    Num last_dir(rec, "#last-direction");
    Num(rec, "#sharpTurn") = std::fabs(last_dir - tdir) > 90 ? 1.0 : 0.0;
    last_dir = static_cast<double>(tdir);
}

void interpolation_step(OrbRecord& rec, int mode, double now_ms) {
    Num sx(rec, "*x"), sy(rec, "*y");
    const Point to{Num(rec, "#x"), Num(rec, "#y")};
    const Point last{Num(rec, "#last-x"), Num(rec, "#last-y")};
    const double speed = Num(rec, "#speed");
    const double direction = Num(rec, "#direction");
    Num delay(rec, "#delay");
    const double start = Num(rec, "#tickstart"), end = Num(rec, "#tickend");
    Point now{sx, sy};

    double f = 1;
    if (end - start > 0) f = (now_ms - start) / (end - start);
    else if (mode == 0 || mode == 6 || mode == 7) f = 2;
    const double g = std::min(1.0, f);
    const double period = end - start;
    const double smooth = Num(rec, "#smoothSpeed");
    // How far past the target the motion carries after `fraction` periods, bounded so a
    // stale record never runs away.
    auto extrapolation = [&](double fraction) { return std::clamp(smooth * fraction * period, 0.0, 64.0); };

    switch (mode) {
    case 0: now = f <= 1 ? mix(last, 1 - f, to, f) : to; break;
    case 1: {
        const double d = dist(now, to);
        now = (d > 2 && d < 64) ? mix(to, 0.35, now, 0.65) : to;
        break;
    }
    case 2: now = to; break;
    case 3: now = mix(to, 0.35, mix(last, 1 - g, now, g), 0.65); break;
    case 4: break;
    case 5:
        if (f > 1 && f < 1.5) break;
        if (Num(rec, "#sharpTurn") != 0) now = mix(now, 0.35, mix(last, 1 - f, to, f), 0.65);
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
            const double correction = Num(rec, "#speedCorrection");
            now = mix(now, 0.6, along(to, (speed + correction) * delay, direction), 0.4);
        } else {
            now = mix(now, 0.6, to, 0.4);
        }
        break;
    case 10: {
        const double last_speed = Num(rec, "#last-speed");
        if (std::fabs(speed) <= 0.1 || delay > 15) {
            if (dist(now, to) > last_speed && last_speed >= 0.01)
                now = along(now, last_speed, point_direction(last.x, last.y, to.x, to.y));
            else
                now = to;
        } else {
            double speed_up = Num(rec, "#speedUp");
            double a = dist(last, to) < 10 ? direction : point_direction(last.x, last.y, to.x, to.y);
            if (std::fabs(angle_difference(a, point_direction(now.x, now.y, to.x, to.y))) > 30) {
                speed_up *= 0.9;
                a = direction;
            }
            now = along(now, speed + speed_up, a);
            now = mix(now, 0.99, to, 0.01);
        }
        break;
    }
    default: break;
    }

    delay = delay + 1;
    if (!std::isfinite(now.x) || !std::isfinite(now.y)) now = to;
    sx = now.x;
    sy = now.y;
    Num(rec, "*speed") = 0.0;
    Num(rec, "*direction") = direction;
}

} // namespace service
