// End to end, items on a planet: the real server on loopback and whole games, headless.
//   - A drops dirt blocks; B, on the same planet, sees the stack with its count, and a
//     third player who loads the saved planet finds it too.
//   - A moon blast used from the drawer makes the planet button create a moon, and the
//     blast's flag is gone afterwards.
//   - An outfit put on with the drawer's Use button is worn by the local player's figure
//     on the planet; a screenshot shows the figure and the worn ticks in the drawer.
#include "../support/pixel_count.h"
#include "e2e_planet_player.h"
#include "game/items/item_actions.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/item_stack.h"
#include "game/planets/planet_record.h"
#include "game/players/avatars/obj_player.h"
#include "game/players/avatars/wear_rules.h"
#include "runtime/sdl_canvas.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_support::Server;
using game::Layer;

// The local player stands in for itself where the game has no obj_player kind yet.
rt::Instance* put_player(Player& p, double x, double y) {
    struct Stand : rt::Instance {};
    rt::KindIndex k = p.game.kinds.find("obj_player");
    if (k == rt::kind_none) k = p.game.kinds.add<Stand>("obj_player");
    rt::Instance* i = p.game.instance_first(k);
    if (!i) i = p.game.instance_create(x, y, k);
    i->x = x;
    i->y = y;
    return i;
}

std::string shot_path(const std::string& name) {
    const std::string dir = std::string(PLANETS_BIN_DIR_DEFAULT) + "/../screenshots";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// Clicks the slot of the key in the drawer, then the Use button.
void use_from_drawer(Player& p, const char* key) {
    game::obj_inventory* d = game::inventory_drawer(p.game);
    const int s = game::inventory_item_find(p.inventory(), rt::Value(key));
    d->release_at(d->posX + 64 * ((s - 1) % 8) + 32, d->posY + 64 * ((s - 1) / 8) + 32);
    d->release_at(d->posX + 592, d->posY + 32);
}

game::obj_item_stack* stack_of(Player& p, const char* kind) {
    return dynamic_cast<game::obj_item_stack*>(p.game.instance_first(p.game.kinds.find(kind)));
}

TEST(E2EItems, ADropLeavesAStackThatTheOtherPlayersSee) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "dropper"), b(server.port(), "watcher");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("market"));
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(b.enter("MARKET"));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return a.planets().session_requests == 0 && b.planets().session_requests == 0; }));

    game::inventory_item_set(a.inventory(), rt::Value("obj_block_qw"), rt::Value(12));
    put_player(a, 100, 110);   // the cell at (96, 96)
    ASSERT_EQ(a.ctx->globals.access, 1) << "nobody owns the planet";
    game::on_drop(a.game, a.ctx->items, rt::Value("obj_block_qw"), rt::Value(5));
    EXPECT_EQ(game::inventory_item_get(a.inventory(), rt::Value("obj_block_qw")), 7);
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        const game::obj_item_stack* s = stack_of(b, "obj_wall_qwd");
        return s && s->amount == rt::Value(5.0);
    })) << "B sees the stack and its count";
    EXPECT_EQ(stack_of(b, "obj_wall_qwd")->x, 96);
    EXPECT_EQ(stack_of(b, "obj_wall_qwd")->y, 96);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return stack_of(a, "obj_wall_qwd") != nullptr; })) << "the echo makes it on A";
    EXPECT_EQ(a.game.instance_number(a.game.kinds.find("obj_wall_qwd")), 1);

    // A's save stores it; a later visitor loads it with its count.
    // Every client that creates the stack saves the planet with it; all finish saving.
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));
    Player c(server.port(), "visitor");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("market"));
    EXPECT_EQ(c.cell(Layer::wall, 3, 3), "obj_wall_qwd");
    ASSERT_TRUE(c.run_until([&] {
        const game::obj_item_stack* s = stack_of(c, "obj_wall_qwd");
        return s && s->amount == rt::Value(5.0);
    }));
}

TEST(E2EItems, AMoonBlastFromTheDrawerThenThePlanetButtonCreatesAMoon) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "astronaut");
    ASSERT_TRUE(a.log_in());
    game::inventory_item_set(a.inventory(), rt::Value("moonblast"), rt::Value(1));
    game::obj_inventory* d = game::inventory_drawer(a.game);
    ASSERT_NE(d, nullptr) << "the menu room holds a drawer";
    d->dragPosY = 80;
    a.frame();
    const int s = game::inventory_item_find(a.inventory(), rt::Value("moonblast"));
    d->release_at(d->posX + 64 * ((s - 1) % 8) + 32, d->posY + 64 * ((s - 1) / 8) + 32);
    ASSERT_EQ(d->item, "moonblast");
    d->release_at(d->posX + 592, d->posY + 32);   // Use
    EXPECT_EQ(game::inventory_item_get(a.inventory(), rt::Value("moonblast")), 0);
    EXPECT_EQ(service::orb_ini_player_exists(a.orb(), "status", "moonblast"), 1);
    EXPECT_EQ(a.chat.back(), "`2The next Land you create will be a moon");

    ASSERT_TRUE(a.create_and_enter("luna"));
    EXPECT_EQ(service::orb_ini_player_exists(a.orb(), "status", "moonblast"), 0) << "the creation used the flag";
    // The land is the moon's: its soil is the moon template's, which no planet has.
    const game::PlanetRecord moon = game::planet_template(game::PlanetTemplate::moon);
    const game::PlanetRecord planet = game::planet_template(game::PlanetTemplate::planet);
    for (int row : {23, 26, 30}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const auto code = [&](const game::PlanetRecord& r) { return r.block_rows[static_cast<size_t>(row)].substr(0, 2); };
        ASSERT_NE(code(moon), code(planet));
        const game::TileKind* soil = game::tile_kind_by_code(Layer::block, code(moon));
        ASSERT_NE(soil, nullptr);
        EXPECT_EQ(a.cell(Layer::block, 0, row), soil->name);
    }
}

TEST(E2EItems, AnOutfitPutOnInTheDrawerIsWornByTheFigureOnThePlanet) {
    Server server;
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "dresser");
    ASSERT_TRUE(a.log_in());
    const char* outfit[] = {"spacehelmet", "spaceshirt", "spacepants", "spaceshoes", "blue_wings", "crystal_saber"};
    for (const char* key : outfit) game::inventory_item_set(a.inventory(), rt::Value(key), rt::Value(1));
    game::inventory_item_set(a.inventory(), rt::Value("obj_block_qw"), rt::Value(40));
    game::obj_inventory* menu_drawer = game::inventory_drawer(a.game);
    ASSERT_NE(menu_drawer, nullptr);
    menu_drawer->dragPosY = 80;
    a.frame();
    for (const char* key : outfit) use_from_drawer(a, key);
    ASSERT_EQ(game::safe_ini_player_read_string(*a.inventory().store, "wearing", "hat"), "spacehelmet");

    ASSERT_TRUE(a.create_and_enter("wardrobe"));
    ASSERT_TRUE(a.run_until([&] { return a.game.instance_first(a.game.kinds.find("obj_player")) != nullptr; }));
    a.frames(5);   // the figure reloads what is worn
    auto* me = dynamic_cast<game::obj_player*>(a.game.instance_first(a.game.kinds.find("obj_player")));
    ASSERT_NE(me, nullptr);
    const game::CharacterLook look = game::character_look([&](std::string_view slot) {
        return game::safe_ini_player_read_string(*a.inventory().store, "wearing", slot);
    });
    EXPECT_EQ(me->wear, look.wear) << "the figure wears what the drawer put on";
    EXPECT_NE(me->wear[game::hat_left], game::wear_blank);
    EXPECT_NE(me->wear[game::back_left], game::wear_blank);

    // The drawer half raised below the figure, with its ticks; the frame drawn off-screen.
    game::obj_inventory* d = game::inventory_drawer(a.game);
    ASSERT_NE(d, nullptr);
    d->dragPosY = 560;
    rt::OffscreenCanvas canvas(1408, 800, &a.game.sprites, &a.game.fonts);
    a.game.set_canvas(&canvas);
    a.frames(2);
    a.game.set_canvas(nullptr);
    ASSERT_TRUE(canvas.save_png(shot_path("inventory_drawer_worn_outfit_play.png")));
    for (const char* key : outfit) {
        const int s = game::inventory_item_find(a.inventory(), rt::Value(key));
        const rt::Color badge = canvas.pixel(static_cast<int>(d->posX) + 64 * ((s - 1) % 8) + 50,
                                             static_cast<int>(d->posY) + 64 * ((s - 1) / 8) + 10);
        EXPECT_TRUE(badge.g > 150 && badge.r < 120) << key << " shows its worn tick";
    }
    const int dirt = game::inventory_item_find(a.inventory(), rt::Value("obj_block_qw"));
    const rt::Color no_badge = canvas.pixel(static_cast<int>(d->posX) + 64 * ((dirt - 1) % 8) + 50,
                                            static_cast<int>(d->posY) + 64 * ((dirt - 1) / 8) + 10);
    EXPECT_FALSE(no_badge.g > 150 && no_badge.r < 120) << "dirt is not worn";
    // The figure on the screen: where the view shows the player, many pixels are drawn.
    const rt::View& v = a.game.views[0];
    const int fx = static_cast<int>((me->x - v.x) * v.port_w / v.w), fy = static_cast<int>((me->y - v.y) * v.port_h / v.h);
    const rt::Color sky = canvas.pixel(4, 4);
    const int varied = test_support::count_pixels(
        canvas, std::max(0, fx - 40), std::max(0, fy - 40), std::min(1408, fx + 80), std::min(800, fy + 80),
        [&](rt::Color px) { return std::abs(px.r - sky.r) + std::abs(px.g - sky.g) + std::abs(px.b - sky.b) > 60; });
    EXPECT_GT(varied, 400) << "the figure is drawn at " << fx << "," << fy;
}

} // namespace
