// End to end, the social side rooms against the real server with whole headless games:
// friendships made with /friend, the friends list in rm_friends with its live status (a
// friend on a planet, a friend offline), an id already stored (as a number) not added
// twice, a friendship refused with all 25 places taken; the list of busy planets in
// rm_menu; the maintenance tool in rm_info, which acts for an admin only; the advert button
// with the runtime's stand-in provider. Screenshots of
// rm_friends and rm_info, checked for what they show.
#include "../support/pixel_count.h"
#include "../support/screenshot_path.h"
#include "e2e_chat_player.h"
#include "e2e_sessions_helpers.h"
#include "game/items/safe_ini_player.h"
#include "game/players/social/friends.h"
#include "game/players/menus/obj_adverts.h"
#include "game/players/menus/obj_delete.h"
#include "game/players/social/obj_friends.h"
#include "game/players/login/obj_notification.h"
#include "game/players/menus/obj_world_list.h"
#include "game/players/menus/side_rooms.h"
#include "runtime/services.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <set>

namespace {

using e2e_chat::GamePlayer;
using e2e_chat::Server;

using test_support::screenshot_path;

// How many rows of the player's friends hold the id (as text).
int rows_holding(GamePlayer& p, int64_t id) {
    int n = 0;
    for (int row = 1; row <= game::friend_places; ++row) n += game::friend_entry(p.o(), row) == std::to_string(id) ? 1 : 0;
    return n;
}

using test_support::count_pixels;
bool whitish(rt::Color p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool reddish(rt::Color p) { return p.r > 150 && p.g < 80 && p.b < 80; }
bool greenish(rt::Color p) { return p.g > 170 && p.r < 140 && p.b < 100; }

TEST(E2EFriends, FriendsShowTheirPlanetOrOfflineAStoredIdIsNotAddedTwiceAndThe26thIsRefused) {
    Server server{e2e_chat::kConfig};
    ASSERT_GT(server.port(), 0);
    GamePlayer a(server.port(), "adaline", true), b(server.port(), "beatrix");
    auto c = std::make_unique<GamePlayer>(server.port(), "cidney");
    for (GamePlayer* p : {&a, &b, c.get()}) ASSERT_TRUE(p->log_in()) << p->name;
    for (GamePlayer* p : {&a, &b, c.get()}) ASSERT_TRUE(p->enter("FRIENDLAND")) << p->name;
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, c.get()}, [&] {
        return a.o().__player.size() == 2 && b.o().__player.size() == 2 && c->o().__player.size() == 2;
    }));
    const int64_t a_id = a.id(), b_id = b.id(), c_id = c->id();

    // Adaline asks; Beatrix's game keeps the request.
    a.type("/friend beatrix");
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, c.get()}, [&] { return b.ctx->globals.friend_ == "adaline"; }));
    // Beatrix's store already holds Adaline, as a number written by an older game, and 24
    // others: all 25 places are taken.
    service::orb_ini_player_write(b.o(), rt::Value("friends"), rt::Value("1"), rt::Value(static_cast<double>(a_id)));
    for (int row = 2; row <= game::friend_places; ++row)
        service::orb_ini_player_write(b.o(), rt::Value("friends"), rt::Value(std::to_string(row)),
                                      rt::Value(std::to_string(9000 + row)));
    b.type("/friend adaline");
    const std::string made = "You are now friends with `2adaline`1!";
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, c.get()}, [&] { return b.has_line(made) && rows_holding(a, b_id) == 1; }));
    EXPECT_EQ(rows_holding(b, a_id), 1) << "the id stored as a number is the same friend";
    EXPECT_EQ(game::friend_entry(b.o(), 1), std::to_string(a_id));

    // Cidney asks Beatrix too; Beatrix accepts, but her 25 places are taken.
    c->type("/friend beatrix");
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, c.get()}, [&] { return b.ctx->globals.friend_ == "cidney"; }));
    b.type("/friend cidney");
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, c.get()}, [&] {
        return b.has_line("You are now friends with `2cidney`1!") && rows_holding(*c, b_id) == 1;
    }));
    e2e_chat::run_all({&a, &b, c.get()}, [] { return false; }, 20);
    EXPECT_EQ(rows_holding(b, c_id), 0) << "the 26th friend is refused";
    EXPECT_EQ(game::friend_find(b.o(), ""), 0);
    EXPECT_EQ(game::friend_entry(b.o(), 25), "9025") << "nothing overwritten";

    // Adaline also keeps Cidney (as text); Cidney goes offline.
    service::orb_ini_player_write(a.o(), rt::Value("friends"), rt::Value("2"), rt::Value(std::to_string(c_id)));
    c.reset();
    ASSERT_TRUE(e2e_chat::run_all({&a, &b}, [&] { return a.o().__player.size() == 1; }));

    // Adaline opens the friends list.
    a.game.room_goto(a.ctx->rm_friends);
    a.frame();
    game::obj_friends* list = game::obj_friends_find(a.game);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->friends["1"], "beatrix");
    EXPECT_EQ(list->friends["2"], "cidney");
    EXPECT_EQ(list->numbers["cidney"], "2");
    ASSERT_TRUE(e2e_chat::run_all({&a, &b}, [&] { return list->status["1"] == "in `2FRIENDLAND"; }))
        << list->status["1"];
    // Long enough for the login's notification to have slid away from the picture.
    e2e_chat::run_all({&a, &b}, [] { return false; }, 200);
    EXPECT_EQ(list->status["2"], game::friend_offline);
    for (int row = 3; row <= game::friends_rows; ++row) EXPECT_EQ(list->status[std::to_string(row)], "") << row;

    rt::OffscreenCanvas* shot = a.canvas();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->save_png(screenshot_path("rm_friends.png")));
    namespace S = game::side_layout;
    const int x = static_cast<int>(S::friends_x), row1 = static_cast<int>(S::friends_y) + 48;
    // Row 1: the name in white at the left, the planet in green at the right; row 2: the
    // name, then "Offline" in red ending at x + 368; row 3 is empty.
    EXPECT_GT(count_pixels(*shot, x + 16, row1, x + 140, row1 + 16, whitish), 20) << "beatrix";
    EXPECT_GT(count_pixels(*shot, x + 240, row1, x + 370, row1 + 16, greenish), 20) << "FRIENDLAND";
    EXPECT_GT(count_pixels(*shot, x + 16, row1 + 16, x + 140, row1 + 32, whitish), 20) << "cidney";
    EXPECT_GT(count_pixels(*shot, x + 300, row1 + 16, x + 370, row1 + 32, reddish), 20) << "Offline";
    EXPECT_EQ(count_pixels(*shot, x + 370, row1, x + 390, row1 + 32, [](rt::Color p) { return reddish(p) || greenish(p); }),
              0) << "statuses end at x + 368";
    EXPECT_EQ(count_pixels(*shot, x + 16, row1 + 36, x + 370, row1 + 64, whitish), 0) << "free places show nothing";
    // Each row stands on its own band of the background: the even rows on the painted
    // stripes, their names' letters inside them, the odd rows between two stripes.
    const auto band = [&](int y) {
        const rt::Color p = shot->pixel(x + 200, y);
        return p.r + p.g + p.b;
    };
    EXPECT_GT(band(row1 + 16 + 8) - band(row1 + 8), 12) << "a stripe under row 2, none under row 1";
    EXPECT_LT(std::abs(band(row1 + 16 + 8) - band(row1 + 48 + 8)), 6) << "and under row 4";
    int top = 800, bottom = -1;
    for (int y = row1 + 15; y < row1 + 40; ++y)
        for (int px = x + 16; px < x + 140; ++px)
            if (whitish(shot->pixel(px, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(top, row1 + 16) << "cidney's letters start inside the stripe";
    EXPECT_LT(bottom, row1 + 32) << "and end inside it";
    // The room buttons stand in their row at the top.
    EXPECT_GT(count_pixels(*shot, 24, 24, 184, 80, [](rt::Color p) { return p.b > 140 && p.b > p.r + 40; }), 1000);
}

TEST(E2EWorldList, TheFirstFiveDistinctTagsOfBusySessionsAreListedTheMenuIncluded) {
    Server server{e2e_chat::kConfig};
    ASSERT_GT(server.port(), 0);
    // Nine guests: two on ALPHA, two in menu sessions (one each), one on each of five more
    // planets. The service lists the fullest first, ties in the order they were made.
    const std::vector<std::pair<std::string, int>> where = {{"ALPHA", 1}, {"ALPHA", 1}, {"<Menu>", 0}, {"<Menu>", 0},
                                                            {"BETA", 1}, {"GAMMA", 1}, {"DELTA", 1},
                                                            {"EPSILON", 1}, {"ZETA", 1}};
    std::vector<std::unique_ptr<e2e_sess::Player>> guests;
    for (size_t i = 0; i < where.size(); ++i) {
        guests.push_back(std::make_unique<e2e_sess::Player>(server.port(), "wl_guest" + std::to_string(i)));
        ASSERT_TRUE(guests.back()->login()) << i;
    }
    GamePlayer watcher(server.port(), "watcher");
    ASSERT_TRUE(watcher.log_in());
    const auto run = [&](const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            for (auto& g : guests) g->client.game.frame();
            watcher.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    for (size_t i = 0; i < where.size(); ++i) {
        service::orb_session_create_ext(guests[i]->o(), where[i].second, where[i].first);
        ASSERT_TRUE(run([&] { return service::orb_session_current_id(guests[i]->o()) != 0; })) << where[i].first;
    }
    ASSERT_TRUE(run([&] {
        const double alpha = e2e_sess::listed_session(watcher.o(), "ALPHA");
        // Each guest that asked for a menu session has one of its own.
        return alpha > 0 && service::orb_session_player_count(watcher.o(), alpha) == 2 &&
               service::orb_session_count(watcher.o()) == 8;
    })) << [&] {
        std::string list;
        for (int i = 0; i < service::orb_session_count(watcher.o()); ++i) {
            const double id = service::orb_session_id(watcher.o(), i);
            list += service::orb_session_tag(watcher.o(), id) + ":" +
                    rt::Value(service::orb_session_player_count(watcher.o(), id)).to_string() + " ";
        }
        return list;
    }();
    // The list is built when the menu room starts.
    watcher.game.room_goto(watcher.ctx->rm_fuse);
    watcher.frame();
    watcher.game.room_goto(watcher.ctx->rm_menu);
    watcher.frame();
    auto* list = dynamic_cast<game::obj_world_list*>(watcher.game.instance_first(watcher.game.kinds.find("obj_world_list")));
    ASSERT_NE(list, nullptr);
    // Every busy session with a tag counts, the menu's too, each tag once.
    const std::vector<std::string> expected = {"ALPHA", "<Menu>", "BETA", "GAMMA", "DELTA"};
    for (int i = 0; i < game::world_list_size; ++i) EXPECT_EQ(list->world[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(list->line(0), "ALPHA:2");
    EXPECT_EQ(list->line(1), "<Menu>:1");
    EXPECT_EQ(list->count[2], 1);
}

TEST(E2EMaintenanceTool, AnAdminsToolRemovesOldPlanetsOnePerFrameAndOthersChangeNothing) {
    Server server{e2e_chat::kConfig};
    ASSERT_GT(server.port(), 0);
    GamePlayer mod(server.port(), "moderator", true), pl(server.port(), "plainer");
    for (GamePlayer* p : {&mod, &pl}) ASSERT_TRUE(p->log_in()) << p->name;
    ASSERT_GT(service::orb_self_admin_rights(mod.o()), 0);
    // Slots 0 to 2 hold planets with owner records of the earlier storage; slot 3 one without.
    const char* names[] = {"OLDA", "OLDB", "OLDC", "NEWD"};
    for (int slot = 0; slot < 4; ++slot) {
        service::orb_ini_game_write(mod.o(), "bdb_planet_index", std::to_string(slot), names[slot]);
        service::orb_ini_game_write(mod.o(), "planet_bdb_index", names[slot], rt::Value(static_cast<double>(slot)));
        if (slot < 3) service::orb_ini_game_write(mod.o(), "planet_owner", names[slot], "12345");
    }
    ASSERT_TRUE(e2e_chat::run_all({&mod, &pl}, [&] {
        return service::orb_ini_game_exists(pl.o(), "bdb_planet_index", "3") == 1 &&
               service::orb_ini_game_exists(pl.o(), "planet_owner", "OLDC") == 1;
    }));
    // A player without rights in rm_info: the tool neither acts nor shows.
    pl.game.room_goto(pl.ctx->rm_info);
    e2e_chat::run_all({&mod, &pl}, [] { return false; }, 20);
    EXPECT_EQ(service::orb_ini_game_exists(pl.o(), "planet_owner", "OLDA"), 1);
    EXPECT_EQ(service::orb_ini_game_exists(mod.o(), "bdb_planet_index", "0"), 1);

    mod.game.room_goto(mod.ctx->rm_info);
    for (int i = 0; i < 4; ++i) mod.frame();
    auto* tool = dynamic_cast<game::obj_delete*>(mod.game.instance_first(mod.game.kinds.find("obj_delete")));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->viewing, 3) << "slots 0, 1 and 2 removed, one per frame; the tool stays on slot 3";
    ASSERT_TRUE(e2e_chat::run_all({&mod, &pl}, [&] { return service::orb_ini_game_exists(pl.o(), "planet_owner", "OLDC") == 0; }));
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(service::orb_ini_game_exists(pl.o(), "bdb_planet_index", std::to_string(slot)), 0) << slot;
        EXPECT_EQ(service::orb_ini_game_exists(pl.o(), "planet_bdb_index", names[slot]), 0) << slot;
        EXPECT_EQ(service::orb_ini_game_exists(pl.o(), "planet_owner", names[slot]), 0) << slot;
    }
    EXPECT_EQ(service::orb_ini_game_read(pl.o(), "bdb_planet_index", "3").to_string(), "NEWD");
    EXPECT_EQ(service::orb_ini_game_exists(pl.o(), "planet_bdb_index", "NEWD"), 1);

    // rm_info as the admin sees it: the room buttons, the advert button, the tool on slot 3.
    e2e_chat::run_all({&mod, &pl}, [] { return false; }, 10);
    rt::OffscreenCanvas* shot = mod.canvas();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->save_png(screenshot_path("rm_info.png")));
    namespace S = game::side_layout;
    const int tx = static_cast<int>(S::tool_x), ty = static_cast<int>(S::tool_y);
    EXPECT_GT(count_pixels(*shot, tx, ty, tx + 80, ty + 20, whitish), 15) << "the planet name NEWD";
    EXPECT_GT(count_pixels(*shot, tx, ty + 64, tx + 20, ty + 84, whitish), 3) << "the slot number";
    const int ax = static_cast<int>(S::advert_x), ay = static_cast<int>(S::advert_y);
    EXPECT_GT(count_pixels(*shot, ax, ay, ax + S::advert_w, ay + S::advert_h,
                           [](rt::Color p) { return p.r > 180 && p.g > 100 && p.b < 90; }),
              5000) << "the orange advert button";
    EXPECT_GT(count_pixels(*shot, ax + 60, ay + 10, ax + S::advert_w, ay + S::advert_h - 10, whitish), 30)
        << "its caption";
}

TEST(E2EAdverts, AWatchedAdvertPaysFiftyGemsOnceThroughTheStandInProvider) {
    Server server{e2e_chat::kConfig};
    ASSERT_GT(server.port(), 0);
    GamePlayer p(server.port(), "watchful");
    ASSERT_TRUE(p.log_in());
    auto* ads = dynamic_cast<rt::StandinAdverts*>(p.game.platform().adverts.get());
    ASSERT_NE(ads, nullptr) << "the headless platform's stand-in provider";
    game::PlayerStore& store = *p.ctx->items.player_store;
    const double before = game::safe_ini_player_read_real(store, "status", "gems");
    p.game.room_goto(p.ctx->rm_info);
    p.frame();
    EXPECT_TRUE(ads->banner_visible()) << "the banner of the information room";
    EXPECT_EQ(ads->banner_x, (1408 - ads->banner_w) / 2);
    EXPECT_EQ(ads->banner_y, game::side_layout::banner_y);
    auto* button = dynamic_cast<game::obj_interstitial*>(p.game.instance_first(p.game.kinds.find("obj_interstitial")));
    ASSERT_NE(button, nullptr);
    // A click on the button, as a player gives it.
    p.game.input.mouse_move(game::side_layout::advert_x + 40, game::side_layout::advert_y + 30);
    p.game.input.mouse_down(rt::MouseButton::left);
    p.frame();
    p.game.input.mouse_up(rt::MouseButton::left);
    p.frame();
    ASSERT_EQ(button->loading, 1);
    // The stand-in is ready two seconds after the load; the reward follows 30 frames after the showing.
    ASSERT_TRUE(p.run_until([&] { return button->loading == 0; }, 6000));
    p.frame();
    p.frame();
    EXPECT_EQ(ads->interstitials_shown, 1);
    EXPECT_EQ(game::safe_ini_player_read_real(store, "status", "gems"), before + 50);
    EXPECT_EQ(p.ctx->globals.gems, rt::base64_encode(game::safe_ini_player_read_string(store, "status", "gems")));
    const auto* note = dynamic_cast<game::obj_notification*>(p.game.instance_first(p.game.kinds.find("obj_notification")));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, game::advert_reward_text);
    p.run_until([] { return false; }, 60);
    EXPECT_EQ(game::safe_ini_player_read_real(store, "status", "gems"), before + 50) << "one showing pays once";
    EXPECT_EQ(ads->interstitials_shown, 1);
    // Leaving the room takes the banner away.
    p.game.room_goto(p.ctx->rm_menu);
    p.frame();
    EXPECT_FALSE(ads->banner_visible());
}

} // namespace
