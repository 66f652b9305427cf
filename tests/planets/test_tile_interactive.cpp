// The interactive tiles in a whole game without a service: the sign's text, the dice,
// the portals' refusals, the display block and the chest with their entries, and the ATM
// on a manual service clock.
#include "tile_fixture.h"

#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_atm.h"
#include "game/planets/tile_chest.h"
#include "game/planets/tile_portal.h"
#include "game/planets/tile_sign.h"
#include "game/planets/tile_store_keys.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

using tile_test::TileGame;

// The cell's corner in room pixels, column 2 and row 5. The tests below also spell it out in their
// store keys (deco_x64y160, 0_64_160, MA==64160), so moving the cell means changing those strings
// too.
constexpr double cx = 64, cy = 160;   // a free cell above the ground of the fresh planet

// The local player stands on the room point (and stays: no-clip, target there too).
void stand(TileGame& g, double x, double y) {
    // A failed assertion in this helper leaves only the helper, and the calling test runs on.
    // No-clip is not switched off again, so it holds for the rest of the test.
    rt::Instance* me = g.game.instance_first(g.game.kinds.find("obj_player"));
    ASSERT_NE(me, nullptr);
    me->x = x;
    me->y = y;
    me->set("target_x", rt::Value(x));
    me->set("target_y", rt::Value(y));
    g.ctx->globals.noclip = 1;
}

// Reads the stored entries directly, under the section and key joined by ">", so a test sees what
// a tile wrote and not what the tile remembers.
bool has_entry(TileGame& g, const std::string& section, const std::string& key) {
    return g.orb().__ini_game.count(section + ">" + key) > 0;
}
std::string entry(TileGame& g, const std::string& section, const std::string& key) {
    auto it = g.orb().__ini_game.find(section + ">" + key);
    return it == g.orb().__ini_game.end() ? "<none>" : it->second.to_string();
}

// Access is worked out again during a frame, so changing the owner alone is not enough. Tests that
// give access back set the owner to an empty string and run a frame in the same way.
void take_access(TileGame& g) {
    g.world()->planet_owner = "99";
    g.frame();
    ASSERT_EQ(g.ctx->globals.access, 0);
}

TEST(Sign, ShowsItsTextCutToSixtyFourCharacters) {
    TileGame g;
    auto* sign = dynamic_cast<game::obj_sign*>(g.put("obj_block_qk", cx, cy));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->text(), "");
    // The key is the planet's name followed by the sign's tile code. No frame runs between writing
    // the entry and reading the text, so the sign must look the entry up when asked and not keep a
    // copy from its creation.
    g.game_entry("sign_text", "EARTHdeco_x64y160", rt::Value("`2Hello"));
    EXPECT_EQ(sign->text(), "`2Hello");
    g.game_entry("sign_text", "EARTHdeco_x64y160", rt::Value(std::string(70, 'a')));
    EXPECT_EQ(sign->text(), std::string(64, 'a')) << "another player's text is bounded as the prompt bounds it";
}

TEST(Dice, EveryRollIsOneToSixAndItsLineNamesTheRoller) {
    TileGame g;
    auto* dice = dynamic_cast<game::obj_dice*>(g.put("obj_block_ql", cx, cy));
    ASSERT_NE(dice, nullptr);
    take_access(g);   // no access, reach or tool test: a press rolls
    g.select("obj_block_qw");
    int seen[7] = {};
    // With fair rolls, the chance that some face never comes up in 200 is about 6 × (5/6)^200, far
    // below one in a million million. The range assertions come before the count because the
    // number is used as an index into the array.
    for (int i = 0; i < 200; ++i) {
        dice->on_mouse_pressed(rt::MouseButton::left);
        ASSERT_GE(dice->number, 1);
        ASSERT_LE(dice->number, 6);
        ++seen[dice->number];
    }
    for (int n = 1; n <= 6; ++n) EXPECT_GT(seen[n], 0) << n;
    EXPECT_EQ(game::dice_line("Bob", 4), "`2Bob`1 has spun the dice and got the number `24`1.");
}

// The dice's lines among the bytes sent so far.
int dice_lines_sent(TileGame& g) {
    // The bytes pile up from the start of the game, so callers compare the count before and after
    // a press and never use it alone.
    const std::string sent(g.sockets->bytes.begin(), g.sockets->bytes.end());
    int n = 0;
    for (size_t at = sent.find("has spun the dice"); at != std::string::npos; at = sent.find("has spun the dice", at + 1)) ++n;
    return n;
}

TEST(Dice, APressOverItRollsOnceHoweverLongTheButtonStaysDown) {
    TileGame g;
    ASSERT_NE(g.put("obj_block_ql", cx, cy), nullptr);
    g.frame();
    const auto point_at = [&](double x, double y) {
        // Turns a room point into window pixels: the offset from the view's corner, scaled by
        // window size over view size. A point 100 right of the corner in a view half as wide as
        // the window lands at 200. The result holds only for the view as it is now, so the pointer
        // is placed again after frames have passed.
        const rt::View& v = g.game.views[0];
        g.game.input.mouse_move((x - v.x) * g.game.window_width / v.w, (y - v.y) * g.game.window_height / v.h);
    };
    const int before = dice_lines_sent(g);
    point_at(cx + 16, cy + 16);
    g.game.input.mouse_down(rt::MouseButton::left);
    g.frame(5);
    // Moving the pointer while the button is still down must not count as another press, so the
    // total stays one higher than before.
    point_at(cx + 16, cy + 16);
    g.frame(2);
    EXPECT_EQ(dice_lines_sent(g), before + 1);
    g.game.input.mouse_up(rt::MouseButton::left);
    g.frame();
    point_at(cx + 16, cy + 16);   // the view follows the player
    g.game.input.mouse_down(rt::MouseButton::left);
    g.frame();
    g.game.input.mouse_up(rt::MouseButton::left);
    g.frame();
    EXPECT_EQ(dice_lines_sent(g), before + 2) << "one line per press";
}

TEST(Portal, DestinationsAreCheckedBeforeTheyAreUsed) {
    TileGame g;
    // RUDE and SHUT are given index entries as well, so that their refusals come from the name
    // check and the lock and not from the planet being unknown. Lower-case input finds these
    // upper-case entries, and the name check is also handed the upper-case form.
    g.game_entry("planet_bdb_index", "THERE", rt::Value("3"));
    g.game_entry("planet_bdb_index", "SHUT", rt::Value("4"));
    g.game_entry("Locked", "SHUT", rt::Value("locked"));
    g.ctx->planets.hooks.name_inappropriate = [](const std::string& n) { return n == "RUDE"; };
    g.game_entry("planet_bdb_index", "RUDE", rt::Value("5"));
    struct Case {
        std::string to, refusal;
    };
    const Case cases[] = {
        {"there", ""},
        {"THERE", ""},
        {"", std::string(game::text_land_does_not_exist)},
        {"nowhere", std::string(game::text_land_does_not_exist)},
        {"the re", std::string(game::text_land_does_not_exist)},      // not a planet name
        {"THERE12345X", std::string(game::text_land_does_not_exist)}, // eleven characters
        {"rude", std::string(game::text_name_not_allowed)},
        {"shut", std::string(game::text_portal_locked)},
    };
    for (const Case& c : cases) EXPECT_EQ(game::portal_refusal(g.game, c.to), c.refusal) << c.to;
    // Only the lock is shown to give way here; the planet still has its index entry.
    g.orb().__self_admininfo = 1;
    EXPECT_EQ(game::portal_refusal(g.game, "shut"), "") << "moderators pass a lock";
}

TEST(Portal, ARefusalIsSaidOncePerHoldAndTheStandingPlayerStays) {
    TileGame g;
    game::obj_tile* portal = g.put("obj_wall_f0", cx, cy);
    g.game_entry("portal_text", "EARTH" + portal->code, rt::Value("nowhere"));
    stand(g, cx, cy);
    g.frame();
    // Five holds in a row count as one hold and give one line. The frame without a hold that
    // follows ends it, so the next hold speaks again and the total becomes 2.
    for (int i = 0; i < 5; ++i) g.hold(cx, cy);
    EXPECT_EQ(std::count(g.chat.begin(), g.chat.end(), std::string(game::text_land_does_not_exist)), 1);
    g.frame();
    g.hold(cx, cy);
    EXPECT_EQ(std::count(g.chat.begin(), g.chat.end(), std::string(game::text_land_does_not_exist)), 2)
        << "a new hold says it again";
    EXPECT_EQ(g.ctx->globals.planet_name, "EARTH");
    EXPECT_EQ(g.game.room(), g.ctx->rm_play);

    // Away from the portal a hold on it says nothing.
    const size_t said = g.chat.size();
    stand(g, cx + 96, cy);
    g.frame();
    g.hold_from(cx, cy, cx + 96, cy);
    EXPECT_EQ(g.chat.size(), said);
}

TEST(Portal, EnteringSetsTheWayInAndKeepsTheTypedName) {
    TileGame g;
    game::obj_tile* portal = g.put("obj_wall_ge", cx, cy);
    g.game_entry("gingerbread", "EARTH" + portal->code, rt::Value("there"));
    g.game_entry("planet_bdb_index", "THERE", rt::Value("3"));
    stand(g, cx, cy);
    g.frame();
    g.hold(cx, cy);
    // The two names differ in case: planet_name gets the upper-case form that store keys are built
    // from, while currentworld keeps the text as it was typed on the portal.
    EXPECT_EQ(g.ctx->globals.planet_name, "THERE");
    EXPECT_EQ(g.ctx->globals.currentworld, "there");
    EXPECT_EQ(g.ctx->globals.allowed, 0);
    EXPECT_EQ(g.held(), "break_tool");
}

TEST(DisplayBlock, AHoldWithAccessShowsTheHeldItemAndABreakClearsIt) {
    TileGame g;
    const std::string key = "0_64_160";
    auto* box = dynamic_cast<game::obj_display_block*>(g.put("obj_block_wz", cx, cy));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->image, "");
    g.select("obj_block_qe");
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "itembox", key), "obj_block_qe");
    EXPECT_EQ(box->image, "obj_block_qe");

    // A new block on the cell reads the entry; one made there after a break starts empty.
    g.game.instance_destroy(box->id);
    g.frame();
    box = dynamic_cast<game::obj_display_block*>(g.put("obj_block_wz", cx, cy));
    EXPECT_EQ(box->image, "obj_block_qe");
    take_access(g);
    g.select("obj_block_qw");
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "itembox", key), "obj_block_qe") << "without access the item stays";
    g.world()->planet_owner = "";
    g.frame();
    g.select("break_tool");
    // Holds until the block breaks, with 60 tries as a limit so that a block that never breaks
    // fails the assertion below and does not hang the test.
    for (int i = 0; i < 60 && !box->broken; ++i) g.hold(cx, cy, 1);
    ASSERT_EQ(box->broken, 1);
    EXPECT_FALSE(has_entry(g, "itembox", key));
    g.frame(4);
    auto* again = dynamic_cast<game::obj_display_block*>(g.put("obj_block_wz", cx, cy));
    EXPECT_EQ(again->image, "") << "a new display block on the cell starts empty";
}

TEST(Chest, AnEmptyChestTakesTheHeldItemFromAnyoneACoveredOneNothing) {
    TileGame g;
    const std::string key = "0_64_160";
    auto* chest = dynamic_cast<game::obj_chest*>(g.put("obj_wall_c0", cx, cy));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->image, "");
    // Access stays away for the rest of this test, so every item the chest accepts below comes
    // from a player without access.
    take_access(g);
    g.select("obj_block_qe");
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "chest", key), "obj_block_qe") << "an empty chest needs no access";
    EXPECT_EQ(chest->break_progress, 0) << "but breaking it does";

    // A chest with a count keeps its item.
    g.game_entry("chestamount", key, rt::Value(4.0));
    g.select("obj_block_qw");
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "chest", key), "obj_block_qe");
    EXPECT_EQ(chest->amount.to_number(), 4);
    g.game_entry("chestamount", key, rt::Value(0.0));
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "chest", key), "obj_block_qw") << "a count of 0 is empty";

    // Out of reach or covered: nothing.
    g.select("obj_block_qe");
    g.hold_from(cx, cy, cx + 200, cy);
    EXPECT_EQ(entry(g, "chest", key), "obj_block_qw");
    g.put("obj_block_qk", cx, cy);
    g.hold(cx, cy);
    EXPECT_EQ(entry(g, "chest", key), "obj_block_qw");
}

TEST(Chest, ABreakDeletesBothEntries) {
    TileGame g;
    const std::string key = "0_64_160";
    // Both entries are written before the chest is made, because the test expects it to show them
    // from its creation.
    g.game_entry("chest", key, rt::Value("obj_block_qe"));
    g.game_entry("chestamount", key, rt::Value(2.0));
    auto* chest = dynamic_cast<game::obj_chest*>(g.put("obj_wall_c0", cx, cy));
    EXPECT_EQ(chest->image, "obj_block_qe");
    EXPECT_EQ(chest->amount.to_number(), 2);
    for (int i = 0; i < 60 && !chest->broken; ++i) g.hold(cx, cy, 1);
    ASSERT_EQ(chest->broken, 1);
    EXPECT_FALSE(has_entry(g, "chest", key));
    EXPECT_FALSE(has_entry(g, "chestamount", key));
}

// The service clock stands at 1000 s until the test moves it.
struct AtmGame : TileGame {
    // The raw pointer is taken before ownership moves to the platform, and is valid only while the
    // platform keeps this clock. Setting the subtracted time to 0 makes service time equal to the
    // clock, so the expiry times below can be worked out by hand.
    AtmGame() {
        auto c = std::make_unique<rt::ManualClock>();
        c->advance_us(1'000'000'000);
        clock = c.get();
        game.platform().clock = std::move(c);
        orb().__subtract_time = 0;
    }
    // Counts the gems lying in the room, not a player's balance. Payouts add to those already
    // there, so tests compare with an earlier count.
    int gems() { return game.instance_number(game.kinds.find("obj_gem")); }
    rt::ManualClock* clock = nullptr;
};

TEST(Atm, ReadyADayAfterItsFirstCreationThenPaysOncePerPress) {
    AtmGame g;
    const std::string key = "MA==64160";
    auto* atm = dynamic_cast<game::obj_atm*>(g.put("obj_wall_a0", cx, cy));
    ASSERT_NE(atm, nullptr);
    // The first creation stores the time of readiness, 1000 + 86400 = 87400 seconds.
    EXPECT_EQ(entry(g, "time", key), "87400");
    EXPECT_EQ(atm->expiration, 87400);
    const rt::SpriteId waiting = g.game.sprites.find("spr_wall_a0"), ready = g.game.sprites.find("spr_atm_ready");
    EXPECT_EQ(atm->sprite_index, waiting);

    // The clock now reads 87399.5 s. The half second left is shown as "1", so the bubble rounds up
    // and does not show 0 before the ATM is ready.
    g.clock->advance_us(86'399'500'000);   // half a second before the day is out
    g.frame();
    EXPECT_FALSE(atm->ready());
    EXPECT_EQ(game::clock_bubble(atm->expiration, atm->time, game::text_atm_collect), "1");
    const int before = g.gems();
    g.hold_from(cx, cy, cx + 1000, cy);   // far away: the payout needs no reach
    EXPECT_EQ(g.gems(), before);

    // The clock reaches exactly 87400, and the ATM is ready at that very second and not only after
    // it. Collecting sets the next time to 87400 + 86400 = 173800.
    g.clock->advance_us(500'000);
    g.frame();
    EXPECT_TRUE(atm->ready());
    EXPECT_EQ(atm->sprite_index, ready);
    g.select("obj_block_qw");
    g.hold_from(cx, cy, cx + 1000, cy);
    const int paid = g.gems() - before;
    EXPECT_GE(paid, game::atm_gems_least);
    EXPECT_LE(paid, game::atm_gems_most);
    EXPECT_EQ(entry(g, "time", key), "173800");
    for (int i = 0; i < 5; ++i) g.hold_from(cx, cy, cx + 1000, cy);
    EXPECT_EQ(g.gems() - before, paid) << "one held press pays once";
    EXPECT_EQ(atm->sprite_index, waiting);
}

TEST(Atm, APlayerWithoutAccessCollectsNothingAndAnExistingEntryIsKept) {
    AtmGame g;
    const std::string key = "MA==64160";
    // An entry of 500 lies before the clock's 1000, so the ATM is ready at once. Had its creation
    // overwritten the entry, it would have read 87400.
    g.game_entry("time", key, rt::Value(500.0));
    auto* atm = dynamic_cast<game::obj_atm*>(g.put("obj_wall_a0", cx, cy));
    EXPECT_EQ(atm->expiration, 500);
    g.frame();
    EXPECT_TRUE(atm->ready());
    take_access(g);
    const int before = g.gems();
    g.hold(cx, cy);
    EXPECT_EQ(g.gems(), before);
    EXPECT_EQ(entry(g, "time", key), "500");

    // Every payout count from 8 to 15 comes up.
    g.world()->planet_owner = "";
    g.frame();
    std::set<int> counts;
    for (int i = 0; i < 200; ++i) {
        // Setting the expiry back to 0 makes the ATM ready again, and the next hold pays although
        // no frame passes between holds. A hold that paid nothing would add 0 to the set and fail
        // the comparison. If the eight counts are equally likely, 200 payouts miss one of them
        // about twice in a hundred thousand million runs.
        atm->expiration = 0;
        const int at = g.gems();
        g.hold_from(cx, cy, cx + 1000, cy);
        counts.insert(g.gems() - at);
    }
    EXPECT_EQ(counts, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(Portal, NoAccessOrASuspendedPlanetKeepsThePlayerAndThePlanetsName) {
    TileGame g;
    game::obj_tile* portal = g.put("obj_wall_f0", cx, cy);
    g.game_entry("portal_text", "EARTH" + portal->code, rt::Value("there"));
    g.game_entry("planet_bdb_index", "THERE", rt::Value("3"));
    stand(g, cx, cy);
    g.frame();
    take_access(g);
    g.hold(cx, cy);
    EXPECT_EQ(g.ctx->globals.planet_name, "EARTH") << "a player without access enters no portal";

    // Access is given back first, so that the suspension alone can stop the player in the second
    // half.
    g.world()->planet_owner = "";
    g.frame();
    g.game_entry("planet_suspended", "THERE", rt::Value("1"));
    g.hold(cx, cy);
    EXPECT_EQ(g.ctx->globals.planet_name, "EARTH") << "the store keys go on using this planet's name";
    EXPECT_NE(std::find(g.chat.begin(), g.chat.end(), std::string(game::text_suspended)), g.chat.end());
    EXPECT_EQ(g.game.room(), g.ctx->rm_play);
}

TEST(Atm, ABreakDeletesItsEntryAndANewAtmWaitsADayAgain) {
    AtmGame g;
    const std::string key = "MA==64160";
    g.game_entry("time", key, rt::Value(500.0));
    auto* atm = dynamic_cast<game::obj_atm*>(g.put("obj_wall_a0", cx, cy));
    for (int i = 0; i < 60 && !atm->broken; ++i) g.hold(cx, cy, 1);
    ASSERT_EQ(atm->broken, 1);
    EXPECT_FALSE(has_entry(g, "time", key));
    g.frame(4);
    atm = dynamic_cast<game::obj_atm*>(g.put("obj_wall_a0", cx, cy));
    // The manual clock has not moved while the frames ran, so the new time is exactly 1000 plus
    // the period. An entry left over from the broken ATM would have given 500 and an ATM ready at
    // once.
    EXPECT_EQ(atm->expiration, 1000 + game::atm_period);
    EXPECT_FALSE(atm->ready());
}

} // namespace
