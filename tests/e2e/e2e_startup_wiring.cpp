// End to end: the start-up wiring of the whole game. Two players start the game the way
// `planets` starts it and log in; the layout engine has started through the client, a
// peer message from A reaches B's game handler with A's id, and an item B has no slot
// for is refused with the full-inventory notification.
#include "e2e_planet_player.h"
#include "game/items/inventory_store.h"
#include "service/orb_p2p.h"
#include "ui/layout/wle_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e_planets::Player;
using e2e_planets::Server;

TEST(E2EStartUp, EngineStartedPeerMessagesReachTheGameAndAFullInventoryRefusesWithANotice) {
    Server server;
    ASSERT_GT(server.port(), 0) << "the server did not start";
    Player a(server.port(), "wire_ana"), b(server.port(), "wire_ben");
    ASSERT_TRUE(a.log_in());
    ASSERT_TRUE(b.log_in());

    // The client's initialisation ran wle_init through its hook: the engine's globals exist.
    const wle::Engine& engine = b.ctx->windows.engine;
    const wle::ConstantMap* constants = engine.constant_maps.get(engine.__constant_map);
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(constants->size(), 40u);
    EXPECT_EQ(b.ctx->windows.__xmessage_queue.size(), 0u);

    // B's game handler, wrapped to see what reaches it through the client's p2p slot.
    struct Seen {
        double id, sender;
        std::vector<rt::Value> values;
    };
    std::vector<Seen> seen;
    auto handler = b.ctx->hooks.on_p2p;
    b.ctx->hooks.on_p2p = [&](double id, double sender, const std::vector<rt::Value>& values) {
        seen.push_back({id, sender, values});
        if (handler) handler(id, sender, values);
    };
    constexpr int kUnusedKind = 99;   // a kind the game ignores, so nothing else happens
    service::orb_p2p_send(a.orb(), kUnusedKind, b.id(), {rt::Value("hello"), rt::Value(7.0)});
    ASSERT_TRUE(e2e_planets::run_all({&a, &b}, [&] { return !seen.empty(); })) << "the message reached B's game";
    EXPECT_EQ(seen[0].id, kUnusedKind);
    EXPECT_EQ(seen[0].sender, static_cast<double>(a.id())) << "stamped with A's id";
    EXPECT_EQ(seen[0].values, (std::vector<rt::Value>{rt::Value("hello"), rt::Value(7.0)}));

    // Every slot holds a kind: a new one is refused, and B is told.
    game::Inventory& inv = b.inventory();
    for (int slot = 1; slot <= 100; ++slot) {
        const std::string key = "obj_fill_" + std::to_string(slot);
        if (game::inventory_item_get(inv, rt::Value(key)) < 1) game::inventory_item_set(inv, rt::Value(key), 1.0);
    }
    const std::string refused = "obj_block_dirt";
    ASSERT_EQ(game::inventory_item_find(inv, rt::Value(refused)), 0) << "no slot left";
    game::inventory_item_set(inv, rt::Value(refused), 1.0);
    EXPECT_EQ(game::inventory_item_get(inv, rt::Value(refused)), 0) << "nothing was written";
    ASSERT_TRUE(b.run_until([&] { return b.notification() == game::inventory_full_text(refused); }, 100))
        << "shown: " << b.notification();
}

} // namespace
