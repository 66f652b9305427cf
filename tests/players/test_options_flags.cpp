// The three-choice dialog as the HUD opens it and the real planet answer closes it, and
// the code-painted region flags and cover plate as the drawing helpers draw them; both
// written to the screenshots folder and checked for what they show.
#include "game/players/core/draw_helpers.h"
#include "../support/screenshot_path.h"
#include "game/players/hud/obj_options.h"
#include "game/players/avatars/player_drawing.h"
#include "play_fixture.h"
#include "game/players/core/game_fonts.h"
#include "runtime/recording_canvas.h"
#include "runtime/sdl_canvas.h"

#include <filesystem>
#include <set>

namespace {

using play_test::PlayGame;

play_test::RoomPicture floor_room() {
    play_test::RoomPicture p;
    p.rows.assign(21, std::string(48, '.'));
    p.rows[20] = std::string(48, '#');
    return p;
}

bool near(rt::Color c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Pixels in the box that are nearly white (the dialog's texts are white).
int white_pixels(const rt::OffscreenCanvas& c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(c.pixel(x, y), 255, 255, 255, 30);
    return n;
}

void press(PlayGame& g, double x, double y) {
    g.game.input.mouse_move(x, y);
    g.game.input.mouse_down(rt::MouseButton::left);
    g.frame();
    g.game.input.mouse_up(rt::MouseButton::left);
    g.frame(2);
}

TEST(OptionsDialog, ScreenshotOfThePlanetDialogThatCancelCloses) {
    PlayGame g(floor_room(), true, true);
    g.ctx->globals.planet_name = "MYPLANET";
    g.spawn(20, 20);
    g.frame(5);
    rt::OffscreenCanvas* c = g.canvas();
    ASSERT_NE(c, nullptr);
    constexpr int px = 544, py = 256;   // the dialog's place on the GUI layer
    const int title_white_before = white_pixels(*c, px + 40, py + 6, px + 280, py + 36);

    press(g, 64, 64);   // the HUD's options button
    const rt::KindIndex kind = g.game.kinds.find("obj_options");
    ASSERT_EQ(g.game.instance_number(kind), 1);
    ASSERT_TRUE(c->save_png(test_support::screenshot_path("options_dialog.png")));

    // The dialog's dark blue body, its three lighter blue buttons where its keys act, and
    // white text on the title line and on each button.
    const rt::Color body = c->pixel(px + 10, py + 40);
    EXPECT_GT(body.b, body.r + 30);
    EXPECT_LT(body.r, 80);
    for (int i = 0; i < 3; ++i) {
        const rt::Color button = c->pixel(px + 30, py + 61 + 68 * i + 30);
        EXPECT_GT(button.b, 150) << "button " << i + 1;
        EXPECT_GT(button.b, button.r + 60) << "button " << i + 1;
        EXPECT_GT(white_pixels(*c, px + 100, py + 61 + 68 * i + 10, px + 220, py + 61 + 68 * i + 50), 20)
            << "the choice's text on button " << i + 1;
    }
    const int title_white = white_pixels(*c, px + 40, py + 6, px + 280, py + 36);
    EXPECT_GT(title_white, title_white_before + 40) << "the title, white";
    // The title's outline: dark pixels right beside its white ones.
    int outlined = 0;
    for (int y = py + 6; y < py + 36; ++y)
        for (int x = px + 40; x < px + 280; ++x)
            if (near(c->pixel(x, y), 255, 255, 255, 30) && near(c->pixel(x + 1, y), 0, 0, 0, 40)) ++outlined;
    EXPECT_GT(outlined, 5) << "a black outline around the title";
    // "Leave" and "Cancel" differ in width, so the choices' pictures differ.
    EXPECT_NE(white_pixels(*c, px + 100, py + 71, px + 220, py + 111),
              white_pixels(*c, px + 100, py + 207, px + 220, py + 247));

    // Cancel, answered by the game's own planet dialog handler: the dialog goes, the room stays.
    const rt::Color button_blue = c->pixel(px + 30, py + 61 + 30);
    const int room = g.game.room();
    press(g, px + 16 + 100, py + 197 + 30);
    EXPECT_EQ(g.game.instance_number(kind), 0);
    EXPECT_EQ(g.game.room(), room);
    EXPECT_FALSE(near(c->pixel(px + 30, py + 61 + 30), button_blue.r, button_blue.g, button_blue.b, 10));
}

TEST(RegionFlags, ScreenshotOfEveryFlagAndTheCoverPlate) {
    PlayGame g(floor_room());   // the game's sprite and font tables
    rt::OffscreenCanvas c(33 * 20 + 8, 200, &g.game.sprites, &g.game.fonts);
    const rt::Color ground = rt::make_color_rgb(120, 170, 230);
    c.clear(ground);
    const game::DrawAssets assets = game::player_draw_assets(g.game);
    ASSERT_GE(assets.spr_flags, 0);
    ASSERT_GE(assets.spr_text_cover, 0);
    game::DrawContext dc{c, g.game.text_metrics(), assets};
    // Frames 0 to 31 by their codes, then "US" for the default flag; below, each 3 times larger.
    const char* codes[33] = {"BY", "BE", "BR", "BG", "CA", "CY", "DK", "EE", "FI", "FR", "DE",
                             "GR", "HU", "ID", "IE", "IT", "LV", "LT", "NL", "NO", "PH", "PL",
                             "PT", "RO", "RU", "ES", "SE", "CH", "TR", "UA", "AE", "gb", "US"};
    for (int i = 0; i < 33; ++i) {
        game::draw_flag(dc, 4 + i * 20, 4, rt::Value(codes[i]));
        c.draw_sprite_stretched_ext(assets.spr_flags, i, 4 + (i % 11) * 60, 24 + (i / 11) * 40, 48, 33, rt::c_white, 1);
    }
    game::draw_text_cover(dc, 200, 165, "Dirt block");
    game::draw_text_cover(dc, 500, 165, "Two#lines");
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("region_flags.png")));

    auto flag_px = [&](int frame, int x, int y) { return c.pixel(4 + frame * 20 + x, 4 + y); };
    // France: blue, white, red from the left; Germany: black, red, gold from the top.
    EXPECT_TRUE(near(flag_px(9, 2, 5), 30, 70, 170));
    EXPECT_TRUE(near(flag_px(9, 8, 5), 250, 250, 250));
    EXPECT_TRUE(near(flag_px(9, 13, 5), 214, 40, 48));
    EXPECT_TRUE(near(flag_px(10, 8, 1), 24, 24, 28));
    EXPECT_TRUE(near(flag_px(10, 8, 5), 214, 40, 48));
    EXPECT_TRUE(near(flag_px(10, 8, 9), 250, 206, 40));
    // Britain (drawn from "gb"): blue in the corner, red where the crosses meet.
    EXPECT_TRUE(near(flag_px(31, 2, 2), 30, 70, 170));
    EXPECT_TRUE(near(flag_px(31, 8, 5), 214, 40, 48));
    // Every one of the 33 pictures is its own.
    std::set<std::vector<uint32_t>> seen;
    for (int f = 0; f < 33; ++f) {
        std::vector<uint32_t> picture;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 16; ++x) {
                const rt::Color p = flag_px(f, x, y);
                picture.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            }
        EXPECT_TRUE(seen.insert(picture).second) << "flag " << f << " (" << codes[f] << ") repeats another";
    }
    // The cover plate: dark behind the text, white text in its middle, the ground around it.
    const rt::TextMetrics& m = g.game.text_metrics();
    const double w = m.string_width(assets.fnt_medium, "Dirt block"), h = m.string_height(assets.fnt_medium, "Dirt block");
    const rt::Color plate = c.pixel(static_cast<int>(200 - w / 2 - 2), 165);
    EXPECT_LT(plate.r + plate.g + plate.b, 200) << "the plate is dark";
    EXPECT_GT(white_pixels(c, static_cast<int>(200 - w / 2), static_cast<int>(165 - h / 2), static_cast<int>(200 + w / 2),
                           static_cast<int>(165 + h / 2)),
              10);
    EXPECT_TRUE(near(c.pixel(static_cast<int>(200 - w / 2 - 8), 165), ground.r, ground.g, ground.b, 2))
        << "the plate reaches 4 px beyond the text, no further";
    // Two lines: the plate is as high as both.
    const double w2 = m.string_width(assets.fnt_medium, "Two#lines"), h2 = m.string_height(assets.fnt_medium, "Two#lines");
    EXPECT_GT(h2, h * 1.5);
    EXPECT_LT(w2, m.string_width(assets.fnt_medium, "Twolines"));
    for (const double y : {165 - h2 / 2 + 2, 165 + h2 / 2 - 2}) {
        const rt::Color edge = c.pixel(static_cast<int>(500 - w2 / 2 - 2), static_cast<int>(y));
        EXPECT_LT(edge.r + edge.g + edge.b, 200) << "the plate covers both lines, at y " << y;
    }
}

// The inventory drawer's titles go through the items layer's hook, which the game binds to
// its own cover plate and medium font.
TEST(RegionFlags, TheItemsLayerDrawsTitlesOnTheGamesCoverPlate) {
    PlayGame g(floor_room());
    ASSERT_TRUE(g.ctx->items.hooks.draw_text_cover);
    rt::RecordingCanvas c;
    g.ctx->items.hooks.draw_text_cover(c, 300, 200, "Dirt block");
    ASSERT_EQ(c.calls().size(), 2u);
    EXPECT_EQ(c.calls()[0].op, rt::DrawCall::Op::sprite_stretched);
    EXPECT_EQ(c.calls()[0].sprite, g.game.sprites.find("spr_text_cover"));
    EXPECT_EQ(c.calls()[1].op, rt::DrawCall::Op::text);
    EXPECT_EQ(c.calls()[1].text, "Dirt block");
    EXPECT_EQ(c.calls()[1].font, game::fnt_medium);
    EXPECT_EQ(c.calls()[1].color, rt::c_white);
}

} // namespace
