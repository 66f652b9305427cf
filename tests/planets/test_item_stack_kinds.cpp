// The stack kinds beyond the four that drops make: the Wood block stack (its count under
// "obj_wall_qrd", a pick-up, no save asked), the Mars Rock stack (a count its step takes,
// no pick-up), the Yellow block stack that is only a picture; and the pending drop amount
// that the first stack without a count entry takes.
#include "planet_game.h"

#include "game/planets/item_stack.h"
#include "game/planets/planet_record.h"

#include <gtest/gtest.h>

namespace {

using planet_test::PlanetGame;

void fresh(PlanetGame& g) {
    g.play("EARTH", 0, game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet)));
    g.frame(20);   // the save after the load has run
}

game::obj_tile* lay(PlanetGame& g, const char* kind, double x, double y) {
    return game::tile_create(g.game, *game::tile_kind_by_name(kind), x, y);
}

bool has_entry(PlanetGame& g, const std::string& key) { return g.orb().__ini_game.count("drop>" + key) > 0; }
double entry(PlanetGame& g, const std::string& key) { return g.orb().__ini_game.at("drop>" + key).to_number(); }

TEST(ItemStackKinds, WoodAndMarsRockStacksKeepTheirOwnRules) {
    const struct {
        const char* kind;
        const char* entry_name;   // the count entry's name
        const char* item;         // "" for none
        bool shows_count_at_creation;
        bool picked_up;
    } cases[] = {
        {"obj_wall_qrdd", "obj_wall_qrd", "obj_block_qr", true, true},
        {"obj_wall_mud", "obj_wall_mud", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PlanetGame g;
        fresh(g);
        ASSERT_LT(g.world()->alarm[0], 0);
        game::inventory_item_set(g.inventory(), rt::Value("obj_block_qr"), rt::Value(10));
        const std::string key = std::string("EARTH") + c.entry_name + "9696";
        g.game_entry("drop", key, rt::Value(5.0));
        g.put_player(400, 110);
        auto* s = dynamic_cast<game::obj_item_stack*>(lay(g, c.kind, 96, 96));
        ASSERT_NE(s, nullptr) << "a stack";
        EXPECT_LT(g.world()->alarm[0], 0) << "it asks for no save";
        EXPECT_EQ(s->amount, c.shows_count_at_creation ? rt::Value(5.0) : rt::Value("")) << "the count at creation";
        g.frame();
        EXPECT_EQ(s->amount, rt::Value(5.0)) << "its step reads the count";
        g.put_player(100, 110);
        g.frame();
        EXPECT_EQ(s->claimed, c.picked_up);
        if (c.picked_up) {
            EXPECT_TRUE(game::item_stack_on_removal(g.game, PlanetGame::own_id, {rt::Value(s->code)}));
            EXPECT_EQ(game::inventory_item_get(g.inventory(), rt::Value(c.item)), 15);
            EXPECT_FALSE(has_entry(g, key));
        } else {
            EXPECT_TRUE(has_entry(g, key));
        }
    }
    PlanetGame g;
    fresh(g);
    EXPECT_EQ(dynamic_cast<game::obj_item_stack*>(lay(g, "obj_wall_qud", 96, 96)), nullptr)
        << "the Yellow block stack has no behaviour of its own";
    EXPECT_EQ(game::stack_kind_for_item("obj_block_qr"), nullptr) << "no drop makes a Wood block stack";
}

TEST(ItemStackKinds, ThePendingDropAmountGoesToTheFirstStackWithoutACount) {
    PlanetGame g;
    fresh(g);
    g.put_player(400, 110);
    double& pending = g.ctx->globals.amount;
    g.game_entry("drop", "EARTHobj_wall_qwd9696", rt::Value(2.0));
    pending = 4;
    lay(g, "obj_wall_qwd", 96, 96);
    EXPECT_EQ(entry(g, "EARTHobj_wall_qwd9696"), 2) << "a stack with a count keeps it";
    EXPECT_EQ(pending, 4);
    auto* taker = dynamic_cast<game::obj_item_stack*>(lay(g, "obj_wall_qed", 160, 96));
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(entry(g, "EARTHobj_wall_qed16096"), 4) << "the first stack without a count takes it";
    EXPECT_EQ(taker->amount, rt::Value(4.0));
    EXPECT_EQ(pending, 0);
    auto* none = dynamic_cast<game::obj_item_stack*>(lay(g, "obj_wall_qtd", 224, 96));
    EXPECT_FALSE(has_entry(g, "EARTHobj_wall_qtd22496")) << "nothing pending, no entry";
    EXPECT_EQ(none->amount, rt::Value(""));
    g.game.instance_destroy(none->id);
    // The Mars Rock stack takes it in its step, not at its creation.
    pending = 6;
    auto* mars = dynamic_cast<game::obj_item_stack*>(lay(g, "obj_wall_mud", 288, 96));
    EXPECT_FALSE(has_entry(g, "EARTHobj_wall_mud28896"));
    EXPECT_EQ(pending, 6);
    g.frame();
    EXPECT_EQ(entry(g, "EARTHobj_wall_mud28896"), 6);
    EXPECT_EQ(mars->amount, rt::Value(6.0));
    EXPECT_EQ(pending, 0);
    // A stack whose entry went takes the next pending amount in its step.
    g.orb().__ini_game.erase("drop>EARTHobj_wall_qwd9696");
    pending = 9;
    g.frame();
    EXPECT_EQ(entry(g, "EARTHobj_wall_qwd9696"), 9);
    EXPECT_EQ(pending, 0);
}

}   // namespace
