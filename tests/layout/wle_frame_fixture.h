// tests/layout/wle_frame_fixture.h
// A layout engine wired for per-frame tests: the test engine's fixed metrics, a
// recording canvas, scripted input, a manual clock and a room at 30 frames per
// second. frame() runs one tick of a window over the whole room and collects the
// events it raised.
#pragma once

#include "runtime/input.h"
#include "runtime/platform.h"
#include "runtime/recording_canvas.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_step.h"
#include "ui/layout/wle_store.h"
#include "wle_test_engine.h"

#include <string>
#include <utility>
#include <vector>

struct FrameEngine : TestEngine {
    rt::RecordingCanvas canvas{1408, 800};
    rt::Input input;
    rt::ManualClock clock;
    std::vector<std::pair<wle::ElementId, std::string>> events;

    FrameEngine() {
        e.host.canvas = &canvas;
        e.host.input = &input;
        e.host.clock = &clock;
        e.host.room_speed = 30;
        point(-1000, -1000);  // away from every window until a test moves it
    }

    wle::ElementId load(const std::string& styles, const std::string& markup) {
        return wle::wle_load(e, "<constants></constants><styles>" + styles + "</styles><layout>" + markup +
                                    "</layout>");
    }
    wle::ElementId find(wle::ElementId root, const char* name) { return wle::wle_find(e, root, name); }
    double n(wle::ElementId el, int s) { return wle::wle_num(e, el, s); }

    // One frame: input events given since the last frame take effect, the window is
    // ticked, and its events are moved into `events`.
    void frame(wle::ElementId root) {
        input.begin_frame();
        wle::wle_tick(e, root, 0, 0, 1408, 800);
        drain();
    }
    void drain() {
        while (!wle::wle_event_empty(e)) {
            events.emplace_back(wle::wle_event_element(e), wle::wle_event_name(e));
            wle::wle_event_dequeue(e);
        }
    }
    void point(double x, double y) {
        input.mouse_x = x;
        input.mouse_y = y;
    }
    // The events raised for one element, in order.
    std::vector<std::string> events_of(wle::ElementId el) const {
        std::vector<std::string> out;
        for (const auto& [id, name] : events)
            if (id == el) out.push_back(name);
        return out;
    }
    int count(wle::ElementId el, const std::string& name) const {
        int c = 0;
        for (const auto& [id, ev] : events) c += id == el && ev == name;
        return c;
    }
};
