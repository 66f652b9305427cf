// runtime/color.h
// Colours as the game names them. A colour is opaque RGB; alpha travels apart.
#pragma once

#include <cstdint>

namespace rt {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color make_color_rgb(int r, int g, int b) {
    return Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}
// The runtime packs colours as 0xBBGGRR numbers where the game stores them in values.
constexpr double color_to_number(Color c) { return c.r + c.g * 256.0 + c.b * 65536.0; }
// A number that is no colour (NaN) reads as black; one out of range is clamped.
constexpr Color color_from_number(double n) {
    const auto v = static_cast<uint32_t>(!(n > 0) ? 0 : n > 16777215 ? 16777215 : n);
    return Color{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF), static_cast<uint8_t>((v >> 16) & 0xFF)};
}
// Linear blend from a (amount 0) to b (amount 1).
Color merge_color(Color a, Color b, double amount);

inline constexpr Color c_black{0, 0, 0};
inline constexpr Color c_white{255, 255, 255};
inline constexpr Color c_gray{128, 128, 128};
inline constexpr Color c_silver{192, 192, 192};
inline constexpr Color c_dkgray{64, 64, 64};
inline constexpr Color c_ltgray{192, 192, 192};
inline constexpr Color c_red{255, 0, 0};
inline constexpr Color c_green{0, 128, 0};
inline constexpr Color c_lime{0, 255, 0};
inline constexpr Color c_blue{0, 0, 255};
inline constexpr Color c_yellow{255, 255, 0};
inline constexpr Color c_orange{255, 160, 64};
inline constexpr Color c_aqua{0, 255, 255};
inline constexpr Color c_fuchsia{255, 0, 255};
inline constexpr Color c_purple{128, 0, 128};
inline constexpr Color c_maroon{128, 0, 0};
inline constexpr Color c_navy{0, 0, 128};
inline constexpr Color c_olive{128, 128, 0};
inline constexpr Color c_teal{0, 128, 128};

} // namespace rt
