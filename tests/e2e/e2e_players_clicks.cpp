// End to end: the clicks on an avatar. Alice and Bob stand on one planet; Alice's clicks
// on Bob's avatar in her game (the info panel opened with the editing tool, its friend and
// trade zones, a PvP hit) reach Bob's game as the peer messages they stand for, from
// Alice, with her arguments, and Bob's game acts on them.
#include "e2e_planet_player.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/avatars/obj_other_player.h"
#include "game/players/avatars/obj_player.h"
#include "game/players/chat/peer_names.h"
#include "runtime/app_runner.h"
#include "service/orb_others.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using e2e_planets::Player;
using e2e_planets::clicks::avatar_of;
using e2e_planets::clicks::click;
using e2e_planets::clicks::has_line;
using e2e_planets::clicks::me;
using e2e_planets::run_all;
using e2e_support::Server;

struct Received {
    int kind;
    int64_t sender;
    std::vector<rt::Value> values;
};

TEST(E2EAvatarClicks, FriendTradeAndPvpClicksReachTheOtherGameAsTheirPeerMessages) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "alice");
    rt::HeadlessRunner canvas_a(a.game);
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(a.create_and_enter("clicks"));
    Player b(server.port(), "bob");
    rt::HeadlessRunner canvas_b(b.game);
    ASSERT_TRUE(b.log_in());
    ASSERT_TRUE(b.enter("clicks"));
    // Bob a little to the right of Alice, both on the ground.
    ASSERT_TRUE(e2e_planets::clicks::side_by_side(a, b)) << "Alice's game shows Bob's avatar";

    // Bob's game records what reaches it after its own handler; its trade window is this
    // recorder (the game's trade window hooks in here).
    std::vector<Received> got;
    b.ctx->hooks.on_p2p = [&](double kind, double sender, const std::vector<rt::Value>& values) {
        got.push_back({static_cast<int>(kind), static_cast<int64_t>(sender), values});
    };
    int64_t trade_partner = -1;
    b.ctx->social.hooks.trade_partner = [&] { return trade_partner; };
    b.ctx->social.hooks.trade_open = [&](int64_t partner) { trade_partner = partner; };
    auto received = [&](int kind) {
        return static_cast<int>(std::count_if(got.begin(), got.end(), [kind](const Received& r) { return r.kind == kind; }));
    };
    auto last = [&](int kind) {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->kind == kind) return *it;
        return Received{};
    };

    game::obj_other_player* bob = avatar_of(a, b);
    ASSERT_NE(bob, nullptr);
    const std::string bob_name = bob->username, alice_name = service::orb_self_name(a.orb());
    ASSERT_FALSE(bob_name.empty());

    // 1. With the editing tool a click on the figure opens the panel; its release lies in
    // the friend zone, so the friend request goes out at once.
    a.select("editing_tool");
    click(a, bob->x + 16, bob->y + 16);
    EXPECT_EQ(bob->show_info, 1) << "the info panel is open";
    EXPECT_TRUE(has_line(a, "Sending friend request to `2" + bob_name + "`1...")) << "Alice's chat";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return received(15) == 1; })) << "Bob's game got the friend request";
    {
        const Received r = last(15);
        EXPECT_EQ(r.sender, a.id());
        ASSERT_EQ(r.values.size(), 2u);
        EXPECT_EQ(r.values[0].to_string(), bob_name);
        EXPECT_EQ(r.values[1].to_string(), alice_name);
    }
    EXPECT_TRUE(has_line(b, "`2" + alice_name + " `1wants to be your friend")) << "Bob's game acted on it";
    EXPECT_EQ(b.ctx->globals.friend_, game::name_key(rt::Value(alice_name))) << "the request Bob can accept";
    EXPECT_TRUE(run_all({&a, &b}, [&] { return has_line(a, "Friend request sent to `2"); }))
        << "Bob's answer came back to Alice";
    EXPECT_EQ(received(11), 0) << "the figure lies outside the trade zone";

    // 2. A release in the trade zone of the open panel asks Bob to trade.
    click(a, bob->x, bob->y - 50);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return received(11) == 1; })) << "Bob's game got the trade request";
    {
        const Received r = last(11);
        EXPECT_EQ(r.sender, a.id());
        ASSERT_EQ(r.values.size(), 1u);
        EXPECT_EQ(r.values[0].to_string(), bob_name);
    }
    EXPECT_EQ(trade_partner, a.id()) << "Bob's game opened a trade with Alice";
    run_all({&a, &b}, [] { return false; }, 10);
    EXPECT_EQ(received(15), 1) << "the trade zone sends no friend request";

    // 3. With PvP on and Alice in another team than Bob, a click on the figure hits him.
    bob->show_info = 0;
    a.select("break_tool");
    a.ctx->globals.pvp = 1;
    b.ctx->globals.pvp = 1;
    me(a)->set("team", "red");
    const double health = me(b)->get("player_health").to_number();
    const auto has_xp = [&] { return service::orb_ini_player_exists(a.orb(), rt::Value("status"), rt::Value("xp")) == 1; };
    ASSERT_FALSE(has_xp()) << "Alice has not broken or placed anything yet";
    click(a, bob->x + 16, bob->y + 16);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return received(24) == 1; })) << "Bob's game got the hit";
    const Received hit = last(24);
    EXPECT_EQ(hit.sender, a.id());
    ASSERT_EQ(hit.values.size(), 2u);
    const double damage = hit.values[0].to_number();
    EXPECT_GE(damage, 0);
    EXPECT_LE(damage, 10);
    EXPECT_EQ(hit.values[1].to_string(), alice_name);
    EXPECT_TRUE(has_line(b, "`2" + alice_name + " `1hits you with `2" + rt::format_number(damage)))
        << "Bob's game acted on it";
    EXPECT_DOUBLE_EQ(me(b)->get("player_health").to_number(), health - damage);
    EXPECT_TRUE(has_xp()) << "the hit gave Alice experience (on_level, up to 3)";
    EXPECT_EQ(received(15), 1) << "with the panel closed, the release sends nothing";
    EXPECT_EQ(received(11), 1);
}

} // namespace
