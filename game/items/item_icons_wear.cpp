// game/items/item_icons_wear.cpp
// Painters of the wearable and special icons: hats, hair, helmets and masks; faces and
// pets; shirts, suits and dresses; pants and rides; shoes; tools and weapons; wings, capes
// and tails; and the tools, blasts and collectibles. Drawn in the 64-unit design grid.
#include "game/items/item_icons_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::icon_art {

using std::numbers::pi;

namespace {
// Painters use these three for parts whose colour stays fixed, such as eyes, teeth and glints,
// whatever colours the item passes in.
constexpr rt::Color white = rgb(255, 255, 255);
constexpr rt::Color skin = rgb(242, 198, 160);
constexpr rt::Color ink_dark = rgb(34, 30, 40);
} // namespace

// ---- head ----------------------------------------------------------------------------

void wear_santa_hat(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({12, 44, 30, 10, 46, 16, 52, 44}, ink(a));
    b.poly({30, 10, 46, 16, 54, 30, 48, 32}, ink(shade(a, -0.15)));
    b.poly({14, 44, 30, 12, 26, 44}, ink(shade(a, 0.15)));
    // The cuff covers y 40 to 52, so it hides the ragged lower edges of the three cone pieces,
    // which end at y 44. It has to be drawn after them.
    b.rect(8, 40, 48, 12, 6, ink(c2), ink(shade(c2, -0.12)));
    b.circle(54, 34, 6, ink(c2));
}

// The dome is a circle of radius 20 about (32, 34), and the max cuts it off below y 40. Its box,
// 12 to 52 by 14 to 40, is exactly the extent of that form, so the two have to change together.
// The band drawn next spans y 36 to 42 and covers the cut.
void wear_cap(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    // A peaked cap with a badge (police hat, dog hat without ears).
    b.shape(
        12, 14, 52, 40, [](double x, double y) { return std::max(std::hypot((x - 32) / 20, (y - 34) / 20) - 1, y - 40) * 20; },
        [=](double, double y) { return ink(shade(a, 0.2 - (y - 14) / 60)); });
    b.rect(12, 36, 40, 6, 2, ink(shade(a, -0.3)));
    b.ellipse(34, 46, 22, 5, ink(c2));
    b.poly({32, 20, 37, 26, 32, 32, 27, 26}, ink(c3));
}

void wear_dog_hat(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // Both ears go down before the dome, which then overlaps their inner halves and makes them
    // hang from behind it. They mirror about x 32, so the tilt changes sign along with the side.
    b.ellipse(14, 34, 7, 14, ink(shade(a, -0.25)), 0.3);
    b.ellipse(50, 34, 7, 14, ink(shade(a, -0.25)), -0.3);
    b.shape(
        14, 10, 50, 44, [](double x, double y) { return std::max(std::hypot((x - 32) / 18, (y - 34) / 22) - 1, y - 44) * 18; },
        [=](double, double y) { return ink(shade(a, 0.15 - (y - 10) / 80)); });
    b.circle(26, 30, 2.2, ink(ink_dark));
    b.circle(38, 30, 2.2, ink(ink_dark));
    b.ellipse(32, 37, 4, 3, ink(c2));
}

void wear_headband(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // Angles are in radians and y grows downward, so a sweep from just past pi to just short of 2
    // pi runs over the top of the head. The second arc repeats the centre and radius with a
    // thinner stroke, which keeps the stripe inside the band.
    b.arc(32, 44, 22, pi * 1.05, pi * 1.95, 8, ink(a));
    b.arc(32, 44, 22, pi * 1.2, pi * 1.4, 3, ink(c2));
    b.poly({50, 34, 60, 42, 56, 46, 48, 38}, ink(a));
    b.poly({50, 36, 58, 52, 53, 53, 48, 40}, ink(shade(a, -0.15)));
}

void wear_crown(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    b.poly({10, 40, 10, 16, 25, 40}, ink(shade(a, -0.08)));
    b.poly({54, 40, 54, 16, 39, 40}, ink(shade(a, -0.08)));
    b.poly({19, 40, 32, 10, 45, 40}, ink(a));
    b.poly({32, 10, 45, 40, 32, 40}, ink(shade(a, -0.12)));
    // The band starts at y 36, above the feet of the points at y 40, and hides where they end. The
    // balls drawn later sit on the tips at (10, 16), (54, 16) and (32, 10), so moving a point
    // means moving its ball too.
    b.rect(10, 36, 44, 16, 2, ink(shade(a, 0.1)), ink(shade(a, -0.2)));
    b.rect(10, 38, 44, 2.5, 1, ink(shade(a, 0.45)));
    b.circle(10, 16, 3, ink(shade(a, 0.4)));
    b.circle(54, 16, 3, ink(shade(a, 0.4)));
    b.circle(32, 10, 3.4, ink(shade(a, 0.4)));
    b.circle(20, 45, 3, ink(c2));
    b.circle(32, 45, 3.6, ink(c3));
    b.circle(44, 45, 3, ink(c2));
}

// Colours left unnamed are not used by the painter; they stay in the list because the painters all
// share one signature of a brush and three colours.
void wear_hair(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.shape(
        8, 8, 56, 56,
        [](double x, double y) {
            const double top = std::hypot((x - 32) / 22, (y - 30) / 20) - 1;
            // The second term cuts the ellipse along a scalloped hem at y = 46 - 6 * |sin|. At x 8
            // the sine is 0 and the hem lies at 46; near x 12.8 it is 1 and the hem rises to 40.
            // The absolute value makes the scallops repeat about every 9.5 units. A point is
            // inside only when both terms are negative.
            return std::max(top, y - 46 + 6 * std::abs(std::sin((x - 8) * 0.33))) * 20;
        },
        [=](double x, double y) { return ink(shade(a, 0.2 - (y - 10) / 60 + 0.08 * std::sin(x * 0.8))); });
    b.poly({10, 30, 18, 30, 12, 54}, ink(shade(a, -0.1)));
    b.poly({46, 30, 54, 30, 52, 54}, ink(shade(a, -0.1)));
    b.arc(26, 26, 12, 3.6, 4.6, 2.5, ink(white, 0.45));
}

void wear_emo_hair(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.circle(34, 28, 20, ink(a));
    b.poly({40, 20, 54, 30, 52, 50}, ink(shade(a, -0.22)));
    // The long fringe sweeps across one eye.
    b.poly({14, 24, 46, 16, 34, 44, 18, 56}, ink(shade(a, 0.06)));
    b.poly({14, 24, 24, 22, 16, 58}, ink(shade(a, 0.14)));
    // Strands get shorter toward the right to stay on the slanted fringe: the first runs from (22,
    // 20) to (18, 50), the last from (40, 15.5) to (33, 38). They come after the fringe pieces,
    // which would otherwise cover them.
    for (int i = 0; i < 4; ++i) b.line(22 + i * 6, 20 - i * 1.5, 18 + i * 5, 50 - i * 4, 1.2, ink(shade(a, -0.3), 0.8));
    b.arc(32, 26, 14, 3.8, 4.8, 2.5, ink(white, 0.45));
}

void wear_helmet(Brush& b, rt::Color a, rt::Color visor, rt::Color) {
    b.circle(32, 32, 24, ink(a));
    b.rect(12, 46, 40, 10, 4, ink(shade(a, -0.2)));
    // The corner radius of 11 is half the visor's height of 22, which rounds its ends fully. The
    // box leaves a small margin around the form, which itself covers 15 to 49 by 20 to 42. The
    // white glint has to follow it, since it lies on the visor.
    b.shape(
        14, 18, 50, 44, [](double x, double y) { return paint::round_rect_distance(x, y, 15, 20, 34, 22, 11); },
        [=](double, double y) { return ink(shade(visor, 0.2 - (y - 20) / 40)); });
    b.poly({20, 26, 28, 22, 22, 36}, ink(white, 0.55));
    b.arc(32, 32, 21, 3.5, 4.4, 2.5, ink(shade(a, 0.5), 0.8));
    b.rect(42, 48, 6, 4, 1, ink(rgb(230, 70, 60)));
}

void wear_bandit_mask(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.rect(6, 22, 52, 20, 9, ink(a), ink(shade(a, -0.2)));
    b.ellipse(22, 32, 7, 5, ink(rgb(250, 250, 250)));
    b.ellipse(42, 32, 7, 5, ink(rgb(250, 250, 250)));
    b.circle(23, 32, 2.6, ink(ink_dark));
    b.circle(43, 32, 2.6, ink(ink_dark));
    // The knot's tails start at x 56, inside the band that ends at x 58, so no gap shows between
    // them.
    b.poly({56, 26, 62, 20, 62, 30}, ink(a));
    b.poly({56, 34, 62, 38, 60, 46}, ink(a));
}

void wear_dino_mask(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // Spikes are drawn first because their feet at y 16 must disappear under the head, whose top
    // is at y 14. The terms with the loop counter start from a double such as 14.0, since a braced
    // list of doubles does not accept a non-constant int.
    for (int i = 0; i < 4; ++i) b.poly({14.0 + i * 10, 16, 19.0 + i * 10, 4, 24.0 + i * 10, 16}, ink(c2));
    b.rect(8, 14, 48, 38, 16, ink(a), ink(shade(a, -0.2)));
    b.rect(20, 38, 38, 16, 7, ink(shade(a, 0.1)));
    b.circle(22, 28, 6, ink(white));
    b.circle(23, 29, 3, ink(ink_dark));
    b.circle(50, 42, 1.8, ink(ink_dark));
    // Teeth run from x 26 to 53 and end at y 54, level with the lower edge of the snout, so they
    // stay within it.
    for (int i = 0; i < 4; ++i) b.poly({26.0 + i * 7, 48, 29.0 + i * 7, 54, 32.0 + i * 7, 48}, ink(white));
}

void wear_alien_head(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // Feelers come before the head so that their roots at y 14 vanish behind the skull. Their end
    // balls keep a fixed pink whatever colour the head has.
    b.line(24, 14, 18, 4, 2.2, ink(shade(a, -0.2)));
    b.line(40, 14, 46, 4, 2.2, ink(shade(a, -0.2)));
    b.circle(18, 4, 3, ink(rgb(250, 110, 200)));
    b.circle(46, 4, 3, ink(rgb(250, 110, 200)));
    b.shape(
        10, 10, 54, 60, [](double x, double y) { return (std::hypot((x - 32) / 21, (y - (y < 30 ? 30 : 30)) / (y < 30 ? 20 : 28)) - 1) * 21; },
        [=](double, double y) { return ink(shade(a, 0.2 - (y - 10) / 70)); });
    b.ellipse(22, 34, 7, 10, ink(ink_dark), 0.5);
    b.ellipse(42, 34, 7, 10, ink(ink_dark), -0.5);
    b.circle(20, 30, 2.2, ink(white, 0.85));
    b.circle(40, 30, 2.2, ink(white, 0.85));
    b.line(28, 50, 36, 50, 2, ink(shade(a, -0.4)));
}

void wear_horned_mask(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({14, 26, 4, 2, 22, 20}, ink(c2));
    b.poly({50, 26, 60, 2, 42, 20}, ink(c2));
    b.circle(32, 34, 21, ink(a));
    b.poly({16, 30, 28, 34, 16, 36}, ink(rgb(250, 210, 60)));
    b.poly({48, 30, 36, 34, 48, 36}, ink(rgb(250, 210, 60)));
    // The mouth spans y 44 to 50 and both fangs fill that height exactly. The tongue begins at its
    // lower edge, so the three move together.
    b.rect(20, 44, 24, 6, 3, ink(ink_dark));
    b.poly({22, 44, 26, 44, 24, 50}, ink(white));
    b.poly({38, 44, 42, 44, 40, 50}, ink(white));
    b.line(30, 50, 32, 60, 3, ink(rgb(200, 40, 60)));
}

// The mask is the pumpkin tile's own picture, so any change to that painter shows up here as well.
void wear_pumpkin_mask(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) { tile_pumpkin(b, a, c2, c3); }

// ---- face ----------------------------------------------------------------------------

void wear_mustache(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // Each right-hand ellipse mirrors a left-hand one: x becomes 64 - x and the angle changes
    // sign, as in 22 at 0.25 against 42 at -0.25. Edit them in pairs, or the two sides no longer
    // match.
    b.ellipse(22, 32, 12, 7, ink(a), 0.25);
    b.ellipse(42, 32, 12, 7, ink(a), -0.25);
    b.ellipse(10, 28, 5, 3.5, ink(a), -0.6);
    b.ellipse(54, 28, 5, 3.5, ink(a), 0.6);
    b.ellipse(22, 29, 7, 2.4, ink(shade(a, 0.25)), 0.25);
    b.ellipse(42, 29, 7, 2.4, ink(shade(a, 0.25)), -0.25);
}

void wear_beard(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // An ellipse about (32, 22) with radii 24 and 36 gives the long chin, reaching down to y 58.
    // The term 14 - y is positive above y 14 and cuts the top flat. The sine in the fill adds a
    // faint slanting streak of shade, like strands.
    b.shape(
        8, 10, 56, 60, [](double x, double y) { return std::max(std::hypot((x - 32) / 24, (y - 22) / 36) - 1, 14 - y) * 24; },
        [=](double x, double y) { return ink(shade(a, -0.12 * (y - 10) / 50 + 0.05 * std::sin(x * 0.9 + y * 0.3))); });
    b.ellipse(32, 24, 11, 5, ink(rgb(200, 90, 90)));
    // The two halves of the moustache come after the mouth and cover its upper part, so that
    // mainly the lower lip shows.
    b.ellipse(22, 20, 11, 6, ink(shade(a, -0.05)), 0.2);
    b.ellipse(42, 20, 11, 6, ink(shade(a, -0.05)), -0.2);
}

void wear_scarf(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(8, 18, 48, 16, 8, ink(a), ink(shade(a, -0.2)));
    b.rect(34, 28, 14, 30, 4, ink(shade(a, -0.08)));
    // Stripes share the x and width of the hanging end, 34 to 48, and have square corners, so they
    // run from edge to edge. The fringe strokes start at y 58, where that end stops.
    for (double y : {36.0, 46.0}) b.rect(34, y, 14, 4, 0, ink(c2));
    for (double x : {20.0, 32.0}) b.rect(x, 18, 4, 16, 0, ink(c2));
    for (double x : {36.0, 40.0, 44.0}) b.line(x, 58, x, 62, 1.6, ink(a));
}

void wear_no_eyes(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.circle(32, 32, 24, ink(skin));
    // Sweeping from 0.3 to pi - 0.3 passes through pi / 2, which is the lower side because y grows
    // downward. The lids therefore sag like closed eyes and the mouth arc curves into a smile.
    // Only the lids take the item's colour.
    b.arc(22, 28, 6, 0.3, pi - 0.3, 2.5, ink(a));
    b.arc(42, 28, 6, 0.3, pi - 0.3, 2.5, ink(a));
    b.arc(32, 40, 7, 0.5, pi - 0.5, 2.2, ink(rgb(170, 90, 80)));
    b.circle(16, 38, 3, ink(rgb(250, 150, 150), 0.6));
    b.circle(48, 38, 3, ink(rgb(250, 150, 150), 0.6));
}

void wear_parrot(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    // Tail feathers go first and the body covers their upper ends. Body and head share one colour,
    // so the two overlapping forms read as a single outline.
    b.poly({26, 44, 34, 44, 30, 62}, ink(c2));
    b.poly({32, 44, 40, 44, 42, 60}, ink(shade(c2, -0.15)));
    b.ellipse(32, 34, 14, 17, ink(a));
    b.circle(32, 18, 11, ink(a));
    b.ellipse(36, 36, 8, 12, ink(c2), -0.2);
    b.circle(35, 16, 3.2, ink(white));
    b.circle(36, 16, 1.6, ink(ink_dark));
    b.poly({40, 16, 50, 20, 42, 27}, ink(c3));
    b.rect(26, 49, 3, 6, 1, ink(rgb(90, 90, 96)));
    b.rect(35, 49, 3, 6, 1, ink(rgb(90, 90, 96)));
}

void wear_dragon(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    b.poly({16, 30, 2, 10, 24, 22}, ink(c2));
    b.poly({44, 30, 62, 10, 40, 22}, ink(c2));
    b.ellipse(32, 40, 15, 14, ink(a));
    b.circle(32, 24, 12, ink(a));
    b.poly({24, 14, 22, 2, 30, 12}, ink(c3));
    b.poly({40, 14, 42, 2, 34, 12}, ink(c3));
    b.ellipse(32, 43, 8, 9, ink(c3));
    b.circle(27, 22, 2.6, ink(rgb(250, 220, 60)));
    b.circle(37, 22, 2.6, ink(rgb(250, 220, 60)));
    b.circle(27, 22, 1.2, ink(ink_dark));
    b.circle(37, 22, 1.2, ink(ink_dark));
    b.ellipse(32, 30, 6, 3, ink(shade(a, 0.2)));
}

void wear_lion(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    for (int i = 0; i < 12; ++i) {
        // Twelve tufts sit 30 degrees apart on a circle of radius 19. Neighbouring centres are
        // about 9.8 units apart and each tuft has radius 8, so they overlap into a closed mane;
        // alternate shades keep them distinct. Fewer or smaller tufts could open gaps.
        const double ang = i * pi / 6;
        b.circle(32 + 19 * std::cos(ang), 32 + 19 * std::sin(ang), 8, ink(shade(c2, i % 2 ? -0.1 : 0.05)));
    }
    b.circle(32, 32, 18, ink(c2));
    b.circle(32, 33, 14, ink(a));
    // The ears follow the mane's filled disc, which would otherwise hide them.
    b.circle(20, 20, 4, ink(a));
    b.circle(44, 20, 4, ink(a));
    b.circle(26, 30, 2, ink(ink_dark));
    b.circle(38, 30, 2, ink(ink_dark));
    b.ellipse(32, 38, 5, 4, ink(shade(a, 0.3)));
    b.poly({29, 35, 35, 35, 32, 38}, ink(rgb(120, 60, 50)));
}

// ---- body ----------------------------------------------------------------------------

// The shirt cut shared by every top: body, two sleeves and a collar; `sleeves` false for
// vests and tank tops. The variants paint their details over it.
static void shirt_cut(Brush& b, rt::Color a, bool sleeves = true, double bottom = 56) {
    const Ink side = ink(shade(a, -0.18));
    if (sleeves) {
        // Sleeves precede the body and reach to x 20 and 44, inside its sides at 17 and 47, so the
        // body covers the seams.
        b.poly({18, 12, 6, 22, 12, 36, 20, 30}, side);
        b.poly({46, 12, 58, 22, 52, 36, 44, 30}, side);
    }
    // With the default bottom of 56 the body covers x 17 to 47 and y 10 to 56. The tops place
    // their bands, buttons and hems by those numbers, so changing the cut means changing them too.
    // The fill darkens downward and toward the sides: the amount is 0.12 at (32, 10) and about
    // -0.26 at (32, 56).
    b.shape(
        17, 9, 47, bottom, [=](double x, double y) { return paint::round_rect_distance(x, y, 17, 10, 30, bottom - 10, 3); },
        [=](double x, double y) { return ink(shade(a, 0.12 - (y - 10) / 120 - std::abs(x - 32) / 160)); });
    b.ellipse(32, 11, 7, 4, ink(shade(a, -0.4)));
}

void wear_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a);
    b.line(20, 52, 44, 52, 2, ink(shade(a, -0.2)));
    b.poly({18, 12, 12, 18, 14, 21, 20, 16}, ink(c2));
    b.poly({46, 12, 52, 18, 50, 21, 44, 16}, ink(c2));
}

void wear_sweater(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    b.rect(17, 26, 30, 8, 0, ink(c2));
    for (int i = 0; i < 5; ++i) b.poly({19.0 + i * 6, 30, 22.0 + i * 6, 27, 25.0 + i * 6, 30, 22.0 + i * 6, 33}, ink(c3));
    b.rect(17, 50, 30, 6, 2, ink(shade(a, -0.2)));
}

void wear_christmas_sweater(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    b.poly({32, 18, 42, 40, 22, 40}, ink(c2));
    b.rect(30, 40, 4, 5, 0, ink(rgb(120, 70, 40)));
    b.circle(32, 18, 2.4, ink(c3));
    // Only the first element names its type; the list takes its element type from it, and the
    // other braces are converted to match.
    for (auto [x, y] : {std::pair{28.0, 30.0}, {36.0, 34.0}, {30.0, 37.0}}) b.circle(x, y, 1.6, ink(c3));
    b.rect(17, 50, 30, 6, 2, ink(white));
}

void wear_led_sweater(Brush& b, rt::Color a, rt::Color, rt::Color) {
    shirt_cut(b, a);
    static constexpr rt::Color leds[] = {rgb(250, 70, 70), rgb(90, 230, 100), rgb(250, 220, 60), rgb(80, 160, 255)};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // Adding row and column shifts the colours by one in each row, so lamps next to each
            // other across or down always differ. In the last row and column 2 + 3 gives 5, and
            // the remainder picks entry 1.
            const rt::Color col = leds[(r + c) % 4];
            // The wide translucent glow has to come before the small bright core, or it would veil
            // it.
            b.circle(22 + c * 6.7, 22 + r * 10, 3.2, ink(col, 0.35));
            b.circle(22 + c * 6.7, 22 + r * 10, 1.8, ink(shade(col, 0.3)));
        }
}

void wear_jacket(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    // The shirt front narrows to (32, 34), the lapels meet at that same point and the closing line
    // starts there. Moving it means changing all four shapes.
    b.poly({26, 10, 38, 10, 32, 34}, ink(c2));
    b.poly({26, 10, 32, 34, 24, 28, 22, 12}, ink(shade(a, 0.15)));
    b.poly({38, 10, 42, 12, 40, 28, 32, 34}, ink(shade(a, 0.15)));
    b.line(32, 34, 32, 56, 1.2, ink(shade(a, -0.4)));
    b.circle(32, 40, 1.5, ink(c3));
    b.circle(32, 48, 1.5, ink(c3));
}

void wear_tuxedo(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    // The second colour is passed twice so that the buttons match the shirt front, which leaves
    // the third free for the bow tie. The tie lies on the front and has to be drawn after the
    // whole jacket.
    wear_jacket(b, a, c2, c2);
    b.poly({27, 15, 32, 18, 27, 21}, ink(c3));
    b.poly({37, 15, 32, 18, 37, 21}, ink(c3));
    b.circle(32, 18, 1.8, ink(shade(c3, -0.2)));
}

void wear_vest(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a, false);
    b.rect(17, 48, 30, 8, 3, ink(c2));
    b.rect(29, 10, 6, 40, 2, ink(c2));
    // The belt crosses the front strip and so follows it. The buckle has the strip's x and width,
    // 29 to 35, and sits over the crossing.
    b.rect(17, 38, 30, 5, 0, ink(c3));
    b.rect(29, 37, 6, 7, 1, ink(rgb(250, 210, 60)));
}

void wear_space_suit(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    b.rect(23, 20, 18, 14, 3, ink(c2));
    // The lamps keep fixed red, green and blue, so they look the same on a suit of any colour.
    b.circle(27, 25, 1.8, ink(rgb(250, 80, 70)));
    b.circle(32, 25, 1.8, ink(rgb(90, 220, 110)));
    b.circle(37, 25, 1.8, ink(rgb(80, 160, 255)));
    b.rect(26, 29, 12, 2.5, 1, ink(c3));
    b.rect(17, 42, 30, 4, 0, ink(c3));
}

void wear_sun_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a);
    for (int i = 0; i < 8; ++i) {
        const double ang = i * pi / 4;
        // Rays run from 9 to 13 units off the centre, while the disc has radius 6.5, which leaves
        // a ring of cloth between disc and rays.
        b.line(32 + 9 * std::cos(ang), 32 + 9 * std::sin(ang), 32 + 13 * std::cos(ang), 32 + 13 * std::sin(ang), 2,
               ink(c2));
    }
    b.circle(32, 32, 6.5, ink(c2));
}

void wear_fire_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    // Colour is mixed by height: the amount is 0 at y 28, 0.5 at y 38 and 1 from y 48 down. The
    // box starts at y 24, where the raw value is -0.2, so the clamp is needed.
    b.shape(
        17, 24, 47, 56,
        [](double x, double y) {
            // This is the height of the flame's upper edge at x. The slow sine makes large tongues
            // and the fast one makes them uneven; the edge stays between y 26 and 44, below the
            // top of the box.
            const double flame = 40 - 10 * std::abs(std::sin((x - 17) * 0.32)) - 4 * std::sin((x - 17) * 0.9);
            // A point burns only if it lies below the flame edge and within the body's outline.
            // The rectangle repeats the one in shirt_cut with its default bottom, and the two must
            // stay equal or fire spills past the cloth.
            return std::max(flame - y, paint::round_rect_distance(x, y, 17, 10, 30, 46, 3));
        },
        [=](double, double y) { return ink(rt::merge_color(c3, c2, std::clamp((y - 28) / 20, 0.0, 1.0))); });
}

void wear_running_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a, false);
    b.rect(22, 24, 20, 14, 2, ink(white));
    b.rect(25, 28, 4, 6, 0.5, ink(c2));
    b.rect(31, 28, 8, 6, 0.5, ink(c2));
    b.line(17, 16, 47, 52, 4, ink(shade(a, 0.35), 0.7));
}

void wear_dress(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({22, 8, 42, 8, 40, 30, 24, 30}, ink(a));
    b.poly({24, 28, 40, 28, 58, 58, 6, 58}, ink(shade(a, -0.04)));
    b.poly({32, 28, 40, 28, 58, 58, 36, 58}, ink(shade(a, -0.1)));
    b.rect(22, 26, 20, 5, 2, ink(c2));
    b.circle(32, 28, 3, ink(shade(c2, -0.15)));
    // Centres 12 units apart with radius 6 make the scallops touch end to end, from x 8 to 56. The
    // sweep from pi to 2 pi draws their upper halves, above the hem at y 58.
    for (double x : {14.0, 26.0, 38.0, 50.0}) b.arc(x, 58, 6, pi, 2 * pi, 1.5, ink(shade(a, -0.15)));
}

void wear_cloak(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({22, 14, 42, 14, 54, 58, 10, 58}, ink(a));
    b.poly({32, 18, 42, 14, 54, 58, 34, 58}, ink(shade(a, -0.15)));
    b.circle(32, 14, 11, ink(shade(a, 0.08)));
    b.circle(32, 16, 7, ink(rgb(30, 24, 36)));
    b.circle(32, 28, 2.6, ink(c2));
}

void wear_ghost_costume(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.shape(
        10, 6, 54, 60,
        [](double x, double y) {
            const double top = std::hypot(x - 32, y - 26) - 20;
            const double hem = y - (54 + 3 * std::sin((x - 12) * 0.7));
            // Above y 26 the outline is a circle of radius 20, and below it two straight sides 20
            // units from the middle. Both give the same width at y 26, so the join does not show.
            // The hem waves between y 51 and 57, which is why the box reaches to 60.
            return y < 26 ? top : std::max({std::abs(x - 32) - 20, hem});
        },
        [=](double x, double) { return ink(shade(a, -std::abs(x - 32) / 120)); });
    b.ellipse(25, 26, 3.5, 5, ink(c2));
    b.ellipse(39, 26, 3.5, 5, ink(c2));
    b.ellipse(32, 38, 4, 5, ink(c2));
}

void wear_diaper(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({8, 18, 56, 18, 44, 46, 20, 46}, ink(a));
    b.poly({20, 46, 44, 46, 38, 54, 26, 54}, ink(shade(a, -0.2)));
    b.rect(8, 16, 48, 7, 3, ink(shade(a, 0.2)));
    b.circle(14, 20, 2.4, ink(c2));
    b.circle(50, 20, 2.4, ink(c2));
    b.poly({24, 24, 30, 24, 27, 32}, ink(shade(a, 0.4), 0.6));
}

void wear_dino_suit(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a);
    b.ellipse(32, 36, 9, 16, ink(c2));
    // The lines end 7 units either side of the middle. At y 28 and 44 the belly is about 7.8 units
    // wide on each side, so they stay inside it; longer lines or rows further out would not.
    for (double y : {28.0, 36.0, 44.0}) b.line(25, y, 39, y, 1.2, ink(shade(c2, -0.2)));
}

void wear_alien_suit(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a);
    b.rect(17, 22, 30, 3, 0, ink(c2));
    b.circle(32, 36, 6, ink(c2));
    b.circle(32, 36, 3, ink(shade(a, 0.3)));
}

void wear_bandit_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    shirt_cut(b, a);
    // Stripes 5 high at a pitch of 10 leave equal bands of cloth between them. They keep to the
    // body's width, so the sleeves stay plain.
    for (double y : {18.0, 28.0, 38.0, 48.0}) b.rect(17, y, 30, 5, 0, ink(c2));
}

void wear_police_shirt(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    shirt_cut(b, a);
    b.rect(21, 18, 8, 7, 1.5, ink(shade(a, -0.2)));
    b.rect(35, 18, 8, 7, 1.5, ink(shade(a, -0.2)));
    b.poly({39, 28, 43, 32, 39, 38, 35, 32}, ink(c3));
    b.line(32, 14, 32, 56, 1.2, ink(shade(a, -0.35)));
    // The tie follows the closing line and hides it down to y 35.
    b.poly({30, 12, 34, 12, 35, 32, 32, 35, 29, 32}, ink(c2));
}

// ---- legs ----------------------------------------------------------------------------

void wear_pants(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    // Two legs that part below the crotch, so the shape reads as trousers at any size.
    b.poly({16, 16, 33, 16, 33, 30, 30, 58, 17, 58}, ink(a));
    // This leg overlaps the other by 2 units at the top, so no gap shows at the waist. The inner
    // edges then lean apart, cross near y 39 and stand 4 units apart at the feet. Jeans, striped
    // pants and fur pants paint over these outlines and depend on their positions.
    b.poly({31, 16, 48, 16, 47, 58, 34, 58, 31, 30}, ink(shade(a, -0.16)));
    b.rect(15, 10, 34, 8, 2, ink(c2));
    b.rect(29, 11, 6, 6, 1, ink(c3));
    b.line(32, 18, 32, 29, 1.2, ink(shade(a, -0.4)));
    b.line(23, 20, 23.5, 56, 1, ink(shade(a, 0.22), 0.6));
    b.line(41, 20, 40.5, 56, 1, ink(shade(a, 0.1), 0.6));
}

void wear_jeans(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    wear_pants(b, a, c2, c3);
    // Each pocket is a quarter circle centred on an upper outer corner of the legs, at the belt's
    // lower edge. The left one runs from (23, 18) to (16, 25) and the right one mirrors it.
    b.arc(16, 18, 7, 0, pi / 2, 1.2, ink(c3));
    b.arc(48, 18, 7, pi / 2, pi, 1.2, ink(c3));
    b.line(18, 54, 30, 54, 1, ink(c3));
    b.line(35, 54, 46, 54, 1, ink(c3));
}

void wear_striped_pants(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    wear_pants(b, a, c2, c3);
    b.line(18.5, 19, 19.5, 57, 2.5, ink(c3));
    b.line(45.5, 19, 45, 57, 2.5, ink(c3));
}

void wear_fur_pants(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    wear_pants(b, a, c2, c3);
    // The cuffs end at y 58 with the legs and cover their lower ends. The 1-unit space between x
    // 32 and 33 keeps the two feet apart.
    b.rect(15, 50, 17, 8, 4, ink(c3));
    b.rect(33, 50, 16, 8, 4, ink(c3));
}

void wear_car(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // The cabin reaches down to y 30 and the body starts at y 28, so the body, drawn later, covers
    // its base. The wheels come last to sit in front of the body.
    b.poly({18, 30, 24, 18, 42, 18, 48, 30}, ink(shade(a, -0.1)));
    b.poly({22, 29, 26, 21, 32, 21, 32, 29}, ink(c2));
    b.poly({34, 29, 34, 21, 40, 21, 44, 29}, ink(c2));
    b.rect(6, 28, 52, 16, 6, ink(shade(a, 0.1)), ink(shade(a, -0.2)));
    b.rect(52, 32, 5, 4, 1.5, ink(rgb(255, 236, 140)));
    b.line(10, 34, 50, 34, 1.4, ink(white, 0.4));
    for (double x : {18.0, 46.0}) {
        b.circle(x, 46, 7, ink(rgb(36, 36, 42)));
        b.circle(x, 46, 3, ink(rgb(190, 194, 204)));
    }
}

void wear_ufo(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    // The beam starts at y 44, just under the rim of the hull, which is drawn later and hides its
    // top edge. The hull also covers the lower half of the glass dome.
    b.poly({24, 44, 40, 44, 48, 60, 16, 60}, ink(c3, 0.3));
    b.circle(32, 26, 12, ink(c2, 0.75));
    b.arc(32, 26, 9, 3.6, 4.4, 2, ink(white, 0.8));
    b.ellipse(32, 36, 26, 9, ink(a));
    b.ellipse(32, 33, 24, 5, ink(shade(a, 0.25)));
    for (double x : {16.0, 26.0, 38.0, 48.0}) b.circle(x, 38, 2.2, ink(c3));
}

// ---- feet ----------------------------------------------------------------------------

// One shoe pointing right with its heel at x and its sole at y; `boot` raises the shaft.
static void shoe(Brush& b, double x, double y, rt::Color a, rt::Color sole, bool boot) {
    // The boot's shaft spans y - 26 to y - 6 and the low collar y - 15 to y - 7. Both reach past
    // the top of the foot at y - 11, which is painted over them and closes the joint.
    if (boot) b.rect(x + 1, y - 26, 13, 20, 3, ink(shade(a, 0.1)), ink(a));
    else b.rect(x + 1, y - 15, 13, 8, 3, ink(shade(a, 0.1)), ink(a));
    b.rect(x, y - 11, 24, 11, 5, ink(shade(a, 0.06)), ink(a));
    b.ellipse(x + 22, y - 5, 9, 6, ink(a));
    b.ellipse(x + 20, y - 8, 5, 2, ink(shade(a, 0.4), 0.7));
    // The sole runs from x - 1 to x + 32 and ends 3.5 units below y. A shoe placed at (6, 54)
    // therefore covers x 5 to 38 and reaches down to y 57.5, which matters when placing one near
    // the grid's edge.
    b.rect(x - 1, y - 1, 33, 4.5, 2, ink(sole));
}
void wear_shoes(Brush& b, rt::Color a, rt::Color sole, rt::Color c3) {
    // The pair side by side, the far shoe a little behind and darker.
    shoe(b, 24, 46, shade(a, -0.2), shade(sole, -0.12), false);
    shoe(b, 6, 54, a, sole, false);
    // The laces lie on the collar of the near shoe alone, which spans x 7 to 20 and y 39 to 47, so
    // they depend on its position.
    b.line(10, 42, 16, 40, 1.5, ink(c3));
    b.line(10, 45, 16, 43, 1.5, ink(c3));
}

void wear_boots(Brush& b, rt::Color a, rt::Color sole, rt::Color c3) {
    shoe(b, 24, 48, shade(a, -0.2), shade(sole, -0.12), true);
    // Each cuff is one unit wider than its shaft on both sides and starts 2 units above it. For
    // the far boot the shaft begins at y 48 - 26 = 22 and the cuff at 20.
    b.rect(24, 20, 15, 5, 2, ink(shade(c3, -0.15)));
    shoe(b, 6, 56, a, sole, true);
    b.rect(6, 28, 15, 5, 2, ink(c3));
}

void wear_sneakers(Brush& b, rt::Color a, rt::Color sole, rt::Color c3) {
    wear_shoes(b, a, sole, c3);
    // These stripes go over the finished pair. The far one can come last too, because it runs
    // above the near shoe's toe.
    b.line(10, 50, 32, 48, 2, ink(c3));
    b.line(28, 42, 50, 40, 2, ink(shade(c3, -0.15)));
}

// ---- hand ----------------------------------------------------------------------------

void tool_pickaxe(Brush& b, rt::Color head, rt::Color handle, rt::Color) {
    b.line(16, 54, 44, 20, 5, ink(handle));
    b.line(16, 54, 44, 20, 1.5, ink(shade(handle, 0.25)));
    // The head is an arc about (40, 40) that peaks at y 14 and falls to about y 26.5 at both
    // points, near x 18 and 62. It lies over the handle's end, and the socket then covers the
    // crossing.
    b.arc(40, 40, 26, -2.6, -0.55, 6.5, ink(head));
    b.arc(40, 40, 25, -2.4, -0.75, 2, ink(shade(head, 0.4)));
    b.rect(39, 17, 9, 8, 2, ink(shade(head, -0.3)));
}

void tool_sword(Brush& b, rt::Color blade, rt::Color hilt, rt::Color) {
    b.poly({48, 8, 56, 8, 56, 16, 24, 44, 20, 40}, ink(blade));
    b.line(24, 40, 52, 12, 1.4, ink(shade(blade, 0.5)));
    // The guard passes through (22, 42), the middle of the blade's lower end, and covers that
    // edge.
    b.line(14, 34, 30, 50, 4, ink(hilt));
    b.line(20, 44, 10, 54, 4.5, ink(shade(hilt, -0.3)));
    b.circle(9, 55, 3, ink(hilt));
}

void tool_saber(Brush& b, rt::Color glow, rt::Color hilt, rt::Color) {
    // The beam is three strokes along one line, from wide and faint to narrow and white. The order
    // matters, because a wider stroke drawn later would cover the core.
    b.line(24, 40, 54, 10, 10, ink(glow, 0.3));
    b.line(24, 40, 54, 10, 5.5, ink(glow));
    b.line(24, 40, 53, 11, 2, ink(white, 0.9));
    b.line(10, 54, 24, 40, 6, ink(hilt));
    b.line(15, 49, 19, 45, 6, ink(shade(hilt, -0.35)));
    // This collar is centred on (24, 40), where beam and hilt meet, and has to follow both to hide
    // the joint.
    b.line(22, 42, 26, 38, 7, ink(rgb(70, 72, 84)));
}

void tool_katana(Brush& b, rt::Color blade, rt::Color hilt, rt::Color c3) {
    // A gently curved blade from the guard to the tip, drawn as short strokes along a curve.
    auto at = [](double t, double& x, double& y) {
        // This is a quadratic Bézier curve from (22, 42) to (57, 5), pulled toward (46, 26). At t
        // 0.5 it gives (42.75, 24.75). The curve only heads for the middle point and does not pass
        // through it.
        x = (1 - t) * (1 - t) * 22 + 2 * (1 - t) * t * 46 + t * t * 57;
        y = (1 - t) * (1 - t) * 42 + 2 * (1 - t) * t * 26 + t * t * 5;
    };
    constexpr int steps = 14;
    for (int i = 0; i < steps; ++i) {
        double x0, y0, x1, y1;
        // The cast avoids integer division, which would give 0 for every step. Each stroke ends at
        // the t where the next begins, so the blade has no breaks while its width falls from 6.5
        // to 3.25.
        at(static_cast<double>(i) / steps, x0, y0);
        at(static_cast<double>(i + 1) / steps, x1, y1);
        const double width = 6.5 - 3.5 * i / steps;
        b.line(x0, y0, x1, y1, width, ink(blade));
    }
    // The highlight leaves out the first and last strokes, so it stops short of guard and tip. It
    // is the same curve moved up and to the left.
    for (int i = 1; i < steps - 1; ++i) {
        double x0, y0, x1, y1;
        at(static_cast<double>(i) / steps, x0, y0);
        at(static_cast<double>(i + 1) / steps, x1, y1);
        b.line(x0 - 1.2, y0 - 1, x1 - 1.2, y1 - 1, 1.3, ink(shade(blade, 0.6)));
    }
    b.line(8, 58, 20, 45, 5.5, ink(hilt));
    // The studs are points on the grip's own line from (8, 58) to (20, 45); t 0.5 gives (14,
    // 51.5). The factors 12 and -13 are that line's extent and must follow it if it moves.
    for (double t : {0.25, 0.5, 0.75}) b.circle(8 + 12 * t, 58 - 13 * t, 1.3, ink(c3));
    b.ellipse(21.5, 43.5, 7.5, 2.8, ink(c3), -0.8);
}

void tool_scythe(Brush& b, rt::Color blade, rt::Color handle, rt::Color) {
    b.line(46, 6, 22, 58, 4.5, ink(handle));
    b.line(46, 6, 22, 58, 1.4, ink(shade(handle, 0.3)));
    // The blade: a crescent, thickest at the top, between two equal circles.
    b.shape(
        4, 4, 48, 40,
        [](double x, double y) {
            const double outer = std::hypot(x - 30, y - 32) - 25;
            const double inner = 25 - std::hypot(x - 31, y - 39);
            // A point belongs to the blade if it is inside the first circle, outside the second
            // and left of x 45. For (30, 10) the terms are -3, about -4 and -15, so it is inside;
            // at (30, 20) the second is about 6 and rules it out. The cut at 45 removes the right
            // half of the crescent, and the collar covers where the blade meets the handle.
            return std::max({outer, inner, x - 45});
        },
        [=](double x, double y) { return ink(shade(blade, 0.35 - (y - 6) / 50 - (44 - x) / 200)); });
    b.rect(40, 6, 10, 6, 2, ink(rgb(90, 90, 100)));
}

void tool_bow(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.arc(14, 32, 26, -1.15, 1.15, 4.5, ink(a));
    // The string joins the ends of the bow: 14 + 26 * cos(1.15) is about 24.6 and 32 ± 26 *
    // sin(1.15) about 8.3 and 55.7. A change to the arc's radius or angles moves these ends.
    b.line(25.5, 8.5, 25.5, 55.5, 1.2, ink(rgb(230, 230, 236)));
    b.line(12, 32, 56, 32, 2.2, ink(c2));
    b.poly({56, 28, 62, 32, 56, 36}, ink(rgb(200, 204, 214)));
    b.poly({10, 28, 16, 32, 10, 36, 6, 32}, ink(rgb(230, 80, 80)));
}

void tool_hammer(Brush& b, rt::Color head, rt::Color handle, rt::Color c3) {
    b.line(18, 56, 40, 24, 5, ink(handle));
    b.poly({22, 22, 42, 6, 58, 24, 38, 40}, ink(head));
    b.poly({22, 22, 42, 6, 46, 10, 26, 26}, ink(shade(head, 0.3)));
    b.line(30, 22, 42, 32, 2.5, ink(c3));
}

void tool_corvin(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // A dark staff crowned with a raven's wing.
    b.line(16, 58, 40, 18, 4, ink(rgb(70, 50, 60)));
    // Each feather sits 3 units further right and 5 lower than the last, is a little shorter and
    // lighter, and turns another 0.25 radians, so the set fans out. The gem drawn afterwards
    // covers the top of the staff.
    for (int i = 0; i < 4; ++i)
        b.ellipse(44 + i * 3, 12 + i * 5, 12 - i, 3.5, ink(shade(a, 0.08 * i)), 0.9 + i * 0.25);
    b.circle(40, 18, 4, ink(c2));
    b.circle(40, 18, 1.8, ink(white, 0.8));
}

void tool_breaking(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // A fist: the tool every player starts with.
    b.rect(14, 18, 34, 32, 10, ink(a), ink(shade(a, -0.15)));
    // Fingers are 9 wide at a pitch of 8, so they overlap by one unit and leave no gaps. The dark
    // lines then mark the three joins at x 24, 32 and 40.
    for (int i = 0; i < 4; ++i) b.rect(16 + i * 8, 14, 9, 14, 4, ink(shade(a, 0.08)));
    for (int i = 1; i < 4; ++i) b.line(16 + i * 8, 16, 16 + i * 8, 26, 1.2, ink(shade(a, -0.3)));
    b.rect(8, 26, 16, 12, 6, ink(shade(a, 0.04)));
    b.rect(16, 48, 30, 10, 3, ink(rgb(70, 120, 220)));
}

void tool_editing(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.line(16, 50, 40, 26, 7, ink(a));
    b.line(17, 48, 39, 26, 2, ink(shade(a, 0.4)));
    b.circle(44, 20, 12, ink(a));
    b.poly({44, 20, 52, 6, 60, 14}, ink(rgb(0, 0, 0), 1));
    b.circle(14, 52, 5, ink(a));
    b.circle(14, 52, 2, ink(shade(a, -0.5)));
}

// ---- back ----------------------------------------------------------------------------

void wear_wings(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            // Multiplying by the side, -1 or 1, mirrors both the offset from x 32 and the tilt.
            // From the first feather to the fourth the tilt grows from 0.5 to 1.4 radians and the
            // length radius shrinks from 16 to 10.
            const double ang = side * (0.5 + i * 0.3);
            b.ellipse(32 + side * (12 + i * 4), 24 + i * 7, 16 - i * 2, 6, ink(shade(i % 2 ? c2 : a, 0.08 * i)),
                      -ang);
        }
    }
    b.circle(32, 30, 4, ink(shade(a, -0.3)));
}

void wear_fairy_wings(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    for (int side = -1; side <= 1; side += 2) {
        b.ellipse(32 + side * 14, 20, 14, 10, ink(a, 0.85), side * 0.6);
        // The lower wing tilts the opposite way to the upper one, so the two spread apart on each
        // side.
        b.ellipse(32 + side * 11, 42, 10, 7, ink(c2, 0.85), -side * 0.5);
        b.ellipse(32 + side * 16, 18, 6, 3, ink(white, 0.6), side * 0.6);
    }
    b.rect(30, 18, 4, 30, 2, ink(shade(a, -0.4)));
}

void wear_bat_wings(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    for (int side = -1; side <= 1; side += 2) {
        // A double copy of the side keeps the sums in the braced lists below floating, as an int
        // loop variable would not convert there.
        const double s = side;
        b.poly({32, 24, 32 + s * 28, 10, 32 + s * 24, 30, 32 + s * 4, 36}, ink(a));
        b.poly({32 + s * 4, 36, 32 + s * 24, 30, 32 + s * 18, 46}, ink(shade(a, -0.15)));
        b.poly({32 + s * 24, 30, 32 + s * 28, 10, 32 + s * 30, 40}, ink(shade(a, -0.05)));
        b.line(32, 24, 32 + s * 28, 10, 2, ink(c2));
    }
}

void wear_cape(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    b.poly({20, 10, 44, 10, 56, 56, 8, 56}, ink(c2));
    b.poly({20, 10, 32, 10, 30, 56, 8, 56}, ink(a));
    b.poly({32, 10, 44, 10, 56, 56, 34, 56}, ink(shade(a, -0.15)));
    b.poly({28, 10, 36, 10, 34, 56, 30, 56}, ink(shade(a, 0.08)));
    b.rect(16, 7, 32, 6, 3, ink(shade(a, -0.3)));
    b.circle(32, 10, 3.5, ink(c3));
}

void wear_blanket_cape(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    wear_cape(b, a, c2, c3);
    b.shape(
        8, 14, 56, 56,
        [](double x, double y) { return std::max(std::abs(x - 32) - (12 + (y - 10) * 0.5), std::abs(y - 35) - 21); },
        [=](double x, double y) {
            // Squares are 8 units wide, and even ones get an opacity of 0 so that the cape shows
            // through. At (10, 20) the cells are 1 + 2 = 3, which is odd and tinted; at (18, 20)
            // they are 2 + 2 = 4, which is left clear.
            const bool check = (static_cast<int>(x / 8) + static_cast<int>(y / 8)) % 2 == 0;
            return ink(check ? a : c2, check ? 0 : 0.55);
        });
}

void wear_tail(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    for (int i = 0; i < 9; ++i) {
        // Dividing by 8.0 rather than 8 gives fractions from 0 at the root to 1 at the tip. Along
        // the way x goes from 10 to 54 and the radius from 10 to 3.
        const double t = i / 8.0;
        const double x = 10 + t * 44, y = 48 - 30 * t * t + 6 * std::sin(t * 3);
        const double r = 10 - t * 7;
        // Every second ball carries a spike rising 5 units above it. The spike's feet lie inside
        // the ball, which is drawn straight after and hides them.
        if (i % 2 == 0) b.poly({x - r * 0.5, y - r * 0.6, x, y - r - 5, x + r * 0.5, y - r * 0.6}, ink(c2));
        b.circle(x, y, r, ink(shade(a, 0.05 * std::sin(i * 1.7))));
    }
}

// ---- specials ------------------------------------------------------------------------

void special_blast(Brush& b, rt::Color a, rt::Color c2, rt::Color c3) {
    for (int i = 0; i < 10; ++i) {
        const double ang = i * pi / 5 + 0.3;
        // The ten rays start 12 units from the centre and reach 29. The ball drawn next has radius
        // 19 and hides their bases, so only the outer 10 units show.
        b.poly({32 + 12 * std::cos(ang - 0.25), 32 + 12 * std::sin(ang - 0.25), 32 + 29 * std::cos(ang),
                32 + 29 * std::sin(ang), 32 + 12 * std::cos(ang + 0.25), 32 + 12 * std::sin(ang + 0.25)},
               ink(c3, 0.9));
    }
    b.shape(
        10, 10, 54, 54, [](double x, double y) { return std::hypot(x - 32, y - 32) - 19; },
        [=](double x, double y) {
            // This measures position along the diagonal from upper left to lower right. At the
            // ball's edge it is about -0.7 and 0.7, which gives shades of about 0.35 and -0.15, as
            // if lit from the upper left.
            const double lit = ((x - 32) + (y - 32)) / 38;
            return ink(shade(a, -0.35 * lit + 0.1));
        });
    b.circle(26, 26, 4.5, ink(c2));
    b.circle(38, 36, 6, ink(c2));
    b.circle(25, 40, 3, ink(c2));
    b.arc(32, 32, 15, 3.5, 4.5, 2.5, ink(white, 0.6));
}

void special_ghost(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // The faint halo goes behind the figure. The costume painter ignores its last colour, so the
    // repeated c2 has no effect.
    b.circle(32, 32, 26, ink(a, 0.2));
    wear_ghost_costume(b, a, c2, c2);
    b.ellipse(22, 40, 4, 2, ink(rgb(250, 160, 180), 0.6));
    b.ellipse(42, 40, 4, 2, ink(rgb(250, 160, 180), 0.6));
}

void special_snowball(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // The radius swings by 1.2 around 20, with seven bumps per turn. The factor must stay a whole
    // number, because atan2 jumps from pi to -pi on the left side and any other factor would leave
    // a notch there. In the fill, the mix would run from about -0.3 to 1.1 across the ball, so it
    // is clamped.
    b.shape(
        10, 10, 54, 54, [](double x, double y) { return std::hypot(x - 32, y - 34) - 20 - 1.2 * std::sin(std::atan2(y - 34, x - 32) * 7); },
        [=](double x, double y) { return ink(rt::merge_color(a, c2, std::clamp(((x - 32) + (y - 34)) / 40 + 0.4, 0.0, 1.0))); });
    b.circle(25, 27, 5, ink(rgb(255, 255, 255)));
    b.circle(38, 42, 2, ink(c2));
    b.circle(30, 45, 1.5, ink(c2));
}

} // namespace game::icon_art
