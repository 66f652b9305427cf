// runtime/color.cpp: colour blending.
#include "runtime/color.h"

#include <cmath>

namespace rt {

// Blends two colours channel by channel with the amount held to 0..1; black to white at 0.5 gives
// 128.
Color merge_color(Color a, Color b, double amount) {
    const double t = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    auto mix = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

} // namespace rt
