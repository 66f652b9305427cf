// tests/layout/wle_test_engine.h
// A layout engine set up for tests: fixed text metrics (8 pixels a character, 16 a
// line), a font hook that records what it was asked for, and a 1408 x 800 room.
#pragma once

#include "runtime/text_metrics.h"
#include "ui/layout/wle_engine.h"
#include "ui/layout/wle_init.h"

#include <string>
#include <vector>

struct TestEngine {
    rt::FixedTextMetrics metrics{8, 16};
    std::vector<wle::FontRequest> fonts_made;
    wle::Engine e;

    TestEngine() {
        e.host.metrics = &metrics;
        e.host.font_add = [this](const wle::FontRequest& r) {
            fonts_made.push_back(r);
            return static_cast<rt::FontId>(fonts_made.size() - 1);
        };
        wle::wle_init(e);
    }
};

// The message of the fatal error that fn raises, or "" when it raises none.
template <class Fn>
std::string fatal_message(Fn&& fn) {
    try {
        fn();
    } catch (const wle::FatalError& err) {
        return err.what();
    }
    return "";
}
