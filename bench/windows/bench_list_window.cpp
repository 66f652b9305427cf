// bench/windows/bench_list_window.cpp
// The largest list window: the highscore window with 255 rows, on the off-screen
// software renderer with the real fonts. Prints microseconds for the first show (the
// document read and laid out, 255 rows read into the list, the window shown), a show
// again (the rows rebuilt in place), the first frame after a show (the tick lays out
// the rows, the drawing paints them), and a frame of the open window at rest (median
// of many frames). A frame is XWindow_totalstep plus XWindow_totaldraw, as the
// client's driver runs them.
#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/sdl_canvas.h"
#include "service/orb_state.h"
#include "service/windows/orb_show_lists.h"
#include "service/windows/windows_attach.h"
#include "service/windows/xwindow_frame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double us_since(Clock::time_point a) { return std::chrono::duration<double, std::micro>(Clock::now() - a).count(); }

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main() {
    rt::Game game;
    game.set_platform(rt::make_headless_platform());
    rt::RoomInfo room;
    room.name = "rm_bench";
    game.rooms.add(std::move(room));
    game.start();
    rt::OffscreenCanvas screen(1408, 800, &game.sprites, &game.fonts);
    game.set_canvas(&screen);

    service::Orb orb(game);
    service::windows::Windows w(orb);
    service::windows::windows_attach(orb, w);
    orb.hooks.wle_init(orb);

    constexpr int rows = 255;
    service::OrbHighscoreList list;
    list.title = "Gems";
    for (int i = 0; i < rows; ++i) {
        list.names.push_back("Player " + std::to_string(i));
        list.scores.push_back((rows - i) * 37.0);
    }
    orb.__highscore[4] = list;
    orb.__highscore_ids = {4};

    auto frame = [&] {
        game.input.begin_frame();
        screen.clear(rt::make_color_rgb(90, 140, 90));
        service::windows::XWindow_totalstep(w);
        service::windows::XWindow_totaldraw(w);
    };

    auto t = Clock::now();
    service::windows::orb_show_highscore(w, 4);
    const double first_show = us_since(t);
    t = Clock::now();
    frame();
    const double first_frame = us_since(t);
    for (int i = 0; i < 30; ++i) frame();  // slid in and settled

    std::vector<double> reshow, after_show, rest;
    for (int i = 0; i < 15; ++i) {
        t = Clock::now();
        service::windows::orb_show_highscore(w, 4);
        reshow.push_back(us_since(t));
        t = Clock::now();
        frame();
        after_show.push_back(us_since(t));
        for (int k = 0; k < 5; ++k) frame();
    }
    for (int i = 0; i < 200; ++i) {
        t = Clock::now();
        frame();
        rest.push_back(us_since(t));
    }
    std::printf("highscore window, %d rows, off-screen renderer\n", rows);
    std::printf("  first show (document read, rows read, shown): %10.1f us\n", first_show);
    std::printf("  first frame (layout of the rows, drawing):    %10.1f us\n", first_frame);
    std::printf("  show again (rows rebuilt), median:            %10.1f us\n", median(reshow));
    std::printf("  frame after a show again, median:             %10.1f us\n", median(after_show));
    std::printf("  frame at rest, median of %d:                  %10.1f us\n", static_cast<int>(rest.size()), median(rest));
    std::printf("  open, lay out and draw (first show + frame):  %10.1f us\n", first_show + first_frame);
    return w.__xhs_open == 1 ? 0 : 1;
}
