// fuzz/layout/fuzz_wle_document.cpp
// Random window documents through the reader: each input ends either in a laid-out tree
// or in the engine's fatal error, never in a crash, a hang or unbounded memory. Input
// after a form feed is also read as row mark-up replacing the children of the root's
// first element, as the list windows do. A window that loads is then shown and run for
// some frames, each driven by bytes of the input: the pointer moves onto an element,
// presses, releases and turns the wheel, keys and text reach the focused box, states
// are performed, tweens started, texts and numbers edited, and every frame is stepped,
// laid out and drawn. Whatever the input, once the window (if any) is destroyed the
// engine holds no element and no list or map but its global constants.
#include "runtime/input.h"
#include "runtime/platform.h"
#include "runtime/recording_canvas.h"
#include "runtime/text_metrics.h"
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_step.h"
#include "ui/layout/wle_store.h"
#include "ui/layout/wle_tween.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int frames = 24;

// Frames of the window, each driven by two bytes of the input.
void run_window(wle::Engine& e, wle::ElementId root, std::string_view input, rt::Input& in, rt::ManualClock& clock) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[(i * 7919) % input.size()]); };
    wle::wle_show(e, root);
    for (int f = 0; f < frames && wle::wle_exists(e, root); ++f) {
        const uint8_t act = byte(2 * static_cast<size_t>(f)), arg = byte(2 * static_cast<size_t>(f) + 1);
        const std::vector<wle::ElementId>& items = wle::wle_cache(e, root).items;
        const wle::ElementId el = items.size() > 1 ? items[1 + arg % (items.size() - 1)] : root;
        switch (act % 10) {
        case 0:  // the pointer onto the element's middle
            in.mouse_x = (wle::wle_num(e, el, wle::slot::x1) + wle::wle_num(e, el, wle::slot::x2)) / 2;
            in.mouse_y = (wle::wle_num(e, el, wle::slot::y1) + wle::wle_num(e, el, wle::slot::y2)) / 2;
            break;
        case 1: in.mouse_down(rt::MouseButton::left); break;
        case 2: in.mouse_up(rt::MouseButton::left); break;
        case 3: in.wheel(arg & 1 ? 1 : -1); break;
        case 4: in.type_text(std::string(1, static_cast<char>('a' + arg % 26))); break;
        case 5: {
            static constexpr int keys[] = {8, 9, 13, 37, 39, 46};
            in.key_down(keys[arg % 6]);
            break;
        }
        case 6: wle::wle_perform(e, el, wle::state_slots[arg % wle::state_slots.size()], arg & 0x80); break;
        case 7: {  // a tween started by hand, as the update window does
            const wle::ElementId to = wle::wle_tween(e, el);
            wle::wle_put(e, to, wle::slot::alpha, (arg % 5) / 4.0);
            wle::wle_put(e, to, wle::slot::width, 10.0 * (arg % 40));
            break;
        }
        case 8:  // edits the service windows make
            wle::wle_set(e, el, "text", std::string(arg % 40, 'x'));
            wle::wle_set(e, el, "content-changed", 1);
            break;
        case 9: wle::wle_set(e, el, "scroll", static_cast<double>(arg) * 10); break;
        }
        in.begin_frame();
        wle::wle_tick(e, root, 0, 0, 1408, 800);
        wle::wle_draw(e, root, 1, true);
        if (act & 0x40)
            for (int key : {8, 9, 13, 37, 39, 46}) in.key_up(key);
        clock.advance_us(33333);
        while (!wle::wle_event_empty(e)) wle::wle_event_dequeue(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const rt::FixedTextMetrics metrics(8, 16);
    wle::Engine e;
    rt::RecordingCanvas canvas(1408, 800);
    rt::Input in;
    rt::ManualClock clock;
    e.host.metrics = &metrics;
    e.host.canvas = &canvas;
    e.host.input = &in;
    e.host.clock = &clock;
    int fonts = 0;
    e.host.font_add = [&fonts](const wle::FontRequest&) { return fonts++; };
    wle::wle_init(e);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\f');
    const std::string_view document = input.substr(0, split);
    const std::string_view rows = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    wle::ElementId root = wle::none;
    try {
        root = wle::wle_load(e, document);
        if (!wle::wle_exists(e, root)) std::abort();  // a load that returns gives a tree
        if (split != std::string_view::npos) {
            const wle::ChildList* kids = wle::wle_children(e, root);
            const wle::ElementId target = kids && !kids->empty() ? kids->front() : root;
            wle::wle_replace_children(e, root, target, rows);
            wle::wle_position(e, root, 0, 0, 1408, 800);
        }
        run_window(e, root, input, in, clock);
    } catch (const wle::FatalError&) {
    }
    wle::wle_destroy(e, root, false);
    for (const wle::ElementRow& row : e.__winel)
        if (row.alive) std::abort();
    if (e.lists.live() != 0 || e.property_maps.live() != 0 || e.style_maps.live() != 0 ||
        e.constant_maps.live() != 1)
        std::abort();
    return 0;
}
