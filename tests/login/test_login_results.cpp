// The Continue button and the two result callbacks: what is sent for a login and for a
// registration, every result's text, the version, maintenance and ban gates with the
// logout after each, the name registry, the move to rm_menu and the first-login defaults.
#include "game/items/inventory_store.h"
#include "game/items/safe_ini_player.h"
#include "game/players/login/login_results.h"
#include "login_fixture.h"

using login_test::LoginGame;

namespace {

// The expected icon is looked up in the same game that shows the toast, through the same function
// a notification by kind would use.
rt::SpriteId form_icon(LoginGame& g) { return game::notification_icon(g.game, game::NotificationIcon::form); }

// Fills the two boxes directly, as typing would.
void fill(LoginGame& g, const std::string& user, const std::string& password) {
    // Setting text skips the keyboard and the filters, and needs no frame. What a request carries
    // can therefore be compared with the very strings given here.
    g.box("obj_textbox_username")->text = user;
    g.box("obj_textbox_password")->text = password;
}

// The user name is looked at first: with both boxes empty the text asks for the user name, and the
// password is asked for only once a user name is there.
TEST(ContinueButton, EmptyBoxesAreRefusedWithTheirTextsAndNothingIsSent) {
    struct Row {
        std::string user, password, text;
    } rows[] = {
        {"", "", "Please fill username textbox"},
        {"", "secret", "Please fill username textbox"},
        {"pilot", "", "Please fill password textbox"},
    };
    for (const Row& r : rows) {
        LoginGame g;
        fill(g, r.user, r.password);
        g.click_on(g.button());
        EXPECT_TRUE(g.fake->sent.empty());
        EXPECT_EQ(g.notification()->text, r.text);
        EXPECT_EQ(g.notification()->icon, form_icon(g));
        // A refused click must not leave the button loading, because no answer would come to
        // release it.
        EXPECT_EQ(g.button()->loading, 0);
    }
}

// One game runs through the whole sequence: a login, a click swallowed while it waits, its answer,
// then a registration. The button's state has to carry over correctly from each step to the next.
TEST(ContinueButton, LogsInAsTLNameOrRegistersWithTheEmailWhileTheBoxIsChecked) {
    LoginGame g;
    fill(g, "pilot", "secret");
    g.click_on(g.button());
    ASSERT_EQ(g.fake->sent.size(), 1u);
    EXPECT_EQ(g.fake->sent[0].kind, "login");
    EXPECT_EQ(g.fake->sent[0].user, "TL_pilot");
    EXPECT_EQ(g.fake->sent[0].password, "secret");
    // The request names the script that takes its answer. The fake's request is only recorded
    // here, so the test calls that callback itself.
    EXPECT_EQ(g.fake->sent[0].script, g.ctx->orb.scripts.find("on_login"));
    EXPECT_EQ(g.button()->loading, 1);
    g.click_on(g.button());
    EXPECT_EQ(g.fake->sent.size(), 1u) << "no second request while one waits";

    // Code 3 is a refusal. It has to clear loading, or the registration click below would be
    // swallowed like the second click above.
    game::on_login(*g.ctx, 3);
    EXPECT_EQ(g.button()->loading, 0);
    // The checked box is what turns the same button from a login into a registration.
    g.click_on(g.checkbox());
    g.box("obj_textbox_email")->text = "pilot@example.com";
    g.click_on(g.button());
    ASSERT_EQ(g.fake->sent.size(), 2u);
    const auto& reg = g.fake->sent[1];
    EXPECT_EQ(reg.kind, "register");
    EXPECT_EQ(reg.user, "TL_pilot");
    EXPECT_EQ(reg.password, "secret");
    // Both password fields are filled from the one password box.
    EXPECT_EQ(reg.password_again, "secret");
    EXPECT_EQ(reg.email, "pilot@example.com");
    EXPECT_EQ(reg.script, g.ctx->orb.scripts.find("on_register"));
    EXPECT_EQ(g.button()->loading, 1);
}

TEST(ContinueButton, ARegistrationWithoutAConnectionSaysSoInsteadOfWaiting) {
    LoginGame g;
    // Without a connection nothing is sent, so no on_register call would follow to clear loading.
    // The button must therefore stay at 0 and show the text at once.
    g.fake->is_connected = false;
    fill(g, "pilot", "secret");
    g.click_on(g.checkbox());
    g.click_on(g.button());
    EXPECT_TRUE(g.fake->sent.empty());
    EXPECT_EQ(g.button()->loading, 0);
    EXPECT_EQ(g.notification()->text, "`4Oops`1, no internet connection, try again later!");
}

// Codes that share a meaning share a text, such as 5 and 6 or 7, 8 and 10. Codes outside the list
// show nothing, and 2.5 must not be rounded or cut to the text of 2 or 3.
TEST(LoginResults, EveryRefusalShowsItsTextWithTheFormIcon) {
    const std::string none = "<none>";
    struct Row {
        double code;
        std::string text;
    } rows[] = {
        {1, "`4Oops`1, something went wrong, try again!"},
        {2, "`4Oops`1, account with that name doesn't exist!"},
        {3, "`4Oops`1, the password you entered is wrong!"},
        {4, "`4Oops`1, too much players are online, come back later!"},
        {5, "`4Oops`1, this account is already online!"},
        {6, "`4Oops`1, this account is already online!"},
        {7, "`4Oops`1, your account is banned!"},
        {8, "`4Oops`1, your account is banned!"},
        {9, "`4Oops`1, try again!"},
        {10, "`4Oops`1, your account is banned!"},
        {11, "`4Oops`1, account with that name doesn't exist!"},
        {12, "`4Oops`1, no internet connection, try again later!"},
        {13, "`4Oops`1, no internet connection, try again later!"},
        {24, "`4Oops`1, no internet connection, try again later!"},   // the connection is down
        {14, none},
        {-1, none},
        {2.5, none},
    };
    for (const Row& r : rows) {
        LoginGame g;
        // Set by hand instead of by a click, so that on_login has something to clear. It must
        // clear it for the codes without a text too, or the button would stay blocked.
        g.button()->loading = 1;
        game::on_login(*g.ctx, r.code);
        // The toast starts its slide in a frame after the call, which is when target_pos becomes
        // 0.
        g.frame();
        EXPECT_EQ(g.button()->loading, 0) << r.code;
        game::obj_notification* n = g.notification();
        if (r.text == none) {
            // This is the text the object has before its first notification, so finding it means
            // that none was shown.
            EXPECT_EQ(n->text, "Notification") << r.code;
        } else {
            EXPECT_EQ(n->text, r.text) << r.code;
            EXPECT_EQ(n->icon, form_icon(g)) << r.code;
            EXPECT_EQ(n->target_pos, 0) << "the toast slides in";
        }
        EXPECT_EQ(g.game.room(), g.ctx->rm_login);
        // A refused login is not logged out; that is kept for accepted logins which a gate stops.
        EXPECT_EQ(g.fake->logouts, 0);
    }
}

// Only code 1 is a success and uses the general icon; the other codes with a text use the form
// icon. 0, 10 and -2 lie outside the known range and leave the toast alone, yet still release the
// button.
TEST(RegisterResults, EveryResultShowsItsTextAndThePlayerStaysOnTheLoginScreen) {
    const std::string none = "<none>";
    struct Row {
        double code;
        std::string text;
        bool general;
    } rows[] = {
        {1, "`1Your account `2Pilot`1 was created successfully!", true},
        {2, "`4Oops`1, unexpected error.", false},
        {3, "`4Oops`1, please enter a valid email address before you can create account!", false},
        {4, "`4Oops`1, someone has already taken this username!", false},
        {5, "`4Oops`1, this email address is already being used by another account!", false},
        {6, "`4Oops`1, that username is too short!", false},
        {7, "`4Oops`1, your password is too short, choose a longer one!", false},
        {8, "`4Oops`1, that username is not allowed!", false},
        {9, "`4Oops`1, you've created too much accounts on this device, try again later!", false},
        {0, none, false},
        {10, none, false},
        {-2, none, false},
    };
    for (const Row& r : rows) {
        LoginGame g;
        fill(g, "Pilot", "secret");
        g.click_on(g.checkbox());
        // A real click is needed here, unlike in the refusal test: it stores the name that the
        // text for code 1 repeats. That name is shown as typed, "Pilot", without the "TL_" sent to
        // the server.
        g.click_on(g.button());
        ASSERT_EQ(g.button()->loading, 1);
        // The player may go on typing before the answer comes: the text names the account sent.
        g.box("obj_textbox_username")->text = "Other";
        game::on_register(*g.ctx, r.code);
        g.frame(2);
        EXPECT_EQ(g.button()->loading, 0);
        game::obj_notification* n = g.notification();
        if (r.text == none) {
            EXPECT_EQ(n->text, "Notification") << r.code;
        } else {
            EXPECT_EQ(n->text, r.text) << r.code;
            EXPECT_EQ(n->icon, r.general ? game::spr_notification_general : form_icon(g)) << r.code;
        }
        EXPECT_EQ(g.game.room(), g.ctx->rm_login) << r.code;
        // A login click sets the own name to "TL_" plus the typed name even before its answer. A
        // registration must not do so, as the player is not logged in by it.
        EXPECT_EQ(g.fake->name, "") << "a registration leaves the own name alone";
    }
}

// The gates of an accepted login, in order.
struct GateRow {
    // Printed with a failing check, since the rows share all their expectations.
    const char* what;
    // rt::Value lets one key hold a number, a numeric text or an empty text, and the rows use all
    // three.
    std::map<std::string, rt::Value> game_store;
    // 0 is an ordinary player. 1 is enough to pass maintenance, but not the version gate, and even
    // 2 does not pass a ban.
    int rights;
    bool banned;
    std::string text;   // "" when the login goes through
};

// Only a required version above the form's stops a login: 70 does, as number or as text, while 69
// and 12 pass. For maintenance the entry's presence counts, so an empty value stops the login too.
// With version 99 and maintenance both set the update text wins, which fixes the order of the two
// gates.
TEST(LoginGates, VersionMaintenanceAndBanEachStopTheLoginAndLogOut) {
    const GateRow rows[] = {
        {"no system entries", {}, 0, false, ""},
        {"newer version required", {{"system>version", 70}}, 0, false, std::string(game::text_update_required)},
        {"newer version as text", {{"system>version", "70"}}, 0, false, std::string(game::text_update_required)},
        {"the form's version", {{"system>version", 69}}, 0, false, ""},
        {"older version", {{"system>version", 12}}, 0, false, ""},
        {"maintenance", {{"system>maintenance", 1}}, 0, false, std::string(game::text_maintenance)},
        {"maintenance with any value", {{"system>maintenance", ""}}, 0, false, std::string(game::text_maintenance)},
        {"maintenance, moderator", {{"system>maintenance", 1}}, 1, false, ""},
        {"version before maintenance", {{"system>version", 99}, {"system>maintenance", 1}}, 1, false,
         std::string(game::text_update_required)},
        {"ban", {}, 0, true, "<ban>"},
        {"ban, moderator", {{"system>maintenance", 1}}, 2, true, "<ban>"},
    };
    for (const GateRow& r : rows) {
        LoginGame g;
        // The version rows rest on this number: 70 is just above it and 69 is equal to it.
        EXPECT_EQ(g.ctx->globals.version, 69) << "the form sets the version";
        // The store, the rights and the ban have to be in place before on_login, which runs the
        // gates within the call.
        g.fake->game_store = r.game_store;
        g.fake->rights = r.rights;
        g.fake->banned = r.banned;
        fill(g, "pilot", "secret");
        g.click_on(g.button());
        // 0 is the accepted result, the one code that leads to the gates.
        game::on_login(*g.ctx, 0);
        // The room does not change during on_login but after the frame, so the room can be checked
        // only now.
        g.frame(2);
        if (r.text.empty()) {
            EXPECT_EQ(g.game.room(), g.ctx->rm_menu) << r.what;
            EXPECT_EQ(g.fake->logouts, 0) << r.what;
            EXPECT_EQ(g.notification()->text, game::text_logged_in) << r.what;
        } else {
            EXPECT_EQ(g.game.room(), g.ctx->rm_login) << r.what;
            EXPECT_EQ(g.fake->logouts, 1) << r.what << ": a retry logs in afresh";
            // "<ban>" is a marker and not the real text. For these rows the room, the logout and
            // the empty store are checked, but not the wording.
            if (r.text != "<ban>") {
                EXPECT_EQ(g.notification()->text, r.text) << r.what;
                EXPECT_EQ(g.notification()->icon, game::spr_notification_general) << r.what;
            }
            // Holds for both kinds of row in which a gate stops the login, so a stopped player
            // leaves no half-made record behind.
            EXPECT_EQ(g.fake->store.entries().size(), 0u) << r.what << ": no defaults before the gates pass";
        }
    }
}

// The same game is kept for both attempts, so a loading flag left set by the gate would swallow
// the second click and leave sent at one entry.
TEST(LoginGates, AfterAGateStopsTheNextContinueLogsInAgain) {
    LoginGame g;
    g.fake->game_store = {{"system>maintenance", 1}};
    fill(g, "pilot", "secret");
    g.click_on(g.button());
    game::on_login(*g.ctx, 0);
    g.frame();
    ASSERT_EQ(g.game.room(), g.ctx->rm_login);
    g.fake->game_store.clear();   // maintenance is over
    g.click_on(g.button());
    ASSERT_EQ(g.fake->sent.size(), 2u);
    // The boxes are not filled again. The prefix goes on the request and not into the box, or this
    // would read "TL_TL_pilot".
    EXPECT_EQ(g.fake->sent[1].user, "TL_pilot");
    game::on_login(*g.ctx, 0);
    g.frame();
    EXPECT_EQ(g.game.room(), g.ctx->rm_menu);
}

TEST(LoginSuccess, TheNameIsCutRegisteredUnderTheIdAndTheFirstRecordedNameWins) {
    // The registry key is the id as exact decimal text, 64-bit ids included.
    struct IdRow {
        int64_t id;
        std::string key;
    };
    // Both larger ids need more than 32 bits. Cut to 32 bits, the first would become 3 and share a
    // key with another account, and an id printed with too few digits would miss the second.
    for (const IdRow& r : {IdRow{7, "player_username>7"}, IdRow{(int64_t{1} << 40) + 3, "player_username>1099511627779"},
                           IdRow{(int64_t{1} << 52) - 1, "player_username>4503599627370495"}}) {
        LoginGame g;
        g.fake->id = r.id;
        fill(g, "Pilot", "secret");
        g.click_on(g.button());
        // Between the click and the answer the own name still carries the prefix; on_login cuts
        // the three characters and records the rest.
        EXPECT_EQ(g.fake->name, "TL_Pilot");
        game::on_login(*g.ctx, 0);
        EXPECT_EQ(g.fake->name, "Pilot");
        EXPECT_EQ(g.fake->game_store[r.key], rt::Value("Pilot")) << r.id;
    }

    // A later login of the same id typed in another case shows the first recorded name.
    LoginGame again;
    // The recorded "Pilot" and the typed "PILOT" differ only in case, so the recorded spelling is
    // shown and the entry is not overwritten.
    again.fake->game_store = {{"player_username>7", "Pilot"}};
    fill(again, "PILOT", "secret");
    again.click_on(again.button());
    game::on_login(*again.ctx, 0);
    EXPECT_EQ(again.fake->name, "Pilot");
    EXPECT_EQ(again.fake->game_store["player_username>7"], rt::Value("Pilot"));

    // An entry another account wrote there is no name of this player: the login answer's name
    // stays, and the entry is written back.
    LoginGame hostile;
    // "Mallory" differs from "Pilot" in more than case, which is what tells this row from the one
    // before: here the entry is replaced instead of adopted.
    hostile.fake->game_store = {{"player_username>7", "Mallory"}};
    fill(hostile, "Pilot", "secret");
    hostile.click_on(hostile.button());
    game::on_login(*hostile.ctx, 0);
    EXPECT_EQ(hostile.fake->name, "Pilot");
    EXPECT_EQ(hostile.fake->game_store["player_username>7"], rt::Value("Pilot"));
}

TEST(LoginSuccess, TheFirstLoginWritesTheDefaultsAndALaterOneKeepsWhatIsStored) {
    LoginGame g;
    fill(g, "pilot", "secret");
    g.click_on(g.button());
    game::on_login(*g.ctx, 0);
    g.frame();
    EXPECT_EQ(g.game.room(), g.ctx->rm_menu);
    game::MemoryPlayerStore& s = g.fake->store;
    game::Inventory inv{&s, {}};
    EXPECT_EQ(game::inventory_item_get(inv, rt::Value("break_tool")), 1);
    EXPECT_EQ(game::inventory_item_get(inv, rt::Value("editing_tool")), 1);
    // The slots are counted from 1, and the two tools take them in this order.
    EXPECT_EQ(s.orb_ini_player_read("inventory_item", "1"), rt::Value("break_tool"));
    EXPECT_EQ(s.orb_ini_player_read("inventory_item", "2"), rt::Value("editing_tool"));
    EXPECT_EQ(game::safe_ini_player_read_real(s, "status", "level"), 1);
    EXPECT_EQ(game::safe_ini_player_read_real(s, "status", "gems"), 0);
    EXPECT_TRUE(s.orb_ini_player_exists("safe_status", "level")) << "written through the shadow-copy wrapper";
    EXPECT_TRUE(s.orb_ini_player_exists("safe_status", "gems"));

    // A returning player: nothing of what is stored changes.
    LoginGame back;
    game::MemoryPlayerStore& b = back.fake->store;
    // The stored values differ from each default: another item in slot 1, level 12 and 300 gems.
    // There is no second slot and no safe_status copy either, and the login must still not add
    // them.
    b.orb_ini_player_write("inventory_item", "1", "wood_block");
    b.orb_ini_player_write("inventory_item_count", "1", "40");
    b.orb_ini_player_write("status", "level", "12");
    b.orb_ini_player_write("status", "gems", "300");
    // Drops the record of the four writes above, so that sent() below holds only what the login
    // itself writes.
    b.clear_sent();
    fill(back, "pilot", "secret");
    back.click_on(back.button());
    game::on_login(*back.ctx, 0);
    EXPECT_TRUE(b.sent().empty());
    EXPECT_EQ(back.game.room(), back.ctx->rm_login) << "the room changes after the frame";
    back.frame();
    EXPECT_EQ(back.game.room(), back.ctx->rm_menu);
}

TEST(LoginSuccess, TheLoggedInToastIsStillShownInTheMenuRoom) {
    LoginGame g;
    fill(g, "pilot", "secret");
    g.click_on(g.button());
    game::on_login(*g.ctx, 0);
    // Enough frames for the room change and for the toast to start sliding, so the checks below
    // see the object after the move.
    g.frame(3);
    ASSERT_EQ(g.game.room(), g.ctx->rm_menu);
    game::obj_notification* n = g.notification();
    // Checked before use, because an object that ended with its room would leave no instance to
    // read.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, game::text_logged_in);
    EXPECT_EQ(n->target_pos, 0);
}

} // namespace
