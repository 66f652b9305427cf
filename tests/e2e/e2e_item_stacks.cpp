// End to end, item stacks on the ground: the real server on loopback and whole games,
// headless, on one planet.
//   - B picks up a stack A dropped: B's count grows by the stack's, the count entry is
//     gone, and the stack vanishes on both clients.
//   - A and B touch a stack in the same frame: its count goes to one of them only.
#include "e2e_planet_player.h"
#include "game/planets/item_stack.h"

#include <gtest/gtest.h>

namespace {

using e2e_planets::Player;
using e2e_planets::hold_player;
using e2e_planets::run_all;
using e2e_support::Server;

const char* const dirt = "obj_block_qw";
const char* const dirt_stack = "obj_wall_qwd";

game::obj_item_stack* stack_of(Player& p) {
    return dynamic_cast<game::obj_item_stack*>(p.game.instance_first(p.game.kinds.find(dirt_stack)));
}
double held(Player& p) { return game::inventory_item_get(p.inventory(), rt::Value(dirt)); }
bool entry_known(Player& p, const std::string& key) { return p.orb().__ini_game.count("drop>" + key) > 0; }

// Two players on one planet; A drops `n` Dirt blocks at the cell (96, 96) and steps away,
// and both see the stack with its count.
struct Picnic : e2e_planets::TwoOnOnePlanet {
    Picnic() : TwoOnOnePlanet("dropper", "picker", "picnic", "PICNIC") {}
    const std::string entry = "PICNICobj_wall_qwd9696";

    void drop(double n) {
        game::inventory_item_set(a.inventory(), rt::Value(dirt), rt::Value(n + 7));
        hold_player(a, 100, 110);
        game::on_drop(a.game, a.ctx->items, rt::Value(dirt), rt::Value(n));
        ASSERT_TRUE(run_all({&a, &b}, [&] {
            return stack_of(a) && stack_of(b) && stack_of(b)->amount == rt::Value(n) && stack_of(a)->amount == rt::Value(n);
        })) << "both see the stack and its count";
        a.frames(3);
        EXPECT_NE(stack_of(a), nullptr) << "the dropper standing on its own drop does not take it back";
        hold_player(a, 400, 110);
        run_all({&a, &b}, [] { return false; }, 3);
        EXPECT_EQ(held(a), 7);
    }
};

TEST_F(Picnic, AStackPickedUpAddsItsCountAndVanishesOnBothClients) {
    drop(5);
    game::inventory_item_set(b.inventory(), rt::Value(dirt), rt::Value(100));
    hold_player(b, 100, 110);
    ASSERT_TRUE(run_all({&a, &b}, [&] { return !stack_of(a) && !stack_of(b); })) << "the stack vanishes on both";
    // The entry's deletion reaches A through the service, a round trip after B took it.
    EXPECT_TRUE(run_all({&a, &b}, [&] { return !entry_known(a, entry) && !entry_known(b, entry); }))
        << "the entry is deleted on every client";
    EXPECT_EQ(held(b), 105);
    EXPECT_EQ(held(a), 7);

    // The saved planet has no stack left: a later visitor finds none.
    ASSERT_TRUE(e2e_planets::settle({&a, &b}));
    Player c(server.port(), "visitor");
    ASSERT_TRUE(c.log_in());
    ASSERT_TRUE(c.enter("picnic"));
    EXPECT_EQ(c.cell(game::Layer::wall, 3, 3), "");
    EXPECT_EQ(stack_of(c), nullptr);
}

TEST_F(Picnic, TwoPlayersTouchingAStackInTheSameFrameGetItsCountOnce) {
    drop(5);
    game::inventory_item_set(b.inventory(), rt::Value(dirt), rt::Value(0));
    hold_player(a, 100, 110);
    hold_player(b, 100, 110);
    a.frame();
    b.frame();
    ASSERT_TRUE(stack_of(a) && stack_of(a)->claimed);
    ASSERT_TRUE(stack_of(b) && stack_of(b)->claimed) << "both touched before either heard of the other";
    ASSERT_TRUE(run_all({&a, &b}, [&] { return !stack_of(a) && !stack_of(b); }));
    EXPECT_TRUE(run_all({&a, &b}, [&] { return !entry_known(a, entry) && !entry_known(b, entry); }))
        << "the entry is deleted on every client";
    run_all({&a, &b}, [] { return false; }, 10);
    EXPECT_EQ(held(a) + held(b), 7 + 5) << "the count went to one of them only";
    EXPECT_TRUE(held(a) == 12 || held(b) == 5);
}

} // namespace
