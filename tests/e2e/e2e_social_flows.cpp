// End to end, social flows that run through several games to their end against the real
// server: a friendship asked with the friend button of an avatar and accepted with
// /friend, seen by both in their friends rooms (screenshot); a moderator's /modset and
// /give adding their items in the game as it is registered for play; temporary build
// access known to every client on the planet, a later entrant included, until taken back.
#include "../support/pixel_count.h"
#include "../support/screenshot_path.h"
#include "e2e_planet_player.h"
#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"
#include "game/planets/obj_world.h"
#include "game/players/social/friends.h"
#include "game/players/social/obj_friends.h"
#include "game/players/menus/side_rooms.h"
#include "runtime/app_runner.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using e2e_planets::Player;
using e2e_planets::run_all;
using e2e_planets::clicks::avatar_of;
using e2e_planets::clicks::click;
using e2e_planets::clicks::has_line;
using e2e_planets::clicks::me;
using e2e_planets::clicks::type;
using e2e_support::Server;
using test_support::screenshot_path;

// How many of the player's friend places hold the id (as text).
int places_holding(Player& p, int64_t id) {
    int n = 0;
    for (int row = 1; row <= game::friend_places; ++row) n += game::friend_entry(p.orb(), row) == std::to_string(id) ? 1 : 0;
    return n;
}

TEST(E2ESocialFlows, TheAvatarsFriendButtonThenFriendMakesBothFriendsAndBothFriendsRoomsShowIt) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "alice");
    rt::HeadlessRunner canvas_a(a.game);
    ASSERT_TRUE(a.register_and_log_in());
    ASSERT_TRUE(a.create_and_enter("BUDDIES"));
    Player b(server.port(), "bobby");
    ASSERT_TRUE(b.register_and_log_in());
    ASSERT_TRUE(b.enter("BUDDIES"));
    ASSERT_TRUE(e2e_planets::clicks::side_by_side(a, b)) << "Alice's game shows Bob's avatar";

    // Alice opens Bob's info panel with the editing tool; the release in its friend zone asks.
    game::obj_other_player* bob = avatar_of(a, b);
    ASSERT_NE(bob, nullptr);
    a.select("editing_tool");
    click(a, bob->x + 16, bob->y + 16);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.ctx->globals.friend_ == "alice"; })) << "Bob's game keeps the request";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return has_line(a, "Friend request sent to `2bobby`1!"); }));

    // Bob accepts with /friend: both are told, and each keeps the other.
    type(b, "/friend alice");
    ASSERT_TRUE(run_all({&a, &b}, [&] {
        return has_line(a, "You are now friends with `2bobby`1!") && has_line(b, "You are now friends with `2alice`1!") &&
               places_holding(a, b.id()) == 1 && places_holding(b, a.id()) == 1;
    })) << "the friendship reached its end on both sides";
    EXPECT_EQ(b.ctx->globals.friend_, "") << "the request is used up";

    // Alice opens her friends room while Bob plays on: Bob is listed, on the planet.
    a.game.room_goto(a.ctx->rm_friends);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return game::obj_friends_find(a.game) != nullptr; }));
    game::obj_friends* list_a = game::obj_friends_find(a.game);
    EXPECT_EQ(list_a->friends["1"], "bobby");
    ASSERT_TRUE(run_all({&a, &b}, [&] { return list_a->status["1"] == "in `2BUDDIES"; })) << list_a->status["1"];
    // Long enough for the notifications to slide away from the picture.
    run_all({&a, &b}, [] { return false; }, 200);
    ASSERT_TRUE(canvas_a.canvas().save_png(screenshot_path("rm_friends_after_avatar_button.png")));
    namespace S = game::side_layout;
    const int row_x = static_cast<int>(S::friends_x), row_y = static_cast<int>(S::friends_y) + 48;
    const int white = test_support::count_pixels(canvas_a.canvas(), row_x + 16, row_y, row_x + 140, row_y + 16,
                                                 [](rt::Color p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    EXPECT_GT(white, 20) << "Bob's name is drawn in the first row";

    // Bob opens his: Alice is listed.
    b.game.room_goto(b.ctx->rm_friends);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return game::obj_friends_find(b.game) != nullptr; }));
    EXPECT_EQ(game::obj_friends_find(b.game)->friends["1"], "alice");
}

TEST(E2ESocialFlows, AModeratorsModsetAndGiveAddTheirItemsAndOthersGetNothing) {
    Server server{"[accounts]\nhash_iterations = 1000\n[rights]\nTL_moderator = 1\n"};
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player m(server.port(), "moderator", "[game]\nprivileged_owners = moderator\n");
    ASSERT_TRUE(m.register_and_log_in());
    ASSERT_TRUE(m.create_and_enter("MODLAND"));
    Player p(server.port(), "patricia");
    ASSERT_TRUE(p.register_and_log_in());
    ASSERT_TRUE(p.enter("MODLAND"));
    ASSERT_TRUE(run_all({&m, &p}, [&] { return me(m) && me(p); }));
    ASSERT_GT(service::orb_self_admin_rights(m.orb()), 0);

    auto held = [](Player& who, const char* key) { return game::inventory_item_get(who.inventory(), rt::Value(key)); };
    type(m, "/modset");
    type(m, "/modset");
    for (const char* key : {"police_shirt", "police_pants", "police_shoes", "police_hat"})
        EXPECT_EQ(held(m, key), 2) << key << ": one for each /modset";
    type(m, "/give snowball");
    EXPECT_EQ(held(m, "snowball"), 100);
    type(m, "/give no_such_item");
    EXPECT_EQ(held(m, "no_such_item"), 0) << "a key that names no item takes no slot";

    // A player without rights is told the command is unknown and gets nothing.
    type(p, "/modset");
    type(p, "/give snowball");
    EXPECT_EQ(held(p, "police_hat"), 0);
    EXPECT_EQ(held(p, "snowball"), 0);
    EXPECT_TRUE(has_line(p, "Unknown chat command"));
}

TEST(E2ESocialFlows, AccessCountsOnEveryClientLateEntrantsIncludedUntilItIsTakenBack) {
    using game::Layer;
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "owner"), b(server.port(), "builder");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("GRANTS"));
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(b.enter("GRANTS"));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return me(a) && me(b) && avatar_of(a, b) && avatar_of(b, a); }));
    const std::string a_id = std::to_string(a.id());
    a.hold("obj_block_qj", 1);
    a.press_world(100, 100);   // the lock at (96, 96): the planet is A's
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.world()->planet_owner == a_id && b.ctx->globals.access == 0; }));

    a.ctx->globals.allowed = 1;
    type(a, "/access builder");
    ASSERT_TRUE(run_all({&a, &b}, [&] { return has_line(b, "You received temporary access to the lock!"); }));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return b.ctx->globals.access == 1; }));
    ASSERT_TRUE(run_all({&a, &b}, [&] { return has_line(a, "`1Gave `2builder`1's temporary access to the lock."); }));

    // C enters after the grant; B builds: the tile stands on all three clients.
    Player c(server.port(), "latecomer");
    ASSERT_TRUE(c.log_in());
    // The grant made the owner save: C enters while the others play on.
    ASSERT_TRUE(e2e_planets::enter_among(c, "GRANTS", {&a, &b}));
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return me(c) && avatar_of(c, b) && avatar_of(b, c); }));
    EXPECT_EQ(c.world()->planet_owner, a_id);
    b.hold("obj_block_qw", 3);
    b.press_world(164, 100);   // the cell at (160, 96)
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] {
        return a.cell(Layer::block, 5, 3) == "obj_block_qw" && b.cell(Layer::block, 5, 3) == "obj_block_qw" &&
               c.cell(Layer::block, 5, 3) == "obj_block_qw";
    })) << "the granted builder's tile on the owner's, the builder's and the latecomer's clients";

    // Saved: a fourth player reads it from the record.
    ASSERT_TRUE(e2e_planets::settle({&a, &b, &c}));
    {
        Player d(server.port(), "reader");
        ASSERT_TRUE(d.log_in());
        ASSERT_TRUE(d.enter("GRANTS"));
        EXPECT_EQ(d.cell(Layer::block, 5, 3), "obj_block_qw") << "in the record";
    }

    // The second /access takes the grant back on every client, the latecomer's included:
    // the builder cannot build, and a placement sent past its own client is refused.
    type(a, "/access builder");
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return has_line(b, "Your access to the lock was removed!"); }));
    ASSERT_TRUE(run_all({&a, &b, &c}, [&] { return b.ctx->globals.access == 0; }));
    const int tiles_a = a.tiles(), tiles_c = c.tiles();
    b.hold("obj_block_qw", 3);
    b.press_world(228, 100);   // the cell at (224, 96)
    const double block = game::block_index("obj_block_qw");
    service::orb_p2p_send(b.orb(), 1, service::p2p_target_session, {rt::Value("256"), rt::Value("96"), block});
    run_all({&a, &b, &c}, [] { return false; }, 40);
    EXPECT_EQ(b.cell(Layer::block, 7, 3), "") << "the builder's own client refuses";
    EXPECT_EQ(a.tiles(), tiles_a) << "the owner's client refuses";
    EXPECT_EQ(c.tiles(), tiles_c) << "the latecomer's client refuses";
    EXPECT_EQ(c.cell(Layer::block, 8, 3), "");
}

} // namespace
