// bench/layout/bench_wle_frame.cpp
// One frame of an open window of 1,000 elements (250 rows of a scroll list, each a
// row of three labels): wle_tick plus wle_draw to the off-screen software renderer,
// in microseconds per frame (median and mean of many frames). Three cases: the
// window at rest with the pointer away, the pointer resting over a row, and the list
// coasting after wheel notches. The same frames on the recording canvas give the
// engine's own share, without rasterising. The anchor, measured in the same run: the
// off-screen renderer clearing the screen and filling the window's rectangle once
// (the least a frame that shows the window costs there).
#include "runtime/fonts.h"
#include "runtime/input.h"
#include "runtime/recording_canvas.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_step.h"
#include "ui/layout/wle_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::string document(int rows) {
    std::string d = "<constants>@row_h:30;</constants><styles>"
                    "window: { width: 640; height: 600; center: 1; background: @c_background1; border-size: 1; "
                    "drop-shadow: 2; drop-shadow-intensity: 0.04; drop-shadow-spread: 10; }\n"
                    "list: { width: max; height: max; padding: 4; background: @c_textbox_color; }\n"
                    "row: { width: max; height: @row_h; background: @c_background1; "
                    "hover: { background: @c_hover_color; tween-speed: 0.1; } unhover: { background: @c_background1; } }\n"
                    "cell: { width: max; height: max; font: @f_text; color: @c_text; margin: 2; }\n"
                    "</styles><layout><canvas name[window] style[window]><scrollbox name[list] style[list]>\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        d += "<multielement name[row" + n + "] style[row] hover[row.hover] unhover[row.unhover]><label style[cell]>Player " +
             n + "</label><label style[cell]>" + std::to_string(i * 37 % 1000) +
             "</label><label style[cell]>@txt_online</label></multielement>\n";
    }
    return d + "</scrollbox></canvas></layout>";
}

struct Figures {
    double median, mean, tick;  // tick: median of the wle_tick share
};

Figures measure(wle::Engine& e, rt::Input& input, wle::ElementId root, int frames,
                const std::function<void(int)>& before) {
    std::vector<double> t, ticks;
    t.reserve(static_cast<size_t>(frames));
    ticks.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        before(i);
        input.begin_frame();
        const auto a = std::chrono::steady_clock::now();
        wle::wle_tick(e, root, 0, 0, e.host.room_width, e.host.room_height);
        const auto m = std::chrono::steady_clock::now();
        wle::wle_draw(e, root, 1, true);
        const auto b = std::chrono::steady_clock::now();
        ticks.push_back(std::chrono::duration<double, std::micro>(m - a).count());
        while (!wle::wle_event_empty(e)) wle::wle_event_dequeue(e);
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    const double mean = std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size());
    std::sort(t.begin(), t.end());
    std::sort(ticks.begin(), ticks.end());
    return {t[t.size() / 2], mean, ticks[ticks.size() / 2]};
}

void run(const char* canvas_name, rt::Canvas& canvas, const rt::TextMetrics& metrics, rt::FontTable* fonts) {
    wle::Engine e;
    rt::Input input;
    e.host.metrics = &metrics;
    e.host.canvas = &canvas;
    e.host.input = &input;
    e.host.font_add = [&](const wle::FontRequest& r) {
        if (!fonts) return 0;
        rt::FontInfo info;
        info.name = info.file = r.face;
        info.size = r.size;
        info.bold = r.bold;
        return fonts->add(info);
    };
    wle::wle_init(e);
    const wle::ElementId root = wle::wle_load(e, document(250));
    int elements = 0;
    for (const auto& row : e.__winel) elements += row.alive ? 1 : 0;
    input.mouse_x = input.mouse_y = -100;
    measure(e, input, root, 30, [](int) {});  // warm up: surface, caches, text textures

    const Figures rest = measure(e, input, root, 300, [](int) {});
    const Figures hover = measure(e, input, root, 300, [&](int i) {
        input.mouse_x = 700;
        input.mouse_y = 200 + (i / 30) * 30;  // a new row every second
    });
    input.mouse_x = 700;
    input.mouse_y = 300;
    const Figures coast = measure(e, input, root, 300, [&](int i) {
        if (i % 20 == 0) input.wheel(-1);
    });
    std::printf("%-10s %d elements\n", canvas_name, elements);
    for (const auto& [name, f] : {std::pair{"at rest", rest}, std::pair{"hovering", hover}, std::pair{"coasting", coast}})
        std::printf("  %-9s %9.1f us per frame (mean %9.1f), of which wle_tick %9.1f us\n", name, f.median, f.mean,
                    f.tick);
}

}  // namespace

int main() {
    rt::SpriteTable sprites;
    rt::FontTable fonts;
    rt::OffscreenCanvas screen(1408, 800, &sprites, &fonts);
    if (!screen.ok()) {
        std::fprintf(stderr, "no off-screen renderer\n");
        return 1;
    }
    std::printf("bench_wle_frame: one wle_tick + wle_draw of an open window, microseconds per frame (median of 300)\n");
    std::vector<double> fill;
    for (int i = 0; i < 300; ++i) {
        const auto a = std::chrono::steady_clock::now();
        screen.clear(rt::c_black, 1);
        screen.set_alpha(1);
        screen.draw_rectangle_colour(384, 100, 1024, 700, rt::c_white, rt::c_white, rt::c_gray, rt::c_gray, false);
        screen.pixel(0, 0);  // flushes the renderer
        fill.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(fill.begin(), fill.end());
    std::printf("anchor: clear + one 640 x 600 gradient fill: %9.1f us (goal: a frame under 5000 us)\n",
                fill[fill.size() / 2]);
    run("offscreen", screen, fonts, &fonts);
    rt::RecordingCanvas recording(1408, 800);
    rt::FixedTextMetrics fixed(8, 16);
    run("recording", recording, fixed, nullptr);
    return 0;
}
