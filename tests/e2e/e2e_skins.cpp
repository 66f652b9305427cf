// End to end, the skin pickers of the menu room against the real server: a player picks
// each unlocked skin there, and on the next planet entered the other players' games draw
// the avatar in it; a locked picker ignores the click (the invisible skin below level 50,
// the ghost skin below level 100 unless the player is a moderator). A screenshot of the
// menu room with its pickers, one of them locked.
#include "../support/screenshot_path.h"
#include "e2e_planet_player.h"
#include "game/items/safe_ini_player.h"
#include "game/players/avatars/player_skins.h"
#include "runtime/app_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_planets::clicks::avatar_of;
using e2e_planets::clicks::click;
using e2e_planets::clicks::me;
using e2e_planets::clicks::type;
using e2e_support::Server;
using test_support::screenshot_path;

constexpr const char* kConfig = "[accounts]\nhash_iterations = 1000\n[rights]\nTL_skinmod = 1\n";
constexpr const char* kPlanet = "CATWALK";

std::string stored_skin(Player& p) {
    return game::safe_ini_player_read_string(*p.ctx->items.player_store, "status", "skin");
}

game::obj_skin_picker* picker(Player& p, int skin) {
    static const char* kinds[] = {"", "obj_skin_brown", "obj_skin_default", "obj_skin_white", "obj_skin_invisible",
                                  "obj_skin_ghost"};
    return dynamic_cast<game::obj_skin_picker*>(p.game.instance_first(p.game.kinds.find(kinds[skin])));
}

// Clicks the picker of the skin in the menu room.
void pick(Player& p, int skin) {
    game::obj_skin_picker* k = picker(p, skin);
    ASSERT_NE(k, nullptr) << "the menu room holds the picker of skin " << skin;
    click(p, k->x + 48, k->y + 48);
}

// The player leaves the planet for the menu room, or enters it; true when done.
bool leave(Player& p, Player& watcher) {
    type(p, "/leave");
    return run_all({&p, &watcher}, [&] { return p.game.room() == p.ctx->rm_menu && picker(p, 1) != nullptr; });
}
bool enter(Player& p, Player& watcher) {
    if (!p.enter(kPlanet)) return false;
    return run_all({&p, &watcher}, [&] { return me(p) && avatar_of(watcher, p) && !avatar_of(watcher, p)->username.empty(); });
}

// The skin in which the watcher's game draws the player's avatar, once it has settled.
int seen_skin(Player& p, Player& watcher, int expected) {
    run_all({&p, &watcher}, [&] { return avatar_of(watcher, p) && avatar_of(watcher, p)->skin == expected; }, 300);
    game::obj_other_player* a = avatar_of(watcher, p);
    return a ? static_cast<int>(a->skin) : -1;
}

void set_level(Player& p, double level) {
    game::safe_ini_player_write(*p.ctx->items.player_store, p.game.platform().random, "status", "level", rt::Value(level));
}

TEST(E2ESkins, EachUnlockedSkinPickedInTheMenuShowsToOthersOnTheNextPlanetAndLockedPickersIgnoreClicks) {
    Server server{kConfig};
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player w(server.port(), "watcher");
    ASSERT_TRUE(w.register_and_log_in());
    ASSERT_TRUE(w.create_and_enter(kPlanet));
    Player a(server.port(), "model");
    rt::HeadlessRunner canvas_a(a.game);
    ASSERT_TRUE(a.register_and_log_in());
    a.frames(3);
    ASSERT_NE(picker(a, 4), nullptr);
    EXPECT_EQ(picker(a, 4)->locked, 1) << "level 1: the invisible skin is locked";
    EXPECT_EQ(picker(a, 5)->locked, 1) << "level 1: the ghost skin is locked";
    for (int skin : {1, 2, 3}) EXPECT_EQ(picker(a, skin)->locked, 0) << skin;

    // Brown, default and white: picked in the menu, seen by the watcher on the next planet.
    for (int skin : {1, 3, 2}) {
        SCOPED_TRACE(skin);
        pick(a, skin);
        EXPECT_EQ(stored_skin(a), game::skin_stored_name(skin));
        ASSERT_TRUE(enter(a, w));
        EXPECT_EQ(seen_skin(a, w, skin), skin);
        ASSERT_TRUE(leave(a, w));
    }

    // Locked pickers ignore the click.
    pick(a, 4);
    pick(a, 5);
    EXPECT_EQ(stored_skin(a), "default");

    // At level 50 the invisible skin unlocks (the lock is decided when the room is entered);
    // the ghost skin stays locked.
    set_level(a, 50);
    a.game.room_goto(a.ctx->rm_info);
    ASSERT_TRUE(run_all({&a, &w}, [&] { return a.game.room() == a.ctx->rm_info; }));
    a.game.room_goto(a.ctx->rm_menu);
    ASSERT_TRUE(run_all({&a, &w}, [&] { return a.game.room() == a.ctx->rm_menu && picker(a, 4) != nullptr; }));
    EXPECT_EQ(picker(a, 4)->locked, 0);
    EXPECT_EQ(picker(a, 5)->locked, 1);
    // Long enough for the notifications to slide away from the picture.
    run_all({&a, &w}, [] { return false; }, 200);
    ASSERT_TRUE(canvas_a.canvas().save_png(screenshot_path("rm_menu_skin_pickers.png")));
    pick(a, 5);
    EXPECT_EQ(stored_skin(a), "default") << "ghost is still locked at level 50";
    pick(a, 4);
    EXPECT_EQ(stored_skin(a), "invisible");
    ASSERT_TRUE(enter(a, w));
    EXPECT_EQ(seen_skin(a, w, 4), 4);
    ASSERT_TRUE(leave(a, w));

    // A moderator has the ghost skin at any level.
    Player m(server.port(), "skinmod");
    ASSERT_TRUE(m.register_and_log_in());
    m.frames(3);
    ASSERT_NE(picker(m, 5), nullptr);
    EXPECT_EQ(picker(m, 5)->locked, 0);
    EXPECT_EQ(picker(m, 4)->locked, 1) << "the invisible skin asks for the level alone";
    pick(m, 5);
    EXPECT_EQ(stored_skin(m), "ghost");
    ASSERT_TRUE(enter(m, w));
    EXPECT_EQ(seen_skin(m, w, 5), 5);
}

} // namespace
