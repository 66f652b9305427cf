// Queries over the other players and the own player, and the tuning operations.
#include "../service/orb_fixture.h"
#include "service/orb_optimize.h"
#include "service/orb_others.h"
#include "service/orb_self.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

using namespace orbtest;
using namespace service;

namespace {

struct OthersFixture : OrbFixture {
    OthersFixture() {
        configure();
        add(7, "TL_Seven");
        add(9, "TL_nine");
        orb->__player.at(7)["*hat"] = rt::Value("red");
        orb->__player.at(7)["*level"] = 3.0;
        orb->__player.at(9)["admininfo"] = 2.0;
    }
    void add(int64_t id, const std::string& name) {
        orb->__player[id]["*name"] = rt::Value(name);
        orb->__player_idmap.push_back(id);
    }
};

TEST(OtherPlayers, QueriesAnswerDefaultsForMissingPlayersAndVariables) {
    OthersFixture f;
    Orb& o = *f.orb;
    EXPECT_EQ(orb_other_count(o), 2);
    EXPECT_EQ(orb_other_find(o, 0), 7);
    EXPECT_EQ(orb_other_find(o, 1), 9);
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
    EXPECT_EQ(orb_other_get_real(o, 7, "hat"), 0);
    EXPECT_EQ(orb_other_get_string(o, 7, "level"), "");
    EXPECT_EQ(orb_other_admin_rights(o, 9), 2);
    EXPECT_EQ(orb_other_admin_rights(o, 8), 0);
    EXPECT_EQ(orb_other_has_changed(o, 7), 0);
}

TEST(OwnPlayer, IdentityQueriesAndPrecision) {
    OthersFixture f;
    Orb& o = *f.orb;
    o.__player_id = 42;
    o.__master_player = 42;
    EXPECT_EQ(orb_self_ismaster(o), 1);
    o.__master_player = 7;
    EXPECT_EQ(orb_self_ismaster(o), 0);
    EXPECT_EQ(orb_master_player(o), 7);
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
    orb_optimize_variables(o, rt::Value("1"), 1.0);
    EXPECT_EQ(f.errors().back(), "server_optimize_variables: Expected all arguments to be reals, but found one or more strings.");
    EXPECT_EQ(o.__sync_sprite, 0) << "nothing changes";
    o.__send_buffer.rewind();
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

} // namespace
