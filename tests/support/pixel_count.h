// tests/support/pixel_count.h
// Counting the pixels of a picture that pass a test, for stories that check what a screen
// shows without comparing whole images. Header-only.
#pragma once

#include "runtime/color.h"

namespace test_support {

// Pixels of the rectangle from (x0, y0) up to, not including, (x1, y1) that pass test.
template <typename Canvas, typename Test>
int count_pixels(const Canvas& c, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(c.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace test_support
