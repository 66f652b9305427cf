// The action queue: arguments past the inline ones, slots reused once drained, an
// action taken back, and copies that carry only the live arguments.
#include "orb_fixture.h"
#include "service/orb_actions.h"

#include <gtest/gtest.h>

#include <string>

using namespace orbtest;
using namespace service;

namespace {

TEST(ActionQueue, ArgumentsPastTheInlineOnesKeepTheirOrderAndNames) {
    OrbFixture f;
    Orb& o = *f.orb;
    OrbAction& a = XAction(o, action_p2p, 7.0);
    const size_t n = OrbActionArgs::kInline + 5;
    for (size_t i = 0; i < n; ++i) orb_action_add_argument(a, static_cast<double>(i), "arg" + std::to_string(i));
    ASSERT_EQ(a.args.size(), n);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        EXPECT_EQ(orb_action_get_argument_real(o, i), rt::Value(static_cast<double>(i))) << i;
        EXPECT_EQ(orb_action_get_argument_name(o, i), "arg" + std::to_string(i)) << i;
    }
    EXPECT_EQ(orb_action_get_argument_real(o, static_cast<int>(n)), rt::Value(0.0)) << "past the end: 0";
    EXPECT_THROW(a.args.at(n), std::out_of_range);
}

TEST(ActionQueue, ADrainedQueueReusesItsSlotsWithoutTheirOldArguments) {
    OrbFixture f;
    Orb& o = *f.orb;
    for (int round = 0; round < 3; ++round) {
        OrbAction& a = XAction(o, action_chat, 1.0);
        orb_action_add_argument(a, rt::Value(std::string(100, 'x')), "text");
        orb_action_add_argument(a, 2.0);
        XAction(o, action_disconnect, 0.0);
        ASSERT_EQ(o.__actions.size(), 2u) << round;
        EXPECT_EQ(o.__actions.back().args.size(), 0u) << "a reused slot starts with no arguments";
        EXPECT_EQ(orb_action_get_argument_string(o, 0), std::string(100, 'x'));
        EXPECT_EQ(orb_action_goto_next(o), 1);
        EXPECT_EQ(orb_action_get_id(o), action_disconnect);
        EXPECT_EQ(orb_action_get_argument_name(o, 0), "") << "the old slot's argument is not this action's";
        EXPECT_EQ(orb_action_goto_next(o), 0);
        EXPECT_EQ(orb_action_get_id(o), action_none);
    }
}

TEST(ActionQueue, TakingBackTheLastActionAndCopyingTheHead) {
    OrbFixture f;
    Orb& o = *f.orb;
    OrbAction& a = XAction(o, action_p2p, 7.0);
    for (int i = 0; i < 5; ++i) orb_action_add_argument(a, rt::Value("long text that needs its own storage"));
    o.__actions.pop_back();
    EXPECT_TRUE(o.__actions.empty());
    OrbAction& b = XAction(o, action_p2p, 8.0);
    orb_action_add_argument(b, 3.0);
    const OrbAction copy = o.__actions.front();
    ASSERT_EQ(copy.args.size(), 1u) << "the slot's five older arguments are not copied";
    EXPECT_EQ(copy.args.at(0), rt::Value(3.0));
    EXPECT_EQ(copy.from, rt::Value(8.0));
}

} // namespace
