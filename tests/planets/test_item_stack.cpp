// Items on a planet: a hand naming an item held 0 times places nothing; dropping items
// leaves a stack (its refusals, the count entry every client reads, the placement message
// that makes every client create the stack, a second drop joining the stack); the stack
// bobs, shows its count and is stored in the planet's wall layer.
#include "planet_game.h"

#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/items/item_actions.h"
#include "game/planets/item_stack.h"
#include "runtime/recording_canvas.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

#include <gtest/gtest.h>

namespace {

using game::Layer;
using planet_test::PlanetGame;

std::vector<uint8_t> fresh_planet() {
    return game::encode_planet_record(game::planet_template(game::PlanetTemplate::planet));
}

// Peer messages sent so far (every frame after the special first one).
int sent_p2p(PlanetGame& g) {
    int n = 0;
    size_t pos = 0;
    const auto& b = g.sockets->bytes;
    bool special = true;
    while (pos < b.size()) {
        wire::FrameView f;
        const std::span<const uint8_t> rest(b.data() + pos, b.size() - pos);
        const auto st = special ? wire::peek_special_frame(rest, 256, f) : wire::peek_frame(rest, 1u << 21, f);
        if (st != wire::FrameStatus::complete) break;
        if (!special && f.id == wire::msg_p2p) ++n;
        special = false;
        pos += f.total;
    }
    return n;
}

// Puts the local player at a room point (a stand-in where the game has no obj_player kind).
rt::Instance* put_player(PlanetGame& g, double x, double y) {
    struct Stand : rt::Instance {};
    rt::KindIndex k = g.game.kinds.find("obj_player");
    if (k == rt::kind_none) k = g.game.kinds.add<Stand>("obj_player");
    rt::Instance* p = g.game.instance_first(k);
    if (!p) p = g.game.instance_create(x, y, k);
    p->x = x;
    p->y = y;
    // The local player eases towards its physics position and falls: hold it where it is put.
    p->set("target_x", rt::Value(x));
    p->set("target_y", rt::Value(y));
    g.ctx->globals.noclip = 1;
    return p;
}

// Removes the local player that entering the planet created.
void remove_player(PlanetGame& g) {
    const rt::KindIndex k = g.game.kinds.find("obj_player");
    if (k != rt::kind_none) g.game.with(k, [&](rt::Instance& p) { g.game.instance_destroy(p.id); });
}

double held(PlanetGame& g, const char* key) { return game::inventory_item_get(g.inventory(), rt::Value(key)); }
void drop(PlanetGame& g, const char* key, const rt::Value& n) {
    game::on_drop(g.game, g.ctx->items, rt::Value(key), n);
}

TEST(ItemsOnPlanets, AHandNamingAnItemHeldZeroTimesPlacesNothing) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    g.select("obj_block_qw");   // named in the hand, none held
    g.frame();
    ASSERT_EQ(g.world()->building, 1);
    const int before = sent_p2p(g);
    g.game.input.mouse_x = 100;
    g.game.input.mouse_y = 110;
    g.world()->on_mouse_pressed(rt::MouseButton::left);
    g.frame();
    EXPECT_EQ(sent_p2p(g), before);
    EXPECT_EQ(g.held(), "break_tool");
    EXPECT_EQ(g.world()->building, 0);
}

TEST(ItemsOnPlanets, TheBuildGridFollowsTheItemClickedInTheDrawer) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::inventory_item_set(g.inventory(), rt::Value("break_tool"), rt::Value(1));
    game::inventory_item_set(g.inventory(), rt::Value("obj_block_qw"), rt::Value(4));
    game::inventory_item_set(g.inventory(), rt::Value("santahat"), rt::Value(1));
    game::obj_inventory* d = game::inventory_drawer(g.game);
    ASSERT_NE(d, nullptr) << "the play room holds a drawer";
    const struct {
        int slot;
        int building;
    } clicks[] = {{2, 1}, {3, 0}, {2, 1}, {1, 0}, {9, 0}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.slot);
        d->release_at(d->posX + 64 * ((c.slot - 1) % 8) + 8, d->posY + 8 + 64 * ((c.slot - 1) / 8));
        g.frame();
        EXPECT_EQ(g.world()->building, c.building);
    }
}

TEST(ItemsOnPlanets, APressOnTheDrawerIsNoPlacementBehindIt) {
    const struct {
        const char* what;
        double drawer_y;   // the handle
        double gui_x, gui_y;
        bool placed;
    } cases[] = {
        {"a cell of the raised drawer", 80, 500, 300, false},
        {"a button of the raised drawer", 80, 950, 160, false},
        {"the handle", 80, 704, 70, false},
        {"beside the raised drawer", 80, 200, 300, true},
        {"above the lowered drawer", 704, 500, 300, true},
        {"the lowered drawer's visible band", 704, 500, 770, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        g.play("EARTH", 0, fresh_planet());
        game::inventory_item_set(g.inventory(), rt::Value("obj_block_qw"), rt::Value(4));
        g.select("obj_block_qw");
        game::inventory_drawer(g.game)->dragPosY = c.drawer_y;
        g.frame();
        const int before = sent_p2p(g);
        g.game.input.mouse_x = 100;   // the room point under the pointer: the cell at (96, 96)
        g.game.input.mouse_y = 110;
        g.game.input.gui_mouse_x = c.gui_x;
        g.game.input.gui_mouse_y = c.gui_y;
        g.world()->on_mouse_pressed(rt::MouseButton::left);
        g.frame();   // the frame's sends go out at its end
        EXPECT_EQ(sent_p2p(g) > before, c.placed);
        EXPECT_EQ(held(g, "obj_block_qw"), c.placed ? 3 : 4);
    }
}

TEST(ItemsOnPlanets, DropRefusals) {
    const struct {
        const char* what;
        const char* key;
        double held;
        rt::Value n;
        bool on_planet, with_player;
        const char* wall;   // a wall already on the player's cell, or ""
        const char* line;
    } cases[] = {
        {"none", "obj_block_qw", 5, 0, true, true, "", "You can not drop 0 items"},
        {"negative", "obj_block_qw", 5, -3, true, true, "", "You can not drop 0 items"},
        {"a fraction", "obj_block_qw", 5, 2.5, true, true, "", "You can not drop 0 items"},
        {"more than held", "obj_block_qw", 5, 6, true, true, "", "You can not drop less than you have"},
        {"an item no stack holds", "obj_block_wf", 5, 1, true, true, "", "You can not drop this"},
        {"off a planet", "obj_block_qw", 5, 1, false, false, "", "You can not drop here"},
        {"without a player", "obj_block_qw", 5, 1, true, false, "", "You can not drop here"},
        {"onto another wall", "obj_block_qw", 5, 1, true, true, "obj_wall_q0", "You can not drop here"},
        {"onto a block", "obj_block_qw", 5, 1, true, true, "obj_block_qe", "You can not drop here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanetGame g;
        if (c.on_planet) g.play("EARTH", 0, fresh_planet());
        game::inventory_item_set(g.inventory(), rt::Value(c.key), rt::Value(c.held));
        if (c.with_player) put_player(g, 100, 110);
        else remove_player(g);
        if (*c.wall) game::tile_create(g.game, *game::tile_kind_by_name(c.wall), 96, 96);
        const int before = sent_p2p(g);
        g.chat.clear();
        drop(g, c.key, c.n);
        g.frame();
        EXPECT_EQ(held(g, c.key), c.held);
        ASSERT_FALSE(g.chat.empty());
        EXPECT_EQ(g.chat.back(), c.line);
        EXPECT_EQ(sent_p2p(g), before);
        EXPECT_EQ(g.orb().__ini_game.count("drop>EARTHobj_wall_qwd9696"), 0u);
    }
}

TEST(ItemsOnPlanets, ADropWritesTheCountAndAnnouncesTheStackWhichTheEchoCreates) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::inventory_item_set(g.inventory(), rt::Value("obj_block_qw"), rt::Value(20));
    put_player(g, 100, 110);   // the cell at (96, 96)
    const int before = sent_p2p(g);
    g.chat.clear();
    drop(g, "obj_block_qw", 5);
    g.frame();
    EXPECT_EQ(held(g, "obj_block_qw"), 15);
    EXPECT_EQ(g.orb().__ini_game.at("drop>EARTHobj_wall_qwd9696"), rt::Value(5.0));
    EXPECT_EQ(sent_p2p(g), before + 1);
    EXPECT_EQ(g.world()->alarm[0], game::save_after_placement - 1);
    EXPECT_TRUE(g.chat.empty());

    // The placement message comes back: the stack stands on the cell with its count.
    const double number = game::block_index("obj_wall_qwd");
    ASSERT_TRUE(game::world_on_place(g.game, PlanetGame::own_id, {rt::Value("96"), rt::Value("96"), rt::Value(number)}));
    g.frame();
    auto* stack = dynamic_cast<game::obj_item_stack*>(g.game.instance_first(g.game.kinds.find("obj_wall_qwd")));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->item, "obj_block_qw");
    EXPECT_EQ(stack->amount, rt::Value(5.0));
    EXPECT_EQ(stack->code, "wall_x96y96");
    EXPECT_EQ(g.cell(Layer::wall, 3, 3), "obj_wall_qwd") << "a save stores the stack with the walls";

    // A second drop on the same cell joins the stack: the count grows, no second stack is announced.
    put_player(g, 100, 110);
    drop(g, "obj_block_qw", 3);
    g.frame();
    EXPECT_EQ(held(g, "obj_block_qw"), 12);
    EXPECT_EQ(sent_p2p(g), before + 1);
    EXPECT_EQ(stack->amount, rt::Value(8.0));

    // Drawn: the item's icon at 16 × 16 over the cell, the count beside it.
    rt::RecordingCanvas canvas;
    g.game.set_canvas(&canvas);
    g.frame();
    g.game.set_canvas(nullptr);
    bool icon = false, count = false;
    for (const rt::DrawCall* c : canvas.of(rt::DrawCall::Op::sprite_stretched))
        if (c->args[0] == 104 && c->args[2] == 16 && c->args[3] == 16 &&
            c->sprite == game::item_icon_for("obj_block_qw", game::icon_inventory))
            icon = true;
    for (const rt::DrawCall* c : canvas.of(rt::DrawCall::Op::text))
        if (c->text == "8" && c->args[0] == 116) count = true;
    EXPECT_TRUE(icon);
    EXPECT_TRUE(count);
}

TEST(ItemsOnPlanets, AStackBobsTwoPixelsEachWayOverThirtyTwoFrames) {
    PlanetGame g;
    g.play("EARTH", 0, fresh_planet());
    game::tile_create(g.game, *game::tile_kind_by_name("obj_wall_qed"), 96, 96);
    auto* stack = dynamic_cast<game::obj_item_stack*>(g.game.instance_first(g.game.kinds.find("obj_wall_qed")));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->amount, rt::Value("")) << "no entry, no count";
    std::vector<double> seen;
    for (int i = 0; i < 32; ++i) {
        g.frame();
        if (i % 4 == 0) seen.push_back(stack->float_);
    }
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 1, 0, -1, -2, -1}));
}

TEST(ItemsInTheGame, AnExchangeWithNoRoomForItsGiftTellsThePlayer) {
    PlanetGame g;
    for (int i = 1; i <= 99; ++i)
        game::inventory_item_set(g.inventory(), rt::Value("filler" + std::to_string(i)), rt::Value(1));
    game::inventory_item_set(g.inventory(), rt::Value("obj_block_qj"), rt::Value(50));
    g.notes.clear();
    game::on_use(g.ctx->items, rt::Value("obj_block_qj"));
    EXPECT_EQ(held(g, "obj_block_qj"), 50);
    EXPECT_EQ(g.notes, std::vector<std::string>{game::inventory_full_text("obj_block_qc")});
}

} // namespace
