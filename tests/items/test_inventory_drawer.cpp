// The inventory drawer: its start state, the handle's slide and clamps, cell and button
// hits (borders, empty cells), the title timer, Use and Delete through the drawer with the
// typed count, the two blasts, the hand falling back to the breaking tool when its item
// runs out, and what a frame draws (selection, counts, worn ticks, title).
#include "tests/items/items_fixture.h"

#include "game/items/drawer_art.h"
#include "game/items/item_icons.h"
#include "runtime/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

using items_test::ItemsGame;

class Drawer : public ::testing::Test {
protected:
    void SetUp() override {
        g.give("break_tool", 1);
        g.give("editing_tool", 1);
        g.start();
    }
    // Raises the drawer fully, so every cell is on the screen.
    void raise() {
        g.drawer().dragPosY = 80;
        g.game.frame();
    }
    ItemsGame g;
};

TEST_F(Drawer, StartsLoweredWithTheBreakingToolInHand) {
    const game::obj_inventory& d = g.drawer();
    EXPECT_EQ(d.dragPosX, 704);
    EXPECT_EQ(d.dragPosY, 704);
    EXPECT_EQ(d.posX, 384);
    EXPECT_EQ(d.posY, 752) << "the grid follows the handle from the first frame";
    EXPECT_EQ(d.selection, 1);
    EXPECT_EQ(d.item, "break_tool");
    EXPECT_EQ(d.info, 0);
    EXPECT_EQ(d.slot[2], "editing_tool") << "the copies are taken at creation";
    EXPECT_EQ(d.amount[2], 1);
    EXPECT_EQ(game::inventory_selected_item(g.game), "break_tool");
    EXPECT_TRUE(game::inventory_drawer_lowered(g.game));
    EXPECT_EQ(g.drawer().get("dragPosY"), rt::Value(704.0));
}

TEST_F(Drawer, TheHandleFollowsAPressThatBeganOnItAndStaysInRange) {
    rt::Input& in = g.game.input;
    in.mouse_move(704, 704);
    in.mouse_down(rt::MouseButton::left);
    g.game.frame();
    EXPECT_EQ(g.items->drag, 1);
    // Up in steps smaller than the grab area: the handle follows, then stops at 80.
    for (double y = 680; y >= 40; y -= 20) {
        in.mouse_move(704, y);
        g.game.frame();
    }
    EXPECT_EQ(g.drawer().dragPosY, 80);
    EXPECT_EQ(g.drawer().posY, 128);
    EXPECT_FALSE(game::inventory_drawer_lowered(g.game));
    // A jump of more than 32 pixels keeps the handle: the press holds it until released.
    in.mouse_move(704, 200);
    g.game.frame();
    EXPECT_EQ(g.drawer().dragPosY, 200);
    EXPECT_EQ(g.items->drag, 1);
    // Down past the bottom in one jump.
    in.mouse_move(704, 860);
    g.game.frame();
    EXPECT_EQ(g.drawer().dragPosY, 784);
    in.mouse_up(rt::MouseButton::left);
    g.game.frame();
    EXPECT_EQ(g.items->drag, 0);
    // The grab area's edges count; 65 pixels to the side does not.
    in.mouse_move(704 + 64, 784 - 32);
    in.mouse_down(rt::MouseButton::left);
    g.game.frame();
    EXPECT_EQ(g.drawer().dragPosY, 752);
    in.mouse_up(rt::MouseButton::left);
    g.game.frame();
    EXPECT_EQ(g.items->drag, 0);
    // A press that begins outside the grab area never takes the handle, even when the
    // pointer then moves over it.
    in.mouse_move(752 + 65, 752);
    in.mouse_down(rt::MouseButton::left);
    g.game.frame();
    EXPECT_EQ(g.items->drag, 0);
    in.mouse_move(704 + 40, 752);
    g.game.frame();
    in.mouse_move(704, 500);
    g.game.frame();
    EXPECT_EQ(g.drawer().dragPosY, 752);
    EXPECT_EQ(g.items->drag, 0);
}

TEST_F(Drawer, CellsAndButtonsAnswerTheirAreasWithTheLaterSlotOnABorder) {
    raise();
    const game::obj_inventory& d = g.drawer();
    const double top = d.posY;
    const struct {
        double x, y;
        int slot, button;
    } cases[] = {
        {384, top, 1, 0},           {470, top + 64, 10, 0},    {448, top + 10, 2, 0},
        {896, top + 640, 80, 0},    {383, top, 0, 0},          {897, top, 0, 0},
        {912, top, 0, 1},           {1040, top + 64, 0, 1},    {950, top + 100, 0, 2},
        {950, top + 200, 0, 3},     {950, top + 352, 0, 4},    {950, top + 80, 0, 0},
        {1041, top + 10, 0, 0},     {911, top + 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y - top);
        EXPECT_EQ(d.cell_at(c.x, c.y), c.slot);
        EXPECT_EQ(d.button_at(c.x, c.y), c.button);
    }
}

TEST_F(Drawer, AClickSelectsTheSlotsKeyAndShowsItsTitleFor60Frames) {
    g.give("obj_block_qw", 7);
    raise();
    g.release_at(g.cell_x(3), g.cell_y(3));
    EXPECT_EQ(g.drawer().item, "obj_block_qw");
    EXPECT_EQ(g.drawer().selection, 3);
    EXPECT_EQ(g.drawer().info, 1);
    for (int i = 0; i < 58; ++i) g.game.frame();
    EXPECT_EQ(g.drawer().info, 1);
    for (int i = 0; i < 2; ++i) g.game.frame();
    EXPECT_EQ(g.drawer().info, 0);
    // An empty cell selects nothing, and Use then changes nothing.
    g.release_at(g.cell_x(20), g.cell_y(20));
    EXPECT_EQ(g.drawer().item, "");
    EXPECT_EQ(g.drawer().selection, 20);
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_TRUE(g.chat.empty());
    // The lowered drawer's visible band answers too.
    g.drawer().dragPosY = 704;
    g.game.frame();
    g.release_at(g.cell_x(2), g.cell_y(2) - 16);
    EXPECT_EQ(g.drawer().item, "editing_tool");
}

TEST_F(Drawer, UseAndTheButtonsNotAvailableYet) {
    g.give("santahat", 1);
    raise();
    g.release_at(g.cell_x(3), g.cell_y(3));
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_EQ(g.stored("wearing", "hat"), "santahat");
    g.release_at(g.button_x(), g.button_y(2));
    g.release_at(g.button_x(), g.button_y(4));
    EXPECT_EQ(g.chat, (std::vector<std::string>{"This function is not available yet",
                                                "This function is not available yet"}));
}

TEST_F(Drawer, DeleteAsksHowManyAndRefusesWhatIsNoWholeCount) {
    g.give("obj_block_qe", 5);
    raise();
    g.release_at(g.cell_x(3), g.cell_y(3));
    const struct {
        const char* typed;
        double after;
        const char* line;
    } cases[] = {
        {"2.5", 5, "You can not delete 0 items"},   {"-1", 5, "You can not delete 0 items"},
        {"", 5, "You can not delete 0 items"},      {"lots", 5, "You can not delete 0 items"},
        {"<cancel>", 5, "You can not delete 0 items"}, {"9", 5, "You can not delete more than you have"},
        {"3", 2, ""},                               {"2", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g.chat.clear();
        g.dialogs().answer(c.typed);
        g.release_at(g.button_x(), g.button_y(3));
        EXPECT_EQ(g.held("obj_block_qe"), c.after);
        EXPECT_EQ(g.chat.empty() ? "" : g.chat.back(), std::string(c.line));
    }
    ASSERT_FALSE(g.dialogs().asked().empty());
    EXPECT_EQ(g.dialogs().asked().back().text, "How many do you want to delete");
    EXPECT_EQ(g.dialogs().asked().back().def, "0");
    // The last one gone, the hand holds the breaking tool again.
    EXPECT_EQ(g.drawer().item, "break_tool");
    EXPECT_EQ(g.drawer().selection, 1);
}

TEST_F(Drawer, ABlastSetsItsFlagOnceAndOnlyWhileOneIsHeld) {
    g.give("moonblast", 2);
    g.give("marsblast", 1);
    raise();
    g.release_at(g.cell_x(3), g.cell_y(3));
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_EQ(g.store->orb_ini_player_read("status", "moonblast"), rt::Value(1.0));
    EXPECT_EQ(g.held("moonblast"), 1);
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_EQ(g.held("moonblast"), 1) << "one blast pending at a time";
    g.release_at(g.cell_x(4), g.cell_y(4));
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_EQ(g.store->orb_ini_player_read("status", "marsblast"), rt::Value(1.0));
    EXPECT_EQ(g.held("marsblast"), 0);
    EXPECT_EQ(g.drawer().item, "break_tool") << "the last blast used, the hand falls back";
    EXPECT_EQ(g.chat, (std::vector<std::string>{"`2The next Land you create will be a moon",
                                                "`2Use the blast now before using another one",
                                                "`2The next Land you create will be Mars"}));
    // A blast key in the hand with none held gives no flag.
    g.store->orb_ini_player_delete("status", "marsblast");
    g.drawer().item = "marsblast";
    g.release_at(g.button_x(), g.button_y(1));
    EXPECT_FALSE(g.store->orb_ini_player_exists("status", "marsblast"));
}

TEST_F(Drawer, TheHandFallsBackWhenAnyoneTakesTheLastOfItsItem) {
    g.give("obj_block_qw", 1);
    g.drawer().item = "OBJ_BLOCK_QW";   // the same item for the store
    g.drawer().selection = 3;
    g.give("obj_block_qw", 0);   // as the world object does after the last placement
    EXPECT_EQ(g.drawer().item, "break_tool");
    EXPECT_EQ(g.drawer().selection, 1);
    EXPECT_EQ(g.drawer().slot[3], "");
    // Another item running out leaves the hand alone.
    g.give("obj_block_qe", 1);
    g.drawer().item = "editing_tool";
    g.give("obj_block_qe", 0);
    EXPECT_EQ(g.drawer().item, "editing_tool");
}

TEST_F(Drawer, AFrameDrawsTheSelectionCountsWornTicksAndTheTitle) {
    g.give("obj_block_qw", 12);
    g.give("santahat", 1);
    g.store->orb_ini_player_write("wearing", "hat", rt::Value("santahat"));
    g.store->orb_ini_player_write("inventory_item", "85", rt::Value("hidden_item"));
    g.store->orb_ini_player_write("inventory_item_count", "85", rt::Value("3"));
    raise();
    g.release_at(g.cell_x(3), g.cell_y(3));
    rt::RecordingCanvas canvas;
    g.game.set_canvas(&canvas);
    g.titles.clear();
    g.game.frame();
    g.game.set_canvas(nullptr);

    const game::DrawerSprites art = game::find_drawer_art(g.game.sprites);
    const double top = g.drawer().posY;
    auto sprite_at = [&](rt::SpriteId s, double x, double y) {
        for (const rt::DrawCall* c : canvas.of(rt::DrawCall::Op::sprite))
            if (c->sprite == s && c->args[0] == x && c->args[1] == y) return true;
        return false;
    };
    EXPECT_TRUE(sprite_at(art.spr_inventory, 352, top - 32));
    EXPECT_TRUE(sprite_at(art.spr_selection, 384 + 128, top));
    EXPECT_TRUE(sprite_at(art.spr_checked, 384 + 192, top)) << "santahat in slot 4 is worn";
    EXPECT_FALSE(sprite_at(art.spr_checked, 384 + 128, top));
    EXPECT_TRUE(sprite_at(art.spr_drag, 704, 80));
    // Four filled cells (slot 85 is held but never drawn): one stretched icon each.
    EXPECT_EQ(canvas.of(rt::DrawCall::Op::sprite_stretched).size(), 4u);
    bool count_drawn = false;
    for (const rt::DrawCall* c : canvas.of(rt::DrawCall::Op::text))
        if (c->text == "12" && c->args[0] == 384 + 128 + 60 && c->args[1] == top + 40) count_drawn = true;
    EXPECT_TRUE(count_drawn);
    ASSERT_EQ(g.titles.size(), 1u);
    EXPECT_EQ(g.titles[0].text, "Dirt block");
    EXPECT_EQ(g.titles[0].x, 384 + 128 + 32);
    EXPECT_EQ(g.titles[0].y, top - 16);
}

} // namespace
