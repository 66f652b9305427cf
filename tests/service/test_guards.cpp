// Misuse guards and their texts, with reports shown and hidden.
#include "orb_fixture.h"
#include "service/orb_actions.h"
#include "service/orb_errors.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

using namespace orbtest;
using namespace service;

// Each row runs on its own fixture, so a report left over from an earlier row cannot satisfy the
// check for exactly one error. The fixture is not configured here, and that is what makes
// XRelay_verify report in the settings row.
TEST(OrbGuards, MisuseTexts) {
    struct Row {
        const char* what;
        std::function<void(Orb&)> call;
        const char* text;
    };
    const Row rows[] = {
        {"slot set to a text", [](Orb& o) { orb_script_set_kick(o, "on_kick"); },
         "When calling a orb_script_* funcion, a real value is required. Please note that the script name should "
         "not be between quotes"},
        {"slot set to no script", [](Orb& o) { orb_script_set_kick(o, 42.0); },
         "server_script_*: The script provided does not exist. Please make sure you haven't got a resource with the "
         "same name as the script"},
        {"reporting bits as text", [](Orb& o) { orb_message_reporting(o, "all"); },
         "server_message_reporting: Expected the first argument to be a real, but found a string"},
        {"settings guard", [](Orb& o) { XRelay_verify(o); },
         "orb_settings wasn't called before calling an other script!"},
        {"a slot whose script is gone is reported, not called",
         [](Orb& o) { EXPECT_EQ(XRelay_call_script(o, 42, {}), rt::Value(0.0)); }, "The script 42 does not exist."},
    };
    for (const Row& row : rows) {
        OrbFixture f;
        row.call(*f.orb);
        ASSERT_EQ(f.errors().size(), 1u) << row.what;
        EXPECT_EQ(f.errors()[0], row.text) << row.what;
    }
}

// With reports hidden, two wrongly typed calls leave the error list empty. XRelay_verify still
// adds its text, so the final count of one comes from that guard alone.
TEST(OrbGuards, HiddenReportsShowOnlyTheSettingsGuard) {
    OrbFixture f;
    orb_debug_hide_errors(*f.orb);
    orb_script_set_kick(*f.orb, "on_kick");
    orb_message_reporting(*f.orb, "all");
    EXPECT_TRUE(f.errors().empty());
    EXPECT_EQ(f.orb->__message_reporting, 255) << "a wrongly typed call changes nothing";
    XRelay_verify(*f.orb);
    EXPECT_EQ(f.errors().size(), 1u);
}

// The slot first gets a valid reference so that a wrong overwrite would show. 99.0 has the right
// type but names no script, and "kick" is a text even though it equals the registered script's
// name. Neither may replace s.
TEST(OrbGuards, SlotKeepsItsValueOnMisuse) {
    OrbFixture f;
    const ScriptRef s = f.orb->scripts.add("kick", [](const ScriptCall&) { return rt::Value(0.0); });
    orb_script_set_kick(*f.orb, s);
    orb_script_set_kick(*f.orb, 99.0);
    orb_script_set_kick(*f.orb, "kick");
    EXPECT_EQ(f.orb->__script_kick, s);
}

TEST(OrbGuards, RequireConnectionIsFatalOnlyWithReportsShown) {
    {
        OrbFixture f;
        // Setting the flag by hand gets past the settings guard without calling configure(), so
        // the connection guard is the one that answers.
        f.orb->__set = 1;
        EXPECT_EQ(XRelay_require_connection(*f.orb), 0);
        ASSERT_EQ(f.errors().size(), 1u);
        EXPECT_EQ(f.errors()[0],
                  "Orbline - Update 2.01: The script called requires the game to be connected to the server. Please "
                  "verify you haven't been kicked by the server, and you aren't executing any scripts that should "
                  "not be executed!");
        EXPECT_TRUE(f.dialogs->fatal_shown());
    }
    {
        OrbFixture f;
        f.orb->__set = 1;
        orb_debug_hide_errors(*f.orb);
        // The result is 0 with reports hidden too, so a caller can still stop on it. Hiding
        // removes the report, not the refusal.
        EXPECT_EQ(XRelay_require_connection(*f.orb), 0);
        EXPECT_TRUE(f.errors().empty());
    }
}

TEST(OrbGuards, LoggedInNeedsTheConnectionToo) {
    OrbFixture f;
    f.configure();
    f.receive(frame(1));
    f.orb->__loggedin = 1;
    EXPECT_EQ(orb_info_isloggedin(*f.orb), 1);
    // One scripted send failure makes the step lose the connection. __loggedin stays 1 through
    // that, so orb_info_isloggedin has to look at the connection as well as the flag.
    f.sockets->send_script = {-1};
    f.step();
    EXPECT_EQ(f.orb->__loggedin, 1);
    EXPECT_EQ(orb_info_isloggedin(*f.orb), 0);
}

TEST(OrbTime, ClockFollowsTheServiceFromItsLastTimeMessage) {
    OrbFixture f;
    f.configure();
    // Moving the local clock before the message arrives keeps the two time bases apart. The
    // message sets the time to 1000, and a further 1,500,000 microseconds give 1001.5, whatever
    // the local clock read at the start.
    f.clock->advance_us(123'456'789);
    wire::Writer t;
    t.s32(1000);
    f.receive(frame(56, t));
    f.step();
    EXPECT_DOUBLE_EQ(orb_time(*f.orb), 1000);
    f.clock->advance_us(1'500'000);
    EXPECT_DOUBLE_EQ(orb_time(*f.orb), 1001.5);
}

TEST(OrbUpdate, CheckAndApply) {
    OrbFixture f;
    f.configure();
    EXPECT_EQ(orb_update_check(*f.orb), -1);
    // Message 66 moves the result of orb_update_check from -1 to 0, but only once the step has
    // processed it.
    f.receive(frame(66));
    f.step();
    EXPECT_EQ(orb_update_check(*f.orb), 0);
    ASSERT_FALSE(f.game.ending());
    orb_update_apply(*f.orb);
    EXPECT_EQ(f.orb->__update_canapply, 0);
    EXPECT_TRUE(f.game.ending()) << "applying the update ends the game";
    orb_update_start(*f.orb);
    EXPECT_EQ(f.errors().back(), "orb_update_start is not supported in the Networking API version of Orbline :(");
}

TEST(OrbUpdate, ApplyWorksOncePerRun) {
    OrbFixture f;
    f.configure();
    // A real first call would already have put the game into its ending state, and then a second
    // call's effect could not be seen. Clearing the flag directly keeps ending() meaningful.
    f.orb->__update_canapply = 0;   // as the first call leaves it
    orb_update_apply(*f.orb);
    EXPECT_FALSE(f.game.ending()) << "a second call does nothing";
    EXPECT_EQ(f.orb->__update_canapply, 0);
}
