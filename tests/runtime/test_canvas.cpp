// The canvases: the recording canvas logs calls with their draw state; the
// off-screen renderer paints sprites, shapes and text and writes a PNG of its size.
#include "runtime/game.h"
#include "runtime/recording_canvas.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks drawing at two levels: on a recording canvas the assertions read the list of calls, on
// the off-screen renderer they read back pixels. make_sprites builds the table for both the table
// test and the Offscreen fixture: an opaque square with two frames at 10, a holed one at 20 and an
// empty sprite at 457. The fixture's canvas is new for each test, but colour, alpha, offset and
// target stay set between calls, so the order of statements within a test matters. The particle
// test at the end runs whole game frames and checks their drawing order.
rt::SpriteTable make_sprites() {
    rt::SpriteTable t;
    rt::SpriteInfo s;
    s.name = "spr_square";
    s.width = s.height = 16;
    s.frames = 2;
    // Frame 0 red, frame 1 green.
    s.painter = [](rt::Pixmap& p, int f) { p.fill(rt::Pixmap::rgba(f == 0 ? rt::c_red : rt::c_lime)); };
    t.add(s, 10);
    rt::SpriteInfo holed;
    holed.name = "spr_holed";
    holed.width = holed.height = 16;
    // Yellow with a transparent centre (4 × 4 at 6..9).
    holed.painter = [](rt::Pixmap& p, int) {
        p.fill(rt::Pixmap::rgba(rt::c_yellow));
        // The 0 is a fully transparent pixel. It has to replace the yellow, since blending it on
        // top would leave no hole.
        p.fill_rect(6, 6, 4, 4, 0);
    };
    t.add(holed, 20);
    rt::SpriteInfo blank;
    blank.name = "spr_blank";
    t.add(blank, 457);
    return t;
}

TEST(SpriteTable, FixedNumbersAndLookups) {
    rt::SpriteTable t = make_sprites();
    EXPECT_TRUE(t.exists(457));
    EXPECT_EQ(t.find("spr_blank"), 457);
    EXPECT_EQ(t.find("spr_square"), 10);
    EXPECT_FALSE(t.exists(11));
    EXPECT_FALSE(t.exists(-1));
    EXPECT_FALSE(t.exists(100000));
    // The size is the highest number plus one, not the count of sprites: three are registered, the
    // last at 457, which gives 458. That is also the next free number.
    EXPECT_EQ(t.size(), 458);
    EXPECT_EQ(t.add(rt::SpriteInfo{}), 458) << "unnumbered sprites go past every fixed one";
    const rt::SpriteInfo* sq = t.get(10);
    ASSERT_NE(sq, nullptr);
    // The box edges are inclusive, so a width of 16 ends at 15.
    EXPECT_EQ(sq->bbox.right, 15) << "an empty box becomes the whole sprite";
    // Frame 3 of a two-frame sprite wraps to frame 1, the green one.
    EXPECT_EQ(t.frame_pixels(10, 3)->get(0, 0), rt::Pixmap::rgba(rt::c_lime)) << "frames wrap";
    EXPECT_EQ(t.frame_pixels(99, 0), nullptr);
    const auto v = t.version(10);
    // A copy is taken because sq points into the table that replace is about to change. The
    // version moves on even though the new data is the same, so it tells that a replacement
    // happened, not that the picture differs.
    rt::SpriteInfo again = *sq;
    t.replace(10, again);
    EXPECT_NE(t.version(10), v);
}

TEST(SpriteTable, WrapFrame) {
    struct Row { double f; int n; int want; };
    // Fractions are rounded down, so 3.9 is still frame 3, and -1 counts back from the end to 3.
    // The value 1e300 does not fit an int, and converting it directly would be undefined, so it
    // too must end in a valid frame.
    for (const Row r : {Row{0, 4, 0}, Row{3.9, 4, 3}, Row{4, 4, 0}, Row{-1, 4, 3}, Row{7.5, 1, 0}, Row{1e300, 3, 0}})
        EXPECT_EQ(rt::wrap_frame(r.f, r.n), r.want) << r.f;
}

TEST(RecordingCanvas, LogsCallsWithTheirDrawState) {
    rt::RecordingCanvas c;
    c.set_color(rt::c_yellow);
    c.set_alpha(0.5);
    c.set_font(3);
    c.set_halign(rt::HAlign::center);
    c.draw_text(10, 20, "Hello#World");
    c.set_offset(-5, 0);
    c.draw_rectangle(1, 2, 3, 4, true);
    c.draw_sprite(457, 0, 7, 8);
    const rt::SurfaceId s = c.surface_create(64, 32);
    EXPECT_TRUE(c.surface_set_target(s));
    // The width follows the current target: 64 while the surface is set, the canvas's own 1408
    // after the reset.
    EXPECT_EQ(c.width(), 64);
    c.surface_reset_target();
    EXPECT_EQ(c.width(), 1408);
    c.surface_free(s);
    EXPECT_FALSE(c.surface_exists(s));
    ASSERT_EQ(c.count(rt::DrawCall::Op::text), 1u);
    // A recorded call keeps the state of the moment it was made. The text was drawn before
    // set_offset, the rectangle after it, so the rectangle carries the -5.
    const auto& t = *c.of(rt::DrawCall::Op::text)[0];
    EXPECT_EQ(t.text, "Hello#World");
    EXPECT_EQ(t.color, rt::c_yellow);
    EXPECT_EQ(t.alpha, 0.5);
    EXPECT_EQ(t.font, 3);
    EXPECT_EQ(t.halign, rt::HAlign::center);
    EXPECT_EQ(t.args[0], 10);
    const auto& r = *c.of(rt::DrawCall::Op::rectangle)[0];
    EXPECT_TRUE(r.outline);
    EXPECT_EQ(r.offset_x, -5);
    const auto& sp = *c.of(rt::DrawCall::Op::sprite)[0];
    EXPECT_EQ(sp.sprite, 457);
    EXPECT_EQ(sp.alpha, 0.5) << "draw_sprite takes the draw alpha";
}

class Offscreen : public ::testing::Test {
protected:
    rt::SpriteTable sprites = make_sprites();
    rt::FontTable fonts;
    // Declared last because it is given pointers to the two tables above, which must be built
    // before it and destroyed after it.
    rt::OffscreenCanvas c{200, 100, &sprites, &fonts};
};

TEST_F(Offscreen, SpritesFramesBlendAndOrigin) {
    ASSERT_TRUE(c.ok());
    c.clear(rt::c_black);
    c.draw_sprite(10, 0, 10, 10);    // red at 10..25
    c.draw_sprite(10, 1, 40, 10);    // green
    c.draw_sprite_ext(10, 0, 70, 10, 2, 1, 0, rt::c_blue, 1);   // red blended with blue: black-ish (0,0,0)
    c.draw_sprite(999, 0, 100, 10);  // unknown: nothing
    EXPECT_EQ(c.pixel(10, 10), rt::c_red);
    EXPECT_EQ(c.pixel(25, 25), rt::c_red);
    EXPECT_EQ(c.pixel(26, 26), rt::c_black);
    EXPECT_EQ(c.pixel(45, 15), rt::c_lime);
    EXPECT_EQ(c.pixel(100, 12), rt::c_black);
    c.set_offset(-100, 0);
    c.draw_sprite(10, 0, 150, 50);   // lands at 50
    // Reading a pixel uses plain canvas coordinates; the offset of -100 shifts the drawing but not
    // this position.
    EXPECT_EQ(c.pixel(55, 55), rt::c_red);
}

TEST_F(Offscreen, ShapesAndAlpha) {
    c.clear(rt::c_black);
    c.set_color(rt::c_white);
    c.draw_rectangle(0, 0, 9, 9, false);     // inclusive corners: 10 × 10
    EXPECT_EQ(c.pixel(9, 9), rt::c_white);
    EXPECT_EQ(c.pixel(10, 10), rt::c_black);
    c.set_alpha(0.5);
    c.set_color(rt::c_red);
    c.draw_rectangle(20, 0, 29, 9, false);
    const rt::Color half = c.pixel(25, 5);
    // Half of 255 over black is 127.5; the margin of 2 allows for rounding.
    EXPECT_NEAR(half.r, 128, 2);
    c.set_alpha(1);
    c.set_color(rt::c_aqua);
    c.draw_circle(60, 50, 10, false);
    EXPECT_EQ(c.pixel(60, 50), rt::c_aqua);
    // This point lies 15 above the centre, outside the radius of 10.
    EXPECT_EQ(c.pixel(60, 35), rt::c_black);
    c.draw_rectangle_colour(100, 0, 139, 9, rt::c_red, rt::c_blue, rt::c_blue, rt::c_red, false);
    // Both left corners are red and both right ones blue, so the red must fall from x 101 to x
    // 138.
    EXPECT_GT(c.pixel(101, 5).r, c.pixel(138, 5).r);
    // The clip leaves 150 to 159 across and 0 to 9 down. Of the large rectangle just that square
    // appears: 165 is right of it, and (145, 50) is outside in both directions. The fill is still
    // aqua, as the four-colour rectangle does not change the draw colour.
    c.push_clip(150, 0, 10, 10);
    c.draw_rectangle(140, 0, 199, 99, false);
    c.pop_clip();
    EXPECT_EQ(c.pixel(155, 5), rt::c_aqua);
    EXPECT_EQ(c.pixel(165, 5), rt::c_black);
    EXPECT_EQ(c.pixel(145, 50), rt::c_black);
}

TEST_F(Offscreen, SurfacesAreRenderTargets) {
    c.clear(rt::c_black);
    const rt::SurfaceId s = c.surface_create(20, 20);
    ASSERT_TRUE(c.surface_exists(s));
    ASSERT_TRUE(c.surface_set_target(s));
    EXPECT_EQ(c.width(), 20);
    c.set_color(rt::c_lime);
    c.draw_rectangle(0, 0, 19, 19, false);
    // Until this reset all drawing goes to the surface, and the canvas itself stays black.
    c.surface_reset_target();
    EXPECT_EQ(c.pixel(5, 5), rt::c_black) << "the surface drew elsewhere";
    c.draw_surface_ext(s, 100, 50, 1, 1, rt::c_white, 1);
    EXPECT_EQ(c.pixel(110, 60), rt::c_lime);
    c.surface_free(s);
    EXPECT_FALSE(c.surface_exists(s));
    c.draw_surface_ext(s, 0, 0, 1, 1, rt::c_white, 1);   // a freed surface draws nothing
    EXPECT_EQ(c.pixel(5, 5), rt::c_black);
}

// Opaque sources drawn plainly are copied instead of blended: the picture must be the one
// blending gives, and anything translucent, tinted or see-through must still blend.
TEST_F(Offscreen, OpaqueCopiesLookLikeBlendingAndSeeThroughStillBlends) {
    c.clear(rt::c_blue);
    c.draw_sprite(10, 0, 0, 0);                                    // opaque, plain: copied
    c.draw_sprite_ext(10, 0, 20, 0, 1, 1, 0, rt::c_white, 0.5);    // translucent: blended
    c.draw_sprite_ext(10, 1, 40, 0, 1, 1, 0, rt::c_red, 1);        // tinted: lime × red = black
    c.draw_sprite(20, 0, 60, 0);                                   // see-through centre
    // Stretched to 30 × 20 it covers 80 to 109 across and 0 to 19 down, so (109, 19) is its last
    // pixel and (110, 19) is background again.
    c.draw_sprite_stretched_ext(10, 0, 80, 0, 30, 20, rt::c_white, 1);
    c.draw_sprite_ext(10, 0, 130.5, 0.5, 1.5, 1.5, 0, rt::c_white, 1);   // scaled, between pixels
    EXPECT_EQ(c.pixel(8, 8), rt::c_red);
    const rt::Color half = c.pixel(28, 8);
    // Half red over blue: about 128 of red and 127 of blue remain. A plain copy would give full
    // red and no blue.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
    EXPECT_EQ(c.pixel(48, 8), rt::c_black);
    EXPECT_EQ(c.pixel(61, 1), rt::c_yellow);
    EXPECT_EQ(c.pixel(68, 8), rt::c_blue) << "the hole shows what is under it";
    EXPECT_EQ(c.pixel(109, 19), rt::c_red);
    EXPECT_EQ(c.pixel(110, 19), rt::c_blue);
    EXPECT_EQ(c.pixel(130, 0), rt::c_red) << "24 × 24 from the pixel the position falls in";
    EXPECT_EQ(c.pixel(153, 23), rt::c_red);
    EXPECT_EQ(c.pixel(154, 24), rt::c_blue);

    // A new surface is transparent: an opaque sprite drawn into it leaves the rest clear.
    const rt::SurfaceId s = c.surface_create(40, 40);
    ASSERT_TRUE(c.surface_set_target(s));
    c.draw_sprite(10, 0, 0, 0);
    c.surface_reset_target();
    c.draw_surface_ext(s, 0, 50, 1, 1, rt::c_white, 1);
    EXPECT_EQ(c.pixel(8, 58), rt::c_red);
    EXPECT_EQ(c.pixel(30, 80), rt::c_blue) << "the clear part of the surface";
    // Cleared to an opaque colour it covers what is under it, also scaled and in parts;
    // at half alpha it still blends.
    ASSERT_TRUE(c.surface_set_target(s));
    c.clear(rt::c_lime);
    c.draw_sprite(20, 0, 0, 0);   // its see-through centre keeps the lime
    c.surface_reset_target();
    // The width grows from 40 to 50, so the surface covers 50 to 99. Pixel (59, 59) comes from
    // about (7, 9) in the surface, inside the sprite's hole, and shows the lime cleared beneath
    // it; (52, 52) comes from the yellow rim.
    c.draw_surface_ext(s, 50, 50, 1.25, 1, rt::c_white, 1);
    EXPECT_EQ(c.pixel(98, 60), rt::c_lime);
    EXPECT_EQ(c.pixel(59, 59), rt::c_lime);
    EXPECT_EQ(c.pixel(52, 52), rt::c_yellow);
    // The 8 × 8 part ends at (117, 57), so (118, 58) is the first pixel diagonally past it.
    c.draw_surface_part(s, 0, 0, 8, 8, 110, 50);
    EXPECT_EQ(c.pixel(111, 51), rt::c_yellow);
    EXPECT_EQ(c.pixel(118, 58), rt::c_blue);
    c.draw_surface_ext(s, 150, 50, 1, 1, rt::c_white, 0.5);
    EXPECT_NEAR(c.pixel(180, 80).g, 128, 2);
    EXPECT_NEAR(c.pixel(180, 80).b, 127, 2);
    // Cleared transparent again, it is see-through again.
    ASSERT_TRUE(c.surface_set_target(s));
    // The second argument is the alpha: the colour is lime, but nothing of it may show.
    c.clear(rt::c_lime, 0);
    c.surface_reset_target();
    c.draw_surface_ext(s, 50, 50, 1, 1, rt::c_white, 1);
    EXPECT_EQ(c.pixel(85, 85), rt::c_lime) << "the earlier draw";
    // The draw just before left the older lime in place, which cannot tell a see-through surface
    // from a lime one. On a fresh blue canvas the same draw must leave blue.
    c.clear(rt::c_blue);
    c.draw_surface_ext(s, 50, 50, 1, 1, rt::c_white, 1);
    EXPECT_EQ(c.pixel(85, 85), rt::c_blue);
}

TEST_F(Offscreen, TextPaintsPixelsAndPngHasTheSize) {
    if (!fonts.ttf(-1)) GTEST_SKIP() << "DejaVu is not installed";
    c.clear(rt::c_black);
    c.set_color(rt::c_white);
    c.draw_text(5, 5, "Planets#two lines");
    EXPECT_GT(c.count_pixels_not(rt::c_black), 50);
    // The process number keeps test runs going on side by side from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("rt_canvas_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(c.save_png(path.string()));
    SDL_Surface* img = IMG_Load(path.string().c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 200);
    EXPECT_EQ(img->h, 100);
    SDL_FreeSurface(img);
    std::filesystem::remove(path);
}

TEST_F(Offscreen, TextCacheStaysBounded) {
    if (!fonts.ttf(-1)) GTEST_SKIP() << "DejaVu is not installed";
    for (int frame = 0; frame < 3; ++frame) {
        // The numbers never repeat, so three frames ask for 4500 different lines, more than the
        // 4000 allowed; some must have been dropped by the end.
        for (int i = 0; i < 1500; ++i) c.draw_text(0, 0, "line " + std::to_string(frame * 10000 + i));
        c.present();
    }
    EXPECT_LE(c.cached_text_lines(), 4000u);
}

// Long distinct lines (a chat flood) are bounded by their bytes, not their count; once
// they are no longer drawn they go within a few seconds' frames.
TEST_F(Offscreen, TextCacheIsBoundedInBytesAndLetsIdleLinesGo) {
    if (!fonts.ttf(-1)) GTEST_SKIP() << "DejaVu is not installed";
    const std::string long_text(1000, 'w');
    for (int frame = 0; frame < 40; ++frame) {
        // These are 800 different lines in all, far below the 4000 of the count limit, so what
        // holds the cache down here is the limit in bytes.
        for (int i = 0; i < 20; ++i) c.draw_text(0, 0, long_text + std::to_string(frame * 100 + i));
        c.present();
        ASSERT_LE(c.cached_text_bytes(), rt::RendererCanvas::text_cache_max_bytes) << frame;
    }
    // Without this check the last part could pass for the wrong reason: a cache already below the
    // idle size would have nothing to let go.
    EXPECT_GT(c.cached_text_bytes(), rt::RendererCanvas::text_cache_idle_bytes) << "the long lines were kept";
    // The 120 frames past the idle time leave room for a clean-up that does not fall exactly on
    // the limit. One short line is drawn in all of them, so it never becomes idle.
    for (uint64_t frame = 0; frame < rt::RendererCanvas::text_idle_frames + 120; ++frame) {
        c.draw_text(0, 0, "still here");
        c.present();
    }
    EXPECT_LE(c.cached_text_bytes(), rt::RendererCanvas::text_cache_idle_bytes);
    EXPECT_GE(c.cached_text_lines(), 1u) << "the line still drawn stays";
}

} // namespace

namespace {

TEST(Particles, StreamsLiveTheirLifeAndDrawAtTheirDepth) {
    struct Marker : rt::Instance {
        void on_draw(rt::Canvas& c) override { c.draw_circle(x, y, 1, false); }
    };
    rt::Game g;
    const auto k = g.kinds.add<Marker>("obj_marker");
    rt::RoomInfo r;
    r.width = 1536;
    g.rooms.add(r);
    rt::RecordingCanvas canvas;
    g.set_canvas(&canvas);
    g.start();
    // A greater depth is drawn earlier. The two markers enclose the particle system, which is
    // created at depth 0.
    g.instance_create(0, 0, k)->depth = 10;    // behind the snow
    g.instance_create(0, 0, k)->depth = -10;   // in front of it
    const int sys = g.particles.create(0);
    rt::ParticleSystem* ps = g.particles.get(sys);
    rt::ParticleType flake;
    flake.size_min = 1;
    flake.size_max = 2;
    flake.alpha_start = 0.8;
    flake.speed_min = 0.1;
    flake.speed_max = 0.13;
    flake.gravity = 0.05;
    // Equal limits make the life exactly 20 frames, so the counts below are exact although speed
    // and size vary.
    flake.life_min = flake.life_max = 20;
    const int t = ps->type_create(flake);
    rt::ParticleEmitter e;
    e.type = t;
    e.x1 = -50;
    e.x2 = 1536;
    e.stream = 5;
    const int em = ps->emitter_create(e);
    for (int i = 0; i < 10; ++i) g.frame();
    // Ten frames of 5 flakes give 50, and none is old enough to have gone yet.
    EXPECT_EQ(ps->count(), 50u);
    ps->emitter_destroy(em);
    g.frame();
    EXPECT_EQ(ps->count(), 50u) << "flakes already falling stay";
    // With the frame above this makes 21 since the last flakes appeared, one more than their life.
    for (int i = 0; i < 20; ++i) g.frame();
    EXPECT_EQ(ps->count(), 0u) << "and are gone after their life";
    // One frame with flakes: the order is marker behind, flakes, marker in front.
    ps->create(t, 100, 100, 3);
    // Drops the calls recorded by the earlier frames, so the list below holds a single frame.
    canvas.reset();
    g.frame();
    std::vector<rt::DrawCall::Op> ops;
    for (const auto& c : canvas.calls())
        if (c.op == rt::DrawCall::Op::circle || c.op == rt::DrawCall::Op::rectangle) ops.push_back(c.op);
    using Op = rt::DrawCall::Op;
    // Markers are recorded as circles and flakes as rectangles, so the kinds of call alone show
    // the order: the three flakes lie between the two markers.
    EXPECT_EQ(ops, (std::vector<Op>{Op::circle, Op::rectangle, Op::rectangle, Op::rectangle, Op::circle}));
    g.particles.destroy(sys);
    EXPECT_FALSE(g.particles.exists(sys));
}

} // namespace
