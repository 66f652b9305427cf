// The item rooms' objects in a game of the items layer alone: the fuse stations' button
// and preview, the quest boards' click and text, the shop cards' fields, drawing and
// tamper checks, the shop's room buttons, and presses that land on the raised drawer.
#include "tests/items/items_fixture.h"

#include "game/items/item_catalogue_data.h"
#include "game/items/item_icons.h"
#include "game/items/obj_fuse_room.h"
#include "game/items/obj_quest_boards.h"
#include "game/items/item_rooms_art.h"
#include "game/items/obj_shop.h"
#include "game/items/safe_ini_player.h"
#include "runtime/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using items_test::ItemsGame;

// The items game with the five item rooms, entered one at a time.
struct RoomsGame : ItemsGame {
    // The object kinds are registered first, because the placement functions called further down
    // build their lists from this game. start() comes last, when all five rooms and their drawers
    // are in place.
    RoomsGame() {
        game::register_fuse_room(game);
        game::register_quest_boards(game);
        game::register_shop(game);
        const auto add = [this](const char* name, std::vector<rt::RoomInfo::Placement> in) {
            rt::RoomInfo r;
            r.name = name;
            r.instances = std::move(in);
            const int index = game.rooms.add(std::move(r));
            // Each room gets its own inventory drawer, so the tests can raise it over a card or a
            // board and see who takes the press.
            game::place_inventory_drawer(game, {index});
            return index;
        };
        rm_fuse = add("rm_fuse", game::fuse_room_instances(game));
        rm_info = add("rm_info", game::quest_board_instances(game));
        rm_shop = add("rm_shop", game::shop_room_instances(game));
        rm_shop_blasts = add("rm_shop_blasts", game::shop_blasts_instances(game));
        rm_shop_pets = add("rm_shop_pets", game::shop_pets_instances(game));
        start();
    }
    // The frame after room_goto lets the change take place. Look up instances only after this
    // call, as those found before belong to the room being left.
    void enter(int room) {
        game.room_goto(room);
        game.frame();
    }
    // Null when the current room has no instance of that kind; the shop tests rely on this to skip
    // cards that stand in another room.
    rt::Instance* first(const char* kind) { return game.instance_first(game.kinds.find(kind)); }
    double gems() { return game::safe_ini_player_read_real(*store, "status", "gems"); }
    void set_gems(double n) { game::safe_ini_player_write(*store, game.platform().random, "status", "gems", rt::Value(n)); }
    // Attaches the canvas for exactly one frame, so it holds that frame's calls and nothing older.
    // The returned pointers refer to calls kept by the canvas and last only until the next call
    // resets it. Other kinds of drawing from the same frame can still be asked of the canvas
    // afterwards.
    std::vector<const rt::DrawCall*> drawn(rt::RecordingCanvas& canvas, rt::DrawCall::Op op) {
        canvas.reset();
        game.set_canvas(&canvas);
        game.frame();
        game.set_canvas(nullptr);
        return canvas.of(op);
    }
    int rm_fuse = -1, rm_info = -1, rm_shop = -1, rm_shop_blasts = -1, rm_shop_pets = -1;
};

// Slots 1 and 2 feed the first preview, slot 3 the second. qe with wp shows qt; changing slot 2 to
// qw shows qo, so the preview follows the slots and keeps no old result.
TEST(FuseRoomObjects, TheButtonFollowsThePointerEmptiesItsStationAndThePreviewShowsTheRecipe) {
    RoomsGame g;
    g.enter(g.rm_fuse);
    auto& s1 = *game::fuse_slot(g.game, 1);
    auto& s2 = *game::fuse_slot(g.game, 2);
    auto& s3 = *game::fuse_slot(g.game, 3);
    s1.item = "obj_block_qe";
    s2.item = "obj_block_wp";
    s3.item = "obj_block_sd";

    // The preview draws its well, then the result's fuse icon with no count.
    rt::RecordingCanvas canvas;
    const rt::Instance& handle = *g.first("obj_handle");
    // Finds the icon by where it is drawn, not by which sprite it is. Each call draws a new frame,
    // so it sees slot changes made since the last one. -2 means nothing was drawn at that spot,
    // which keeps a missing preview apart from a drawn blank.
    const auto icon_at = [&](const rt::Instance& i) {
        for (const rt::DrawCall* c : g.drawn(canvas, rt::DrawCall::Op::sprite_stretched))
            if (c->args[0] == i.x + 8 && c->args[1] == i.y + 8) return c->sprite;   // + 2, then the cell's + 6
        return rt::SpriteId(-2);
    };
    EXPECT_EQ(icon_at(handle), game::item_icon_for("obj_block_qt", game::icon_fuse));
    EXPECT_EQ(icon_at(*g.first("obj_handle2")), game::spr_item_blank) << "sd alone is no pair";
    s2.item = "obj_block_qw";
    EXPECT_EQ(icon_at(handle), game::item_icon_for("obj_block_qo", game::icon_fuse));

    // Frame 1 only while the pointer is over the button.
    rt::Instance& button = *g.first("obj_button_fuse");
    // The first point lies inside the button, the second well below it. The picture follows the
    // pointer only when a frame runs, hence a frame after each move.
    g.game.input.mouse_move(button.x + 20, button.y + 20);
    g.game.frame();
    EXPECT_EQ(button.image_index, 1);
    g.game.input.mouse_move(button.x + 20, button.y + 200);
    g.game.frame();
    EXPECT_EQ(button.image_index, 0);

    // A new button of station 1 empties slots 1 and 2 only.
    g.game.instance_create(0, 0, "obj_button_fuse");
    EXPECT_EQ(s1.item, "");
    EXPECT_EQ(s2.item, "");
    EXPECT_EQ(s3.item, "obj_block_sd");
}

TEST(QuestBoardObjects, AReleaseOverTheBoardClicksItUnlessTheDrawerCoversItAndTheTextIsDrawnAtItsPosition) {
    RoomsGame g;
    g.enter(g.rm_info);
    rt::Instance& board = *g.first("obj_quests");

    // With the drawer raised over the board, the release is the drawer's.
    g.drawer().dragPosY = 80;
    g.game.frame();
    // Makes sure the drawer really covers the point; otherwise a click that does nothing would
    // prove nothing about the drawer.
    ASSERT_TRUE(game::inventory_drawer_covers(g.game, board.x + 100, board.y + 40));
    g.release_at(board.x + 100, board.y + 40);
    EXPECT_EQ(board.get("current").to_number(), 0);
    // The store is looked at too: a covered click must not leave a quest behind that would turn up
    // later.
    EXPECT_FALSE(g.store->orb_ini_player_exists("quests", "current"));

    // With the drawer lowered, a release at the very same point now reaches the board, so the
    // drawer is the only thing that changed.
    g.drawer().dragPosY = 704;
    g.game.frame();
    g.release_at(board.x + 100, board.y + 40);
    // The board picks one of five quests at random, so the test reads the pick back and derives
    // the expected texts from it. Numbers start at 1 and 0 means no quest, so quest k is row k - 1
    // of the table.
    const int k = static_cast<int>(board.get("current").to_number());
    // These are ASSERTs because k - 1 is used as an index below; a 0 would wrap round to a huge
    // size_t.
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 5);
    EXPECT_EQ(g.stored("quests", "current"), std::to_string(k));
    EXPECT_EQ(board.get("quest").to_string(), game::random_quests()[static_cast<size_t>(k - 1)].text);

    rt::RecordingCanvas canvas;
    const auto texts = g.drawn(canvas, rt::DrawCall::Op::text);
    // Searches by position, so that a wrong text at the right place shows up as a text difference
    // and not as a missing one.
    const auto at_board = std::find_if(texts.begin(), texts.end(), [&](const rt::DrawCall* c) {
        return c->args[0] == board.x && c->args[1] == board.y;
    });
    ASSERT_NE(at_board, texts.end());
    std::string want(game::random_quests()[static_cast<size_t>(k - 1)].text);
    // A new quest starts at 0 of its goal. The goal goes through rt::Value to be written the way
    // the runtime writes numbers, without trailing decimals.
    want += "#0/" + rt::Value(game::random_quests()[static_cast<size_t>(k - 1)].goal).to_string();
    EXPECT_EQ((*at_board)->text, want);
    EXPECT_EQ((*at_board)->font, 5) << "fnt_big";
    EXPECT_EQ(board.image_index, 2) << "running";

    // The chains start idle and draw no text.
    const rt::Instance& winter = *g.first("obj_winterquests");
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [&](const rt::DrawCall* c) { return c->args[0] == winter.x && c->args[1] == winter.y; }));
}

TEST(ShopObjects, EachCardTakesItsRowAndDrawsTitleIconInfoAndPrice) {
    RoomsGame g;
    // These four packs show a sprite of their own, found by name; the other cards show the
    // inventory icon of the item they sell.
    const std::map<std::string_view, const char*> pack_icons = {
        {"obj_shop_prehistoric_pack", "spr_pack_prehistoric"}, {"obj_shop_christmaspack", "spr_pack_christmas"},
        {"obj_shop_racepack", "spr_pack_race"}, {"obj_shop_spacepack", "spr_pack_space"}};
    int seen = 0;
    for (int room : {g.rm_shop, g.rm_shop_blasts, g.rm_shop_pets}) {
        g.enter(room);
        rt::RecordingCanvas canvas;
        // The returned texts are not needed here: the call fills the canvas, which is asked for
        // sprites and texts separately for each card below.
        g.drawn(canvas, rt::DrawCall::Op::text);
        for (const game::ShopCard& row : game::shop_cards()) {
            const rt::Instance* i = g.first(std::string(row.object).c_str());
            // Most rows belong to another room and are passed over. The count after the loops
            // makes up for it: a card placed in none of the rooms would be skipped three times and
            // leave fewer than 18.
            if (!i) continue;
            ++seen;
            SCOPED_TRACE(std::string(row.object));
            EXPECT_EQ(i->get("title").to_string(), row.title);
            EXPECT_EQ(i->get("price").to_string(), game::shop_price(row));
            EXPECT_EQ(i->get("cost").to_number(), row.cost);
            EXPECT_EQ(i->get("name").to_string(), row.item);
            EXPECT_EQ(i->get("info").to_string(), game::shop_info(row));
            const auto pack = pack_icons.find(row.object);
            const rt::SpriteId icon = pack != pack_icons.end() ? g.game.sprites.find(pack->second)
                                                               : game::item_icon_for(row.item, game::icon_inventory);
            EXPECT_EQ(i->get("sprite").to_number(), icon);
            // A blank sprite here would mean that the shop sells something without a picture, and
            // the comparison above would still pass.
            EXPECT_NE(icon, game::spr_item_blank);
            // The icon's frame 0 at 64 × 64 below the title.
            const auto icons = canvas.of(rt::DrawCall::Op::sprite_stretched);
            EXPECT_TRUE(std::any_of(icons.begin(), icons.end(), [&](const rt::DrawCall* c) {
                return c->sprite == icon && c->frame == 0 && c->args[0] == i->x + 16 && c->args[2] == 64 &&
                       c->args[3] == 64;
            }));
            // The title four times in black around a white one, each info line, the price.
            const auto texts = canvas.of(rt::DrawCall::Op::text);
            // Counts only texts that start within this card's width. The height is not looked at,
            // so an equal text on a card above or below counts as well, which is why the checks
            // ask for at least a number.
            const auto count = [&](std::string_view text, rt::Color col) {
                return std::count_if(texts.begin(), texts.end(), [&](const rt::DrawCall* c) {
                    return c->text == text && c->color == col && c->args[0] >= i->x && c->args[0] <= i->x + 264;
                });
            };
            EXPECT_GE(count(row.title, rt::c_black), 4);
            EXPECT_GE(count(row.title, rt::c_white), 1);
            for (std::string_view line : row.info) EXPECT_GE(count(line, rt::c_white), 1) << "'" << line << "'";
            EXPECT_GE(count(game::shop_price(row), rt::c_white), 1);
        }
    }
    EXPECT_EQ(seen, 18) << "every card stands in one of the three rooms";
}

// Every text of every card stays inside its card, drawn where the layout puts it (the
// game's own fonts are measured in the shop's end-to-end story).
TEST(ShopObjects, EveryCardsTextsStayInsideTheCard) {
    RoomsGame g;
    const rt::TextMetrics& m = g.game.text_metrics();
    int seen = 0;
    for (int room : {g.rm_shop, g.rm_shop_blasts, g.rm_shop_pets}) {
        g.enter(room);
        rt::RecordingCanvas canvas;
        const auto drawn = g.drawn(canvas, rt::DrawCall::Op::text);
        for (const game::ShopCard& row : game::shop_cards()) {
            // The cast gives null both for a card that is not in this room and for an object of
            // another type. Either is skipped, and the final count of 18 reveals a card that was
            // lost that way.
            const auto* card = dynamic_cast<const game::obj_shop_card*>(g.first(std::string(row.object).c_str()));
            if (!card) continue;
            ++seen;
            SCOPED_TRACE(std::string(row.object));
            const auto texts = game::shop_card_texts(m, *card);
            // A row with two info lines must give four texts. The order is fixed, title first and
            // price last, and the check on texts[1] below depends on it.
            ASSERT_EQ(texts.size(), row.info.size() + 2) << "the title, each info line, the price";
            for (const game::ShopCardText& t : texts) {
                SCOPED_TRACE(t.text);
                // An outlined text is also drawn around its own place, so it needs one pixel more
                // on each side than its measured box.
                const double outline = t.outlined ? 1 : 0;
                // Clear of the art's border (3 pixels) on both sides.
                EXPECT_GE(t.left - outline, card->x + 4);
                EXPECT_LE(t.right + outline, card->x + game::shop_card_w - 4);
                EXPECT_GE(t.top - outline, card->y);
                EXPECT_LE(t.bottom + outline, card->y + game::shop_card_h);
                // Long texts are narrowed to fit; this bound stops the layout from passing the
                // width checks by squeezing a text until nobody can read it.
                EXPECT_GT(t.xscale, 0.6) << "still readable";
                // Drawn where the layout says, at its scale.
                EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const rt::DrawCall* c) {
                    // The positions are compared exactly, so drawing must take them from the same
                    // layout and not work them out a second time with other rounding.
                    return c->text == t.text && c->args[0] == t.left && c->args[1] == t.top;
                }));
            }
            // Right of the icon, the info lines start at the same place.
            EXPECT_EQ(texts[1].left, card->x + 94);
        }
    }
    EXPECT_EQ(seen, 18);
}

TEST(ShopObjects, ATamperedPriceIsLoggedAndThePurchaseStillChargesTheRowsCost) {
    RoomsGame g;
    g.enter(g.rm_shop);
    auto& flag = dynamic_cast<game::obj_shop_card&>(*g.first("obj_shop_small_flag"));
    EXPECT_TRUE(flag.price_sound());

    testing::internal::CaptureStderr();
    // Price and cost are changed together, so the two fields agree with each other. Only a
    // comparison with the card's row, which says 100, can notice it.
    flag.set("price", rt::Value("1"));
    flag.set("cost", rt::Value(1));
    // The check runs as part of the frame, so the capture has to begin before it and end after it.
    g.game.frame();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[tamper] obj_shop_small_flag: shown price 1 is not its cost 100"), std::string::npos)
        << logged;

    g.set_gems(150);
    // The answer is queued beforehand, because buy() asks and goes on within the same call.
    g.dialogs().answer("yes");
    EXPECT_EQ(flag.buy(), game::ShopResult::bought);
    // 150 - 100 = 50; charging the changed field would have left 149.
    EXPECT_EQ(g.gems(), 50) << "the row's cost, not the tampered field";
    EXPECT_EQ(g.held("obj_block_sl"), 1);

    // A balance that did not fall by exactly the cost is logged after the purchase.
    g.items->hooks.gems_changed = [&](double, double balance) { g.set_gems(balance + 7); };
    g.set_gems(100);
    g.dialogs().answer("yes");
    testing::internal::CaptureStderr();
    EXPECT_EQ(dynamic_cast<game::obj_shop_card&>(*g.first("obj_shop_small_flag")).buy(), game::ShopResult::bought);
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_NE(after.find("[tamper] obj_shop_small_flag: balance 7 after a purchase from 100"), std::string::npos)
        << after;
}

TEST(ShopObjects, APressOnTheRaisedDrawerBuysNothingAndTheButtonsWalkTheRooms) {
    RoomsGame g;
    g.enter(g.rm_shop);
    // More than the door costs, so a lack of gems can't be the reason why the first press buys
    // nothing.
    g.set_gems(5000);
    const rt::Instance& door = *g.first("obj_shop_planetdoor");
    g.drawer().dragPosY = 80;
    g.game.frame();
    ASSERT_TRUE(game::inventory_drawer_covers(g.game, door.x + 120, door.y + 100));
    g.release_at(door.x + 120, door.y + 100);
    EXPECT_TRUE(g.dialogs().asked().empty()) << "the drawer's press asks nothing";
    EXPECT_EQ(g.gems(), 5000);

    g.drawer().dragPosY = 704;
    g.game.frame();
    g.dialogs().answer("yes");
    g.release_at(door.x + 120, door.y + 100);
    // The same point as before, now uncovered: 5000 - 3500 = 1500, and one door is held.
    EXPECT_EQ(g.gems(), 1500);
    EXPECT_EQ(g.held("obj_block_qq"), 1);

    // Blasts, back, Pets, back: each a release over the button.
    const auto release_on = [&](const char* kind) {
        const rt::Instance* b = g.first(kind);
        ASSERT_NE(b, nullptr) << kind;
        g.release_at(b->x + 40, b->y + 20);
        // The release asks for the other room; one more frame lets the change take place before
        // the room is read.
        g.game.frame();
    };
    release_on("obj_blasts");
    EXPECT_EQ(g.game.room(), g.rm_shop_blasts);
    release_on("obj_back");
    EXPECT_EQ(g.game.room(), g.rm_shop);
    release_on("obj_pets");
    EXPECT_EQ(g.game.room(), g.rm_shop_pets);
    // Both side rooms have a button of this kind, and each leads back to the main shop room.
    release_on("obj_back");
    EXPECT_EQ(g.game.room(), g.rm_shop);
}

} // namespace
