// Queries over the other players and the own player, and the tuning operations.
#include "../service/orb_fixture.h"
#include "service/orb_optimize.h"
#include "service/orb_others.h"
#include "service/orb_players.h"
#include "service/orb_self.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

using namespace orbtest;
using namespace service;

namespace {

// Player 7 arrives before 9, which fixes their indices as 0 and 1. Only 7 has a text and a number
// variable, and only 9 has admin rights, so a mix-up of the two records shows.
struct OthersFixture : OrbFixture {
    OthersFixture() {
        configure();
        add(7, "TL_Seven");
        add(9, "TL_nine");
        orb->__player.at(7).publish("hat", rt::Value("red"));
        orb->__player.at(7).publish("level", 3.0);
        orb->__player.at(9).admininfo = 2.0;
    }
    // The name goes in as a published variable, which is what the search by name goes through. The
    // record's own name field stays empty.
    void add(int64_t id, const std::string& name) { orb->__player.add(id).publish("name", rt::Value(name)); }
};

TEST(OtherPlayers, QueriesAnswerDefaultsForMissingPlayersAndVariables) {
    OthersFixture f;
    Orb& o = *f.orb;
    EXPECT_EQ(orb_other_count(o), 2);
    EXPECT_EQ(orb_other_find(o, 0), 7);
    EXPECT_EQ(orb_other_find(o, 1), 9);
    // An index past the end or below zero gives 0, while a failed search by name gives -1. Callers
    // have to test for a different value in each case.
    EXPECT_EQ(orb_other_find(o, 2), 0);
    EXPECT_EQ(orb_other_find(o, -1), 0);
    EXPECT_EQ(orb_other_find_by_name(o, "tl_seven"), 7) << "letter case is ignored";
    EXPECT_EQ(orb_other_find_by_name(o, "TL_eight"), -1);

    struct Case {
        int64_t id;
        const char* variable;
        int exists, isreal;
        rt::Value value;
    };
    // A missing variable reads as the number 0, so isreal is 1 even where exists is 0. Only exists
    // tells a published 0 from nothing at all.
    const Case cases[] = {
        {7, "hat", 1, 0, rt::Value("red")},
        {7, "level", 1, 1, 3.0},
        {7, "never", 0, 1, 0.0},   // a variable never published gives 0, not ""
        {8, "hat", 0, 1, 0.0},     // a player without a record
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orb_other_exists(o, c.id, c.variable), c.exists) << c.id << " " << c.variable;
        EXPECT_EQ(orb_other_isreal(o, c.id, c.variable), c.isreal) << c.id << " " << c.variable;
        EXPECT_EQ(orb_other_get(o, c.id, c.variable), c.value) << c.id << " " << c.variable;
    }
    // The typed getters answer their own type's default when the variable holds the other type:
    // "red" gives 0, and 3.0 gives "" and not "3".
    EXPECT_EQ(orb_other_get_real(o, 7, "hat"), 0);
    EXPECT_EQ(orb_other_get_string(o, 7, "level"), "");
    EXPECT_EQ(orb_other_admin_rights(o, 9), 2);
    EXPECT_EQ(orb_other_admin_rights(o, 8), 0);
    EXPECT_EQ(orb_other_has_changed(o, 7), 0);
}

TEST(OtherPlayers, ALeaveKeepsTheOrderOfArrivalAndEveryOtherRecordFoundById) {
    OthersFixture f;
    Orb& o = *f.orb;
    f.add(11, "TL_eleven");
    f.add(12, "TL_twelve");
    o.__player.at(12).publish("hat", rt::Value("blue"));
    // Player 9 sits in the middle, so 11 and 12 each move up one place. An index by id that was
    // not adjusted would now lead to the wrong record or past the end.
    ASSERT_TRUE(o.__player.erase(9));
    EXPECT_FALSE(o.__player.erase(9)) << "a second leave finds no record";
    const int64_t order[] = {7, 11, 12};
    ASSERT_EQ(orb_other_count(o), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(orb_other_find(o, i), order[i]) << i;
        EXPECT_EQ(o.__player.at(order[i]).id, order[i]) << "the index follows the rows that moved up";
    }
    EXPECT_EQ(orb_other_get(o, 12, "hat"), rt::Value("blue"));
    EXPECT_EQ(orb_other_find_by_name(o, "TL_twelve"), 12);
    EXPECT_FALSE(o.__player.contains(9));
    // at() throws for a missing id, where contains() and the queries above simply answer no or a
    // default.
    EXPECT_THROW(o.__player.at(9), std::out_of_range);
}

TEST(OtherPlayers, ARecordLeftBehindByALeaveOrAClearComesBackBlankForTheNextArrival) {
    OthersFixture f;
    Orb& o = *f.orb;
    OrbOtherPlayer& seven = o.__player.at(7);
    // Fills each kind of state a record has: mirrored slots, position, rights and change flags.
    // Publishing image_index also raises its changed flag, so a reset that misses one of them is
    // caught by expect_blank.
    seven.publish("sprite_index", 4.0);
    seven.publish("image_index", 2.0);
    seven.publish("x", 50.0);
    seven.admininfo = 3.0;
    seven.has_changed = 1.0;
    const auto expect_blank = [&](int64_t id, const char* when) {
        const OrbOtherPlayer& p = o.__player.at(id);
        EXPECT_EQ(p.id, id) << when;
        EXPECT_EQ(p.name, "") << when;
        EXPECT_EQ(p.admininfo, 0.0) << when;
        EXPECT_EQ(p.has_changed, 0.0) << when;
        EXPECT_FALSE(p.image_index_changed) << when;
        EXPECT_EQ(p.motion.x, 0.0) << when;
        // The list mixes mirrored slots with side-table names, since the two are stored apart and
        // each has to be emptied.
        for (const char* v : {"hat", "level", "sprite_index", "image_index", "name"})
            EXPECT_FALSE(p.published(v)) << when << ": " << v;
        EXPECT_EQ(p.slot(OtherSlot::sprite_index), nullptr) << when;
    };
    ASSERT_TRUE(o.__player.erase(7));
    // 20 is the first arrival after the leave, so it is the one that would inherit anything left
    // over from 7.
    o.__player.add(20);
    expect_blank(20, "after a leave");
    EXPECT_EQ(orb_other_find(o, 0), 9);
    EXPECT_EQ(orb_other_find(o, 1), 20) << "the newcomer arrives last";
    EXPECT_FALSE(o.__player.contains(7));

    // Gives 20 a variable first, so that the clear has something to leave behind.
    o.__player.at(20).publish("hat", rt::Value("green"));
    o.__player.clear();
    EXPECT_EQ(orb_other_count(o), 0);
    EXPECT_FALSE(o.__player.find(20));
    // Two records were present at the clear, so two arrivals are needed to see both of them come
    // back blank.
    o.__player.add(21);
    o.__player.add(22);
    expect_blank(21, "after a clear");
    expect_blank(22, "after a clear");
    EXPECT_EQ(orb_other_count(o), 2);
    EXPECT_EQ(orb_other_find(o, 1), 22);
}

TEST(OtherPlayers, PublishedNamesReachThePositionTheMirroredSlotsOrTheSideTable) {
    OthersFixture f;
    OrbOtherPlayer& p = f.orb->__player.at(7);
    struct Case {
        const char* name;
        rt::Value value;
        const char* entry;   // the key the scripts know it by
    };
    const Case cases[] = {
        {"x", 12.0, "*x"},                    // the shown position, which the smoothing moves
        {"direction", 90.0, "*direction"},
        {"image_index", 3.0, "*image_index"}, // a mirrored slot, flagged as changed
        {"room", 2.0, "*room"},
        {"name", rt::Value("TL_7"), "*name"},
        {"hat", rt::Value("red"), "*hat"},    // any other name: the side table
    };
    // Each value is read back in two ways: by its plain name, and in entries() under the same name
    // with a "*" in front. Both must agree wherever the value is stored.
    for (const Case& c : cases) {
        p.publish(c.name, c.value);
        EXPECT_EQ(p.published(c.name), c.value) << c.name;
        EXPECT_EQ(p.entries().at(c.entry), c.value) << c.name;
    }
    EXPECT_EQ(p.motion.x, 12);
    EXPECT_TRUE(p.image_index_changed);
    EXPECT_EQ(p.slot_number(OtherSlot::room), 2);
    EXPECT_EQ(p.name, "") << "the presence name is the record's own, never a published one";
    // The text replaces the 12 published above with 0; the old position is not kept.
    p.publish("x", rt::Value("far"));
    EXPECT_EQ(p.motion.x, 0) << "the position holds numbers only";
}

TEST(OwnPlayer, IdentityQueriesAndPrecision) {
    OthersFixture f;
    Orb& o = *f.orb;
    o.__player_id = 42;
    o.__master_player = 42;
    EXPECT_EQ(orb_self_ismaster(o), 1);
    // Being master is just a comparison of the two ids: 42 against 42 gave 1, and 42 against 7
    // gives 0.
    o.__master_player = 7;
    EXPECT_EQ(orb_self_ismaster(o), 0);
    EXPECT_EQ(orb_master_player(o), 7);
    // The variable has to be set before its precision, because a precision for an unknown name is
    // dropped.
    orb_self_set(o, "score", 1.5);
    orb_self_set_precision(o, "score", 0.5);
    EXPECT_EQ(o.__self_prec.at("score"), 0.5);
    orb_self_set_precision(o, "unknown", 0.5);
    EXPECT_FALSE(o.__self_prec.contains("unknown")) << "only an existing variable's precision changes";
}

TEST(Tuning, SendSpeedsSmoothingAndSpriteSwitches) {
    OthersFixture f;
    Orb& o = *f.orb;
    struct Case {
        int k;
        double period_us;
    };
    // The periods are in microseconds: 1000000 / 30 is 33333.3 for 0, and 1, 2, 3 and 4 stand for
    // 15, 20, 5 and 1 sends a second. The order of the rows matters: 5 and -1 change nothing, so
    // they still show the period left by 4.
    const Case cases[] = {{0, 33333.333333333336}, {1, 66666.66666666667}, {2, 50000}, {3, 200000}, {4, 1000000}, {5, 1000000}, {-1, 1000000}};
    for (const Case& c : cases) {
        orb_optimize_set_sendspeed(o, c.k);
        EXPECT_EQ(o.__timer_threshold, c.period_us) << c.k << " (other values change nothing)";
    }
    orb_optimize_set_spc(o, 8);
    EXPECT_EQ(o.__spc, 8);
    orb_optimize_set_max_skip(o, 5);
    EXPECT_EQ(o.__max_skip, 5);
    orb_optimize_variables(o, 0.0, 1.0);
    EXPECT_EQ(o.__sync_sprite, 0);
    EXPECT_EQ(o.__sync_imageindex, 1);
    // One text argument rejects the whole call, so the sprite switch keeps the 0 from the call
    // before.
    orb_optimize_variables(o, rt::Value("1"), 1.0);
    EXPECT_EQ(f.errors().back(), "server_optimize_variables: Expected all arguments to be reals, but found one or more strings.");
    EXPECT_EQ(o.__sync_sprite, 0) << "nothing changes";
    o.__send_buffer.rewind();
    // The returned number is also the first field of the message, followed by the arguments in
    // call order.
    const int32_t n = orb_optimize_request_data_update(o, 3, 4, "why");
    EXPECT_GE(n, 1);
    const auto frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, wire::msg_data_update);
    wire::Reader r(frames[0].payload);
    EXPECT_EQ(r.s32(), n);
    EXPECT_EQ(r.s32(), 3);
    EXPECT_EQ(r.s32(), 4);
    EXPECT_EQ(r.string(), "why");
    EXPECT_TRUE(r.at_end());
}

// 50,000 announced players leaving, in an order that is neither arrival nor its reverse,
// with arrivals in between: every step the table holds exactly the players present, in
// order of arrival, each found by id. (The leaves mark rows and squeeze them out in bulk;
// the benchmark measures the cost.)
TEST(OtherPlayers, FiftyThousandLeavesKeepOrderAndIndexWhileOthersArrive) {
    OthersFixture f;
    Orb& o = *f.orb;
    // Removes the fixture's players 7 and 9, whose ids are used again by the loop below.
    o.__player.clear();
    constexpr int64_t n = 50000;
    std::vector<int64_t> present;
    for (int64_t id = 1; id <= n; ++id) {
        o.__player.add(id).name = "TL_p" + std::to_string(id);
        present.push_back(id);
    }
    int64_t next = n + 1;
    for (int64_t k = 0; k < n; ++k) {
        // For example, k = 0 removes 1, k = 1 removes 7920 and k = 7 removes 55433 % 50000 + 1 =
        // 5434, so the leaves jump around the table.
        const int64_t id = (k * 7919) % n + 1;   // 7919 is prime to n: each id once
        ASSERT_TRUE(o.__player.erase(id)) << id;
        if (k % 1000 == 0) {
            o.__player.add(next).name = "TL_p" + std::to_string(next);
            present.push_back(next++);
        }
        // A full comparison walks the whole table, so it runs at seven steps only: at 0, at each
        // multiple of 9973 up to 49865, and after the last leave.
        if (k % 9973 == 0 || k == n - 1) {
            // The removal keeps the order of the rest, so this list stays in order of arrival. The
            // checks below then hold size, iteration and lookup against what contains() says.
            std::erase_if(present, [&](int64_t p) { return !o.__player.contains(p); });
            ASSERT_EQ(o.__player.size(), present.size()) << k;
            size_t i = 0;
            for (const OrbOtherPlayer& p : o.__player) ASSERT_EQ(p.id, present[i++]) << k;
            ASSERT_EQ(i, present.size());
            for (size_t r = 0; r < present.size(); r += 97) {
                ASSERT_EQ(orb_other_find(o, static_cast<int>(r)), present[r]) << k;
                ASSERT_EQ(o.__player.at(present[r]).name, "TL_p" + std::to_string(present[r])) << k;
            }
        }
    }
    // One player arrives every 1000 leaves, 50 in all, and none of them leaves again: next ends at
    // 50051, and 50051 - 50000 - 1 = 50.
    EXPECT_EQ(o.__player.size(), static_cast<size_t>(next - n - 1));
    EXPECT_FALSE(o.__player.erase(1)) << "a second leave finds no record";
}

} // namespace

TEST(OtherPlayers, ClearMapMapDestroysEveryRecordAndEmptiesTheMap) {
    OthersFixture f;
    Orb& o = *f.orb;
    XRelay_clear_map_map(o.__player);
    EXPECT_EQ(orb_other_count(o), 0);
    EXPECT_EQ(o.__player.find(7), nullptr);
    EXPECT_EQ(orb_other_get_real(o, 7, "level"), 0);
    // An empty map stays empty, and a player arriving afterwards starts a fresh record.
    XRelay_clear_map_map(o.__player);
    EXPECT_TRUE(o.__player.empty());
    // The same id comes back with a name only, so the level of 3 from the fixture would show if
    // the old record had survived.
    f.add(7, "TL_Seven");
    EXPECT_EQ(orb_other_get_real(o, 7, "level"), 0) << "nothing of the destroyed record is left";
    EXPECT_EQ(orb_other_count(o), 1);
}
