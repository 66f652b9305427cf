// game/items/item_rooms_art.cpp
// The fuse room's, the boards' and the shop's pictures (see item_rooms_art.h), painted
// with the anti-aliased kit the icons and the drawer use.
#include "game/items/item_rooms_art.h"

#include "game/items/paint_kit.h"
#include "runtime/sprites.h"

#include <utility>

namespace game {

namespace {

using paint::Ink;

// Shorthand for opaque literal colours, so the painters below can list their channels directly.
constexpr rt::Color rgb(int r, int g, int b) { return rt::make_color_rgb(r, g, b); }
// Integer division rounds odd channels down: rgb(245, 238, 215) gives rgb(122, 119, 107). Only the
// three colour channels are passed on, so opacity has to come from the Ink that uses the result.
constexpr rt::Color half(rt::Color c) { return rgb(c.r / 2, c.g / 2, c.b / 2); }

// A raised face: drop shadow, gradient from `top` to its half, a light rim.
void face(rt::Pixmap& p, double x, double y, double w, double h, double r, rt::Color top) {
    // The shadow has to go first, because the face painted over it hides all but the part that
    // sticks out. Callers pass a height 8 less than the picture's, which leaves 6 pixels under the
    // face for this offset and blur.
    paint::round_rect_glow(p, x, y + 3, w, h, r, 4, Ink{rgb(0, 0, 0), 0.45});
    paint::round_rect(p, x, y, w, h, r, Ink{top, 1}, Ink{half(top), 1});
    paint::round_rect_outline(p, x, y, w, h, r, 2, Ink{rgb(245, 248, 255), 0.7});
}

// A sunken cell well with a coloured rim, its left edge at x0.
void well(rt::Pixmap& p, double x0, rt::Color rim) {
    // The side comes from the picture's height alone, so the picture may be wider than the well.
    // paint_handle relies on this to keep a gap on the left.
    const double s = p.height();
    paint::round_rect(p, x0 + 1, 1, s - 2, s - 2, 12, Ink{rgb(16, 20, 38), 0.95}, Ink{rgb(38, 44, 74), 0.95});
    paint::round_rect_outline(p, x0 + 1, 1, s - 2, s - 2, 12, 3, Ink{rim, 1});
    paint::round_rect_outline(p, x0 + 5, 5, s - 10, s - 10, 9, 1, Ink{rgb(0, 0, 0), 0.5});
}

void paint_slot(rt::Pixmap& p, int) { well(p, 0, rgb(110, 130, 200)); }
// The preview's well, with an equals sign in the gap to its left.
void paint_handle(rt::Pixmap& p, int) {
    // The gap's width is also the well's left edge. The picture is registered as gap plus well
    // wide and one well high, so the well ends exactly at the right border.
    const double s = p.height(), x0 = fuse_handle_sign;
    // The two bars lie 12 pixels apart around the middle. They run from 8 to x0 - 10, so the gap
    // must stay wider than 18 pixels for them to have any length.
    for (double y : {s / 2 - 6, s / 2 + 6}) paint::stroke(p, 8, y, x0 - 10, y, 5, Ink{rgb(230, 236, 255), 0.9});
    // Painted before the well, so that only the soft gold edge around it remains visible.
    paint::round_rect_glow(p, x0 + 1, 1, s - 2, s - 2, 12, 4, Ink{rgb(255, 210, 80), 0.5});
    well(p, x0, rgb(240, 196, 70));
}

void paint_fuse_button(rt::Pixmap& p, int frame) {
    // Frame 1 is the brighter face; any other frame gets the darker one.
    face(p, 2, 2, p.width() - 4, p.height() - 8, 12, frame == 1 ? rgb(120, 220, 130) : rgb(80, 180, 100));
}

void paint_nav(rt::Pixmap& p, int frame) {
    face(p, 2, 2, p.width() - 4, p.height() - 8, 12, frame == 1 ? rgb(140, 150, 240) : rgb(96, 108, 200));
}

void paint_back(rt::Pixmap& p, int frame) {
    // Reusing the plain button's face keeps both its frames in step with this one; only the arrow
    // is added on top.
    paint_nav(p, frame);
    // A white arrow pointing left.
    const double cy = (p.height() - 6) / 2.0;
    // The tip is at x = 34 and the base at x = 56. The shaft below starts at 52, inside the head,
    // so no seam shows between them. The positions are fixed and do not scale with the button's
    // width.
    const double xs[] = {34, 56, 56}, ys[] = {cy, cy - 13, cy + 13};
    paint::polygon(p, xs, ys, 3, Ink{rgb(255, 255, 255), 1});
    paint::stroke(p, 52, cy, 86, cy, 8, Ink{rgb(255, 255, 255), 1});
}

// The boards: a wooden frame around a dark slate; the rim colour tells the state.
void paint_board(rt::Pixmap& p, int frame, rt::Color wood, rt::Color slate) {
    const double w = p.width(), h = p.height();
    // Indexed by frame: 0 grey, 1 green, 2 amber. The order is part of the contract with whoever
    // picks the frame, and the boards are registered with three frames to match.
    const rt::Color rims[3] = {rgb(120, 124, 140), rgb(110, 230, 120), rgb(250, 196, 70)};
    paint::round_rect_glow(p, 4, 6, w - 8, h - 8, 16, 5, Ink{rgb(0, 0, 0), 0.5});
    paint::round_rect(p, 2, 2, w - 4, h - 6, 16, Ink{wood, 1}, Ink{half(wood), 1});
    // The slate is inset 8 pixels from the wood on all four sides, and that border is what reads
    // as the frame.
    paint::round_rect(p, 10, 10, w - 20, h - 22, 10, Ink{slate, 1}, Ink{half(slate), 1});
    // The remainder keeps the index inside the table for any frame from 0 up; frame 4 would take
    // the green rim again.
    paint::round_rect_outline(p, 2, 2, w - 4, h - 6, 16, 4, Ink{rims[frame % 3], 1});
    // Two nails in the frame's top corners.
    for (double x : {18.0, w - 18})
        paint::circle(p, x, 6, 3, Ink{rgb(220, 220, 230), 1});
}
void paint_quests(rt::Pixmap& p, int frame) { paint_board(p, frame, rgb(150, 104, 60), rgb(40, 56, 70)); }
void paint_halloween(rt::Pixmap& p, int frame) {
    paint_board(p, frame, rgb(220, 120, 30), rgb(46, 26, 60));
    // A small ghost in the lower right corner.
    const double gx = p.width() - 46, gy = p.height() - 52;
    // Head and body share one width: the circle's radius is 12 and the 24-wide rectangle starts at
    // its centre line, so the sides run straight down from the head. The eyes come last to stay on
    // top.
    paint::circle(p, gx, gy, 12, Ink{rgb(236, 236, 246), 0.9});
    paint::round_rect(p, gx - 12, gy, 24, 20, 4, Ink{rgb(236, 236, 246), 0.9});
    paint::circle(p, gx - 4, gy - 2, 2, Ink{rgb(30, 20, 40), 1});
    paint::circle(p, gx + 4, gy - 2, 2, Ink{rgb(30, 20, 40), 1});
}
void paint_winter(rt::Pixmap& p, int frame) {
    paint_board(p, frame, rgb(120, 170, 220), rgb(24, 40, 78));
    // A snowflake in the lower right corner.
    const double cx = p.width() - 44, cy = p.height() - 44;
    for (int k = 0; k < 3; ++k) {
        // Half-lengths of three strokes through the centre, giving six arms. (14, 0) is
        // horizontal, while (7, 12) and (-7, 12) are about 13.9 long and tilted by roughly 60
        // degrees either way, so the arms look equal.
        const double dx[] = {14, 7, -7}, dy[] = {0, 12, 12};
        paint::stroke(p, cx - dx[k], cy - dy[k], cx + dx[k], cy + dy[k], 2.5, Ink{rgb(235, 245, 255), 0.9});
    }
}

void paint_card(rt::Pixmap& p, int) {
    const double w = p.width(), h = p.height();
    paint::round_rect_glow(p, 4, 6, w - 8, h - 8, 18, 5, Ink{rgb(0, 0, 0), 0.5});
    paint::round_rect(p, 2, 2, w - 4, h - 6, 18, Ink{rgb(70, 84, 150), 1}, Ink{rgb(30, 34, 70), 1});
    paint::round_rect_outline(p, 2, 2, w - 4, h - 6, 18, 3, Ink{rgb(170, 190, 255), 0.9});
    // The icon's well and the price band with a gem beside where the price goes.
    paint::round_rect(p, 10, 46, 76, 76, 10, Ink{rgb(18, 22, 44), 0.85});
    // The band runs from h - 44 to h - 14, so its middle is h - 29, the height used for the gem.
    // Moving the band means moving gy with it.
    paint::round_rect(p, 40, h - 44, w - 80, 30, 12, Ink{rgb(18, 22, 44), 0.85});
    const double gx = 58, gy = h - 29;
    // Four corners in order around the centre: left, top, right, bottom. The gem is 16 wide and 18
    // high.
    const double xs[] = {gx - 8, gx, gx + 8, gx}, ys[] = {gy, gy - 9, gy, gy + 9};
    paint::polygon(p, xs, ys, 4, Ink{rgb(90, 230, 200), 1});
}

// Pack icons, 80 × 80.
void paint_prehistoric(rt::Pixmap& p, int) {
    paint::round_rect(p, 4, 4, 72, 72, 14, Ink{rgb(120, 170, 80), 1}, Ink{rgb(60, 100, 40), 1});
    // A bone across the icon.
    paint::stroke(p, 24, 56, 56, 24, 10, Ink{rgb(245, 238, 215), 1});
    // Each end of the shaft gets two knobs, set 4 pixels to either side across its direction: (24,
    // 56) gives (20, 52) and (28, 60). Only the first entry names std::pair, and the list takes
    // its element type from it.
    for (auto [x, y] : {std::pair{20.0, 52.0}, {28.0, 60.0}, {52.0, 20.0}, {60.0, 28.0}})
        paint::circle(p, x, y, 7, Ink{rgb(245, 238, 215), 1});
}
void paint_christmas(rt::Pixmap& p, int) {
    paint::round_rect(p, 12, 26, 56, 46, 6, Ink{rgb(210, 40, 50), 1}, Ink{rgb(130, 20, 30), 1});
    // Both ribbons cross the box, the upright one centred on x = 40. The bow's two circles below
    // touch at that same x and dip slightly over the box's top edge, so they must be painted after
    // it.
    paint::round_rect(p, 34, 26, 12, 46, 2, Ink{rgb(250, 210, 60), 1});
    paint::round_rect(p, 12, 40, 56, 10, 2, Ink{rgb(250, 210, 60), 1});
    paint::circle(p, 32, 20, 8, Ink{rgb(250, 210, 60), 1});
    paint::circle(p, 48, 20, 8, Ink{rgb(250, 210, 60), 1});
}
void paint_race(rt::Pixmap& p, int) {
    paint::stroke(p, 16, 10, 16, 74, 5, Ink{rgb(200, 200, 210), 1});
    // Cells are 10 pixels square with no rounding, so they meet without gaps and cover x 18 to 68,
    // y 10 to 50. An odd r + c is dark, which makes neighbours differ in both directions; the top
    // left cell is light.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            paint::round_rect(p, 18 + 10 * c, 10 + 10 * r, 10, 10, 0,
                              Ink{(r + c) % 2 ? rgb(20, 20, 24) : rgb(250, 250, 250), 1});
}
void paint_space(rt::Pixmap& p, int) {
    paint::circle(p, 40, 40, 36, Ink{rgb(20, 24, 60), 1});
    // The hull's outline starts at the nose and goes round by the right side. Its bottom edge at y
    // = 54 is also the flame's base, so the two join, and the flame's tip at y = 74 still falls
    // inside the dark disc.
    const double bx[] = {40, 52, 52, 28, 28}, by[] = {8, 26, 54, 54, 26};
    paint::polygon(p, bx, by, 5, Ink{rgb(230, 232, 240), 1});
    paint::circle(p, 40, 34, 6, Ink{rgb(80, 160, 240), 1});
    const double fx[] = {32, 48, 40}, fy[] = {54, 54, 74};
    paint::polygon(p, fx, fy, 3, Ink{rgb(250, 150, 40), 1});
}

} // namespace

void register_fuse_room_art(rt::SpriteTable& t) {
    // A painter's frame argument matters only where more than one frame is registered; the slot
    // and the handle have one and ignore it.
    t.add_painted("spr_fuse_slot", fuse_well_size, fuse_well_size, 1, paint_slot);
    t.add_painted("spr_fuse_handle", fuse_handle_sign + fuse_well_size, fuse_well_size, 1, paint_handle,
                  fuse_handle_sign, 0);
    t.add_painted("spr_button_fuse", fuse_button_w, fuse_button_h, 2, paint_fuse_button);
}

void register_quest_board_art(rt::SpriteTable& t) {
    // The three boards share size and text offset, so they can be swapped without moving what is
    // written on them.
    t.add_painted("spr_quests", board_w, board_h, 3, paint_quests, board_text_x, board_text_y);
    t.add_painted("spr_halloweenquests", board_w, board_h, 3, paint_halloween, board_text_x, board_text_y);
    t.add_painted("spr_winterquests", board_w, board_h, 3, paint_winter, board_text_x, board_text_y);
}

void register_shop_art(rt::SpriteTable& t) {
    t.add_painted("spr_shop_card", shop_card_w, shop_card_h, 1, paint_card);
    t.add_painted("spr_shop_nav", shop_nav_w, shop_nav_h, 2, paint_nav);
    // Takes the nav button's height, so changing shop_nav_h resizes both kinds of button together.
    t.add_painted("spr_shop_back", shop_back_w, shop_nav_h, 2, paint_back);
    // The pack icons are registered with two frames, but their painters ignore the frame number,
    // so both frames look the same. The painters use fixed coordinates for an 80 by 80 picture,
    // and a new size here would not rescale them.
    t.add_painted("spr_pack_prehistoric", 80, 80, 2, paint_prehistoric);
    t.add_painted("spr_pack_christmas", 80, 80, 2, paint_christmas);
    t.add_painted("spr_pack_race", 80, 80, 2, paint_race);
    t.add_painted("spr_pack_space", 80, 80, 2, paint_space);
}

} // namespace game
