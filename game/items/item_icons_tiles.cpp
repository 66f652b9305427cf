// game/items/item_icons_tiles.cpp
// Painters of the tile icons: blocks and backgrounds as textured squares (a texture
// function per look, coloured to fit the tile's title), and the furniture, signs, flags
// and festive tiles as little pictures. Everything is drawn in the 64-unit design grid.
#include "game/items/item_icons_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::icon_art {

using std::numbers::pi;

namespace {

// 6 + 52 = 58, so a margin of 6 units stays free on every side of the 64-unit grid. The outline
// (1.5 units) and the dropped shadow (2.5 more) need that room. Texture functions work in 0..52,
// so their patterns are tuned to this side.
constexpr double sq0 = 6, sqs = 52;   // the block square: corner and side in units
constexpr rt::Color white = rgb(255, 255, 255);
constexpr rt::Color wood = rgb(164, 106, 58);
constexpr rt::Color wood_dark = rgb(110, 66, 34);

// Based on floor, so the result is in 0..1 for negative input too: -0.25 gives 0.75. Repeating
// patterns rely on this to run on without a jump at zero.
double fract(double v) { return v - std::floor(v); }

// Paints the block square from a texture over u, v in 0..52, with a bevel: light along
// the top and left edges, dark along the bottom and right, reversed for backgrounds. An
// open top has square upper corners and no top bevel, so it runs on into the tile above.
void block(Brush& b, const std::function<Ink(double, double)>& tex, bool sunken = false, double bevel = 3.2,
           bool open_top = false) {
    // With an open top the rounded rectangle starts 8 units higher. Its corners, of radius 5, then
    // lie above the box that shape fills, which leaves the visible upper corners square.
    const double reach = open_top ? 8 : 0;
    b.shape(
        sq0, sq0, sq0 + sqs, sq0 + sqs,
        [reach](double x, double y) { return paint::round_rect_distance(x, y, sq0, sq0 - reach, sqs, sqs + reach, 5); },
        [&](double x, double y) {
            const double u = x - sq0, v = y - sq0;
            Ink i = tex(u, v);
            // An open top counts as a full side away, so it never is the nearest edge within the
            // bevel and no light strip is drawn there.
            const double top = open_top ? sqs : v, left = u, bottom = sqs - v, right = sqs - u;
            const double m = std::min({top, left, bottom, right});
            if (m < bevel) {
                // The nearest edge decides the side of the bevel, which gives mitred corners. At u
                // = 30, v = 1 the top is nearest: a raised block is lightened by 0.28 there, and a
                // sunken one darkened by 0.3.
                const bool lit = (top == m || left == m) != sunken;
                i.c = shade(i.c, lit ? 0.28 : -0.3);
                // See-through textures get a firmer rim: the 0.5 alpha of tile_glass_tile rises to
                // 0.9 within the bevel, while its panes keep theirs.
                i.a = std::max(i.a, 0.9);
            }
            return i;
        });
}

// The noise is centred, so it shades by at most half of `amount` either way. A slight gradient is
// added on top, +0.05 at the upper edge to -0.05 at the lower. The result is fully opaque.
Ink noisy(rt::Color c, double u, double v, double amount, int seed, double size = 5) {
    return ink(shade(c, (value_noise(u, v, size, seed) - 0.5) * amount + (0.5 - v / sqs) * 0.1));
}

// Rows of stones or bricks: `rows` rows, `per_row` per row, every other row shifted by half.
struct Cell {
    double cu, cv;   // position inside the cell, units
    double w, h;     // cell size
    // Together these name one stone. Callers hash them to give the whole stone a single tone, so
    // they must be the same for every point in it.
    int col, row;
};
// For 4 rows of 3, a cell is 17.33 by 13. The point (10, 15) falls in row 1, which is shifted by
// 8.67, so it lands in column 1 at (1.33, 2) inside the stone. `per_row` may be a fraction, as in
// tile_brick; both counts must be above zero.
Cell bricks(double u, double v, int rows, double per_row) {
    const double h = sqs / rows, w = sqs / per_row;
    const int row = static_cast<int>(std::floor(v / h));
    const double shift = (row % 2) * w / 2;
    const int col = static_cast<int>(std::floor((u + shift) / w));
    return Cell{u + shift - col * w, v - row * h, w, h, col, row};
}

} // namespace

// ---- block textures ------------------------------------------------------------------

void tile_solid(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        Ink i = noisy(a, u, v, 0.14, 3, 6);
        // A soft inner panel makes a plain colour read as a block rather than a swatch.
        const double m = std::min({u, v, sqs - u, sqs - v});
        // The line starts 6 units in, clear of the 3.2-unit bevel, so the two never run together.
        if (m > 6 && m < 7.2) i.c = shade(i.c, -0.12);
        if (u > 9 && u < 19 && v > 9 && v < 12) i.c = shade(i.c, 0.35);
        return i;
    });
}

void tile_pixel(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            Ink i = ink(a);
            // The light square and the dark one mirror each other about the centre: 7..15 from the
            // upper left, 37..45 from it for the other. No noise is used, so the colour stays
            // flat.
            if (u > 7 && u < 15 && v > 7 && v < 15) i.c = shade(a, 0.4);
            if (u > 37 && v > 37 && u < 45 && v < 45) i.c = shade(a, -0.25);
            return i;
        },
        false, 2.2);
}

// Soil with pebbles of the spot colour.
Ink dirt_texture(rt::Color a, rt::Color spot, double u, double v) {
    Ink i = noisy(a, u, v, 0.22, 11, 4);
    // The square is split into 6-unit cells holding at most one pebble each. Every point tests
    // just the pebble of its own cell, which keeps this cheap.
    const int cu = static_cast<int>(u / 6), cv = static_cast<int>(v / 6);
    // One hash settles both whether the cell has a pebble (above 0.62, so roughly four cells in
    // ten) and how light it is, from -0.14 to +0.16.
    const double h = hash01(cu, cv, 7);
    if (h > 0.62) {
        // The centre stays 1.5 to 4.5 units into the cell, and the radius runs from 1.1 to 2.3, so
        // pebbles look scattered rather than set on a grid. Each property has its own seed;
        // sharing one would tie size to position.
        const double px = cu * 6 + 1.5 + hash01(cu, cv, 8) * 3, py = cv * 6 + 1.5 + hash01(cu, cv, 9) * 3;
        const double r = 1.1 + hash01(cu, cv, 10) * 1.2;
        if (std::hypot(u - px, v - py) < r) i.c = shade(spot, (h - 0.8) * 0.8);
    }
    return i;
}

void tile_dirt(Brush& b, rt::Color a, rt::Color spot, rt::Color) {
    block(b, [=](double u, double v) { return dirt_texture(a, spot, u, v); });
}

void tile_dirt_buried(Brush& b, rt::Color a, rt::Color spot, rt::Color) {
    // Deeper soil, a shade darker and open to the block above it, so a column of dirt
    // reads as one body of earth under its top.
    const rt::Color deep = shade(a, -0.1);
    // Moving v by 17 shows another stretch of the same noise, so the pebbles do not line up with
    // those of tile_dirt. It also moves the gradient in noisy, now from +0.02 to -0.08, which
    // darkens the soil further.
    block(b, [=](double u, double v) { return dirt_texture(deep, spot, u, v + 17); }, false, 3.2, true);
}

void tile_grass(Brush& b, rt::Color grass, rt::Color dirt, rt::Color) {
    block(b, [=](double u, double v) {
        // Two sines of unrelated lengths give a ragged border that wanders between 9 and 19 units
        // down without a visible repeat.
        const double edge = 14 + 3 * std::sin(u * 0.55) + 2 * std::sin(u * 1.7 + 1);
        if (v < edge) {
            Ink i = noisy(grass, u, v, 0.2, 5, 3);
            // Three tenths of every 4.3 units are lightened, which reads as upright blades. They
            // start 3 units down, leaving the top edge plain.
            if (fract(u / 4.3) < 0.3 && v > 3) i.c = shade(i.c, 0.18);
            return i;
        }
        // Amount, seed and cell size match those in dirt_texture, so with the same earth colour
        // the ground has the same grain as a dirt block.
        Ink i = noisy(dirt, u, v, 0.22, 11, 4);
        // A 2-unit shadow under the grass follows its ragged border. The pebbles come afterwards
        // and may cover it.
        if (v < edge + 2) i.c = shade(i.c, -0.3);
        if (hash01(static_cast<int>(u / 5), static_cast<int>(v / 5), 4) > 0.8 &&
            std::hypot(fract(u / 5) - 0.5, fract(v / 5) - 0.5) < 0.25)
            i.c = shade(dirt, 0.25);
        return i;
    });
}

void tile_stone(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        const Cell c = bricks(u, v, 4, 3);
        // The tone is hashed from the stone's column and row, so it is even across a stone and
        // differs by up to 0.11 either way between stones.
        const double tone = (hash01(c.col, c.row, 21) - 0.5) * 0.22;
        Ink i = noisy(shade(a, tone), u, v, 0.16, 22, 3);
        const double m = std::min({c.cu, c.cv, c.w - c.cu, c.h - c.cv});
        // Each stone darkens its own outer 1.3 units, so the joint between two neighbours is 2.6
        // wide. It is tested first, so the light upper and left faces begin inside the joint.
        if (m < 1.3) i.c = shade(a, -0.45);
        else if (c.cv < 2.6 || c.cu < 2.6) i.c = shade(i.c, 0.12);
        return i;
    });
}

void tile_brick(Brush& b, rt::Color a, rt::Color mortar, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            // Five rows 10.4 high and bricks 20.8 long. With 2.5 to a row, the cut bricks at the
            // sides differ from row to row.
            const Cell c = bricks(u, v, 5, 2.5);
            const double tone = (hash01(c.col, c.row, 31) - 0.5) * 0.16;
            Ink i = noisy(shade(a, tone), u, v, 0.12, 32, 3);
            const double m = std::min({c.cu, c.cv, c.w - c.cu, c.h - c.cv});
            // Mortar replaces the shaded colour here, but block still bevels it at the rim. The
            // wall is painted as sunken, so it sits behind the raised blocks.
            if (m < 1.2) i.c = mortar;
            return i;
        },
        true);
}

void tile_planks(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        const double h = sqs / 4;
        const int row = static_cast<int>(v / h);
        // The joint between two boards alternates between 34 and 16, so joints never line up in
        // neighbouring rows.
        const double seam = row % 2 == 0 ? 34 : 16;
        // The grain is a sine along the board. The hash shifts it per row, so rows do not repeat
        // each other, and the inner sine bends the lines with v. The second term gives each row
        // its own tone, up to 0.07 either way.
        Ink i = ink(shade(a, 0.07 * std::sin(u * 0.45 + hash01(row, 0, 41) * 6 + std::sin(v * 1.3) * 0.8) +
                                 (hash01(row, 1, 42) - 0.5) * 0.14));
        const double rv = v - row * h;
        if (rv < 1.2) i.c = shade(a, -0.5);
        if (std::abs(u - seam) < 0.7) i.c = shade(a, -0.45);
        // Two nails at half the board's height, 3 units either side of the joint, one for each
        // board that ends there.
        if (std::hypot(u - (seam - 3), rv - h / 2) < 1.1 || std::hypot(u - (seam + 3), rv - h / 2) < 1.1)
            i.c = rgb(70, 62, 60);
        return i;
    });
}

void tile_glass(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        const double m = std::min({u, v, sqs - u, sqs - v});
        // The frame is returned before the reflections are tested, so they stop at its inner edge.
        if (m < 4.5) return ink(shade(a, -0.1), 0.95);
        // u + v is constant along a rising diagonal, so a range of it is a slanted band. These two
        // make a wide and a narrow reflection.
        const double d = u + v;
        if ((d > 16 && d < 22) || (d > 26 && d < 29)) return ink(white, 0.75);
        return ink(shade(a, 0.2 - v / sqs * 0.25), 0.42);
    });
}

void tile_glass_tile(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        // 52 / 13 = 4, so the panes fit exactly four by four, each with its own position 0..13.
        // Another pane size would leave a cut row at the far edges unless it divides 52.
        const double gu = fract(u / 13) * 13, gv = fract(v / 13) * 13;
        if (gu < 1.3 || gv < 1.3) return ink(shade(a, -0.35), 0.95);
        // The glint is measured within the pane, so it repeats in the upper left corner of each
        // one.
        if (gu + gv > 4 && gu + gv < 7) return ink(white, 0.7);
        return ink(shade(a, 0.15 - v / sqs * 0.2), 0.5);
    });
}

void tile_ice(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        Ink i = ink(shade(a, 0.25 - v / sqs * 0.35), 0.9);
        const double d = u + v;
        // Replaces the whole ink, alpha included, so the glint is slightly clearer than the ice
        // around it.
        if (d > 14 && d < 19) i = ink(white, 0.85);
        // Two hairline cracks.
        if (std::abs((u - 30) - (v - 20) * 0.6) < 0.6 && v > 20 && v < 44) i.c = white;
        // This crack rises from (30, 34) to (46, 26) and crosses the first, which falls from (30,
        // 20) to about (44, 44).
        if (std::abs((v - 34) + (u - 30) * 0.5) < 0.6 && u > 30 && u < 46) i.c = white;
        return i;
    });
}

void tile_moon(Brush& b, rt::Color a, rt::Color, rt::Color) {
    struct Crater {
        double x, y, r;
    };
    static constexpr Crater craters[] = {{15, 16, 6}, {36, 30, 8}, {16, 40, 4.5}, {42, 10, 3.5}};
    block(b, [=](double u, double v) {
        Ink i = noisy(a, u, v, 0.18, 51, 4);
        for (const Crater& c : craters) {
            const double d = std::hypot(u - c.x, v - c.y);
            if (d < c.r) {
                const double lit = ((u - c.x) + (v - c.y)) / c.r;   // the lower right inner wall catches light
                // Scaling by d / r fades the side light out toward the middle. The centre is
                // darkened by 0.25, the upper left wall by up to 0.53, and the lower right wall
                // ends slightly lighter than the ground.
                i.c = shade(a, -0.25 + 0.2 * lit * (d / c.r));
            } else if (d < c.r + 1.3 && (u - c.x) + (v - c.y) < 0) {
                // The raised rim is drawn just outside the crater and on its upper left half, the
                // side that faces the light.
                i.c = shade(a, 0.22);
            }
        }
        return i;
    });
}

void tile_soil(Brush& b, rt::Color a, rt::Color spot, rt::Color) {
    block(b, [=](double u, double v) {
        Ink i = noisy(a, u, v, 0.3, 61, 3);
        const double n = value_noise(u, v, 7, 62);
        // Patches appear where the noise passes 0.68, so they have irregular outlines, unlike the
        // round pebbles of dirt_texture. They lighten from nothing at the edge by up to 0.26 at
        // the peak.
        if (n > 0.68) i.c = shade(spot, (n - 0.68) * 0.8);
        return i;
    });
}

void tile_metal(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        // The shade falls from +0.22 at the top to -0.18 at the bottom. The small sine depends on
        // v alone, which draws fine level lines like brushed metal.
        Ink i = ink(shade(a, 0.22 - v / sqs * 0.4 + 0.03 * std::sin(v * 2.1)));
        const double m = std::min({u, v, sqs - u, sqs - v});
        if (m > 6 && m < 7.2) i.c = shade(a, -0.35);
        for (double rx : {10.0, 42.0})
            for (double ry : {10.0, 42.0}) {
                // The rivets sit 10 units in from each side, as 42 = 52 - 10. Being drawn after
                // the groove, they cover it if the two are moved to meet.
                const double d = std::hypot(u - rx, v - ry);
                // A rivet is a 2.4-unit disc with a bright spot in its upper left part, inside a
                // thin dark ring that lifts it off the plate.
                if (d < 2.4) i.c = shade(a, d < 1.2 && u < rx && v < ry ? 0.6 : 0.2);
                else if (d < 3.2) i.c = shade(a, -0.4);
            }
        return i;
    });
}

void tile_gold(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        Ink i = ink(shade(a, 0.25 - v / sqs * 0.5));
        // Taking away only part of v makes these shine bands steep, and they slant the other way
        // from the reflections in the glass.
        const double d = u - v * 0.6;
        if (d > 8 && d < 14) i.c = shade(a, 0.55);
        if (d > 17 && d < 19) i.c = shade(a, 0.4);
        // Two rows of 26-unit ingots, the lower row shifted by half. The joints are applied last
        // so the shine does not run across them.
        const Cell c = bricks(u, v, 2, 2);
        const double m = std::min({c.cu, c.cv, c.w - c.cu, c.h - c.cv});
        if (m < 0.9) i.c = shade(a, -0.35);
        return i;
    });
    // A sparkle on the top left.
    b.line(14, 8, 14, 20, 1.2, ink(white, 0.95));
    // The sparkle is drawn after block, in icon units and not in u and v: the strokes cross at
    // (14, 14), which is (8, 8) in the texture.
    b.line(8, 14, 20, 14, 1.2, ink(white, 0.95));
}

void tile_crystal(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(b, [=](double u, double v) {
        // Facets: the square cut into triangles about its centre, each lit differently.
        const double du = u - 26, dv = v - 26;
        double t;
        // The larger of the two offsets tells which of the four triangles the point is in. Left
        // and top are light, right and bottom dark, matching the bevel.
        if (std::abs(du) > std::abs(dv)) t = du < 0 ? 0.3 : -0.25;
        else t = dv < 0 ? 0.45 : -0.1;
        // The flat middle facet, 22 units square, overrides the triangle's tone.
        if (std::max(std::abs(du), std::abs(dv)) < 11) t = 0.15;
        // 104 is twice the side, so the blend runs from the first colour in the upper left corner
        // to the second in the lower right.
        Ink i = ink(shade(rt::merge_color(a, c2, std::clamp((u + v) / 104, 0.0, 1.0)), t), 0.95);
        // The two offsets are equal along the diagonals, where neighbouring facets meet; the
        // bright line is left out inside the middle facet.
        if (std::abs(std::abs(du) - std::abs(dv)) < 0.7 && std::max(std::abs(du), std::abs(dv)) > 11)
            i.c = shade(a, 0.6);
        return i;
    });
}

void tile_rainbow(Brush& b, rt::Color, rt::Color, rt::Color) {
    static constexpr rt::Color bands[] = {rgb(232, 62, 62), rgb(246, 146, 40), rgb(250, 216, 60),
                                          rgb(88, 196, 80), rgb(60, 132, 232), rgb(148, 84, 210)};
    block(b, [](double u, double v) {
        // The wave can push the value past the last band: near the bottom, 51 + 2 = 53 over 8.67
        // gives 6, beyond the array. The clamp keeps the index within 0..5.
        const int k = std::clamp(static_cast<int>((v + 2 * std::sin(u * 0.25)) / (sqs / 6)), 0, 5);
        return ink(shade(bands[k], 0.08 * std::sin(u * 0.3)));
    });
}

void tile_lava(Brush& b, rt::Color a, rt::Color crust, rt::Color) {
    block(b, [=](double u, double v) {
        // Large and small noise are mixed with weights that add up to 1, so n stays within 0..1
        // and the limits below keep their meaning.
        const double n = value_noise(u, v, 8, 71) * 0.7 + value_noise(u, v, 3, 72) * 0.3;
        if (n < 0.42) return ink(shade(crust, (n - 0.3) * 0.8));
        // A narrow range between crust and melt becomes a bright seam along every border of the
        // crust, since the noise has to pass through it.
        if (n < 0.47) return ink(rgb(255, 90, 20));
        return ink(shade(a, (n - 0.5) * 0.9));
    });
}

void tile_cloud(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // A sky-blue tile filled by one fluffy cloud.
    block(b, [=](double u, double v) {
        struct Puff {
            double x, y, r;
        };
        static constexpr Puff puffs[] = {{14, 30, 10}, {27, 22, 13}, {40, 28, 11}, {22, 38, 10}, {36, 40, 11},
                                         {8, 40, 8},   {46, 40, 9}};
        double inside = 1e9;
        // The smallest of the circle distances is the distance to their union, so the puffs merge
        // into one cloud with no lines between them.
        for (const Puff& p : puffs) inside = std::min(inside, std::hypot(u - p.x, v - p.y) - p.r);
        // The cloud darkens toward its base by up to 0.08, and by another 0.05 within 2 units of
        // its border, which sets it off from the sky.
        if (inside < 0) return ink(shade(c2, -0.08 * std::clamp((v - 16) / 36, 0.0, 1.0) + (inside > -2 ? -0.05 : 0)));
        return ink(shade(a, 0.15 - v / sqs * 0.2));
    });
}

void tile_candy(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(b, [=](double u, double v) {
        const bool stripe = fract((u + v) / 13) < 0.5;
        Ink i = ink(shade(stripe ? a : c2, 0.12 - v / sqs * 0.2));
        // The pale line falls on the change from the first colour to the second, at 0.5. The
        // change back, where the fraction wraps to 0, stays sharp.
        if (fract((u + v) / 13) > 0.46 && fract((u + v) / 13) < 0.54) i.c = shade(a, 0.3);
        return i;
    });
}

void tile_snow(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        Ink i = noisy(a, u, v, 0.12, 91, 5);
        // The lower part darkens steadily from v = 30 to about -0.24 at the bottom edge, which
        // gives a plain white block some volume.
        if (v > 30) i.c = shade(i.c, -(v - 30) / 90);
        const int cu = static_cast<int>(u / 7), cv = static_cast<int>(v / 7);
        // About one 7-unit cell in five holds a sparkle at its centre, less than a unit in radius.
        if (hash01(cu, cv, 92) > 0.8 && std::hypot(fract(u / 7) - 0.5, fract(v / 7) - 0.5) < 0.12) i.c = white;
        return i;
    });
}

void tile_leaves(Brush& b, rt::Color a, rt::Color, rt::Color) {
    block(b, [=](double u, double v) {
        // The coarse layer makes clumps and the fine one single leaves. The offset and the other
        // seed keep the two from following each other.
        const double n = value_noise(u, v, 5, 101), m = value_noise(u + 7, v + 3, 2.5, 102);
        Ink i = ink(shade(a, (n - 0.5) * 0.5 + (m > 0.6 ? 0.16 : 0) - v / sqs * 0.15));
        // The lowest values of the fine layer become dark gaps and override the tone worked out
        // above.
        if (m < 0.25) i.c = shade(a, -0.35);
        return i;
    });
}

void tile_bush(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // Drawn from back to front, dark, then middle, then light, so later discs overlap the earlier
    // ones and the clump gains depth.
    const Ink dark = ink(shade(a, -0.25)), mid = ink(a), lit = ink(shade(a, 0.22));
    b.circle(20, 38, 14, dark);
    b.circle(44, 38, 14, dark);
    b.circle(32, 26, 16, mid);
    b.circle(18, 42, 11, mid);
    b.circle(46, 42, 11, mid);
    // Fills the hollows between the discs along the bottom and gives the bush a flat base to stand
    // on.
    b.rect(10, 40, 44, 16, 6, mid);
    b.circle(27, 20, 5, lit);
    b.circle(40, 30, 4, lit);
    b.circle(16, 38, 3.5, lit);
}

void tile_sky_night(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            Ink i = ink(rt::merge_color(a, c2, v / sqs));
            const int cu = static_cast<int>(u / 5), cv = static_cast<int>(v / 5);
            // Roughly one 5-unit cell in seven gets a star. Its radius is 0.16 of the cell, or 0.8
            // units.
            if (hash01(cu, cv, 111) > 0.86 && std::hypot(fract(u / 5) - 0.5, fract(v / 5) - 0.5) < 0.16)
                i.c = rgb(255, 250, 210);
            return i;
        },
        true);
    b.circle(38, 20, 7.5, ink(rgb(250, 236, 170)));
    // A second disc in the upper sky colour covers part of the moon and leaves a crescent. This
    // works because the gradient has hardly moved from that colour at this height.
    b.circle(41.5, 17.5, 6.5, ink(a));
}

void tile_sky_space(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            // The two colours are mixed by noise in wide 14-unit cells, which gives drifting
            // clouds instead of the even gradient of the night sky.
            Ink i = ink(rt::merge_color(a, c2, value_noise(u, v, 14, 121)));
            const int cu = static_cast<int>(u / 4), cv = static_cast<int>(v / 4);
            if (hash01(cu, cv, 122) > 0.85 && std::hypot(fract(u / 4) - 0.5, fract(v / 4) - 0.5) < 0.16)
                i.c = white;
            return i;
        },
        true);
    b.circle(22, 38, 8, ink(rgb(236, 120, 80)));
    b.ellipse(22, 38, 14, 3, ink(rgb(250, 210, 150), 0.85), -0.35);
    // Drawn after the ring, the smaller light disc hides its middle, so the ring seems to pass
    // behind the planet.
    b.circle(22, 36, 6, ink(rgb(246, 150, 100)));
}

void tile_mars_backdrop(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            // The skyline stays between 27 and 41 units down, so the division by `hill` below
            // never comes near zero, and the sky blend reaches its full colour at the ridge.
            const double hill = 34 + 5 * std::sin(u * 0.14 + 1) + 2 * std::sin(u * 0.5);
            if (v > hill) return noisy(c2, u, v, 0.2, 131, 4);
            return ink(rt::merge_color(shade(a, 0.2), a, v / hill));
        },
        true);
    b.circle(40, 18, 4.5, ink(rgb(255, 236, 200)));
}

void tile_wallpaper_snow(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    block(
        b,
        [=](double u, double v) {
            Ink i = ink(shade(a, -v / sqs * 0.15));
            // Every other row is shifted by half a cell, so the flakes are staggered. Taking off
            // 8.5 puts zero at the middle of the 17-unit cell, where the flake is centred.
            const double gu = fract(u / 17 + (static_cast<int>(v / 17) % 2) * 0.5) * 17 - 8.5;
            const double gv = fract(v / 17) * 17 - 8.5;
            const double r = std::hypot(gu, gv);
            const double ang = std::atan2(gv, gu);
            // sin(3 * angle) is zero in six directions 60 degrees apart, so this value is small
            // close to six spokes. At 0 degrees it is 0 at any radius; at 30 degrees it equals r,
            // so there the arms are blank beyond 0.8 units.
            const double spoke = std::abs(std::sin(ang * 3)) * r;
            if (r < 5.5 && spoke < 0.8) i.c = c2;
            // A small solid disc covers the centre, where the spokes would otherwise pinch.
            if (r < 1.4) i.c = c2;
            return i;
        },
        true);
}

void tile_dry_grass(Brush& b, rt::Color a, rt::Color dirt, rt::Color) { tile_grass(b, a, dirt, a); }

// Cobbles packed tight with deep crevices between them: the stone that nothing breaks.
void tile_bedrock(Brush& b, rt::Color a, rt::Color crevice, rt::Color) {
    constexpr double size = 13;
    block(b, [=](double u, double v) {
        const int gu = static_cast<int>(std::floor(u / size)), gv = static_cast<int>(std::floor(v / size));
        // d1 and d2 are the distances to the nearest and second nearest cobble centres. The
        // position and cell of the nearest are kept too, for its light and its tone.
        double d1 = 1e9, d2 = 1e9, cx = 0, cy = 0;
        int bu = 0, bv = 0;
        // A neighbouring cell's centre may be nearer than the point's own, so all nine cells
        // around are searched. With fewer, cobbles would be cut along the grid.
        for (int dv = -1; dv <= 1; ++dv)
            for (int du = -1; du <= 1; ++du) {
                const int iu = gu + du, iv = gv + dv;
                // The centre stays in the middle 60 percent of its cell, so two centres never come
                // close enough to leave a sliver of a cobble. The cell's hash places it, so every
                // point finds it in the same spot.
                const double px = (iu + 0.2 + 0.6 * hash01(iu, iv, 71)) * size;
                const double py = (iv + 0.2 + 0.6 * hash01(iu, iv, 72)) * size;
                const double d = std::hypot(u - px, v - py);
                if (d < d1) {
                    // The former nearest moves down to second place before it is replaced; the
                    // other order would lose it.
                    d2 = d1;
                    d1 = d;
                    cx = px;
                    cy = py;
                    bu = iu;
                    bv = iv;
                } else if (d < d2) {
                    d2 = d;
                }
            }
        // The tone is hashed from the winning cell, not the point's own, so it is even over the
        // whole cobble even where that crosses the grid.
        Ink i = noisy(shade(a, (hash01(bu, bv, 73) - 0.5) * 0.3), u, v, 0.22, 74, 3);
        // The difference is zero where two cobbles are equally near and grows toward each centre.
        // Below 1.5 is crevice, and up to 3 is the cobble's darkened shoulder.
        const double edge = d2 - d1;
        if (edge < 1.5) return ink(crevice);
        if (edge < 3) i.c = shade(i.c, -0.2);
        else if ((u - cx) + (v - cy) < -4) i.c = shade(i.c, 0.14);   // the cobble's lit upper face
        return i;
    });
}

// Bedrock with the spawn's steel base plate bolted across its top.
void tile_bedrock_plate(Brush& b, rt::Color a, rt::Color crevice, rt::Color plate) {
    tile_bedrock(b, a, crevice, plate);
    // The plate spans the block's full width and covers its top 16 units, rounded by 5 like the
    // block itself. It has to follow the bedrock, which would otherwise paint over it.
    b.rect(sq0, sq0, sqs, 16, 5, ink(shade(plate, 0.28)), ink(shade(plate, -0.12)));
    b.line(sq0 + 1.5, sq0 + 16, sq0 + sqs - 1.5, sq0 + 16, 1.6, ink(shade(plate, -0.55)));
    b.line(sq0 + 5, sq0 + 3, sq0 + sqs - 5, sq0 + 3, 1.2, ink(white, 0.35));
    for (double x : {sq0 + 7, sq0 + sqs / 2, sq0 + sqs - 7}) {
        b.circle(x, sq0 + 9, 2.4, ink(shade(plate, -0.4)));
        // The light spot is smaller and half a unit up and to the left, so a dark edge shows at
        // the lower right and the bolt looks raised.
        b.circle(x - 0.5, sq0 + 8.5, 1.5, ink(shade(plate, 0.45)));
    }
}

// A cave wall of layered rock with pebbles, set back like every background.
void tile_rock_wall(Brush& b, rt::Color a, rt::Color seam, rt::Color pebble) {
    constexpr double band = 9;
    block(
        b,
        [=](double u, double v) {
            // Bending v by two sines before cutting it into bands makes all layers wave together
            // and keeps each close to 9 units thick.
            const double layer = v + 3 * std::sin(u * 0.21 + 0.7) + 1.5 * std::sin(u * 0.63);
            // The wave can make `layer` negative at the top. floor gives that strip its own row,
            // where a plain cast would join it to row 0.
            const int row = static_cast<int>(std::floor(layer / band));
            Ink i = noisy(shade(a, (hash01(row, 0, 141) - 0.5) * 0.24), u, v, 0.24, 142, 3.5);
            const double in_band = fract(layer / band) * band;
            if (in_band < 1.1) i.c = seam;
            else if (in_band < 2.3) i.c = shade(i.c, 0.1);
            const int cu = static_cast<int>(u / 7), cv = static_cast<int>(v / 7);
            // The pebbles come after the seams and may lie across them. About one 7-unit cell in
            // five has one, 1.4 units in radius.
            if (hash01(cu, cv, 143) > 0.78 && std::hypot(fract(u / 7) - 0.5, fract(v / 7) - 0.5) < 0.2)
                i.c = shade(pebble, (hash01(cu, cv, 144) - 0.5) * 0.3);
            return i;
        },
        true);
}

// A dark wall of regolith with pits in it, set back like every background.
void tile_pitted_wall(Brush& b, rt::Color a, rt::Color pit, rt::Color speck) {
    struct Pit {
        double x, y, r;
    };
    static constexpr Pit pits[] = {{14, 36, 5.5}, {37, 15, 6.5}, {41, 41, 3.5}, {11, 11, 3}, {26, 26, 2.2}};
    block(
        b,
        [=](double u, double v) {
            Ink i = noisy(a, u, v, 0.3, 151, 3);
            for (const Pit& p : pits) {
                const double d = std::hypot(u - p.x, v - p.y);
                const double side = ((u - p.x) + (v - p.y)) / p.r;   // the upper left inner wall is in shade
                // The tone is that of the pit colour in the middle, up to 0.25 darker at the upper
                // left wall and as much lighter at the lower right.
                if (d < p.r) i.c = shade(pit, 0.18 * side * (d / p.r));
                else if (d < p.r + 1.2 && side > 0) i.c = shade(a, 0.2);
            }
            const int cu = static_cast<int>(u / 3), cv = static_cast<int>(v / 3);
            // A speck fills its whole 3-unit cell, so it is a small square. It is applied last and
            // can fall inside a pit.
            if (hash01(cu, cv, 152) > 0.93) i.c = speck;
            return i;
        },
        true);
}

// ---- pictures ------------------------------------------------------------------------

void tile_spawn(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    tile_metal(b, rgb(120, 128, 150), a, a);
    // The larger disc goes first and the smaller one covers its middle, which leaves a ring 4
    // units wide.
    b.circle(32, 32, 14, ink(c2));
    b.circle(32, 32, 10, ink(a));
    b.poly({32, 22, 40, 34, 24, 34}, ink(white));
    // The stem begins a unit above the base of the triangle, so no gap shows between the two parts
    // of the arrow.
    b.rect(29, 33, 6, 7, 1, ink(white));
}

void tile_display(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.rect(8, 8, 48, 48, 6, ink(shade(a, 0.2)), ink(shade(a, -0.2)));
    b.rect(14, 14, 36, 36, 3, ink(rgb(236, 240, 248)), ink(rgb(200, 208, 224)));
    b.rect(14, 14, 36, 4, 2, ink(rgb(150, 160, 180)));
    b.line(18, 44, 30, 22, 3, ink(white, 0.9));
}

void tile_pvp(Brush& b, rt::Color a, rt::Color, rt::Color) {
    tile_solid(b, a, a, a);
    const Ink blade = ink(rgb(226, 232, 242)), hilt = ink(rgb(246, 196, 60));
    b.line(18, 18, 44, 44, 4, blade);
    b.line(46, 18, 20, 44, 4, blade);
    // Each guard crosses its blade at a right angle near the lower end, and is drawn after both
    // blades so it lies on top.
    b.line(36, 48, 48, 36, 3.5, hilt);
    b.line(16, 36, 28, 48, 3.5, hilt);
}

void tile_rock(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // The whole outline is filled first and the other facets are laid over it. The part left bare
    // is the front face in the plain colour. The facets share corner points such as (34, 26) and
    // (28, 42), so moving one corner means moving it in each.
    b.poly({12, 40, 18, 18, 34, 10, 50, 18, 56, 40, 46, 54, 20, 54}, ink(a));
    b.poly({18, 18, 34, 10, 50, 18, 34, 26}, ink(shade(a, 0.25)));
    b.poly({34, 26, 50, 18, 56, 40, 44, 40}, ink(shade(a, -0.12)));
    b.poly({20, 54, 12, 40, 28, 42}, ink(shade(a, -0.25)));
    b.poly({28, 42, 44, 40, 56, 40, 46, 54, 20, 54}, ink(shade(a, -0.32)));
    b.circle(26, 30, 3, ink(c2));
    b.circle(40, 46, 2.2, ink(c2));
    b.circle(22, 23, 1.6, ink(shade(c2, 0.4)));
}

void tile_stump(Brush& b, rt::Color, rt::Color, rt::Color) {
    b.rect(16, 24, 32, 30, 3, ink(wood), ink(wood_dark));
    b.poly({12, 56, 16, 44, 22, 54}, ink(wood_dark));
    b.poly({52, 56, 48, 44, 42, 54}, ink(wood_dark));
    // The cut face is centred on the top edge of the trunk and drawn after it, so its front half
    // covers the straight edge and the stump looks round.
    b.ellipse(32, 24, 16, 6, ink(rgb(222, 178, 120)));
    b.ring(32, 24, 10, 1.2, ink(rgb(170, 122, 70)));
    b.ring(32, 24, 5, 1.2, ink(rgb(170, 122, 70)));
    b.line(24, 34, 24, 50, 1.5, ink(shade(wood_dark, -0.2)));
    b.line(38, 32, 38, 48, 1.5, ink(shade(wood_dark, -0.2)));
}

void tile_trunk(Brush& b, rt::Color, rt::Color, rt::Color) {
    b.rect(18, 6, 28, 52, 3, ink(wood), ink(wood_dark));
    for (double x : {24.0, 31.0, 39.0}) b.line(x, 8, x + 1, 56, 1.6, ink(shade(wood_dark, -0.2)));
    b.ellipse(34, 30, 3, 5, ink(rgb(80, 48, 24)));
}

void tile_vine(Brush& b, rt::Color a, rt::Color, rt::Color) {
    for (int i = 0; i < 6; ++i) {
        const double y = 8 + i * 9, x = 32 + 6 * std::sin(i * 1.3);
        // The end of this piece uses the same formula as the start of the next, so the six pieces
        // join into one unbroken stem.
        const double nx = 32 + 6 * std::sin((i + 1) * 1.3);
        b.line(x, y, nx, y + 9, 3, ink(shade(a, -0.3)));
        // Leaves alternate sides, and the sign also turns the leaf, so the two sides mirror each
        // other.
        const double side = i % 2 ? -1 : 1;
        b.ellipse(x + side * 8, y + 4, 7, 3.6, ink(i % 2 ? a : shade(a, 0.15)), side * 0.5);
    }
}

void tile_ladder(Brush& b, rt::Color, rt::Color, rt::Color) {
    b.rect(14, 6, 6, 52, 2, ink(wood), ink(wood_dark));
    b.rect(44, 6, 6, 52, 2, ink(wood), ink(wood_dark));
    // The rungs run from 18 to 46 and so overlap both rails by 2 units. They are drawn last and
    // seem nailed on in front.
    for (int i = 0; i < 5; ++i) b.rect(18, 11 + i * 10, 28, 4, 1.5, ink(shade(wood, 0.1)));
}

void tile_platform(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(6, 22, 52, 12, 3, ink(shade(a, 0.2)), ink(shade(a, -0.2)));
    for (double x : {14.0, 32.0, 50.0}) b.line(x, 34, x, 46, 3.5, ink(c2));
    b.line(8, 25, 56, 25, 1.5, ink(white, 0.4));
}

void tile_candy_platform(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // The texture here gets icon units, as shape is called without block, so the vertical gradient
    // has to subtract the board's top, 22.
    b.shape(
        6, 22, 58, 34, [](double x, double y) { return paint::round_rect_distance(x, y, 6, 22, 52, 12, 6); },
        [=](double x, double y) { return ink(shade(fract((x + y) / 9) < 0.5 ? a : c2, 0.1 - (y - 22) / 40)); });
    b.line(20, 34, 20, 48, 3, ink(white));
    b.line(44, 34, 44, 48, 3, ink(white));
    // With y pointing down, 0 to pi is the lower half of the circle. The hook starts at x = 20,
    // exactly where the stick ends.
    b.arc(24, 48, 4, 0, pi, 3, ink(a));
    b.arc(48, 48, 4, 0, pi, 3, ink(a));
}

void tile_door(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(14, 6, 36, 52, 4, ink(shade(a, -0.35)));
    // The leaf and the frame both end at 58, so the frame shows at the sides and the top but
    // leaves no sill below.
    b.rect(17, 9, 30, 49, 3, ink(shade(a, 0.12)), ink(shade(a, -0.15)));
    b.rect(21, 13, 22, 16, 2, ink(shade(a, -0.18)));
    b.rect(21, 34, 22, 18, 2, ink(shade(a, -0.18)));
    b.circle(42, 33, 2.6, ink(c2));
}

void tile_sign(Brush& b, rt::Color, rt::Color, rt::Color) {
    b.rect(29, 34, 6, 24, 1, ink(wood_dark));
    b.rect(8, 10, 48, 28, 3, ink(shade(wood, 0.15)), ink(wood));
    b.rect_outline(8, 10, 48, 28, 3, 2, ink(wood_dark));
    // The last line stops at 36, not 49, as a paragraph would. Comparing doubles is exact here,
    // since y is the same literal 30.
    for (double y : {18.0, 24.0, 30.0}) b.line(15, y, y == 30 ? 36 : 49, y, 2, ink(rgb(90, 56, 30)));
}

void tile_dice(Brush& b, rt::Color a, rt::Color pip, rt::Color) {
    b.rect(8, 8, 48, 48, 10, ink(shade(a, 0.1)), ink(shade(a, -0.12)));
    b.rect(8, 8, 48, 8, 6, ink(white, 0.35));
    // The first element names std::pair because the bare braces after it have no type of their own
    // to deduce from.
    for (auto [x, y] : {std::pair{20.0, 20.0}, {44.0, 20.0}, {32.0, 32.0}, {20.0, 44.0}, {44.0, 44.0}})
        b.circle(x, y, 4.2, ink(pip));
}

void tile_lock(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    // With y down, pi to 2 pi is the upper half circle. Its ends are at x = 21 and 43, where the
    // two straight legs carry on; the body is drawn later and hides their lower ends.
    b.arc(32, 26, 11, pi, 2 * pi, 5, ink(rgb(190, 196, 210)));
    b.line(21, 26, 21, 30, 5, ink(rgb(190, 196, 210)));
    b.line(43, 26, 43, 30, 5, ink(rgb(190, 196, 210)));
    b.rect(12, 28, 40, 28, 5, ink(shade(a, 0.2)), ink(shade(a, -0.2)));
    b.circle(32, 39, 4.5, ink(c2));
    b.poly({29.5, 40, 34.5, 40, 35.5, 50, 28.5, 50}, ink(c2));
    b.line(16, 31, 48, 31, 1.6, ink(white, 0.5));
}

void tile_flag(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.line(16, 8, 16, 56, 3.5, ink(rgb(150, 150, 160)));
    b.circle(16, 8, 3, ink(rgb(246, 196, 60)));
    b.shape(
        17, 10, 54, 36,
        [](double x, double y) {
            const double wave = 2.5 * std::sin((x - 17) * 0.2);
            // The largest of four edge distances is negative only inside all four. Top and bottom
            // move by the same wave, so the cloth ripples and stays 20 units high.
            return std::max({17 - x, x - 52, (12 + wave) - y, y - (32 + wave)});
        },
        [=](double x, double) { return ink(shade(a, 0.12 * std::sin((x - 17) * 0.2))); });
    // The emblem takes the wave at its own x so it rides on the cloth: at 34 the shift is -0.64,
    // which puts it at about 21.4.
    b.circle(34, 22 + 2.5 * std::sin((34 - 17) * 0.2), 4.5, ink(c2));
    b.rect(8, 54, 16, 4, 2, ink(rgb(110, 110, 120)));
}

void tile_race_flag(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.line(14, 8, 14, 56, 3.5, ink(rgb(150, 150, 160)));
    b.shape(
        15, 10, 54, 38,
        [](double x, double y) {
            const double wave = 2.5 * std::sin((x - 15) * 0.18);
            return std::max({15 - x, x - 52, (11 + wave) - y, y - (35 + wave)});
        },
        [=](double x, double y) {
            // Must match the wave in the distance function above. It is taken off y so that the
            // rows of checks bend with the cloth.
            const double wave = 2.5 * std::sin((x - 15) * 0.18);
            // A check is 6.2 by 6 units. Ten units right and nine down gives column 1 and row 1,
            // an even sum, so the first colour.
            const bool check = (static_cast<int>((x - 15) / 6.2) + static_cast<int>((y - wave - 11) / 6)) % 2 == 0;
            return ink(check ? a : c2);
        });
}

void tile_checkpoint(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(10, 50, 44, 8, 3, ink(rgb(120, 124, 140)));
    b.line(32, 12, 32, 52, 4, ink(rgb(170, 174, 190)));
    b.poly({34, 12, 52, 19, 34, 26}, ink(a));
    b.circle(32, 12, 4, ink(c2));
}

void tile_bed(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(6, 18, 8, 38, 2, ink(wood_dark));
    b.rect(50, 30, 8, 26, 2, ink(wood_dark));
    b.rect(8, 34, 48, 14, 3, ink(white), ink(rgb(220, 224, 236)));
    // The blanket starts 16 units right of the mattress's edge, which leaves white sheet for the
    // pillow drawn next.
    b.rect(24, 32, 32, 18, 4, ink(shade(a, 0.15)), ink(shade(a, -0.15)));
    b.ellipse(19, 31, 7, 4.5, ink(c2));
    b.rect(10, 48, 44, 4, 1, ink(wood));
}

void tile_chair(Brush& b, rt::Color, rt::Color c2, rt::Color) {
    b.rect(18, 8, 6, 48, 2, ink(wood_dark));
    b.rect(18, 8, 26, 6, 2, ink(wood));
    b.rect(18, 18, 26, 4, 1.5, ink(wood));
    b.rect(16, 32, 32, 7, 2, ink(shade(wood, 0.12)));
    b.rect(40, 38, 6, 18, 2, ink(wood_dark));
    // Drawn last, so the cushion covers the seat's upper edge and the foot of the back posts.
    b.rect(18, 29, 28, 5, 2, ink(c2));
}

void tile_table(Brush& b, rt::Color, rt::Color c2, rt::Color) {
    b.rect(6, 22, 52, 8, 3, ink(shade(wood, 0.18)), ink(wood));
    b.rect(10, 30, 6, 26, 2, ink(wood_dark));
    b.rect(48, 30, 6, 26, 2, ink(wood_dark));
    // 12 + 10 = 22, so the cup's base rests exactly on the tabletop.
    b.rect(22, 12, 10, 10, 2, ink(c2));
    b.ellipse(42, 20, 7, 2.5, ink(rgb(236, 236, 240)));
}

void tile_toilet(Brush& b, rt::Color, rt::Color, rt::Color) {
    const rt::Color porcelain = rgb(236, 240, 246), cool = rgb(190, 200, 216);
    b.rect(36, 8, 16, 26, 3, ink(porcelain), ink(cool));
    b.rect(14, 30, 40, 8, 3, ink(porcelain));
    // The bowl is the lower half of an ellipse around (34, 36): the larger of the ellipse and the
    // line y = 36 cuts off the upper half. The factor 14 brings the ellipse's ratio back to
    // roughly units.
    b.shape(
        14, 34, 54, 58, [](double x, double y) { return std::max(std::hypot((x - 34) / 20, (y - 36) / 14) - 1, 36 - y) * 14; },
        [=](double, double y) { return ink(rt::merge_color(porcelain, cool, (y - 34) / 22)); });
    b.rect(26, 48, 16, 10, 2, ink(cool));
    b.rect(40, 12, 6, 3, 1.5, ink(rgb(160, 170, 190)));
}

void tile_tv(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.line(24, 6, 32, 16, 2, ink(rgb(90, 90, 100)));
    b.line(42, 6, 32, 16, 2, ink(rgb(90, 90, 100)));
    // The cabinet is drawn after the two aerials, so it covers the point where they meet.
    b.rect(6, 16, 52, 36, 5, ink(rgb(70, 72, 84)), ink(rgb(40, 42, 52)));
    b.rect(11, 21, 36, 26, 3, ink(shade(a, 0.2)), ink(shade(a, -0.25)));
    b.line(15, 40, 28, 25, 2.5, ink(white, 0.35));
    b.circle(52, 26, 2.2, ink(rgb(220, 80, 70)));
    b.circle(52, 34, 2.2, ink(rgb(180, 180, 190)));
    b.rect(14, 52, 8, 4, 1, ink(rgb(50, 50, 60)));
    b.rect(42, 52, 8, 4, 1, ink(rgb(50, 50, 60)));
}

void tile_fireplace(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.rect(6, 8, 52, 8, 2, ink(shade(a, 0.15)));
    b.shape(
        8, 16, 56, 58, [](double x, double y) { return std::max({8 - x, x - 56, 16 - y, y - 58}); },
        [=](double x, double y) {
            // bricks works on a 52-unit square, while this wall is 42 high, so y is stretched: 58
            // maps to 52 and exactly five rows fit, each 8.4 units high.
            const Cell c = bricks(x - 8, (y - 16) * 52 / 42, 5, 3);
            return ink(std::min({c.cu, c.cv, c.w - c.cu, c.h - c.cv}) < 1.2 ? rgb(200, 190, 180) : a);
        });
    b.rect(18, 28, 28, 30, 12, ink(rgb(40, 24, 20)));
    b.ellipse(32, 46, 9, 11, ink(rgb(250, 120, 30)));
    b.ellipse(32, 49, 5, 7, ink(rgb(255, 222, 90)));
    b.rect(20, 54, 24, 4, 1.5, ink(wood_dark));
}

void tile_portrait(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(8, 8, 48, 48, 3, ink(shade(a, 0.2)), ink(shade(a, -0.2)));
    b.rect(14, 14, 36, 36, 1, ink(rgb(150, 200, 240)), ink(rgb(230, 220, 190)));
    b.circle(32, 28, 7, ink(rgb(240, 200, 160)));
    // The shoulders end at 50, level with the lower edge of the picture, so the sitter is cut off
    // by the frame.
    b.rect(21, 36, 22, 14, 7, ink(c2));
    b.circle(29, 27, 1.2, ink(rgb(40, 30, 30)));
    b.circle(35, 27, 1.2, ink(rgb(40, 30, 30)));
}

void tile_web(Brush& b, rt::Color a, rt::Color, rt::Color) {
    const Ink silk = ink(a, 0.95);
    for (int i = 0; i < 8; ++i) {
        // Eight threads 45 degrees apart, turned by 0.2 so that none is exactly level or upright.
        const double ang = i * pi / 4 + 0.2;
        b.line(32, 32, 32 + 27 * std::cos(ang), 32 + 27 * std::sin(ang), 1.4, silk);
    }
    for (double r : {8.0, 15.0, 22.0}) b.ring(32, 32, r, 1.3, silk);
    b.circle(44, 20, 3.5, ink(rgb(30, 30, 36)));
    // The thread ends just inside the top of the spider's body, so the two join.
    b.line(44, 6, 44, 17, 1, silk);
}

void tile_pumpkin(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(29, 8, 6, 10, 2, ink(rgb(90, 120, 40)));
    b.ellipse(20, 36, 12, 18, ink(shade(a, -0.12)));
    b.ellipse(44, 36, 12, 18, ink(shade(a, -0.12)));
    // The middle lobe follows the darker side lobes and overlaps them, which forms the ribs.
    b.ellipse(32, 36, 14, 19, ink(a));
    b.ellipse(27, 28, 3, 8, ink(shade(a, 0.3), 0.7));
    b.poly({22, 30, 28, 30, 25, 24}, ink(c2));
    b.poly({36, 30, 42, 30, 39, 24}, ink(c2));
    b.poly({20, 40, 44, 40, 40, 47, 24, 47}, ink(c2));
}

void tile_grave(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(8, 50, 48, 8, 3, ink(rgb(90, 150, 70)));
    // Above y = 26 the stone is a half disc of radius 18, below it a slab 36 wide. At y = 26 both
    // formulas give |x - 32| - 18, so the outline runs through without a step; the radius and the
    // half width must stay equal.
    b.shape(
        14, 8, 50, 54, [](double x, double y) { return y < 26 ? std::hypot(x - 32, y - 26) - 18 : std::max(std::abs(x - 32) - 18, y - 54); },
        [=](double x, double y) { return ink(shade(a, 0.2 - (y - 8) / 90 - (x - 14) / 200)); });
    b.rect(29, 18, 6, 22, 1, ink(c2));
    b.rect(22, 24, 20, 6, 1, ink(c2));
}

void tile_snowman(Brush& b, rt::Color, rt::Color c2, rt::Color) {
    const rt::Color snow = rgb(246, 250, 255), shade_snow = rgb(200, 214, 236);
    b.circle(32, 44, 14, ink(shade_snow));
    // The bright disc is slightly smaller and sits a unit up and to the left of the shaded one,
    // which leaves a soft shadow on the lower right. The head is built the same way.
    b.circle(31, 43, 13, ink(snow));
    b.circle(32, 22, 10, ink(shade_snow));
    b.circle(31, 21, 9.3, ink(snow));
    b.rect(22, 8, 20, 4, 1, ink(rgb(40, 40, 48)));
    b.rect(25, 0.5, 14, 9, 1.5, ink(rgb(40, 40, 48)));
    b.circle(28, 20, 1.4, ink(rgb(30, 30, 36)));
    b.circle(35, 20, 1.4, ink(rgb(30, 30, 36)));
    b.poly({31, 23, 31, 26, 40, 25}, ink(rgb(246, 140, 40)));
    b.rect(21, 30, 22, 5, 2, ink(c2));
    b.circle(32, 40, 1.6, ink(rgb(30, 30, 36)));
    b.circle(32, 47, 1.6, ink(rgb(30, 30, 36)));
}

void tile_star(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.circle(32, 32, 20, ink(a, 0.25));
    // Brush::poly takes convex shapes only and a star is not one, so each point is a kite of its
    // own, with one corner at the centre.
    b.poly({32, 4, 38, 26, 32, 32, 26, 26}, ink(a));
    b.poly({32, 60, 26, 38, 32, 32, 38, 38}, ink(a));
    b.poly({4, 32, 26, 26, 32, 32, 26, 38}, ink(shade(a, -0.1)));
    b.poly({60, 32, 38, 38, 32, 32, 38, 26}, ink(shade(a, -0.1)));
    b.poly({32, 32, 38, 26, 48, 16, 34, 30}, ink(shade(a, 0.3)));
    b.poly({32, 32, 26, 38, 16, 48, 30, 34}, ink(shade(a, 0.3)));
    b.circle(32, 32, 4, ink(rgb(255, 255, 255)));
}

void tile_wreath(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.ring(32, 32, 22, 11, ink(shade(a, -0.15)));
    for (int i = 0; i < 12; ++i) {
        const double ang = i * pi / 6;
        // Leaves stand 30 degrees apart and alternate in tone. Adding 0.8 to the angle tilts each
        // one across the ring, so they overlap in one direction.
        b.ellipse(32 + 16.5 * std::cos(ang), 32 + 16.5 * std::sin(ang), 6, 3.2, ink(i % 2 ? a : shade(a, 0.2)),
                  ang + 0.8);
    }
    for (double ang : {0.6, 2.3, 3.9, 5.2}) b.circle(32 + 17 * std::cos(ang), 32 + 17 * std::sin(ang), 2.4, ink(c2));
    b.poly({32, 48, 22, 56, 24, 44}, ink(c2));
    b.poly({32, 48, 42, 56, 40, 44}, ink(c2));
    b.circle(32, 48, 3.5, ink(shade(c2, -0.1)));
}

void tile_gift(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(10, 26, 44, 30, 3, ink(shade(a, 0.1)), ink(shade(a, -0.2)));
    b.rect(7, 18, 50, 10, 3, ink(shade(a, 0.25)));
    // The ribbon runs from the top of the lid to the foot of the box in one piece, so it must
    // follow both.
    b.rect(28, 18, 8, 38, 1, ink(c2));
    b.ellipse(25, 14, 7, 4.5, ink(c2), 0.4);
    b.ellipse(39, 14, 7, 4.5, ink(c2), -0.4);
    // The knot covers the inner ends of the two loops, which are tilted in opposite directions.
    b.circle(32, 16, 3, ink(shade(c2, -0.15)));
}

void tile_lights(Brush& b, rt::Color, rt::Color, rt::Color) {
    static constexpr rt::Color bulbs[] = {rgb(240, 70, 70), rgb(80, 200, 90), rgb(250, 210, 60), rgb(70, 140, 240),
                                          rgb(240, 120, 220)};
    for (int row = 0; row < 2; ++row) {
        const double y0 = 16 + row * 24;
        for (int i = 0; i < 5; ++i) {
            const double x0 = 6 + i * 13, x1 = x0 + 13;
            // Each piece ends at the height where the next begins, so the straight pieces form one
            // sagging wire.
            b.line(x0, y0 + 4 * std::sin(i * 1.1), x1, y0 + 4 * std::sin((i + 1) * 1.1), 1.5, ink(rgb(40, 90, 50)));
        }
        for (int i = 0; i < 5; ++i) {
            // Bulbs are 10.5 apart and wire pieces 13, so x is turned back into a position along
            // the wire to find its height. The third bulb, at x = 33, gives 27 / 13 = 2.08 and a
            // sag of about 3.
            const double x = 12 + i * 10.5, y = y0 + 4 * std::sin((x - 6) / 13 * 1.1) + 6;
            // The second row starts two colours further on, so the bulbs above each other differ.
            const rt::Color c = bulbs[(i + row * 2) % 5];
            b.circle(x, y + 2, 6, ink(c, 0.3));
            b.ellipse(x, y + 2, 3, 4.5, ink(c));
            b.rect(x - 2, y - 3, 4, 2.5, 0.5, ink(rgb(90, 96, 100)));
        }
    }
}

void tile_snowglobe(Brush& b, rt::Color a, rt::Color, rt::Color) {
    b.rect(14, 46, 36, 12, 3, ink(rgb(150, 96, 50)), ink(rgb(100, 60, 30)));
    // The globe is half see-through, and the snow, tree and flakes are painted over it, so they
    // keep their full colour.
    b.circle(32, 28, 20, ink(a, 0.55));
    b.ellipse(32, 42, 15, 4, ink(rgb(250, 252, 255)));
    b.poly({32, 18, 40, 36, 24, 36}, ink(rgb(60, 150, 80)));
    b.poly({32, 14, 37, 26, 27, 26}, ink(rgb(80, 180, 96)));
    for (auto [x, y] : {std::pair{20.0, 20.0}, {44.0, 24.0}, {26.0, 12.0}, {40.0, 14.0}, {22.0, 32.0}})
        b.circle(x, y, 1.3, ink(rgb(255, 255, 255)));
    // With y down, these angles lie between left and straight up, so the shine sits on the upper
    // left of the glass.
    b.arc(32, 28, 16, 3.6, 4.4, 2.5, ink(rgb(255, 255, 255), 0.8));
}

void tile_chest(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(8, 28, 48, 28, 3, ink(a), ink(shade(a, -0.25)));
    // The lid is the upper part of an ellipse, cut level at y = 30. It reaches 2 units into the
    // box, and the metal band drawn next hides the joint.
    b.shape(
        8, 10, 56, 30, [](double x, double y) { return std::max(std::hypot((x - 32) / 24, (y - 28) / 17) - 1, y - 30) * 17; },
        [=](double, double y) { return ink(shade(a, 0.25 - (y - 10) / 60)); });
    b.rect(8, 27, 48, 4, 1, ink(c2));
    for (double x : {14.0, 46.0}) b.rect(x - 2, 12, 4, 44, 1, ink(c2));
    b.rect(28, 26, 8, 10, 2, ink(shade(c2, 0.2)));
    b.circle(32, 31, 1.5, ink(rgb(40, 30, 20)));
}

void tile_portal(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(10, 6, 44, 52, 20, ink(rgb(110, 110, 130)), ink(rgb(70, 70, 88)));
    b.shape(
        15, 11, 49, 58, [](double x, double y) { return paint::round_rect_distance(x, y, 15, 11, 34, 47, 16); },
        [=](double x, double y) {
            // Shrinking the height by a fifth stretches the rings upright, to suit the tall
            // opening.
            const double r = std::hypot(x - 32, (y - 36) * 0.8);
            // atan2 jumps by 2 pi on the left side. Times 2 that is two full turns of the sine, so
            // no seam shows; a factor that is not whole would draw one. It also gives the spiral
            // two arms.
            const double swirl = std::sin(r * 0.7 - std::atan2(y - 36, x - 32) * 2);
            // Moves the sine's -1..1 into the 0..1 that the blend takes.
            return ink(rt::merge_color(a, c2, 0.5 + 0.5 * swirl));
        });
    b.circle(32, 34, 5, ink(rgb(255, 255, 255), 0.8));
}

void tile_atm(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.rect(10, 6, 44, 52, 4, ink(shade(a, 0.2)), ink(shade(a, -0.25)));
    b.rect(16, 12, 32, 16, 2, ink(rgb(90, 200, 150)), ink(rgb(40, 130, 100)));
    b.rect(19, 15, 14, 3, 1, ink(rgb(230, 255, 240), 0.8));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) b.rect(17 + c * 6, 32 + r * 5, 4.5, 3.5, 1, ink(rgb(220, 224, 232)));
    b.rect(38, 34, 10, 3, 1, ink(rgb(30, 30, 36)));
    b.rect(16, 50, 32, 4, 1.5, ink(rgb(30, 30, 36)));
    // The note is drawn after the slot and covers its upper half, so it seems to stick out of it.
    b.rect(24, 46, 16, 6, 1, ink(c2));
}

void tile_buzzsaw(Brush& b, rt::Color a, rt::Color, rt::Color) {
    for (int i = 0; i < 12; ++i) {
        const double ang = i * pi / 6;
        // A tooth rises from 20 to 27 units and leans, as its tip is 0.22 on from the start and
        // the base is 0.5 wide. Teeth stand 0.52 apart, which leaves a thin gap.
        const double x1 = 32 + 20 * std::cos(ang), y1 = 32 + 20 * std::sin(ang);
        const double x2 = 32 + 27 * std::cos(ang + 0.22), y2 = 32 + 27 * std::sin(ang + 0.22);
        const double x3 = 32 + 20 * std::cos(ang + 0.5), y3 = 32 + 20 * std::sin(ang + 0.5);
        b.poly({x1, y1, x2, y2, x3, y3, 32, 32}, ink(shade(a, 0.1)));
    }
    // With radius 21 the disc covers the feet of the teeth, which stand at 20, so no joint shows.
    b.circle(32, 32, 21, ink(a));
    b.ring(32, 32, 15, 1.5, ink(shade(a, -0.3)));
    b.arc(32, 32, 17, 3.5, 4.6, 2.5, ink(rgb(255, 255, 255), 0.7));
    b.circle(32, 32, 5, ink(rgb(80, 84, 96)));
}

void tile_seed(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.ellipse(32, 38, 15, 18, ink(a), 0.35);
    // The highlight has the same tilt as the seed body, so it follows its side.
    b.ellipse(28, 32, 5, 9, ink(shade(a, 0.3), 0.8), 0.35);
    b.line(34, 20, 40, 8, 3, ink(rgb(90, 170, 60)));
    b.ellipse(46, 10, 8, 4, ink(c2), -0.4);
    b.ellipse(33, 8, 6, 3, ink(shade(c2, -0.1)), 0.6);
}

void tile_gingerbread(Brush& b, rt::Color a, rt::Color c2, rt::Color) {
    b.poly({6, 28, 32, 6, 58, 28}, ink(c2));
    // A smaller roof over the icing-coloured one leaves an edge of icing along both slopes.
    b.poly({10, 28, 32, 10, 54, 28}, ink(shade(a, 0.1)));
    b.rect(10, 26, 44, 32, 2, ink(a), ink(shade(a, -0.2)));
    b.rect(22, 32, 20, 26, 10, ink(rgb(70, 40, 24)));
    for (double x : {14.0, 24.0, 34.0, 44.0}) b.circle(x + 2, 27, 2.6, ink(c2));
    b.circle(26, 18, 2.2, ink(rgb(230, 60, 60)));
    b.circle(38, 20, 2.2, ink(rgb(70, 180, 90)));
    b.rect(12, 36, 7, 7, 1, ink(rgb(250, 220, 120)));
    b.rect(45, 36, 7, 7, 1, ink(rgb(250, 220, 120)));
}

void tile_drop(Brush& b, rt::Color a, rt::Color, rt::Color) {
    // A small wooden block lying on the ground, as the stacks of dropped blocks look.
    b.ellipse(32, 54, 16, 3, ink(rgb(0, 0, 0), 0.25));
    b.rect(18, 22, 28, 28, 3, ink(shade(a, 0.15)), ink(shade(a, -0.2)));
    // Dark lines across the block divide it into planks; they stop a unit short of each side.
    for (double y : {29.0, 36.0, 43.0}) b.line(19, y, 45, y, 1, ink(shade(a, -0.45)));
    b.line(20, 24, 44, 24, 1.4, ink(rgb(255, 255, 255), 0.35));
    b.poly({40, 8, 44, 16, 36, 16}, ink(rgb(255, 255, 255), 0.9));
    // Shares its base at y = 16 with the triangle above, and together they form a diamond from 8
    // to 20 that overlaps the block's top edge.
    b.poly({40, 20, 44, 16, 36, 16}, ink(rgb(255, 255, 255), 0.9));
}

} // namespace game::icon_art
