// tests/layout/test_wle_screenshots.cpp
// Screenshots of a small test window drawn by the off-screen software renderer: at
// rest, with the button hovered, with the error look (shaken, the error line shown)
// and with its list scrolled. Each is compared with a golden PNG in golden/ within a
// tolerance (anti-aliased text may differ by a few pixels between font renderers);
// WLE_UPDATE_GOLDEN=1 writes the goldens anew. The shots of a run are also written to
// the build folder's screenshots/ for a look.
#include "runtime/fonts.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"
#include "ui/layout/wle_draw.h"
#include "ui/layout/wle_tween.h"
#include "wle_frame_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace wle;

namespace {

constexpr int width = 320, height = 240;
const rt::Color sky = rt::make_color_rgb(40, 60, 90);

const char* document = R"(<constants></constants>
<styles>
overlay: { background: 0; background-alpha: 0.35; }
window: {
    width: 300; height: 220; center: 1; y-offset: 1;
    background: @c_background1; background-3: @c_background2; background-4: @c_background2;
    border-size: 1; border-color: @c_border; drop-shadow: 3; drop-shadow-intensity: 0.08; drop-shadow-spread: 8;
    open: { y-offset: 0; tween-speed: 0.3; }
    error: { x-offset: 0.02; tween-type: shake; tween-speed: 0.5; }
}
title: { width: max; height: 26; font: @f_title; color: @c_text;
         background: @c_button1; background-3: @c_button2; background-4: @c_button2; }
error: { width: max; height: 0; alpha: 0; margin-left: 4; margin-right: 4; font: @f_small; color: @c_fault_color;
         text-wrapping: true; error: { alpha: 1; height: 20; tween-speed: 0.2; } }
list: { width: max; height: max; margin: 4; background: @c_textbox_color; border-size: 1; border-color: @c_border; }
row: { width: max; height: 22; font: @f_small; color: @c_text; background: @c_background1; }
rowb: { background: @c_background2; }
button: {
    width: max; height: 28; margin: 4; font: @f_text; color: @c_text; border-size: 1; border-color: @c_border;
    background: @c_button1; background-3: @c_button2; background-4: @c_button2;
    hover: { background-1: @c_buttonhover1; background-2: @c_buttonhover1; background-3: @c_buttonhover2;
             background-4: @c_buttonhover2; tween-speed: 0.1; }
    unhover: { background-1: @c_button1; background-2: @c_button1; background-3: @c_button2;
               background-4: @c_button2; tween-speed: 0.1; }
}
</styles>
<layout>
<canvas name[overlay] style[overlay]>
  <canvas name[window] style[window] open[window.open] error[window.error]>
    <label name[title] style[title]>Friends</label>
    <label name[error] style[error] error[error.error]>Wrong name or password</label>
    <scrollbox name[list] style[list]>
      <label style[row]>Astronaut</label><label style[row, rowb]>Moonwalker</label>
      <label style[row]>Comet 42</label><label style[row, rowb]>Nebula</label>
      <label style[row]>Orbit Builder</label><label style[row, rowb]>Red Giant</label>
      <label style[row]>Star Miner</label><label style[row, rowb]>Lunar Lander</label>
      <label style[row]>Gas Planet</label><label style[row, rowb]>Quasar</label>
      <label style[row]>Dust Cloud</label><label style[row, rowb]>Last Row</label>
    </scrollbox>
    <button name[ok] style[button] hover[button.hover] unhover[button.unhover]>Close</button>
  </canvas>
</canvas>
</layout>)";

struct Screens : FrameEngine {
    rt::SpriteTable sprites;
    rt::FontTable fonts;
    rt::OffscreenCanvas screen{width, height, &sprites, &fonts};
    ElementId root = -1;

    Screens() {
        e.host.metrics = &fonts;
        e.host.canvas = &screen;
        e.host.room_width = width;
        e.host.room_height = height;
        e.host.font_add = [this](const FontRequest& r) {
            rt::FontInfo info;
            info.name = r.face;
            info.file = r.face;
            info.size = r.size;
            info.bold = r.bold;
            info.italic = r.italic;
            return fonts.add(info);
        };
        wle_init(e);
        root = wle_load(e, document);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.begin_frame();
            screen.clear(sky);
            wle_tick(e, root, 0, 0, width, height);
            wle_draw(e, root, 1, true);
            drain();
        }
    }
    rt::Color at(ElementId el, double fx, double fy) {
        const double x = n(el, slot::x1) + (n(el, slot::x2) - n(el, slot::x1)) * fx;
        const double y = n(el, slot::y1) + (n(el, slot::y2) - n(el, slot::y1)) * fy;
        return screen.pixel(static_cast<int>(x), static_cast<int>(y));
    }
};

std::string golden_path(const std::string& name) { return std::string(WLE_TEST_DATA) + "/golden/" + name; }

// Pixels whose channels differ from the golden by more than 24; -1 when the golden
// cannot be read or has another size.
int64_t differing_pixels(rt::OffscreenCanvas& shot, const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* g = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!g) return -1;
    int64_t diff = -1;
    if (g->w == width && g->h == height) {
        diff = 0;
        SDL_LockSurface(g);
        for (int y = 0; y < height; ++y) {
            const auto* row = static_cast<const uint8_t*>(g->pixels) + static_cast<ptrdiff_t>(y) * g->pitch;
            for (int x = 0; x < width; ++x) {
                const rt::Color c = shot.pixel(x, y);
                const uint8_t* p = row + 4 * x;
                if (std::abs(c.r - p[0]) > 24 || std::abs(c.g - p[1]) > 24 || std::abs(c.b - p[2]) > 24) ++diff;
            }
        }
        SDL_UnlockSurface(g);
    }
    SDL_FreeSurface(g);
    return diff;
}

void check_shot(rt::OffscreenCanvas& shot, const std::string& name) {
    const std::string out = std::string(PLANETS_BIN_DIR_DEFAULT) + "/../screenshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(shot.save_png(out + "/" + name));
    const char* update = std::getenv("WLE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(shot.save_png(golden_path(name)));
        return;
    }
    const int64_t diff = differing_pixels(shot, golden_path(name));
    ASSERT_GE(diff, 0) << "no readable golden " << golden_path(name) << " (run with WLE_UPDATE_GOLDEN=1)";
    EXPECT_LE(diff, width * height / 100) << name << ": " << diff << " pixels differ; see " << out;
}

bool near(rt::Color a, double number, int tolerance) {
    const rt::Color b = rt::color_from_number(number);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(WleScreenshots, RestHoverErrorScrolled) {
    Screens t;
    ASSERT_TRUE(t.screen.ok());
    const ElementId win = t.find(t.root, "window"), ok = t.find(t.root, "ok");
    const ElementId list = t.find(t.root, "list"), error = t.find(t.root, "error");
    wle_show(t.e, t.root);
    t.frames(20);
    ASSERT_NEAR(t.n(win, slot::y1), 10, 1e-9);  // slid in and centred
    ASSERT_GT(t.n(list, slot::content_h), t.n(list, slot::y2) - t.n(list, slot::y1));
    // Button 1 colour at its top, the window's frame around it.
    EXPECT_TRUE(near(t.at(ok, 0.5, 0.1), 0x50B7FB, 12));
    check_shot(t.screen, "wle_rest.png");

    t.point(160, t.n(ok, slot::y1) + 14);
    t.frames(6);
    EXPECT_TRUE(near(t.at(ok, 0.5, 0.1), 0x90D1FC, 12));  // the hover colours
    check_shot(t.screen, "wle_hover.png");

    t.point(-100, -100);
    wle_perform(t.e, t.root, slot::on_error, true);
    t.frames(4);
    EXPECT_NE(t.n(win, slot::x1), 10);  // shaking
    t.frames(30);
    EXPECT_NEAR(t.n(win, slot::x1), 10, 1e-9);  // and back in place
    EXPECT_NEAR(t.n(error, slot::y2) - t.n(error, slot::y1), 20, 1e-9);
    check_shot(t.screen, "wle_error.png");

    t.point(160, 120);
    t.frames(1);
    for (int notch = 0; notch < 3; ++notch) {
        t.input.wheel(-1);
        t.frames(1);
    }
    t.frames(90);
    EXPECT_GT(t.n(list, slot::scroll), 0);
    check_shot(t.screen, "wle_scrolled.png");
}

// A background sprite in each of its fills, over a window of three panels (98 x 112
// with their borders) and a sprite larger than them (160 x 120): stretched to the
// panel, its top-left corner cropped at its own size, and scaled evenly to cover the
// panel, cut at the sides. The sprite is painted by code: a checkerboard with a red
// ring in its middle and a green square in its top-left corner.
TEST(WleScreenshots, BackgroundSpriteStretchCropScale) {
    Screens t;
    ASSERT_TRUE(t.screen.ok());
    const rt::Color white = rt::make_color_rgb(240, 240, 240), blue = rt::make_color_rgb(40, 90, 200);
    const rt::Color red = rt::make_color_rgb(220, 30, 30), green = rt::make_color_rgb(30, 180, 60);
    const rt::SpriteId sprite = t.sprites.add_painted("wle_test_checker", 160, 120, 1, [=](rt::Pixmap& p, int) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) p.set(x, y, rt::Pixmap::rgba((x / 20 + y / 20) % 2 ? white : blue));
        p.fill_circle(80, 60, 40, rt::Pixmap::rgba(red));
        p.fill_circle(80, 60, 25, rt::Pixmap::rgba(white));
        p.fill_rect(0, 0, 30, 30, rt::Pixmap::rgba(green));
    });
    t.e.host.sprites = &t.sprites;
    const std::string doc =
        "<constants></constants><styles>"
        "back: { width: max; height: max; background: 0; background-alpha: 1; }"
        "row: { width: max; height: 120; margin-top: 40; }"
        "panel: { width: 96; height: 110; margin: 4; background: $FFFFFF; background-alpha: 1; "
        "background-sprite: " + std::to_string(sprite) + "; border-size: 1; border-color: 0; }"
        "stretch: { background-sprite-fill: stretch; } crop: { background-sprite-fill: crop; }"
        "scale: { background-sprite-fill: scale; }"
        "label: { width: max; height: 20; font: @f_small; color: $FFFFFF; }"
        "</styles><layout><canvas style[back]><multielement style[row]>"
        "<canvas name[stretch] style[panel, stretch]></canvas><canvas name[crop] style[panel, crop]></canvas>"
        "<canvas name[scale] style[panel, scale]></canvas></multielement>"
        "<multielement style[label]><label style[label]>stretch</label><label style[label]>crop</label>"
        "<label style[label]>scale</label></multielement></canvas></layout>";
    wle_destroy(t.e, t.root, false);
    t.root = wle_load(t.e, doc);
    t.frames(2);
    const ElementId stretch = t.find(t.root, "stretch"), crop = t.find(t.root, "crop"), scale = t.find(t.root, "scale");
    ASSERT_EQ(t.n(stretch, slot::background_sprite), sprite);
    EXPECT_EQ(t.n(crop, slot::background_sprite_fill), 2);
    EXPECT_EQ(t.n(scale, slot::background_sprite_fill), 3);
    const auto close = [](rt::Color a, rt::Color b) {
        return std::abs(a.r - b.r) < 30 && std::abs(a.g - b.g) < 30 && std::abs(a.b - b.b) < 30;
    };
    // Stretched and scaled, the panel's middle shows the ring's white core; cropped at
    // its own size, the sprite's pixel (49, 56), on the ring, and its green corner.
    EXPECT_TRUE(close(t.at(stretch, 0.5, 0.5), white));
    EXPECT_TRUE(close(t.at(stretch, 0.08, 0.08), green));  // the corner squeezed into 18 x 28
    EXPECT_TRUE(close(t.at(crop, 0.5, 0.5), red));
    EXPECT_TRUE(close(t.at(crop, 0.1, 0.1), green));
    EXPECT_TRUE(close(t.at(scale, 0.5, 0.5), white));
    EXPECT_FALSE(close(t.at(scale, 0.05, 0.05), green));  // cut at the sides: no corner
    check_shot(t.screen, "wle_background_sprites.png");
}
