// game/players/login/login_art.cpp
// Painters of the login room's sprites and the notification toast (see login_art.h).
// One palette, a night sky of deep blues with a green call to action, so the texts stay
// legible at 1408 × 800.
#include "game/players/login/login_art.h"

#include "game/players/core/paint_kit.h"
#include "runtime/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace game {

namespace {

using paint::Ink;
using rt::make_color_rgb;

constexpr rt::Color sky_top = make_color_rgb(9, 13, 34);
constexpr rt::Color sky_bottom = make_color_rgb(27, 36, 84);
constexpr rt::Color field_fill_top = make_color_rgb(10, 15, 44);
constexpr rt::Color field_fill_bottom = make_color_rgb(16, 24, 62);
constexpr rt::Color field_edge = make_color_rgb(60, 76, 132);
constexpr rt::Color focus_edge = make_color_rgb(86, 200, 255);
constexpr rt::Color go_top = make_color_rgb(64, 214, 124);
constexpr rt::Color go_bottom = make_color_rgb(28, 160, 84);
constexpr rt::Color go_edge = make_color_rgb(18, 112, 58);
constexpr rt::Color white = rt::c_white;

void add(rt::SpriteTable& t, rt::SpriteId index, const char* name, int w, int h, int frames,
         std::function<void(rt::Pixmap&, int)> painter, int xorigin = 0, int yorigin = 0) {
    t.add_painted(name, w, h, frames, std::move(painter), xorigin, yorigin, index);
}

// A small fast generator, so the star field is the same on every machine.
struct Lcg {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

void paint_textbox(rt::Pixmap& p, int frame) {
    const double w = textbox_width, h = textbox_height;
    if (frame == 1) paint::round_rect_glow(p, 2, 2, w - 4, h - 4, 12, 3, Ink{focus_edge, 0.45});
    paint::round_rect(p, 2, 2, w - 4, h - 4, 11, Ink{field_fill_top, 0.96}, Ink{field_fill_bottom, 0.96});
    paint::round_rect_outline(p, 2, 2, w - 4, h - 4, 11, 2, Ink{frame == 1 ? focus_edge : field_edge, 1});
    // A faint top highlight gives the field its depth.
    paint::round_rect(p, 6, 4, w - 12, 1.5, 1, Ink{white, 0.06});
}

void paint_checkbox(rt::Pixmap& p, int frame) {
    const double s = checkbox_size;
    if (frame == 0) {
        paint::round_rect(p, 2, 2, s - 4, s - 4, 7, Ink{field_fill_top, 0.96}, Ink{field_fill_bottom, 0.96});
        paint::round_rect_outline(p, 2, 2, s - 4, s - 4, 7, 2, Ink{make_color_rgb(98, 114, 176), 1});
        return;
    }
    paint::round_rect(p, 2, 2, s - 4, s - 4, 7, Ink{go_top, 1}, Ink{go_bottom, 1});
    paint::round_rect_outline(p, 2, 2, s - 4, s - 4, 7, 1.5, Ink{go_edge, 1});
    paint::stroke(p, 9, 16.5, 14, 21.5, 3.6, Ink{white, 1});
    paint::stroke(p, 14, 21.5, 23.5, 10.5, 3.6, Ink{white, 1});
}

void paint_button_login(rt::Pixmap& p, int frame) {
    const double w = button_login_width, h = button_login_height;
    const bool hover = frame == 1;
    if (hover) paint::round_rect_glow(p, 4, 4, w - 8, h - 8, 14, 4, Ink{make_color_rgb(140, 255, 190), 0.55});
    // The darker lip under the face reads as a key that can be pressed.
    paint::round_rect(p, 4, 8, w - 8, h - 12, 14, Ink{go_edge, 1});
    const rt::Color top = hover ? make_color_rgb(112, 240, 164) : go_top;
    const rt::Color bottom = hover ? make_color_rgb(46, 196, 110) : go_bottom;
    paint::round_rect(p, 4, 4, w - 8, h - 12, 14, Ink{top, 1}, Ink{bottom, 1});
    paint::round_rect(p, 12, 7, w - 24, 10, 5, Ink{white, hover ? 0.28 : 0.16}, Ink{white, 0.0});
    // Under the pointer the face gets a light rim, so the hover reads at a glance.
    if (hover) paint::round_rect_outline(p, 4, 4, w - 8, h - 12, 14, 2, Ink{make_color_rgb(220, 255, 232), 0.9});
}

void paint_loading(rt::Pixmap& p, int) {
    // Twelve dots around a circle, fading behind the head: the sprite turns clockwise, so the
    // brightest dot leads and the tail follows counter-clockwise of it.
    constexpr int dots = 12;
    for (int i = 0; i < dots; ++i) {
        const double a = 2 * std::numbers::pi * i / dots;
        const double t = static_cast<double>(dots - 1 - i) / (dots - 1);
        const double r = 3 + 3.5 * t;
        paint::circle(p, 48 + 36 * std::cos(a), 48 - 36 * std::sin(a), r, Ink{white, 0.15 + 0.85 * t});
    }
}

void paint_darken(rt::Pixmap& p, int) { p.fill(rt::Pixmap::rgba(make_color_rgb(4, 6, 18), 176)); }

void paint_blank(rt::Pixmap&, int) {}

void paint_card(rt::Pixmap& p, int) {
    const double w = p.width(), h = p.height();
    paint::round_rect_glow(p, 12, 12, w - 24, h - 24, 28, 12, Ink{rt::c_black, 0.35});
    paint::round_rect(p, 12, 12, w - 24, h - 24, 28, Ink{make_color_rgb(22, 30, 70), 0.9},
                      Ink{make_color_rgb(14, 20, 50), 0.9});
    paint::round_rect_outline(p, 12, 12, w - 24, h - 24, 28, 1.5, Ink{make_color_rgb(70, 88, 160), 0.9});
}

void paint_backdrop(rt::Pixmap& p, int) {
    const int w = p.width(), h = p.height();
    p.gradient_rect(0, 0, w, h, sky_top, sky_bottom);
    // Two soft nebulae.
    auto nebula = [&](double cx, double cy, double r, rt::Color c, double a) {
        for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(h, static_cast<int>(cy + r)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - r)); x < std::min(w, static_cast<int>(cx + r)); ++x) {
                const double d = std::hypot(x - cx, (y - cy) * 1.6) / r;
                if (d < 1) paint::blend(p, x, y, Ink{c, a}, (1 - d) * (1 - d));
            }
    };
    nebula(260, 300, 420, make_color_rgb(90, 60, 190), 0.22);
    nebula(1100, 160, 360, make_color_rgb(30, 140, 200), 0.14);
    Lcg rng{20261226u};
    for (int i = 0; i < 260; ++i) {
        const double x = rng.next() * w, y = rng.next() * h * 0.9, m = rng.next();
        const double r = 0.5 + m * m * 1.5;
        paint::circle(p, x, y, r, Ink{white, 0.35 + 0.6 * rng.next()});
    }
    // The home planet rising at the bottom right, lit from the upper left.
    const double pcx = 1230, pcy = 930, pr = 430;
    paint::fill_shape(
        p, static_cast<int>(pcx - pr - 30), static_cast<int>(pcy - pr - 30), w, h,
        [=](double x, double y) { return std::hypot(x - pcx, y - pcy) - pr; },
        [=](double x, double y) {
            const double lx = (x - (pcx - pr * 0.45)) / (pr * 1.6), ly = (y - (pcy - pr * 0.6)) / (pr * 1.6);
            const double light = std::clamp(1 - std::hypot(lx, ly), 0.0, 1.0);
            const double band = 0.5 + 0.5 * std::sin((y - pcy) / 26.0 + std::sin((x - pcx) / 90.0) * 1.4);
            const rt::Color base = rt::merge_color(make_color_rgb(30, 92, 88), make_color_rgb(46, 130, 96), band);
            return Ink{rt::merge_color(make_color_rgb(8, 22, 36), base, 0.25 + 0.75 * light), 1};
        });
    // Atmosphere rim.
    paint::ring(p, pcx, pcy, pr + 10, 14, Ink{make_color_rgb(110, 220, 255), 0.16});
    paint::ring(p, pcx, pcy, pr + 2, 4, Ink{make_color_rgb(140, 230, 255), 0.35});
    // A small moon at the upper left.
    // The moon's night side darkens only the moon itself, never the sky around it.
    paint::fill_shape(
        p, 100, 80, 200, 180, [](double x, double y) { return std::hypot(x - 150, y - 130) - 38; },
        [](double x, double y) {
            const double shade = std::clamp(0.5 - (38 - std::hypot(x - 166, y - 120)), 0.0, 1.0);
            return Ink{rt::merge_color(make_color_rgb(200, 204, 224), make_color_rgb(70, 76, 110), shade * 0.8), 1};
        });
    paint::circle(p, 138, 142, 7, Ink{make_color_rgb(160, 164, 186), 0.8});
    paint::circle(p, 130, 118, 4, Ink{make_color_rgb(160, 164, 186), 0.8});
}

void paint_link(rt::Pixmap& p, int frame) {
    // The button face covers the hit area (28, 45)-(92, 110) of the instance.
    const double x = 28, y = 45, s = 64;
    const rt::Color top = frame == 1 ? make_color_rgb(150, 120, 255) : make_color_rgb(128, 98, 250);
    paint::round_rect_glow(p, x, y + 2, s, s, 18, 6, Ink{rt::c_black, 0.35});
    paint::round_rect(p, x, y, s, s, 18, Ink{top, 1}, Ink{make_color_rgb(88, 60, 210), 1});
    // A speech bubble with three dots.
    paint::round_rect(p, x + 13, y + 15, 38, 27, 11, Ink{white, 1});
    const double tx[3] = {x + 20, x + 31, x + 17}, ty[3] = {y + 38, y + 38, y + 50};
    paint::polygon(p, tx, ty, 3, Ink{white, 1});
    for (int i = 0; i < 3; ++i) paint::circle(p, x + 23 + i * 9, y + 28.5, 3, Ink{make_color_rgb(108, 80, 236), 1});
}

void paint_notification(rt::Pixmap& p, int) {
    const double w = p.width(), h = p.height();
    // The left edge sits at the screen's edge; only the right side is rounded.
    paint::round_rect_glow(p, -40, 6, w - 6 + 40, h - 12, 22, 6, Ink{rt::c_black, 0.4});
    paint::round_rect(p, -40, 6, w - 6 + 40, h - 12, 22, Ink{make_color_rgb(30, 40, 92), 0.97},
                      Ink{make_color_rgb(18, 25, 62), 0.97});
    paint::round_rect_outline(p, -40, 6, w - 6 + 40, h - 12, 22, 2, Ink{make_color_rgb(84, 104, 190), 1});
}

// Icons: a disc in the role's colour with a white glyph.
void icon_disc(rt::Pixmap& p, rt::Color top, rt::Color bottom) {
    paint::fill_shape(
        p, 0, 0, 64, 64, [](double x, double y) { return std::hypot(x - 32, y - 32) - 29; },
        [=](double, double y) { return Ink{rt::merge_color(top, bottom, y / 64.0), 1}; });
    paint::ring(p, 32, 32, 29, 2, Ink{white, 0.25});
}

void paint_icon_general(rt::Pixmap& p, int) {
    icon_disc(p, make_color_rgb(80, 170, 255), make_color_rgb(34, 100, 220));
    paint::stroke(p, 32, 16, 32, 36, 7, Ink{white, 1});
    paint::circle(p, 32, 47, 4.2, Ink{white, 1});
}

void paint_icon_form(rt::Pixmap& p, int) {
    icon_disc(p, make_color_rgb(255, 176, 70), make_color_rgb(226, 112, 30));
    // A person: head and shoulders, the shoulders cut by the disc's edge.
    paint::circle(p, 32, 23, 9.5, Ink{white, 1});
    paint::fill_shape(
        p, 6, 30, 58, 62,
        [](double x, double y) {
            const double shoulders = std::hypot((x - 32) / 1.2, y - 52) - 16;
            const double disc = std::hypot(x - 32, y - 32) - 26;
            return std::max(shoulders, disc);
        },
        [](double, double) { return Ink{white, 1}; });
}

void paint_icon_reward(rt::Pixmap& p, int) {
    icon_disc(p, make_color_rgb(120, 230, 160), make_color_rgb(30, 160, 100));
    const double xs[6] = {20, 44, 52, 32, 12, 20}, ys[6] = {18, 18, 28, 50, 28, 18};
    paint::polygon(p, xs, ys, 5, Ink{white, 1});
    const double fx[3] = {20, 44, 32}, fy[3] = {28, 28, 48};
    paint::polygon(p, fx, fy, 3, Ink{make_color_rgb(170, 245, 200), 1});
}

void paint_icon_tool(rt::Pixmap& p, int) {
    icon_disc(p, make_color_rgb(170, 178, 200), make_color_rgb(96, 104, 130));
    // A hammer.
    paint::stroke(p, 22, 46, 38, 28, 6, Ink{white, 1});
    const double xs[4] = {30, 44, 50, 36}, ys[4] = {16, 30, 24, 10};
    paint::polygon(p, xs, ys, 4, Ink{white, 1});
}

void paint_icon_default(rt::Pixmap& p, int) {
    icon_disc(p, make_color_rgb(70, 200, 190), make_color_rgb(30, 120, 150));
    // A ringed planet.
    paint::circle(p, 32, 32, 12, Ink{white, 1});
    paint::fill_shape(
        p, 8, 20, 56, 44,
        [](double x, double y) {
            const double rx = (x - 32), ry = (y - 32) * 3.2 + rx * 0.9;
            return std::abs(std::hypot(rx, ry) - 20) - 1.8;
        },
        [](double, double) { return Ink{white, 1}; });
}

} // namespace

void register_login_sprites(rt::SpriteTable& t) {
    // The fixed numbers first, so the sprites added by name come after them.
    add(t, spr_blank, "spr_blank", 32, 32, 1, paint_blank);
    add(t, spr_notification_general, "spr_notification_general", 64, 64, 1, paint_icon_general);
    add(t, -1, "spr_notification_form", 64, 64, 1, paint_icon_form);
    add(t, -1, "spr_notification_reward", 64, 64, 1, paint_icon_reward);
    add(t, -1, "spr_notification_tool", 64, 64, 1, paint_icon_tool);
    add(t, -1, "spr_notification_default", 64, 64, 1, paint_icon_default);
    add(t, -1, "spr_notification", 512, 96, 1, paint_notification);
    add(t, -1, "spr_textbox", textbox_width, textbox_height, 2, paint_textbox);
    add(t, -1, "spr_checkbox", checkbox_size, checkbox_size, 2, paint_checkbox);
    add(t, -1, "spr_button_login", button_login_width, button_login_height, 2, paint_button_login);
    add(t, -1, "spr_loading", 96, 96, 1, paint_loading, 48, 48);
    add(t, -1, "spr_darken", 4, 4, 1, paint_darken);
    add(t, -1, "spr_login_link", 120, 128, 2, paint_link);
    add(t, -1, "spr_login_card", 560, 560, 1, paint_card);
    add(t, -1, "spr_login_backdrop", 1408, 800, 1, paint_backdrop);
}

} // namespace game
