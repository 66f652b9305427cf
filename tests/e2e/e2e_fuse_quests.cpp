// End to end, the fuse room and the quest boards: the real server on loopback and the
// whole game headless, driven by scripted mouse input through the room buttons.
//   - Fuse stations: items chosen in the drawer and pressed into the slots fuse by the
//     recipe table with their counts; each station fuses only its own pair; the fusing
//     quest counts. A screenshot shows the three stations with their pairs and results.
//   - Quest boards: a click draws a quest; the break, level-up, placement, gem and fuse
//     actions of the game move the counter; each quest is claimed once; the Halloween
//     chain pays a step, the winter chain's last step is paid once and never again. A
//     screenshot shows the three boards. The rewards survive a server restart.
#include "../support/e2e_server.h"
#include "e2e_item_rooms.h"
#include "game/items/fuse_recipes.h"
#include "game/items/item_catalogue.h"
#include "game/items/item_rooms_art.h"
#include "game/items/obj_fuse_room.h"
#include "game/items/obj_quest_boards.h"
#include "game/items/quest_progress.h"
#include "game/planets/obj_gem.h"
#include "game/planets/tile_rules.h"
#include "runtime/platform.h"

#include <gtest/gtest.h>

using namespace e2e_rooms;

namespace {

const char* kName = "Fuser";
const char* kPassword = "fuse-and-quest-7";

const game::obj_fuse_slot& slot(Player& p, int n) { return *game::fuse_slot(p.game, n); }

// Puts a held item into slot n: select it in the raised drawer, press the slot.
void fill_slot(Player& p, int n, const std::string& key) {
    select_in_drawer(p, key);
    press_kind(p, game::fuse_slot_kind(n).c_str(), 92, 92);
}
void press_fuse(Player& p, int station) {
    const char* kinds[] = {"obj_button_fuse", "obj_button_fuse2", "obj_button_fuse3"};
    press_kind(p, kinds[station - 1], 200, 40);
}

void write_quest(Player& p, std::string_view section, std::string_view key, double v) {
    store(p).orb_ini_player_write(section, key, rt::Value(v));
}
double read_quest(Player& p, std::string_view section, std::string_view key) {
    return store(p).orb_ini_player_read(section, key).to_number();
}
// Leaves for the menu room, so that no board sees the store change under it.
void leave_boards(Player& p) {
    p.game.room_goto(p.ctx->rm_menu);
    p.frame();
}
// Enters the info room afresh, so its boards rebuild from the store.
void enter_boards(Player& p) {
    if (p.game.room() != p.ctx->rm_menu) leave_boards(p);
    ASSERT_TRUE(go_by_button(p, "obj_infobutton", p.ctx->rm_info));
    p.frame();
}
void release_on(Player& p, const char* board) {
    rt::Instance* b = p.game.instance_first(p.game.kinds.find(board));
    ASSERT_NE(b, nullptr) << board;
    press_at(p, b->x + 150, b->y + 40);
}
int board_frame(Player& p, const char* board) {
    return static_cast<int>(p.game.instance_first(p.game.kinds.find(board))->image_index);
}

game::RuleDraw lowest() {
    return [](int64_t lo, int64_t) { return lo; };
}

TEST(E2EFuseRoom, StationsFuseByClicksWithCountsAndCountTheFusingQuest) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0) << "the server did not start";
    SaveDir save;
    {
        Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(register_and_log_in(p, kName, kPassword));
        for (auto [key, n] : {std::pair{"obj_block_qe", 1}, {"obj_block_wp", 3}, {"obj_block_sd", 2},
                              {"obj_block_sw", 1}, {"obj_block_qw", 4}})
            give(p, key, n);
        write_quest(p, "quests", "current", 2);   // the fusing quest is running
        write_quest(p, "quests", "progress", 4);

        ASSERT_TRUE(go_by_button(p, "obj_fusebutton", p.ctx->rm_fuse));
        p.frame();
        for (int n = 1; n <= 6; ++n) ASSERT_EQ(slot(p, n).item, "") << "slot " << n << " starts empty";
        EXPECT_EQ(p.game.instance_first(p.game.kinds.find("obj_button_fuse"))->get("hint").to_string(), "Fuse item");
        drag_drawer(p, 80);

        // Station 1: qe first, wp second fuse into qt; the used-up first slot empties.
        fill_slot(p, 1, "obj_block_qe");
        fill_slot(p, 2, "obj_block_wp");
        EXPECT_EQ(slot(p, 1).item, "obj_block_qe");
        EXPECT_EQ(slot(p, 2).item, "obj_block_wp");
        press_fuse(p, 1);
        EXPECT_EQ(held(p, "obj_block_qe"), 0);
        EXPECT_EQ(held(p, "obj_block_wp"), 2);
        EXPECT_EQ(held(p, "obj_block_qt"), 1);
        EXPECT_EQ(slot(p, 1).item, "");
        EXPECT_EQ(slot(p, 2).item, "obj_block_wp");
        EXPECT_EQ(read_quest(p, "quests", "progress"), 5);
        EXPECT_EQ(p.notification(), "Item fused.");
        press_fuse(p, 1);   // an empty first slot: nothing
        EXPECT_EQ(held(p, "obj_block_wp"), 2);
        EXPECT_EQ(read_quest(p, "quests", "progress"), 5);

        // Station 2 fuses its own pair; the reverse order of a one-way recipe is none.
        fill_slot(p, 3, "obj_block_sw");
        fill_slot(p, 4, "obj_block_sd");
        press_fuse(p, 2);
        EXPECT_EQ(held(p, "obj_block_sr"), 0) << "sw + sd is no recipe";
        fill_slot(p, 3, "obj_block_sd");
        fill_slot(p, 4, "obj_block_sw");
        press_fuse(p, 2);
        EXPECT_EQ(held(p, "obj_block_sr"), 1);
        EXPECT_EQ(held(p, "obj_block_sd"), 1);
        EXPECT_EQ(slot(p, 3).item, "obj_block_sd");
        EXPECT_EQ(slot(p, 4).item, "") << "the last sw went";
        EXPECT_EQ(slot(p, 2).item, "obj_block_wp") << "station 1 keeps its slots";
        EXPECT_EQ(read_quest(p, "quests", "progress"), 6);

        // A slot filled while the item was held, then the count changed: the press fuses nothing.
        fill_slot(p, 5, "obj_block_qw");
        fill_slot(p, 6, "obj_block_wp");
        give(p, "obj_block_qw", 0);
        press_fuse(p, 3);
        EXPECT_EQ(held(p, "obj_block_wp"), 2);
        EXPECT_EQ(held(p, "obj_block_qr"), 0);
        give(p, "obj_block_qw", 4);
        // The breaking tool pressed into a slot empties it.
        select_in_drawer(p, "break_tool");
        press_kind(p, "obj_slot_6", 92, 92);
        EXPECT_EQ(slot(p, 6).item, "");
        fill_slot(p, 6, "obj_block_wp");

        // The screenshot: station 1 with wp + qe (a recipe: wf), station 2 with sd alone, station 3
        // with qw + wp (qr), the drawer lowered.
        fill_slot(p, 1, "obj_block_wp");
        give(p, "obj_block_qe", 2);
        fill_slot(p, 2, "obj_block_qe");
        drag_drawer(p, 704);
        ASSERT_TRUE(game::inventory_drawer_lowered(p.game));
        EXPECT_EQ(game::on_fuse(slot(p, 1).item, slot(p, 2).item), "obj_block_wf");
        Shot shot(p);
        ASSERT_TRUE(shot.canvas.save_png(screenshot_path("fuse_room.png")));
        namespace L = game::fuse_layout;
        const auto well = [&](int s, double dx) { return std::pair{L::left + dx, L::top + L::pitch * (s - 1)}; };
        // Filled slots and recipe results show icons (many colours); station 2's second slot
        // and its preview (no recipe) show the empty well.
        for (auto [s, dx] : {std::pair{1, 0.0}, {1, L::second_dx}, {1, L::handle_dx}, {2, 0.0}, {3, 0.0},
                             {3, L::second_dx}, {3, L::handle_dx}}) {
            auto [x, y] = well(s, dx);
            EXPECT_GT(shot.colours(x + 12, y + 12, x + 84, y + 84), 12) << "station " << s << " at +" << dx;
        }
        for (double dx : {L::second_dx, L::handle_dx}) {
            auto [x, y] = well(2, dx);
            EXPECT_LT(shot.colours(x + 12, y + 12, x + 84, y + 84), 8) << "empty well at +" << dx;
        }
        // The three buttons: green faces with their white label.
        for (int s = 1; s <= 3; ++s) {
            const double bx = L::left + L::button_dx, by = L::top + L::pitch * (s - 1) + L::button_dy;
            const rt::Color face = shot.at(bx + 10, by + 30);
            EXPECT_TRUE(face.g > 80 && face.g > face.r && face.g > face.b) << "button " << s;
            EXPECT_GT(shot.whites(bx + 20, by + 6, bx + 180, by + 34), 40) << "label " << s;
        }
        for (int i = 0; i < 10; ++i) p.frame();
    }

    server.stop();
    ASSERT_TRUE(server.start());
    Player after(server.port(), save.path);
    ASSERT_TRUE(log_in_again(after, kPassword));
    EXPECT_EQ(held(after, "obj_block_qt"), 1);
    EXPECT_EQ(held(after, "obj_block_sr"), 1);
    EXPECT_EQ(held(after, "obj_block_wp"), 2);
    EXPECT_EQ(read_quest(after, "quests", "progress"), 6);
}

TEST(E2EQuestBoards, QuestsAreFedByTheGamesActionsAndClaimedOnceAndChainsPayOnce) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0) << "the server did not start";
    SaveDir save;
    std::map<std::string, double> kept;
    double kept_gems = 0;
    {
        Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        ASSERT_TRUE(register_and_log_in(p, kName, kPassword));
        game::safe_ini_player_write(store(p), p.game.platform().random, "status", "gems", rt::Value(100));
        enter_boards(p);
        ASSERT_NE(p.game.instance_first(p.game.kinds.find("obj_quests")), nullptr);

        // A click on the idle board draws one of the five quests.
        EXPECT_EQ(board_frame(p, "obj_quests"), 0);
        release_on(p, "obj_quests");
        const double drawn = read_quest(p, "quests", "current");
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 5);
        EXPECT_EQ(read_quest(p, "quests", "progress"), 0);
        EXPECT_EQ(board_frame(p, "obj_quests"), 2) << "running";
        release_on(p, "obj_quests");   // not complete: nothing
        EXPECT_EQ(read_quest(p, "quests", "current"), drawn);

        // Each quest in turn, one action short of its goal; the game's own action completes it.
        struct Case {
            int quest;
            double before;   // progress standing one short
            std::function<void()> act;
            std::string item;   // "" for gems
            double reward;
        };
        const std::vector<Case> cases = {
            {1, 999, [&] { game::on_break(p.game, game::block_index("obj_block_qw"), "x64y64", lowest()); }, "", 1250},
            {3, 0,
             [&] {
                 auto& r = p.game.platform().random;
                 game::safe_ini_player_write(store(p), r, "status", "level", rt::Value(1));
                 game::safe_ini_player_write(store(p), r, "status", "xp", rt::Value(150));
                 game::on_level(p.game, 0, lowest());
             },
             "obj_wall_a0", 1},
            {4, 299, [&] { game::on_build(p.game, "obj_block_qw", lowest()); }, "pickaxe", 1},
            {5, 999,
             [&] {
                 auto* gem = dynamic_cast<game::obj_gem*>(p.game.instance_create(700, 300, "obj_gem"));
                 ASSERT_NE(gem, nullptr);
                 gem->collect();
             },
             "obj_block_qx", 5},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("quest " + std::to_string(c.quest));
            leave_boards(p);
            write_quest(p, "quests", "current", c.quest);   // as a draw leaves it
            write_quest(p, "quests", "progress", c.before);
            store(p).orb_ini_player_delete("quests", "completed");
            enter_boards(p);
            EXPECT_EQ(p.game.instance_first(p.game.kinds.find("obj_quests"))->get("current").to_number(), c.quest);
            EXPECT_EQ(board_frame(p, "obj_quests"), 2);
            c.act();
            p.frame();
            EXPECT_EQ(read_quest(p, "quests", "progress"), c.before + 1);
            EXPECT_EQ(board_frame(p, "obj_quests"), 1) << "claimable";
            const double gems_mid = gems(p), item_mid = c.item.empty() ? 0 : held(p, c.item);
            release_on(p, "obj_quests");
            EXPECT_EQ(read_quest(p, "quests", "current"), 0);
            if (c.item.empty()) {
                EXPECT_EQ(gems(p), gems_mid + c.reward);
                EXPECT_EQ(p.ctx->globals.gems, rt::base64_encode(rt::Value(gems(p)).to_string()))
                    << "the game's copy follows the balance";
            } else {
                EXPECT_EQ(held(p, c.item), item_mid + c.reward);
            }
            // The next click draws anew and pays nothing.
            release_on(p, "obj_quests");
            EXPECT_EQ(read_quest(p, "quests", "progress"), 0);
            EXPECT_EQ(c.item.empty() ? gems(p) : held(p, c.item), (c.item.empty() ? gems_mid : item_mid) + c.reward);
        }

        // The fusing quest, counted by a fuse in the fuse room.
        leave_boards(p);
        write_quest(p, "quests", "current", 2);
        write_quest(p, "quests", "progress", 9);
        store(p).orb_ini_player_delete("quests", "completed");
        give(p, "obj_block_qe", 1);
        give(p, "obj_block_wp", 1);
        ASSERT_TRUE(go_by_button(p, "obj_fusebutton", p.ctx->rm_fuse));
        drag_drawer(p, 80);
        fill_slot(p, 1, "obj_block_qe");
        fill_slot(p, 2, "obj_block_wp");
        press_fuse(p, 1);
        drag_drawer(p, 704);
        EXPECT_EQ(read_quest(p, "quests", "progress"), 10);
        const double locks = held(p, "obj_block_qj");
        ASSERT_TRUE(go_by_button(p, "obj_infobutton", p.ctx->rm_info));
        p.frame();
        EXPECT_EQ(board_frame(p, "obj_quests"), 1) << "completion is seen when the board's room is shown";
        release_on(p, "obj_quests");
        EXPECT_EQ(held(p, "obj_block_qj"), locks + 1);

        // The Halloween chain: started by a click, its first step claimed with 7 ghosts held.
        give(p, "ghost", 7);
        EXPECT_EQ(board_frame(p, "obj_halloweenquests"), 0);
        release_on(p, "obj_halloweenquests");
        EXPECT_EQ(read_quest(p, "halloweenquests", "current2"), 1);
        p.frame();
        EXPECT_EQ(board_frame(p, "obj_halloweenquests"), 1);
        release_on(p, "obj_halloweenquests");
        EXPECT_EQ(held(p, "ghost"), 2);
        EXPECT_EQ(held(p, "obj_block_ss"), 3);
        EXPECT_EQ(read_quest(p, "halloweenquests", "current2"), 2);
        p.frame();
        EXPECT_EQ(board_frame(p, "obj_halloweenquests"), 2) << "step 2 wants 10";

        // The winter chain at its last step: paid once; its board then ignores clicks, and a
        // board made later starts the chain again at step 1.
        leave_boards(p);
        write_quest(p, "winterquests", "current2", 4);
        give(p, "snowball", 100);
        enter_boards(p);
        EXPECT_EQ(board_frame(p, "obj_winterquests"), 1);
        release_on(p, "obj_winterquests");
        EXPECT_EQ(held(p, "frostcape"), 1);
        EXPECT_EQ(held(p, "snowball"), 0);
        EXPECT_EQ(read_quest(p, "winterquests", "current2"), 5);
        give(p, "snowball", 100);
        release_on(p, "obj_winterquests");
        p.frame();
        EXPECT_EQ(held(p, "frostcape"), 1) << "the board of the last claim pays nothing more";
        EXPECT_EQ(read_quest(p, "winterquests", "current2"), 5);
        EXPECT_EQ(board_frame(p, "obj_winterquests"), 0);
        leave_boards(p);
        enter_boards(p);
        EXPECT_EQ(board_frame(p, "obj_winterquests"), 0);
        release_on(p, "obj_winterquests");
        p.frame();
        EXPECT_EQ(read_quest(p, "winterquests", "current2"), 1) << "started again";
        EXPECT_EQ(held(p, "frostcape"), 1) << "the restart pays nothing";
        EXPECT_EQ(held(p, "snowball"), 100);
        EXPECT_EQ(board_frame(p, "obj_winterquests"), 1) << "the snowballs held meet step 1 at once";
        write_quest(p, "winterquests", "current2", 5);   // finished again, for the picture below

        // The screenshot: a running random quest, the Halloween chain at step 2, winter finished.
        leave_boards(p);
        write_quest(p, "quests", "current", 4);
        write_quest(p, "quests", "progress", 12);
        enter_boards(p);
        Shot shot(p);
        ASSERT_TRUE(shot.canvas.save_png(screenshot_path("quest_boards.png")));
        namespace L = game::board_layout;
        const double left = L::x - game::board_text_x;
        for (int i = 0; i < 3; ++i) {
            const double top = L::top + L::pitch * i - game::board_text_y;
            const rt::Color rim = shot.at(left + game::board_w / 2.0, top + 3);
            const bool shows_text = shot.whites(L::x, L::top + L::pitch * i, L::x + 300, L::top + L::pitch * i + 90) > 150;
            if (i < 2) {
                EXPECT_TRUE(rim.r > 200 && rim.g > 150 && rim.b < 120) << "board " << i << " rim is amber (running)";
                EXPECT_TRUE(shows_text) << "board " << i << " shows its quest";
            } else {
                EXPECT_TRUE(rim.r > 100 && rim.r < 150 && rim.b > 120) << "the finished chain's rim is grey (idle)";
                EXPECT_FALSE(shows_text) << "the finished chain shows no text";
            }
        }
        for (int i = 0; i < 10; ++i) p.frame();
        kept = inventory(p);
        kept_gems = gems(p);
    }

    server.stop();
    ASSERT_TRUE(server.start());
    Player after(server.port(), save.path);
    ASSERT_TRUE(log_in_again(after, kPassword));
    EXPECT_EQ(inventory(after), kept);
    EXPECT_EQ(gems(after), kept_gems);
    EXPECT_EQ(read_quest(after, "winterquests", "current2"), 5);
    EXPECT_EQ(read_quest(after, "halloweenquests", "current2"), 2);
}

} // namespace
