// bench_zoom_memory: the game's resident size in the play room before and after 20 zoom
// cycles (the HUD's zoom-in button held down to the smallest view, then zoom-out held up
// to the largest), with the full planet of 3,072 tiles and the local player's name tag,
// stepped and drawn to the off-screen software renderer of 1408 × 800. Prints both sizes
// and their ratio; the goal is an after within 10 % of before.
#include "bench/support/play_bench.h"
#include "game/players/hud/obj_gui.h"
#include "runtime/app_runner.h"
#include "runtime/game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

double resident_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Holds the left button on the GUI point until the view's width has settled at `width`.
int hold_until(rt::Game& g, double x, double y, double width) {
    g.input.mouse_move(x, y);
    g.input.mouse_down(rt::MouseButton::left);
    int frames = 0;
    while (std::abs(g.views[0].w - width) > 1 && frames < 2000) {
        g.frame();
        ++frames;
    }
    g.input.mouse_up(rt::MouseButton::left);
    g.frame();
    return frames;
}

} // namespace

int main() {
    play_bench::ScratchDir dir;
    if (!dir.ok()) return 1;
    rt::Game g;
    play_bench::build_game(g, dir.path());
    rt::HeadlessRunner runner(g, 1408, 800);
    play_bench::enter_play_room(g, runner);
    play_bench::fill_planet(g);
    g.instance_create(24 * 32.0, 7 * 32.0, g.kinds.find("obj_player"));
    runner.run(60);   // warm up: textures painted, the figure landed, the zoom settled
    const double before = resident_mib();
    int frames = 0;
    for (int cycle = 0; cycle < 20; ++cycle) {
        frames += hold_until(g, 1312, 192, 340);    // zoom in to the smallest view
        frames += hold_until(g, 1312, 288, 1420);   // zoom out to the largest
    }
    hold_until(g, 1312, 192, 800);
    runner.run(30);
    const double after = resident_mib();
    std::printf("resident size in the play room: %.1f MiB before, %.1f MiB after 20 zoom cycles (%d frames): %+.1f %%\n",
                before, after, frames, (after / before - 1) * 100);
    return 0;
}
