// game/players/avatars/player_art.cpp
#include "game/players/avatars/player_art.h"

#include "game/players/avatars/figure_pen.h"
#include "runtime/sprites.h"

#include <cmath>
#include <functional>
#include <string>

namespace game {

using namespace figure_art;
using paint::Ink;

namespace {

// Takes the origin before the frame count and passes it on last, as add_painted expects. The
// painter is called with the pixmap and a frame number, which single-frame sprites ignore.
void add(rt::SpriteTable& t, const char* name, int w, int h, int ox, int oy, int frames,
         std::function<void(rt::Pixmap&, int)> painter) {
    t.add_painted(name, w, h, frames, std::move(painter), ox, oy);
}

// ---- flags ----------------------------------------------------------------------------

enum class FlagStyle { h2, h3, v2, v3, pale, emblem, nordic, cross, crescent, diamond, triangle, band };
// What the three colours mean depends on the style. Stripes use them in order from the top or the
// left; h2, v2, emblem and crescent ignore `c`, and band adds a red of its own.
struct FlagRow {
    FlagStyle style;
    rt::Color a, b, c;
};
constexpr rt::Color FW = rgb(250, 250, 250), FR = rgb(214, 40, 48), FB = rgb(30, 70, 170), FG = rgb(20, 140, 70),
                    FY = rgb(250, 206, 40), FK = rgb(24, 24, 28), FO = rgb(246, 130, 40), FL = rgb(80, 150, 220);

// In flag_frame's order: BY BE BR BG CA CY DK EE FI FR DE GR HU ID IE IT LV LT NL NO PH PL PT
// RO RU ES SE CH TR UA AE GB, then the default flag.
constexpr FlagRow kFlags[33] = {
    {FlagStyle::h2, FR, FG, FW},          {FlagStyle::v3, FK, FY, FR},          {FlagStyle::diamond, FG, FY, FB},
    {FlagStyle::h3, FW, FG, FR},          {FlagStyle::pale, FR, FW, FR},        {FlagStyle::emblem, FW, FO, FW},
    {FlagStyle::nordic, FR, FW, FW},      {FlagStyle::h3, FL, FK, FW},          {FlagStyle::nordic, FW, FB, FB},
    {FlagStyle::v3, FB, FW, FR},          {FlagStyle::h3, FK, FR, FY},          {FlagStyle::h3, FL, FW, FL},
    {FlagStyle::h3, FR, FW, FG},          {FlagStyle::h2, FR, FW, FW},          {FlagStyle::v3, FG, FW, FO},
    {FlagStyle::v3, FG, FW, FR},          {FlagStyle::h3, rgb(158, 48, 58), FW, rgb(158, 48, 58)},
    {FlagStyle::h3, FY, FG, FR},          {FlagStyle::h3, FR, FW, FB},          {FlagStyle::nordic, FR, FW, FB},
    {FlagStyle::triangle, FB, FR, FW},    {FlagStyle::h2, FW, FR, FW},          {FlagStyle::v2, FG, FR, FY},
    {FlagStyle::v3, FB, FY, FR},          {FlagStyle::h3, FW, FB, FR},          {FlagStyle::h3, FR, FY, FR},
    {FlagStyle::nordic, FB, FY, FY},      {FlagStyle::cross, FR, FW, FW},       {FlagStyle::crescent, FR, FW, FW},
    {FlagStyle::h2, FB, FY, FY},          {FlagStyle::band, FG, FW, FK},        {FlagStyle::cross, FB, FR, FW},
    {FlagStyle::h2, rgb(200, 204, 214), rgb(150, 156, 170), FW},
};

// A frame outside 0 to 32 falls back to the last row, the default flag. All shapes are laid out
// from the pixmap's size, and the shapes later in a case cover the earlier ones, so the order of
// the calls matters.
void paint_flag(rt::Pixmap& p, int frame) {
    const FlagRow& f = kFlags[frame < 0 || frame > 32 ? 32 : frame];
    const double w = p.width(), h = p.height();
    Pen pen(p, 0, 0);
    switch (f.style) {
    case FlagStyle::h2: pen.rect(0, 0, w, h / 2, 0, ink(f.a)); pen.rect(0, h / 2, w, h / 2, 0, ink(f.b)); break;
    case FlagStyle::h3:
        pen.rect(0, 0, w, h / 3, 0, ink(f.a));
        pen.rect(0, h / 3, w, h / 3, 0, ink(f.b));
        pen.rect(0, 2 * h / 3, w, h / 3, 0, ink(f.c));
        break;
    case FlagStyle::v2: pen.rect(0, 0, w * 0.4, h, 0, ink(f.a)); pen.rect(w * 0.4, 0, w * 0.6, h, 0, ink(f.b)); break;
    case FlagStyle::v3:
        pen.rect(0, 0, w / 3, h, 0, ink(f.a));
        pen.rect(w / 3, 0, w / 3, h, 0, ink(f.b));
        pen.rect(2 * w / 3, 0, w / 3, h, 0, ink(f.c));
        break;
    case FlagStyle::pale:   // outer bands of a, a wide middle of b with an emblem of c
        pen.rect(0, 0, w / 4, h, 0, ink(f.a));
        pen.rect(w / 4, 0, w / 2, h, 0, ink(f.b));
        pen.rect(3 * w / 4, 0, w / 4, h, 0, ink(f.a));
        pen.poly({w / 2, h * 0.2, w * 0.62, h / 2, w / 2, h * 0.8, w * 0.38, h / 2}, ink(f.c));
        break;
    case FlagStyle::emblem:   // a field of a with an emblem of b in its middle
        pen.rect(0, 0, w, h, 0, ink(f.a));
        pen.poly({w * 0.3, h * 0.45, w * 0.5, h * 0.3, w * 0.72, h * 0.38, w * 0.6, h * 0.6, w * 0.36, h * 0.62},
                 ink(f.b));
        break;
    case FlagStyle::nordic:
        pen.rect(0, 0, w, h, 0, ink(f.a));
        pen.rect(0, h / 2 - 1.5, w, 3, 0, ink(f.b));
        pen.rect(w * 0.3, 0, 3, h, 0, ink(f.b));
        // The inner line is drawn only when its colour differs from the cross. White on red with
        // `c` also white stays a plain cross, while blue as `c` gives a 1.5 pixel blue line inside
        // the 3 pixel white one.
        if (f.c.r != f.b.r || f.c.g != f.b.g || f.c.b != f.b.b) {
            pen.rect(0, h / 2 - 0.75, w, 1.5, 0, ink(f.c));
            pen.rect(w * 0.3 + 0.75, 0, 1.5, h, 0, ink(f.c));
        }
        break;
    case FlagStyle::cross:
        pen.rect(0, 0, w, h, 0, ink(f.a));
        // Here `c` is the wide cross and `b` the narrow one on top, the reverse of nordic. With
        // red as `b` and white as `c` a red cross gets a white border.
        pen.rect(0, h / 2 - 1.5, w, 3, 0, ink(f.c));
        pen.rect(w / 2 - 1.5, 0, 3, h, 0, ink(f.c));
        pen.rect(0, h / 2 - 0.75, w, 1.5, 0, ink(f.b));
        pen.rect(w / 2 - 0.75, 0, 1.5, h, 0, ink(f.b));
        break;
    case FlagStyle::crescent:
        pen.rect(0, 0, w, h, 0, ink(f.a));
        pen.circle(w * 0.4, h / 2, h * 0.3, ink(f.b));
        // The crescent is a disc with a smaller disc in the field's colour laid over it, a little
        // to the right. On a 16 by 11 flag the radii are 3.3 and 2.64 and the shift is 0.96, which
        // leaves the sickle on the left. The last circle is the dot that stands for the star.
        pen.circle(w * 0.46, h / 2, h * 0.24, ink(f.a));
        pen.circle(w * 0.64, h / 2, h * 0.1, ink(f.b));
        break;
    case FlagStyle::diamond:
        pen.rect(0, 0, w, h, 0, ink(f.a));
        pen.poly({w / 2, 1, w - 1.5, h / 2, w / 2, h - 1, 1.5, h / 2}, ink(f.b));
        pen.circle(w / 2, h / 2, h * 0.22, ink(f.c));
        break;
    case FlagStyle::triangle:
        pen.rect(0, 0, w, h / 2, 0, ink(f.a));
        pen.rect(0, h / 2, w, h / 2, 0, ink(f.b));
        // Drawn after both halves so that it covers their left ends; its tip reaches 45 percent of
        // the width.
        pen.poly({0, 0, w * 0.45, h / 2, 0, h}, ink(f.c));
        break;
    case FlagStyle::band:
        pen.rect(0, 0, w, h / 3, 0, ink(f.a));
        pen.rect(0, h / 3, w, h / 3, 0, ink(f.b));
        pen.rect(0, 2 * h / 3, w, h / 3, 0, ink(f.c));
        // The upright strip takes its red from the constant, since the three stripes already use
        // up the row's colours.
        pen.rect(0, 0, w * 0.25, h, 0, ink(FR));
        break;
    }
    // Runs after the switch, so each style gets the same dark edge.
    outline(p, rgb(30, 30, 36), 0.6);
}

// ---- the rest ---------------------------------------------------------------------------

void paint_bubble(rt::Pixmap& p, Ink i) {
    // On the 16 pixel sprite a radius of 6 leaves 4 straight pixels in the middle of each side.
    paint::round_rect(p, 0, 0, p.width(), p.height(), 6, i);
}

// The plate behind item titles: dark and a little see-through, with a light rim, so white
// text reads on any ground. Painted about as large as a title, so the stretch to the text
// keeps the rim thin.
void paint_text_cover(rt::Pixmap& p, int) {
    paint::round_rect(p, 0, 0, p.width(), p.height(), 5, Ink{rgb(18, 22, 40), 0.82});
    paint::round_rect_outline(p, 0, 0, p.width(), p.height(), 5, 1, Ink{rgb(150, 165, 220), 0.7});
}

void paint_info_panel(rt::Pixmap& p, int) {
    // The shadow goes down first and 2 pixels lower than the panel, so only its soft edge shows
    // around the body. The margin of 4 leaves room for it within the sprite.
    paint::round_rect_glow(p, 4, 6, p.width() - 8, p.height() - 8, 18, 5, Ink{rt::c_black, 0.35});
    paint::round_rect(p, 4, 4, p.width() - 8, p.height() - 8, 18, Ink{rgb(40, 52, 104), 0.95},
                      Ink{rgb(24, 32, 70), 0.95});
    paint::round_rect_outline(p, 4, 4, p.width() - 8, p.height() - 8, 18, 2, Ink{rgb(110, 130, 220), 1});
}

// Shared by the trade and friend buttons: shadow, face, then rim. On a 192 by 72 sprite the face
// covers y 2 to 68, which puts its middle at (96, 35), and the free rows below it hold the shadow.
void paint_button(rt::Pixmap& p, rt::Color top, rt::Color bottom) {
    paint::round_rect_glow(p, 2, 4, p.width() - 4, p.height() - 6, 14, 3, Ink{rt::c_black, 0.35});
    paint::round_rect(p, 2, 2, p.width() - 4, p.height() - 6, 14, Ink{top, 1}, Ink{bottom, 1});
    paint::round_rect_outline(p, 2, 2, p.width() - 4, p.height() - 6, 14, 2, Ink{shade(top, 0.35), 0.8});
}

void paint_trade_button(rt::Pixmap& p, int) {
    paint_button(p, rgb(250, 176, 60), rgb(220, 120, 30));
    // Two arrows passing each other: an exchange.
    paint::stroke(p, 70, 26, 122, 26, 5, Ink{FW, 1});
    const double ax[3] = {122, 110, 110}, ay[3] = {26, 16, 36};
    paint::polygon(p, ax, ay, 3, Ink{FW, 1});
    paint::stroke(p, 70, 44, 122, 44, 5, Ink{FW, 1});
    const double bx[3] = {70, 82, 82}, by[3] = {44, 34, 54};
    paint::polygon(p, bx, by, 3, Ink{FW, 1});
}

void paint_friend_button(rt::Pixmap& p, int frame) {
    // Frame 0 is the green button for adding, and any other frame the red one for removing.
    if (frame == 0) paint_button(p, rgb(90, 200, 110), rgb(40, 150, 70));
    else paint_button(p, rgb(230, 80, 80), rgb(180, 40, 50));
    // A person with a plus (add) or a minus (remove).
    paint::circle(p, 84, 24, 9, Ink{FW, 1});
    paint::round_rect(p, 68, 36, 32, 20, 10, Ink{FW, 1});
    paint::stroke(p, 108, 36, 128, 36, 5, Ink{FW, 1});
    // The level bar above is drawn on both frames and is the minus by itself; this upright bar
    // turns it into a plus.
    if (frame == 0) paint::stroke(p, 118, 26, 118, 46, 5, Ink{FW, 1});
}

void paint_talking(rt::Pixmap& p, int) {
    paint::round_rect(p, 1, 1, 22, 14, 6, Ink{FW, 0.95});
    // The tail starts at y 14, one pixel inside the bubble's lower edge at 15, so the two join
    // without a gap.
    const double tx[3] = {6, 12, 5}, ty[3] = {14, 14, 19};
    paint::polygon(p, tx, ty, 3, Ink{FW, 0.95});
    // The dots land at x 7, 12 and 17, centred on the bubble's middle at 12.
    for (int i = 0; i < 3; ++i) paint::circle(p, 7 + i * 5, 8, 1.6, Ink{rgb(60, 70, 110), 1});
}

void paint_team_logo(rt::Pixmap& p, rt::Color c) {
    Pen pen(p, 0, 0);
    pen.poly({8, 6, 56, 6, 56, 30, 32, 58, 8, 30}, ink(c));
    // The same shield again, drawn smaller inside the first, so the darker or lighter difference
    // forms a border. Both teams share the shape and differ only in the colour passed in.
    pen.poly({14, 12, 50, 12, 50, 30, 32, 50, 14, 30}, ink(shade(c, 0.25)));
    pen.circle(32, 28, 8, ink(FW));
    outline(p);
}

} // namespace

// Sprites are found by these names at run time, as obj_player does for the talking sign and the
// team logos, so a renamed sprite also needs its lookups changed. The two numbers after the size
// are the origin, the point of the sprite that lands on the drawing position.
void register_player_sprites(rt::SpriteTable& t) {
    // Both frames of the bubble sprites look alike, because the painter ignores the frame number.
    add(t, "spr_speech_outline", 16, 16, 0, 0, 2, [](rt::Pixmap& p, int) { paint_bubble(p, Ink{rgb(236, 240, 255), 0.9}); });
    add(t, "spr_speech_fill", 16, 16, 0, 0, 2, [](rt::Pixmap& p, int) { paint_bubble(p, Ink{rgb(26, 32, 60), 0.92}); });
    // The 33 frames match the rows of kFlags; a flag added there needs this count and the limit in
    // paint_flag raised too.
    add(t, "spr_flags", 16, 11, 0, 0, 33, paint_flag);
    add(t, "spr_text_cover", 128, 24, 0, 0, 1, paint_text_cover);
    add(t, "spr_health_bar", 32, 5, 0, 0, 1, [](rt::Pixmap& p, int) {
        p.fill(rt::Pixmap::rgba(rgb(60, 16, 20), 230));
    });
    // A single column with a lighter top pixel, so drawing it wider gives a bar with an even
    // highlight.
    add(t, "spr_health", 1, 5, 0, 0, 1, [](rt::Pixmap& p, int) {
        p.fill(rt::Pixmap::rgba(rgb(90, 220, 90)));
        p.set(0, 0, rt::Pixmap::rgba(rgb(170, 250, 160)));
    });
    // The origin lies low in the panel: 216 of its 264 rows are above the drawing position and 48
    // below.
    add(t, "spr_otherplayer_info", 224, 264, 128, 216, 1, paint_info_panel);
    // The origin of both buttons is the middle of the sprite, so they are placed by their centre.
    add(t, "spr_tradebutton", 192, 72, 96, 36, 1, paint_trade_button);
    add(t, "spr_friendbutton", 192, 72, 96, 36, 2, paint_friend_button);
    add(t, "spr_talking", 24, 20, 12, 10, 1, paint_talking);
    add(t, "spr_blueteamlogo", 64, 64, 0, 0, 1, [](rt::Pixmap& p, int) { paint_team_logo(p, rgb(50, 100, 220)); });
    add(t, "spr_redteamlogo", 64, 64, 0, 0, 1, [](rt::Pixmap& p, int) { paint_team_logo(p, rgb(210, 50, 50)); });
}

} // namespace game
