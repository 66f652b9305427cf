// A sheet of every item icon for a reviewer, drawn through the real slot drawer on an
// off-screen canvas and written to screenshots/item_icons.png in the build folder (and
// the world pictures, frame 0, at the small sizes the planet draws them to
// screenshots/item_icons_world.png, and the cell pictures at fuse size to
// screenshots/item_icons_large.png). The test also checks that every icon paints
// something inside its cell and that the icons do not collide with the login art's sprites.
#include "game/items/item_catalogue.h"
#include "../support/screenshot_path.h"
#include "game/items/item_icons.h"
#include "game/items/slot_draw.h"
#include "game/players/login/login_art.h"
#include "runtime/fonts.h"
#include "runtime/sdl_canvas.h"
#include "runtime/sprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every key with an icon of its own, in catalogue order.
std::vector<std::string_view> icon_keys() {
    std::vector<std::string_view> keys;
    auto take = [&](const game::ItemRow& r) {
        if (r.icons != game::icon_none && r.icon_of.empty()) keys.push_back(r.key);
    };
    for (const auto& r : game::item_data::item_rows()) take(r);
    for (const auto& r : game::item_data::extra_icon_rows()) take(r);
    return keys;
}

// Pixels of the w × h rectangle at (x, y) that differ from the background, sampled every 2.
int painted_in(const rt::OffscreenCanvas& c, int x, int y, int w, int h, rt::Color background) {
    int painted = 0;
    for (int py = y; py < y + h; py += 2)
        for (int px = x; px < x + w; px += 2) painted += !(c.pixel(px, py) == background);
    return painted;
}

// One table for the sheets, so each icon is painted once for the whole suite.
class ItemIconSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = new rt::SpriteTable();
        game::register_item_icons(*table_);
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    static rt::SpriteTable* table_;
};
rt::SpriteTable* ItemIconSheet::table_ = nullptr;

TEST_F(ItemIconSheet, EveryIconPaintsInItsCell) {
    rt::SpriteTable& sprites = *table_;
    rt::FontTable fonts;
    const rt::FontId fnt = fonts.add(rt::FontInfo{"fnt_main", "DejaVu Sans", 20, false, false});
    const game::SlotDrawAssets assets{.fnt_default = fnt};

    const std::vector<std::string_view> keys = icon_keys();
    ASSERT_EQ(static_cast<int>(keys.size()), game::item_icon_count);
    constexpr int cols = 16, cell = 64, gap = 8, pitch = cell + gap, margin = 16;
    const int rows = (static_cast<int>(keys.size()) + cols - 1) / cols;
    const int w = margin * 2 + cols * pitch - gap, h = margin * 2 + rows * pitch - gap;
    rt::OffscreenCanvas c{w, h, &sprites, &fonts};
    c.clear(rt::make_color_rgb(30, 34, 52));

    for (size_t i = 0; i < keys.size(); ++i) {
        const double x = margin + static_cast<double>(i % cols) * pitch;
        const double y = margin + static_cast<double>(i / cols) * pitch;
        c.set_color(rt::make_color_rgb(58, 64, 92));
        c.draw_roundrect_ext(x, y, x + cell - 1, y + cell - 1, 8, 8, false);
        game::on_item_draw(c, assets, x, y, keys[i], i % 5 == 0 ? rt::Value(static_cast<double>(i + 1)) : rt::Value(""));
    }
    c.present();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("item_icons.png")));

    // Each icon covers a fair part of the 52-pixel square with colours other than the cell's.
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(std::string(keys[i]));
        const int x = margin + static_cast<int>(i % cols) * pitch, y = margin + static_cast<int>(i / cols) * pitch;
        const rt::Color cell_colour = c.pixel(x + 2, y + 32);
        int painted = 0;
        for (int py = y + 6; py < y + 58; py += 2)
            for (int px = x + 6; px < x + 58; px += 2) painted += !(c.pixel(px, py) == cell_colour);
        EXPECT_GT(painted, 26 * 26 / 8);
    }
}

TEST_F(ItemIconSheet, WorldPicturesAtPlanetSizes) {
    rt::SpriteTable& sprites = *table_;
    rt::FontTable fonts;
    const std::vector<std::string_view> keys = icon_keys();
    constexpr int cols = 16, pitch = 84;
    const int rows = (static_cast<int>(keys.size()) + cols - 1) / cols;
    rt::OffscreenCanvas c{cols * pitch + 16, rows * 40 + 16, &sprites, &fonts};
    const rt::Color sky = rt::make_color_rgb(120, 170, 230);
    c.clear(sky);
    for (size_t i = 0; i < keys.size(); ++i) {
        const double x = 8 + static_cast<double>(i % cols) * pitch, y = 8 + static_cast<double>(i / cols) * 40;
        const rt::SpriteId s = game::item_icon_for(keys[i], game::icon_inventory);
        // The sizes the Chest (16), the Display Block (24) and the shop cards (halved here) use.
        c.draw_sprite_stretched_ext(s, 0, x, y + 8, 16, 16, rt::c_white, 1);
        c.draw_sprite_stretched_ext(s, 0, x + 20, y + 4, 24, 24, rt::c_white, 1);
        c.draw_sprite_stretched_ext(s, 0, x + 46, y, 32, 32, rt::c_white, 1);
    }
    c.present();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("item_icons_world.png")));

    // Every icon still shows at each of the three sizes.
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(std::string(keys[i]));
        const int x = 8 + static_cast<int>(i % cols) * pitch, y = 8 + static_cast<int>(i / cols) * 40;
        EXPECT_GT(painted_in(c, x, y + 8, 16, 16, sky), 0) << "16 pixels";
        EXPECT_GT(painted_in(c, x + 20, y + 4, 24, 24, sky), 0) << "24 pixels";
        EXPECT_GT(painted_in(c, x + 46, y, 32, 32, sky), 0) << "32 pixels";
    }
}

TEST_F(ItemIconSheet, CellPicturesAtFuseSize) {
    // Frame 1 of every icon at the fuse cells' 78 pixels, to judge the art up close.
    rt::SpriteTable& sprites = *table_;
    rt::FontTable fonts;
    const std::vector<std::string_view> keys = icon_keys();
    constexpr int cols = 12, pitch = 86;
    const int rows = (static_cast<int>(keys.size()) + cols - 1) / cols;
    rt::OffscreenCanvas c{cols * pitch + 8, rows * pitch + 8, &sprites, &fonts};
    const rt::Color ground = rt::make_color_rgb(44, 50, 74);
    c.clear(ground);
    for (size_t i = 0; i < keys.size(); ++i) {
        const double x = 8 + static_cast<double>(i % cols) * pitch, y = 8 + static_cast<double>(i / cols) * pitch;
        c.draw_sprite_stretched_ext(game::item_icon_for(keys[i], game::icon_inventory), 1, x, y, 78, 78, rt::c_white, 1);
    }
    c.present();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("item_icons_large.png")));

    // Each cell picture covers a fair part of its square, as at slot size.
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(std::string(keys[i]));
        const int x = 8 + static_cast<int>(i % cols) * pitch, y = 8 + static_cast<int>(i / cols) * pitch;
        EXPECT_GT(painted_in(c, x, y, 78, 78, ground), 39 * 39 / 8);
    }
}

TEST(ItemIconNumbers, IconsAndLoginArtShareOneTableInEitherOrder) {
    for (bool icons_first : {true, false}) {
        SCOPED_TRACE(icons_first ? "icons first" : "login art first");
        rt::SpriteTable t;
        if (icons_first) game::register_item_icons(t);
        game::register_login_sprites(t);
        if (!icons_first) game::register_item_icons(t);
        EXPECT_EQ(game::spr_item_blank, game::spr_blank);
        EXPECT_EQ(t.find("spr_blank"), game::spr_blank);
        EXPECT_EQ(t.find("spr_notification_general"), game::spr_notification_general);
        for (std::string_view key : icon_keys()) {
            const rt::SpriteId s = game::item_icon_for(key, game::icon_inventory);
            ASSERT_EQ(t.find(game::item_icon_sprite_name(key)), s) << key;
        }
        // Login sprites that took a free number did not land on an icon.
        const rt::SpriteId card = t.find("spr_login_card");
        ASSERT_GE(card, 0);
        EXPECT_TRUE(card < game::item_icon_first || card >= game::item_icon_first + game::item_icon_count);
    }
}

} // namespace
