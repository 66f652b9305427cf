// Picking up item stacks: a touch claims the stack with a removal message; the first
// removal of its code that comes back decides who gets the count (this client only for
// its own claim), deletes the entry and removes every tile carrying the code; a stack
// that appears under the player waits until the player has left it; a stack's creation
// asks for a save.
#include "planet_game.h"

#include "game/planets/item_stack.h"
#include "game/planets/planet_record.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/chat/peer_kinds.h"

#include <gtest/gtest.h>

namespace {

using planet_test::PlanetGame;

std::vector<uint8_t> fresh_planet() {
    return game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet));
}

game::obj_item_stack* stack_at(PlanetGame& g, const char* kind) {
    return dynamic_cast<game::obj_item_stack*>(g.game.instance_first(g.game.kinds.find(kind)));
}

// A stack of the kind at (96, 96) with its entry (none for a negative count), the player
// standing away from it.
game::obj_item_stack* lay_stack(PlanetGame& g, const char* kind, double count) {
    if (count >= 0) g.game_entry("drop", std::string("EARTH") + kind + "9696", rt::Value(count));
    g.put_player(400, 110);
    game::tile_create(g.game, *game::tile_kind_by_name(kind), 96, 96);
    g.frame();
    return stack_at(g, kind);
}

TEST(ItemStackPickUp, TheFirstRemovalThatComesBackDecidesWhoGetsTheCount) {
    const struct {
        const char* what;
        const char* kind;
        const char* item;
        double entry;   // -1: no entry
        bool touched;   // this client touched it first (its claim is out)
        bool own_first;   // the first removal to come back is this client's
        double after;   // held after, from 100
        bool entry_left;
    } cases[] = {
        {"own claim, Dirt block stack of 5", "obj_wall_qwd", "obj_block_qw", 5, true, true, 105, false},
        {"own claim, Green block stack", "obj_wall_qyd", "obj_block_qy", 7, true, true, 107, false},
        {"own claim, no entry", "obj_wall_qed", "obj_block_qe", -1, true, true, 100, false},
        {"another player's claim came first", "obj_wall_qwd", "obj_block_qw", 5, true, false, 100, true},
        {"another player's pick-up, not touched here", "obj_wall_qtd", "obj_block_qt", 5, false, false, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        game::inventory_item_set(g.inventory(), rt::Value(c.item), rt::Value(100));
        game::obj_item_stack* s = lay_stack(g, c.kind, c.entry);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->claimed) << "nobody on it";
        if (c.touched) {
            g.put_player(100, 110);
            g.frame();
            EXPECT_TRUE(s->claimed);
            EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value(c.item)), 100) << "nothing before the echo";
        }
        const std::string code = s->code;
        const int64_t sender = c.own_first ? PlanetGame::own_id : PlanetGame::own_id + 1;
        EXPECT_TRUE(game::item_stack_on_removal(g.game, sender, {rt::Value(code)}));
        EXPECT_FALSE(game::item_stack_on_removal(g.game, PlanetGame::own_id, {rt::Value(code)}))
            << "a later removal of the code finds no stack";
        g.frame(2);
        EXPECT_EQ(stack_at(g, c.kind), nullptr);
        EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value(c.item)), c.after);
        const std::string key = std::string("drop>EARTH") + c.kind + "9696";
        EXPECT_EQ(g.orb().__ini_game.count(key) > 0, c.entry_left && c.entry >= 0);
    }
}

TEST(ItemStackPickUp, TheEntryKeyIsPlanetNameKindAndPosition) {
    EXPECT_EQ(game::stack_entry_key("HOME", "obj_wall_qwd", 64, 736), "HOMEobj_wall_qwd64736");
    PlanetGame g;
    g.play("HOME", 0, fresh_planet());
    g.game_entry("drop", "HOMEobj_wall_qwd64736", rt::Value(3.0));
    g.put_player(400, 110);
    game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_qwd"), 64, 736);
    g.frame();
    game::obj_item_stack* s = stack_at(g, "obj_wall_qwd");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->amount, rt::Value(3.0));
    EXPECT_EQ(s->code, "wall_x64y736");
}

TEST(ItemStackPickUp, APickUpRemovesEveryTileCarryingTheCodeWhenTheSenderMayBuild) {
    const struct {
        const char* what;
        const char* owner;   // the planet's owner, "" for none
        bool chest_left;
    } cases[] = {
        {"a sender with access: the chest on the cell goes too", "", false},
        {"a sender without access: the stack alone", "99", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g(true);   // the other tiles go at their draw
        g.play("EARTH", 0, fresh_planet());
        game::obj_item_stack* s = lay_stack(g, "obj_wall_qwd", 2);
        ASSERT_NE(s, nullptr);
        const std::string code = s->code;
        game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_c0"), 96, 96);   // a chest: prefix "wall_"
        g.frame();
        ASSERT_EQ(g.game.instance_number(g.game.kinds.find("obj_wall_c0")), 1);
        g.world()->planet_owner = c.owner;
        game::on_p2p(*g.ctx, game::p2p_block_destroy, PlanetGame::own_id + 1, 0, {rt::Value(code)});
        g.frame(4);
        EXPECT_EQ(stack_at(g, "obj_wall_qwd"), nullptr);
        EXPECT_EQ(g.game.instance_number(g.game.kinds.find("obj_wall_c0")), c.chest_left ? 1 : 0);
    }
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    EXPECT_FALSE(game::item_stack_on_removal(g.game, PlanetGame::own_id, {rt::Value("wall_x0y0")}))
        << "a code no stack carries is left to the other tiles";
}

TEST(ItemStackPickUp, AStackAppearingUnderThePlayerWaitsUntilThePlayerLeftIt) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    g.game_entry("drop", "EARTHobj_wall_qwd9696", rt::Value(4.0));
    ASSERT_NE(g.put_player(100, 110), nullptr);
    game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_qwd"), 96, 96);
    g.frame(5);
    game::obj_item_stack* s = stack_at(g, "obj_wall_qwd");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->claimed) << "the dropper stands on its own drop";
    g.put_player(400, 110);
    g.frame();
    EXPECT_FALSE(s->claimed);
    g.put_player(100, 110);
    g.frame();
    EXPECT_TRUE(s->claimed) << "back on it after leaving";
}

TEST(ItemStackPickUp, ACreatedStackArmsTheSaveTimer) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    g.frame(20);
    ASSERT_LT(g.world()->alarm[0], 0);
    g.put_player(400, 110);
    game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_qed"), 96, 96);
    EXPECT_EQ(g.world()->alarm[0], game::save_after_placement);
}

} // namespace
