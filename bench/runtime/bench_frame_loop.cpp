// bench_frame_loop: 10,000 instances, each stepping (a small random walk with the
// built-in motion) and drawing one code-painted sprite, on the off-screen software
// renderer of 1408 × 800. Prints microseconds per frame: the whole frame, and the
// frame without a canvas (logic only).
#include "runtime/app_runner.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct Walker : rt::Instance {
    void on_step() override {
        // The sign flips on each step spent outside. This brings a walker back because the size of
        // its speed never changes: from 1399 at speed 2 it reaches 1401, turns, and is at 1399
        // again.
        if (x < 0 || x > 1400) hspeed = -hspeed;
        if (y < 0 || y > 790) vspeed = -vspeed;
    }
};

void build(rt::Game& g, int count) {
    rt::SpriteInfo s;
    s.name = "spr_walker";
    s.width = s.height = 16;
    s.xorigin = s.yorigin = 8;
    s.frames = 4;
    // The red part grows with the frame number, 80, 120, 160 and 200 for frames 0 to 3, so the
    // four frames differ and stay within a colour byte.
    s.painter = [](rt::Pixmap& p, int f) {
        p.fill_circle(8, 8, 7, rt::Pixmap::rgba(rt::make_color_rgb(80 + f * 40, 200, 120)));
        p.fill_rect(6, 3, 4, 4, rt::Pixmap::rgba(rt::c_white));
    };
    const auto spr = g.sprites.add(s);
    rt::KindInfo k;
    k.name = "obj_walker";
    k.sprite = spr;
    k.make = [] { return std::make_unique<Walker>(); };
    const auto kind = g.kinds.add(k);
    rt::RoomInfo r;
    r.name = "rm_bench";
    g.rooms.add(r);
    g.start();
    // The fixed seed gives both runs in main the same walkers, so their two figures differ by the
    // drawing and not by the population.
    rt::Random rnd(1);
    for (int i = 0; i < count; ++i) {
        rt::Instance* w = g.instance_create(rnd.random(1400), rnd.random(790), kind);
        w->hspeed = rnd.random_range(-2, 2);
        w->vspeed = rnd.random_range(-2, 2);
        w->image_speed = 0.25;
        w->depth = static_cast<double>(rnd.irandom(10));
    }
}

// Averages over the whole stretch, so single slow frames don't show. frames must be above zero, as
// it is the divisor.
double us_per_frame(rt::Game& g, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) g.frame();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
    {
        // Each measurement has its own block, so the first game and its renderer are gone before
        // the second is built.
        rt::Game g;
        build(g, count);
        rt::HeadlessRunner runner(g, 1408, 800);
        runner.run(5);   // warm up: textures painted, vectors grown
        std::printf("frame loop, %d instances, step + draw to the off-screen renderer: %.1f us/frame\n", count,
                    us_per_frame(g, frames));
    }
    {
        rt::Game g;
        build(g, count);
        // Five untimed frames, as many as the drawn run gets, but with no runner attached.
        for (int i = 0; i < 5; ++i) g.frame();
        std::printf("frame loop, %d instances, step only (no canvas):                 %.1f us/frame\n", count,
                    us_per_frame(g, frames));
    }
    return 0;
}
