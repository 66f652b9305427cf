// The drawer raised with a full grid of 80 items, three of them worn and one selected,
// drawn by a headless frame of the game to screenshots/inventory_drawer_full.png. The
// test checks what the picture shows: an icon in every cell, the count of a cell, a worn
// tick on exactly the worn cells and the selection mark on the selected one.
#include "tests/items/items_fixture.h"
#include "../support/screenshot_path.h"

#include "game/items/item_catalogue.h"
#include "runtime/app_runner.h"
#include "runtime/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using items_test::ItemsGame;

bool near(rt::Color a, rt::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(DrawerScreenshot, AFullGridWithCountsWornTicksAndTheSelection) {
    ItemsGame g;
    g.game.fonts.add(rt::FontInfo{"fnt_main", "DejaVu Sans", 16, true, false});
    // The first 80 catalogue keys with an inventory icon, and three worn clothes among them.
    std::vector<std::string> keys = {"santahat", "santavest", "cape"};
    for (const game::ItemRow& r : game::item_data::item_rows()) {
        if (keys.size() == 80) break;
        if ((r.icons & game::icon_inventory) != 0 && r.key != "santahat" && r.key != "santavest" && r.key != "cape")
            keys.emplace_back(r.key);
    }
    ASSERT_EQ(keys.size(), 80u);
    for (size_t i = 0; i < keys.size(); ++i) g.give(keys[i], static_cast<double>((i * 37) % 250 + 1));
    for (auto [slot, key] : {std::pair{"hat", "santahat"}, {"shirt", "santavest"}, {"back", "cape"}})
        g.store->orb_ini_player_write("wearing", slot, rt::Value(key));

    rt::HeadlessRunner runner(g.game);
    runner.start();
    g.drawer().dragPosY = 80;
    g.drawer().selection = 12;
    runner.run(2);
    rt::OffscreenCanvas& c = runner.canvas();
    ASSERT_TRUE(c.save_png(test_support::screenshot_path("inventory_drawer_full.png")));

    const double left = g.drawer().posX, top = g.drawer().posY;
    ASSERT_EQ(top, 128);
    const std::set<int> worn = {1, 2, 3};
    for (int s = 1; s <= 80; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s) + " " + keys[static_cast<size_t>(s - 1)]);
        const int x = static_cast<int>(left) + 64 * ((s - 1) % 8), y = static_cast<int>(top) + 64 * ((s - 1) / 8);
        // The icon: many pixels of the middle of the cell differ from the empty well's colour.
        const rt::Color well = c.pixel(x + 4, y + 4);
        int painted = 0;
        for (int py = y + 12; py < y + 52; ++py)
            for (int px = x + 12; px < x + 52; ++px)
                if (!near(c.pixel(px, py), well, 24)) ++painted;
        EXPECT_GT(painted, 300);
        // The worn tick: a green badge in the top-right corner.
        const rt::Color badge = c.pixel(x + 50, y + 10);
        const bool green = badge.g > 150 && badge.r < 120 && badge.b < 130;
        EXPECT_EQ(green, worn.count(s) == 1);
        // The selection mark: a gold frame along the left edge.
        const rt::Color edge = c.pixel(x + 3, y + 32);
        const bool gold = edge.r > 200 && edge.g > 160 && edge.b < 120;
        EXPECT_EQ(gold, s == 12);
    }
    // A count is drawn white at the cell's lower right: slot 1 holds 1, drawn over the icon.
    int white = 0;
    for (int py = static_cast<int>(top) + 40; py < static_cast<int>(top) + 60; ++py)
        for (int px = static_cast<int>(left) + 44; px < static_cast<int>(left) + 60; ++px)
            if (near(c.pixel(px, py), rt::c_white, 30)) ++white;
    EXPECT_GT(white, 8);
}

} // namespace
