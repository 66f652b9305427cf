// The action queue: arguments in order with their names, slots reused once drained,
// an action taken back, copies that carry only their own arguments, and a queue that
// is never drained moving its live part to the front.
#include "orb_fixture.h"
#include "service/orb_actions.h"

#include <gtest/gtest.h>

#include <string>

using namespace orbtest;
using namespace service;

namespace {

TEST(ActionQueue, ManyArgumentsKeepTheirOrderAndNamesAndTheNextActionStartsBare) {
    OrbFixture f;
    Orb& o = *f.orb;
    XAction(o, action_p2p, 7.0);
    const size_t n = 40;
    for (size_t i = 0; i < n; ++i) orb_action_add_argument(o, static_cast<double>(i), "arg" + std::to_string(i));
    XAction(o, action_chat, 8.0);
    orb_action_add_argument(o, wire::CompactView::of("line"));
    ASSERT_EQ(o.__actions.front().args.size(), n);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        EXPECT_EQ(orb_action_get_argument_real(o, i), rt::Value(static_cast<double>(i))) << i;
        EXPECT_EQ(orb_action_get_argument_name(o, i), "arg" + std::to_string(i)) << i;
    }
    EXPECT_EQ(orb_action_get_argument_real(o, static_cast<int>(n)), rt::Value(0.0)) << "past the end: 0";
    EXPECT_EQ(orb_action_goto_next(o), 1);
    EXPECT_EQ(orb_action_get_argument_string(o, 0), "line");
    EXPECT_EQ(orb_action_get_argument_name(o, 1), "") << "the first action's arguments are not the second's";
}

TEST(ActionQueue, ADrainedQueueReusesItsSlotsWithoutTheirOldArguments) {
    OrbFixture f;
    Orb& o = *f.orb;
    for (int round = 0; round < 3; ++round) {
        XAction(o, action_chat, 1.0);
        orb_action_add_argument(o, rt::Value(std::string(100, 'x')), "text");
        orb_action_add_argument(o, 2.0);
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
    XAction(o, action_p2p, 6.0);
    orb_action_add_argument(o, 1.0);
    XAction(o, action_p2p, 7.0);
    for (int i = 0; i < 5; ++i) orb_action_add_argument(o, rt::Value("long text that needs its own storage"));
    o.__actions.pop_back();
    ASSERT_EQ(o.__actions.size(), 1u);
    XAction(o, action_p2p, 8.0);
    orb_action_add_argument(o, 3.0);
    EXPECT_EQ(o.__actions.back().args.size(), 1u) << "the taken-back action's five arguments went with it";
    EXPECT_EQ(orb_action_goto_next(o), 1);
    OrbAction copy;
    copy.args.resize(9);
    o.__actions.copy_front(copy);
    ASSERT_EQ(copy.args.size(), 1u) << "a copy holds the head's arguments only";
    EXPECT_EQ(copy.args[0].value, rt::Value(3.0));
    EXPECT_EQ(copy.from, rt::Value(8.0));
    orb_action_goto_next(o);
    orb_action_add_argument(o, 9.0);
    EXPECT_TRUE(o.__actions.empty()) << "an argument with no action queued goes nowhere";
}

TEST(ActionQueue, AQueueThatIsNeverDrainedKeepsItsOrderInBoundedStorage) {
    OrbFixture f;
    Orb& o = *f.orb;
    // One action stays queued ahead while thousands pass through: the head walks on and
    // the live part is moved back to the front, so the kept slots stay few.
    int next_in = 0, next_out = 0;
    const auto queue_one = [&] {
        XAction(o, action_p2p, static_cast<double>(next_in));
        orb_action_add_argument(o, wire::CompactView::of("text of action " + std::to_string(next_in)));
        orb_action_add_argument(o, static_cast<double>(next_in), "n");
        ++next_in;
    };
    queue_one();
    for (int round = 0; round < 5000; ++round) {
        queue_one();
        ASSERT_EQ(o.__actions.size(), 2u);
        ASSERT_EQ(orb_action_get_sender(o), rt::Value(static_cast<double>(next_out))) << round;
        ASSERT_EQ(orb_action_get_argument_string(o, 0), "text of action " + std::to_string(next_out)) << round;
        ASSERT_EQ(orb_action_get_argument_name(o, 1), "n") << round;
        ASSERT_EQ(o.__actions.back().args[1].value, rt::Value(static_cast<double>(next_out + 1))) << round;
        orb_action_goto_next(o);
        ++next_out;
    }
    EXPECT_LT(o.__actions.kept_slots(), 1000u) << "10,000 arguments passed through";
}

// A flood fills the queue to its bound: what comes past it is refused whole (its arguments
// too, never added to the action before it), counted, and the flood is told once. Drained,
// the queue gives back the slots and long texts it grew.
TEST(ActionQueue, AFloodIsBoundedCountedToldOnceAndGivenBack) {
    OrbFixture f;
    Orb& o = *f.orb;
    const size_t max = OrbActionQueue::max_actions;
    for (size_t i = 0; i < max + 100; ++i) {
        XAction(o, action_p2p, static_cast<int64_t>(i));
        orb_action_add_argument(o, static_cast<double>(i));
    }
    EXPECT_EQ(o.__actions.size(), max);
    EXPECT_EQ(o.__actions.dropped(), 100u);
    EXPECT_EQ(o.__actions.back().from, static_cast<int64_t>(max - 1));
    EXPECT_EQ(o.__actions.back().args.size(), 1u) << "the refused actions' arguments went nowhere";
    EXPECT_TRUE(o.__actions.take_flood_notice());
    EXPECT_FALSE(o.__actions.take_flood_notice()) << "told once per flood";
    // A text flood meets the byte bound first.
    o.__actions.clear();
    const std::string line(30000, 'x');
    size_t queued = 0;
    for (;;) {
        XAction(o, action_chat, 1);
        if (o.__actions.size() == queued) break;   // refused
        orb_action_add_argument(o, wire::CompactView::of(line));
        ++queued;
    }
    EXPECT_LE(queued * line.size(), OrbActionQueue::max_text_bytes + line.size());
    while (!o.__actions.empty()) o.__actions.pop_front();
    EXPECT_TRUE(o.__actions.trim()) << "a flood's worth was given back";
    EXPECT_LT(o.__actions.kept_slots(), 20000u);
    XAction(o, action_chat, 1);
    orb_action_add_argument(o, wire::CompactView::of("after"));
    EXPECT_EQ(orb_action_get_argument_string(o, 0), "after") << "and the queue works on";
}

// A sender stays the exact 64-bit id it is, up to the driver's call of the p2p slot.
TEST(ActionQueue, SendersKeepEveryBitOfTheirId) {
    OrbFixture f;
    f.configure();
    Orb& o = *f.orb;
    const int64_t big = (int64_t{1} << 53) + 1;
    int64_t heard = 0;
    o.__script_p2p = o.scripts.add("p2p", [&](const ScriptCall& c) {
        heard = c.sender;
        return rt::Value(0.0);
    });
    XAction(o, action_p2p, big);
    orb_action_add_argument(o, 1.0);
    orb_action_add_argument(o, 0.0);
    EXPECT_EQ(orb_action_get_sender_id(o), big);
    f.step();
    EXPECT_EQ(heard, big);
}

} // namespace
