// fuzz/layout/fuzz_wle_document.cpp
// Random window documents through the reader: each input ends either in a laid-out tree
// or in the engine's fatal error, never in a crash, a hang or unbounded memory. Input
// after a form feed is also read as row mark-up replacing the children of the root's
// first element, as the list windows do. Whatever the input, once the window (if any)
// is destroyed the engine holds no element and no list or map but its global constants.
#include "runtime/text_metrics.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const rt::FixedTextMetrics metrics(8, 16);
    wle::Engine e;
    e.host.metrics = &metrics;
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
