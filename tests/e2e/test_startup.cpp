// The game's start-up without a server: the room order, obj_server, the client's
// configuration and callbacks, the start globals, check_ban and on_disconnect.
#include "game/players/core/game_context.h"
#include "game/players/setup/game_setup.h"
#include "game/players/core/obj_server.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_actions.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Starts the game with its server address set to a port that refuses connections, and checks the
// rooms, configuration, globals and callbacks that result. Started installs a manual clock and
// scripted dialogs and keeps plain pointers to them for the tests. The tests then step single
// frames, because room changes, injected actions and restarts are carried out by frames. Service
// events are injected with XAction and XAction1 instead of arriving over a connection. The
// settings test builds its games by hand, since it needs its own save directory and addresses.
struct Started {
    rt::Game game;
    game::GameContext* ctx = nullptr;
    rt::ScriptedDialogs* dialogs = nullptr;
    rt::ManualClock* clock = nullptr;
    Started() {
        auto p = rt::make_headless_platform();
        auto c = std::make_unique<rt::ManualClock>();
        // The plain pointer must be taken before the move, which leaves c empty. The platform owns
        // the clock from then on, so the pointer is good only while the platform keeps it; the
        // same goes for dialogs.
        clock = c.get();
        p->clock = std::move(c);
        auto d = std::make_unique<rt::ScriptedDialogs>();
        dialogs = d.get();
        p->dialogs = std::move(d);
        game.set_platform(std::move(p));
        game::GameOptions o;
        o.server_host = "127.0.0.1";
        o.server_port = 1;   // nothing listens there: the connection is refused at once
        game::register_game(game, o);
        game.start();
        ctx = game::find_context(game);
    }
    bool asked(const std::string& text) const {
        for (const auto& a : dialogs->asked())
            if (a.text == text) return true;
        return false;
    }
};

} // namespace

TEST(StartUp, RoomsInOrderAndTheDriverObject) {
    Started s;
    const char* order[] = {"rm_start", "rm_login", "rm_menu", "rm_play", "rm_fuse",
                           "rm_info", "rm_friends", "rm_shop", "rm_shop_blasts", "rm_shop_pets"};
    int room = s.game.rooms.first();
    for (const char* name : order) {
        // Stops at the first missing room, before get() is asked for -1.
        ASSERT_NE(room, -1) << name;
        EXPECT_EQ(s.game.rooms.get(room)->name, name);
        room = s.game.rooms.next(room);
    }
    // After the tenth name the chain must end, so an extra room at the end fails the test too.
    EXPECT_EQ(room, -1);
    // Kinds are looked up by number, so the name is checked as well; instance_number(6) below
    // counts the same kind.
    const rt::KindInfo* k = s.game.kinds.get(6);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name, "obj_server");
    EXPECT_TRUE(k->persistent);
    EXPECT_EQ(s.game.room(), s.game.rooms.find("rm_start"));
    s.game.frame();
    EXPECT_EQ(s.game.room(), s.game.rooms.find("rm_login"));
    EXPECT_EQ(s.game.instance_number(6), 1) << "obj_server lives on in rm_login";
}

TEST(StartUp, ClientIsConfiguredAndCallbacksRegistered) {
    Started s;
    service::Orb& o = s.ctx->orb;
    EXPECT_EQ(o.__set, 1);
    EXPECT_EQ(o.__simple_mode, 1);
    EXPECT_EQ(o.__version_num, 1);
    EXPECT_EQ(o.__show_errors, 0);
    EXPECT_EQ(o.__debugging, 1);
    EXPECT_EQ(o.__message_reporting, 0);
    EXPECT_EQ(o.__script_p2p, s.ctx->on_p2p_script);
    // A kick and a lost connection share one script, so both end in on_disconnect.
    EXPECT_EQ(o.__script_kick, s.ctx->on_disconnect_script);
    EXPECT_EQ(o.__script_noconnection, s.ctx->on_disconnect_script);
    EXPECT_EQ(s.game.gui_width, 1408);
    EXPECT_EQ(s.game.gui_height, 800);
}

TEST(StartUp, PeerMessageOfTheFirstFramesReachesOnP2p) {
    Started s;
    // Starts empty, so the comparison also fails when the hook is never called.
    std::vector<double> got;
    s.ctx->hooks.on_p2p = [&](double id, double sender, const std::vector<rt::Value>& values) {
        got = {id, sender, static_cast<double>(values.size())};
    };
    // 7 is the sender. The argument calls name no action, so they follow this one directly.
    service::XAction(s.ctx->orb, service::action_p2p, 7.0);
    service::orb_action_add_argument(s.ctx->orb, 2.0);
    service::orb_action_add_argument(s.ctx->orb, 1.0);
    service::orb_action_add_argument(s.ctx->orb, "x100y200");
    s.game.frame();
    // 2 is the id, from the first argument, and 7 the sender; the last number is how many values
    // reached the hook, here one.
    EXPECT_EQ(got, (std::vector<double>{2, 7, 1}));
}

TEST(StartUp, StartGlobals) {
    Started s;
    // A reference to the live globals, so the checks further down see what later frames change.
    const game::GameGlobals& g = s.ctx->globals;
    EXPECT_EQ(g.destroy, "");
    EXPECT_EQ(g.access, 0);
    EXPECT_EQ(g.weapon_power, 0);
    EXPECT_EQ(g.planet_name, "<Menu>");
    EXPECT_EQ(g.version, 32);
    EXPECT_EQ(g.friend_, "");
    EXPECT_EQ(s.ctx->items.drag, 0);
    EXPECT_EQ(g.amount, 0);
    // Cleared first, so that the 1s expected after the frame prove that rm_login set them and are
    // not left over from the start.
    s.ctx->globals.allowed = 0;
    s.ctx->globals.build = 0;
    s.game.frame();   // rm_login's creation code
    EXPECT_EQ(g.allowed, 1);
    EXPECT_EQ(g.build, 1);
    EXPECT_EQ(g.shoes, 1);
    // Set to values that differ from the expected ones, so the checks show that entering rm_menu
    // changed them.
    s.ctx->globals.tag = "disable";
    s.ctx->globals.next = 1;
    s.game.room_goto(s.ctx->rm_menu);
    s.game.frame();
    EXPECT_EQ(g.tag, "reenable");
    EXPECT_EQ(g.next, 0);
}

TEST(StartUp, CheckBan) {
    struct Row {
        const char* what;
        bool record;
        double until;   // seconds relative to the service clock
        bool banned;
    };
    const Row rows[] = {
        {"no record", false, 0, false},
        {"a ban whose time has passed", true, -5, false},
        {"a ban that ends now", true, 0, false},
        {"a ban still running", true, 100, true},
    };
    // A new game for each row keeps dialogs, hooks and ban records from carrying over.
    for (const Row& row : rows) {
        Started s;
        s.game.frame();
        service::Orb& o = s.ctx->orb;
        o.__name = "TL_Someone";
        // The end of the ban is stored as an absolute service time. The key holds the player's
        // name in lower case although __name has capitals, so the lookup must not depend on case.
        if (row.record) o.__ini_game["qk5m3tzv9pbxn4c>tl_someone"] = service::orb_time(o) + row.until;
        std::vector<std::string> notes;
        s.ctx->hooks.notify = [&](const std::string& t) { notes.push_back(t); };
        s.game.room_goto(s.ctx->rm_menu);
        s.game.frame();
        EXPECT_EQ(game::check_ban(*s.ctx), row.banned) << row.what;
        EXPECT_EQ(s.asked("You are banned"), row.banned) << row.what;
        if (row.banned) {
            // Entering the menu and the direct check_ban call together may give only one notice.
            ASSERT_EQ(notes.size(), 1u);
            // The number is 100, the row's until; the 2 before it belongs to the `2 mark, as the 1
            // after it does to `1.
            EXPECT_EQ(notes[0], "Your account is banned for `2100 `1seconds.");
            // A banned player is sent out of rm_menu by the next frame.
            s.game.frame();
            EXPECT_EQ(s.game.room(), s.ctx->rm_login) << row.what;
        }
    }
}

TEST(StartUp, KickAndLostConnectionBothRestartTheGame) {
    for (int action : {service::action_kick, service::action_disconnect}) {
        Started s;
        s.game.frame();
        const uint64_t generation = s.ctx->orb.generation;
        service::XAction1(s.ctx->orb, action, 0.0, "reason");
        s.game.frame();   // dispatch: on_disconnect asks for the restart
        s.game.frame();
        EXPECT_TRUE(s.asked("Connection lost!"));
        EXPECT_GT(s.ctx->orb.generation, generation) << "the client was initialised again";
        // The restart begins again at the first room, so one more frame is needed to reach
        // rm_login.
        s.game.frame();
        EXPECT_EQ(s.game.room(), s.ctx->rm_login);
        // obj_server is persistent, so a restart that kept the old instance would show 2 here.
        EXPECT_EQ(s.game.instance_number(6), 1);
    }
}

TEST(StartUp, SettingsFileConfiguresTheServiceAndTheGameAndTheCommandLineWins) {
    const std::string dir = ::testing::TempDir() + "/startup_settings";
    std::filesystem::create_directories(dir);
    {
        // The stream lives in its own block so that it is closed, and the text written out, before
        // a game reads the file.
        std::ofstream f(dir + "/settings.ini");
        f << "[service]\nhost=planets.invalid\nport=26000\nsalt2=pepper\nconstant3=9\n"
             "website=https://planets.invalid/help\n"
             "[game]\ncommunity_link=https://chat.invalid/join\nlog_endpoint_host=logs.invalid\n";
    }
    struct Case {
        std::string host;
        int port;
        std::string want_host;
        int want_port;
    };
    const Case cases[] = {
        {"", 0, "planets.invalid", 26000},       // the file alone
        {"127.0.0.1", 1, "127.0.0.1", 1},        // --server overrides it
    };
    for (const Case& c : cases) {
        rt::Game game;
        game.set_platform(rt::make_headless_platform());
        game::GameOptions o;
        o.save_dir = dir;
        o.server_host = c.host;
        o.server_port = c.port;
        // The settings are applied during registration: the configuration is checked below before
        // start() is called.
        game::register_game(game, o);
        game::GameContext* ctx = game::find_context(game);
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(ctx->orb.config.host_forms[0], c.want_host);
        EXPECT_EQ(ctx->orb.config.port, c.want_port);
        EXPECT_EQ(ctx->orb.config.login_salt2, "pepper");
        EXPECT_EQ(ctx->settings.community_link, "https://chat.invalid/join");
        EXPECT_EQ(ctx->settings.log_endpoint_host, "logs.invalid");
        // The array counts from 0, so constant3 is at index 2.
        EXPECT_EQ(ctx->orb.config.handshake[2], 9);
        // The layout engine starts through the client's initialisation and names the site.
        game.start();
        const wle::Engine& e = ctx->windows.engine;
        const wle::ConstantMap* globals = e.constant_maps.get(e.__constant_map);
        ASSERT_NE(globals, nullptr) << "wle_init ran";
        // An exact count: adding or removing a global constant means changing this number.
        EXPECT_EQ(globals->size(), 40u);
        EXPECT_EQ(globals->at("@txt_tos").to_string(),
                  "By using Orbline you agree to the terms of use. See planets.invalid for more info.");
        EXPECT_EQ(ctx->windows.__xls_window, wle::none) << "the windows' globals are at their start values";
    }
}
