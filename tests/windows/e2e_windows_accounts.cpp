// Stories of the built-in windows against the real server: a player logs in through
// the login window as a guest or with an account, sees the service's failures in the
// window, registers (from the login window, then logging in at once, or on its own,
// ending in a toast), opens the four list windows filled from the lists the server
// pushes, and meets the update window's fatal text.
#include "windows_fixture.h"

#include "../support/e2e_server.h"
#include "service/orb_accounts.h"
#include "service/orb_errors.h"
#include "service/orb_logout.h"
#include "service/orb_social.h"
#include "service/orb_time.h"
#include "service/windows/orb_show_lists.h"
#include "service/windows/orb_show_login.h"
#include "service/windows/orb_show_update.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;
using e2e_support::kNoAnswer;
using e2e_support::Server;

// The settings every server here starts from. The hashing values are small because the stories
// register and log in many times. The numbers before the equals signs are the ids the tests use,
// such as highscore list 4. The text ends with a line break so that a test can append further
// sections to it.
const std::string kConfig =
    "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n[log]\nlevel = debug\n"
    "[achievements]\n1 = first_planet: Enter a planet\n2 = hostile: @txt_login [x], <b>/\\ \n"
    "[statistics]\n3 = blocks: Blocks placed\n"
    "[highscores]\n4 = Gems <best>\n";

// The instance that opens the login window: it records the user events it is sent.
class obj_opener final : public rt::Instance {
public:
    // Keeps each event's number in order of arrival, so comparing the list with {15} checks both
    // that the event came and that it came once.
    void on_user_event(int index) override { events.push_back(index); }
    std::vector<int> events;
};

// A client with the opener instance already in its game. The constructor waits for the connection
// except on port 1, where nothing listens and the wait would just run out. The result of the wait
// is not checked here, so a client that failed to connect shows up in the test's own assertions.
struct Player : WindowsClient {
    explicit Player(int port) : WindowsClient(port) {
        rt::KindInfo k;
        k.name = "obj_opener";
        k.make = [] { return std::make_unique<obj_opener>(); };
        opener_kind = game().kinds.add(std::move(k));
        opener = game().instance_create_as<obj_opener>(0, 0, opener_kind);
        if (port > 1) run_until([&] { return service::orb_info_isconnected(o()) == 1; });
    }
    // Selects the box's whole text and types over it (the text box takes the typed
    // characters on its next step).
    void type(WindowType window, const char* box, const std::string& text) {
        wle::wle_textbox_select_all(e(), find(window, box));
        game().input.type_text(text);
        frames(2);
    }
    // The looks are told apart by the opacity of the password box and of the guest label. Both
    // must have reached their end values, so halfway through a fade neither guest_look nor
    // account_look holds, and waiting for one also waits for the fade to finish.
    double alpha(WindowType window, const char* name) { return num(find(window, name), wle::slot::alpha); }
    bool guest_look() { return alpha(wt_login, "login.password") == 0 && alpha(wt_login, "login.guest") == 1; }
    bool account_look() { return alpha(wt_login, "login.password") == 1 && alpha(wt_login, "login.guest") == 0; }
    bool login_closed() { return w.__xls_open == 0; }

    rt::KindIndex opener_kind = -1;
    obj_opener* opener = nullptr;
};

// A plain registration and login through the client's own operations.
int register_account(WindowsClient& c, const std::string& name, const std::string& password) {
    // Holds kNoAnswer until the callback writes the service's status, where 1 means registered. If
    // the wait runs out, kNoAnswer itself is returned and the caller's comparison with 1 fails.
    // The account is not logged in by this; tests that need that do it separately.
    int result = kNoAnswer;
    const auto s = c.client.script("on_register", [&](const service::ScriptCall& call) {
        result = static_cast<int>(call.args.at(0).to_number());
    });
    service::orb_register(c.o(), name, password, password, name + "@example.org", s);
    c.run_until([&] { return result != kNoAnswer; });
    return result;
}

TEST(E2EWindowsLogin, AGuestNameSwitchesToTheGuestLookAndLogsInWithoutAPassword) {
    // The server is declared before the players in each story, so the players are destroyed first
    // and the process is killed after them.
    Server server(kConfig);
    // port() is 0 when the server did not start, and going on without it would just make the later
    // waits run out.
    ASSERT_GT(server.port(), 0);
    Player p(server.port());
    orb_show_login(p.w, p.opener->id);
    // Gives the window time to slide in before its look is checked.
    p.frames(15);
    ASSERT_TRUE(p.account_look()) << "the window starts in the account look";

    // Pressing before the service has answered for the name sends nothing: the first
    // ask sends the question and answers -1.
    wle::wle_put(p.e(), p.find(wt_login, "login.username"), wle::slot::text, "newbie9");
    // The handler is called directly, and the name was put in without running a frame, so the
    // window has had no chance to ask about it. This is the earliest press possible.
    XHandler_login(p.w);
    EXPECT_EQ(p.w.__xls_isloggingin, 0) << "the guard is released when nothing went out";
    EXPECT_EQ(p.w.__xls_username_get, "newbie9") << "the guest switch settles the look for it";
    EXPECT_EQ(p.o().__name, "") << "no login went out";
    // The frames run here let the answer arrive. Until it does, the window keeps the account look.
    ASSERT_TRUE(p.run_until([&] { return p.guest_look(); }, 600)) << "the service said: no account";
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 0);

    // The password box is faded out in the guest look but still takes text. The login must go
    // through as a guest whatever it contains.
    p.type(wt_login, "login.password", "typed but never sent");
    p.click(wt_login, "login.login");
    ASSERT_TRUE(p.run_until([&] { return p.login_closed(); }, 600));
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 1);
    EXPECT_EQ(p.o().__player_isguest, 1) << "a name without an account logs in as a guest";
    EXPECT_EQ(p.opener->events, std::vector<int>{15}) << "one user event at the end of the slide-out";
}

TEST(E2EWindowsLogin, AnAccountNameShowsTheAccountLookAndFailuresShowInTheWindow) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    // This second client first creates the account and later logs in with it, to provoke the
    // refusal for a name already in use.
    Player other(server.port());
    ASSERT_EQ(register_account(other, "vega1", "secret1"), 1);
    Player p(server.port());
    orb_show_login(p.w, p.opener->id);
    p.frames(15);
    // The name without an account comes first, so that the change to vega1 has a guest look to
    // switch back from.
    p.type(wt_login, "login.username", "nobody7");
    ASSERT_TRUE(p.run_until([&] { return p.guest_look(); }, 600));
    p.type(wt_login, "login.username", "vega1");
    ASSERT_TRUE(p.run_until([&] { return p.account_look(); }, 600)) << "back to the account look";

    struct Failure {
        const char* password;
        int code;
        const char* selected;
    };
    // No password for an account (1), a wrong one (3): both select the password box.
    for (const Failure& f : {Failure{"", 1, "login.password"}, Failure{"wrong99", 3, "login.password"}}) {
        SCOPED_TRACE(f.code);
        p.type(wt_login, "login.password", f.password);
        // Typing an empty text puts nothing over the selection, so the box is emptied directly and
        // given a frame to take the change.
        if (!*f.password) {
            wle::wle_put(p.e(), p.find(wt_login, "login.password"), wle::slot::text, "");
            p.frames(1);
        }
        p.click(wt_login, "login.login");
        // The expected text comes from the service's own table for the code, so the test checks
        // which error is shown and does not depend on its wording.
        const std::string expected = service::orb_login_error_tostring(p.o(), f.code);
        ASSERT_TRUE(p.run_until([&] { return p.text(wt_login, "login.error") == expected; }, 600));
        // Beyond the text, a refusal must move the focus to the box to correct, run the label's
        // error action, shake the frame and release the login guard. If the guard stayed set, the
        // next press could not start a login.
        EXPECT_EQ(p.e().__focus_item, p.find(wt_login, f.selected));
        EXPECT_EQ(p.num(p.find(wt_login, "login.error"), wle::slot::last_perform), wle::slot::on_error);
        EXPECT_TRUE(wle::wle_is_tweening(p.e(), p.find(wt_login, "window"))) << "the frame shakes";
        EXPECT_EQ(p.w.__xls_isloggingin, 0);
        // Lets the shake run out before the next round checks for one, so a shake left over from
        // this round is not taken for a new one.
        p.frames(35);
    }
    // Typing folds the error label away again.
    p.game().input.type_text("x");
    // The typed character lands in the selected password box. It does no harm, because the later
    // type call selects the whole text and replaces it.
    p.frames(2);
    EXPECT_EQ(p.num(p.find(wt_login, "login.error"), wle::slot::last_perform), wle::slot::on_unerror);

    // The same name logged in elsewhere (5) selects the user name box.
    int other_login = kNoAnswer;
    const auto s = other.client.script("on_login", [&](const service::ScriptCall& c) {
        other_login = static_cast<int>(c.args.at(0).to_number());
    });
    service::orb_login_set_username(other.o(), "vega1");
    service::orb_login_set_password(other.o(), "secret1");
    service::orb_login_execute(other.o(), s);
    // The other client must be logged in before the window tries, otherwise the window's login
    // would succeed and code 5 would not appear.
    ASSERT_TRUE(other.run_until([&] { return other_login != kNoAnswer; }));
    ASSERT_EQ(other_login, 0);
    p.type(wt_login, "login.password", "secret1");
    p.click(wt_login, "login.login");
    const std::string twice = service::orb_login_error_tostring(p.o(), 5);
    ASSERT_TRUE(p.run_until([&] { return p.text(wt_login, "login.error") == twice; }, 600));
    EXPECT_EQ(p.e().__focus_item, p.find(wt_login, "login.username"));

    // With the other client gone, the same name and password must now be accepted in the same
    // window, which shows that the earlier refusals left nothing blocking.
    service::orb_logout(other.o());
    other.frames(5);
    p.type(wt_login, "login.password", "secret1");
    p.click(wt_login, "login.login");
    ASSERT_TRUE(p.run_until([&] { return p.login_closed(); }, 600));
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 1);
    EXPECT_EQ(p.o().__player_isguest, 0);
    // Three refused logins came before this one, and none of them may have sent the opener an
    // event.
    EXPECT_EQ(p.opener->events, std::vector<int>{15});
}

TEST(E2EWindowsLogin, WithoutGuestsANameWithoutAnAccountIsRefusedInTheWindow) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Player p(server.port());
    // Set before the window is shown, so the rule already holds when the first name is asked
    // about.
    orb_show_set_allowguest(p.w, 0.0);
    orb_show_login(p.w, p.opener->id);
    p.frames(15);
    p.type(wt_login, "login.username", "nobody7");
    // There is no change of look to wait for here, so the test waits for the service's answer
    // itself: 0 for a name without an account.
    ASSERT_TRUE(p.run_until([&] { return service::orb_login_player_has_account(p.o(), "nobody7") == 0; }, 600));
    // Leaves time for a switch to the guest look, so that the check below would catch one that
    // came late.
    p.frames(20);
    EXPECT_TRUE(p.account_look()) << "guests are not allowed: the account look stays";
    p.click(wt_login, "login.login");
    // Checked straight after the click, without waiting for an answer, because the window refuses
    // this login by itself.
    EXPECT_EQ(p.text(wt_login, "login.error"), "You must login with an account.");
    EXPECT_EQ(p.e().__focus_item, p.find(wt_login, "login.password"));
    // A login sent by mistake would have these frames to be answered before the state is checked.
    p.frames(30);
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 0) << "nothing was sent";
    EXPECT_EQ(p.w.__xls_isloggingin, 0);
}

TEST(E2EWindowsLogin, AGuestNameWithInvalidCharactersIsRefusedWithItsCode) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Player p(server.port());
    orb_show_login(p.w, p.opener->id);
    p.frames(15);
    p.type(wt_login, "login.username", "bad name!");
    // The service has no account under this name either, so the window offers a guest login. The
    // characters are refused when that login is made, with code 11.
    ASSERT_TRUE(p.run_until([&] { return p.guest_look(); }, 600));
    p.click(wt_login, "login.login");
    const std::string expected = service::orb_login_error_tostring(p.o(), 11);
    ASSERT_TRUE(p.run_until([&] { return p.text(wt_login, "login.error") == expected; }, 600));
    EXPECT_EQ(p.e().__focus_item, p.find(wt_login, "login.username"));
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 0);
    // A refused guest stays at the window: it is still open and the opener has heard nothing.
    EXPECT_EQ(p.w.__xls_open, 1);
    EXPECT_TRUE(p.opener->events.empty());
}

TEST(E2EWindowsLogin, ALoginWithTheServiceDownShowsTheConnectionFailure) {
    Player p(1);  // nothing listens on port 1
    // The window opens without a connection, and the failure is reported once a login is tried.
    orb_show_login(p.w, p.opener->id);
    p.frames(15);
    p.click(wt_login, "login.login");
    std::printf("after click %d login=%g,%g hooks %d\n", p.w.__xls_isloggingin, p.num(p.find(wt_login, "login.login"), wle::slot::x1), p.num(p.find(wt_login, "login.login"), wle::slot::y1), (int)p.o().__socket_script_queue.size());  // an empty name goes on at once as a guest
    // Code 24 is the failed connection. It must end like a refusal by the server, with the text
    // shown, the user name box selected and the guard released, so that the player can try again.
    const std::string expected = service::orb_login_error_tostring(p.o(), 24);
    ASSERT_TRUE(p.run_until([&] { return p.text(wt_login, "login.error") == expected; }, 300))
        << p.text(wt_login, "login.error") << " / " << p.w.__xls_isloggingin;
    EXPECT_EQ(p.e().__focus_item, p.find(wt_login, "login.username"));
    EXPECT_EQ(p.w.__xls_isloggingin, 0);
}

// Runs the refusals one after another in a single open window, then a registration that succeeds
// there. Each case spoils one thing, so its status can have one cause. For example, orion2 with
// secret1 and secret2 differs just in the repeated password and must give 2.
TEST(E2EWindowsRegister, EveryRefusalShowsItsTextAndSelectsTheBoxItConcerns) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Player other(server.port());
    // Takes the name and the mail address that the cases for status 4 and 5 collide with.
    ASSERT_EQ(register_account(other, "vega1", "secret1"), 1);
    Player p(server.port());
    orb_show_register(p.w);
    p.frames(15);

    struct Case {
        const char* name;
        const char* mail;
        const char* password;
        const char* again;
        int status;
        const char* selected;  // nullptr: the focus stays where it was
    };
    // orion2 appears in several refused cases and is registered for real at the end, so a refusal
    // that created the account after all would make that last step fail.
    const Case cases[] = {
        {"abc", "abc@example.org", "secret1", "secret1", 6, "register.username"},
        {"orion2", "orion2@example.org", "secret1", "secret2", 2, "register.password-again"},
        {"orion2", "orion2@example.org", "abc", "abc", 7, "register.password"},
        {"orion2", "no mail", "secret1", "secret1", 3, "register.mail"},
        {"vega1", "other@example.org", "secret1", "secret1", 4, "register.username"},
        {"orion2", "vega1@example.org", "secret1", "secret1", 5, "register.mail"},
        {"bad name!", "bad@example.org", "secret1", "secret1", 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        for (const auto& [box, text] : {std::pair{"register.username", c.name}, {"register.mail", c.mail},
                                        {"register.password", c.password}, {"register.password-again", c.again}})
            wle::wle_put(p.e(), p.find(wt_register, box), wle::slot::text, text);
        // Puts the focus on a known box before the press. For status 8, which selects nothing, the
        // mail box must still have it afterwards.
        const wle::ElementId focus_before = p.find(wt_register, "register.mail");
        p.e().__focus_item = focus_before;
        p.click(wt_register, "register.register");
        const std::string expected = service::orb_register_error_tostring(p.o(), c.status);
        ASSERT_TRUE(p.run_until([&] { return p.text(wt_register, "register.error") == expected; }, 600))
            << "shown: " << p.text(wt_register, "register.error");
        EXPECT_EQ(p.e().__focus_item, c.selected ? p.find(wt_register, c.selected) : focus_before);
        EXPECT_EQ(p.w.__xrs_isregistering, 0);
        EXPECT_EQ(p.w.__xrs_password, "") << "the kept password is cleared after every answer";
        EXPECT_EQ(p.w.__xrs_open, 1);
        // The character goes into whichever box has the focus. The next case overwrites all four
        // boxes, so it does not reach a later registration.
        p.game().input.type_text("x");  // typing folds the label before the next case
        p.frames(20);
    }

    // Registered from a game's own call, success ends in a toast.
    for (const auto& [box, text] : {std::pair{"register.username", "orion2"}, {"register.mail", "orion2@example.org"},
                                    {"register.password", "secret1"}, {"register.password-again", "secret1"}})
        wle::wle_put(p.e(), p.find(wt_register, box), wle::slot::text, text);
    p.click(wt_register, "register.register");
    // This window was opened by orb_show_register and not from the login window, so success is
    // told by the message window and no login follows.
    ASSERT_TRUE(p.run_until([&] { return p.w.__xms_open == 1; }, 600));
    EXPECT_EQ(p.text(wt_message, "message.title"), "Registration Complete");
    // The toast can be up while the register window is still sliding out, so its closing gets a
    // wait of its own.
    ASSERT_TRUE(p.run_until([&] { return p.w.__xrs_open == 0; }, 60)) << "the register window slid out";
    EXPECT_EQ(p.w.__xls_open, 0) << "the login window was never involved";
}

TEST(E2EWindowsRegister, TooManyAccountsFromOneAddressSelectsNoBox) {
    // A second accounts section is appended to the shared settings. Both clients connect over
    // loopback, so the exemption for it has to be switched off before the limit of 1 counts.
    Server server(kConfig + "[accounts]\nmax_accounts_per_address = 1\nregistration_exempt_loopback = 0\n");
    ASSERT_GT(server.port(), 0);
    Player other(server.port());
    // Uses up the one account this address may have. The next registration has a free name and a
    // free mail address, so the limit is the reason left to refuse it.
    ASSERT_EQ(register_account(other, "vega1", "secret1"), 1);
    Player p(server.port());
    orb_show_register(p.w);
    p.frames(15);
    for (const auto& [box, text] : {std::pair{"register.username", "orion2"}, {"register.mail", "orion2@example.org"},
                                    {"register.password", "secret1"}, {"register.password-again", "secret1"}})
        wle::wle_put(p.e(), p.find(wt_register, box), wle::slot::text, text);
    // The focus is put on a box of the test's choosing, so that staying there can be told from
    // being moved to another one.
    const wle::ElementId focus = p.find(wt_register, "register.password");
    p.e().__focus_item = focus;
    p.click(wt_register, "register.register");
    const std::string expected = service::orb_register_error_tostring(p.o(), 9);
    ASSERT_TRUE(p.run_until([&] { return p.text(wt_register, "register.error") == expected; }, 600))
        << "shown: " << p.text(wt_register, "register.error");
    EXPECT_EQ(p.e().__focus_item, focus) << "the focus stays where it was";
}

TEST(E2EWindowsRegister, RegisteringFromTheLoginWindowLogsInAtOnce) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Player p(server.port());
    orb_show_login(p.w, p.opener->id);
    p.frames(15);
    // The name was asked about before it existed: the registration makes it count as
    // an account all the same.
    p.type(wt_login, "login.username", "orion2");
    // Makes sure the answer "no account" has been received for orion2 before it is registered.
    // Without this wait the test would not show that the old answer is overruled.
    ASSERT_TRUE(p.run_until([&] { return p.guest_look(); }, 600));

    p.click(wt_login, "login.register");
    ASSERT_EQ(p.w.__xrs_open, 1);
    // This mark makes a successful registration go on to a login, where the separate window ends
    // in a toast. It is back to 0 at the end of the story.
    EXPECT_EQ(p.w.__xrs_from_ls, 1);
    EXPECT_EQ(p.e().__focus_item, wle::none) << "no box has the focus until the user clicks one";
    p.frames(20);
    // The login window stays open beside the register window, since it still has to carry out the
    // login.
    EXPECT_EQ(p.num(p.find(wt_login, "window"), wle::slot::y_offset), -1) << "moved aside";
    for (const auto& [box, text] : {std::pair{"register.username", "orion2"}, {"register.mail", "orion2@example.org"},
                                    {"register.password", "secret1"}, {"register.password-again", "secret1"}})
        wle::wle_put(p.e(), p.find(wt_register, box), wle::slot::text, text);
    p.click(wt_register, "register.register");
    // A longer limit than elsewhere, because the registration, the login after it and the
    // slide-out all have to fit in.
    ASSERT_TRUE(p.run_until([&] { return p.login_closed(); }, 900));
    EXPECT_EQ(service::orb_info_isloggedin(p.o()), 1);
    // The login window's own password box was not filled in this story, so a login that is not a
    // guest's shows that the password was handed over from the registration. The kept copy must be
    // empty afterwards.
    EXPECT_EQ(p.o().__player_isguest, 0) << "logged in with the new account's password";
    EXPECT_EQ(p.o().__name, "orion2");
    EXPECT_EQ(p.w.__xrs_open, 0);
    EXPECT_EQ(p.w.__xrs_from_ls, 0);
    EXPECT_EQ(p.w.__xrs_password, "");
    EXPECT_EQ(p.opener->events, std::vector<int>{15});
}

// One player gets an entry in each of the four lists, opens all the windows and compares their
// rows with what was sent. The achievement text and the list title contain characters that look
// like markup, and must come out as plain text.
TEST(E2EWindowsLists, TheFourListsShowWhatTheServerPushedWithHostileTextsLiteral) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Player a(server.port()), b(server.port());
    ASSERT_EQ(register_account(a, "alice1", "secret1"), 1);
    ASSERT_EQ(register_account(b, "bobby1", "secret1"), 1);
    for (Player* p : {&a, &b}) {
        int code = kNoAnswer;
        const auto s = p->client.script("on_login", [&](const service::ScriptCall& c) {
            code = static_cast<int>(c.args.at(0).to_number());
        });
        service::orb_login_set_username(p->o(), p == &a ? "alice1" : "bobby1");
        service::orb_login_set_password(p->o(), "secret1");
        service::orb_login_execute(p->o(), s);
        // The callback writes to code, which lives for one turn of the loop, so the answer is
        // awaited before the next player starts.
        ASSERT_TRUE(p->run_until([&] { return code != kNoAnswer; }));
        ASSERT_EQ(code, 0);
    }
    int answer = kNoAnswer;
    const auto s = a.client.script("on_friend", [&](const service::ScriptCall& c) {
        answer = static_cast<int>(c.args.at(0).to_number());
    });
    service::orb_friend_send_request(a.o(), "bobby1", static_cast<double>(s));
    // Waits for the friend to appear in the list and not for the request's answer, because the
    // list is what the window reads. The other player does nothing to accept.
    ASSERT_TRUE(a.run_until([&] { return service::orb_friend_count(a.o()) == 1; }));
    service::orb_highscore_add(a.o(), 4, 120);
    service::orb_statistic_set(a.o(), "blocks", 2.5);
    service::orb_achievement_reach(a.o(), "first_planet");
    // The score has to come back as an entry of list 4 before the highscore window can show it.
    ASSERT_TRUE(a.run_until([&] { return service::orb_highscore_count(a.o(), 4) == 1; }));

    // Reads the first two columns of each row as a pair. The container's children are the rows and
    // a row's children are its columns. A container without children gives an empty result, which
    // the check after the logout uses.
    auto rows = [&](WindowType t, const char* list) {
        std::vector<std::pair<std::string, std::string>> out;
        const wle::ChildList* l = wle::wle_children(a.e(), a.find(t, list));
        if (!l) return out;
        for (wle::ElementId r : *l) {
            const wle::ChildList* cols = wle::wle_children(a.e(), r);
            out.emplace_back(a.text(cols->at(0)), a.text(cols->at(1)));
        }
        return out;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;

    orb_show_achievements(a.w);
    // The rows follow the ids 1 and 2 from the settings. The space that ends the second text there
    // is not part of what is shown.
    EXPECT_EQ(rows(wt_achievements, "achievements.container"),
              (Rows{{"Enter a planet", "reached"}, {"@txt_login [x], <b>/\\", "not reached"}}));
    orb_show_friends(a.w);
    EXPECT_EQ(rows(wt_friends, "friends.container"), (Rows{{"bobby1", "online"}}));
    orb_show_statistics(a.w);
    // The statistic was set by its name, blocks, as 2.5. The window shows its description and two
    // decimals.
    EXPECT_EQ(rows(wt_statistics, "statistics.container"), (Rows{{"Blocks placed", "2.50"}}));
    orb_show_highscore(a.w, 4);
    EXPECT_EQ(rows(wt_highscore, "highscores.container"), (Rows{{"alice1", "120"}}));
    EXPECT_EQ(a.text(wt_highscore, "highscores.title"), "Gems <best>") << "written as a property, never read";
    // Showing one list does not close another, so all four are open here.
    for (WindowType t : {wt_achievements, wt_friends, wt_statistics, wt_highscore}) EXPECT_EQ(a.w.open(t), 1);
    // No error may have been raised so far, so the one found further down must come from the call
    // for the unknown list.
    EXPECT_TRUE(a.errors().empty());

    // Rows are a snapshot: the friend going offline shows at the next show.
    service::orb_logout(b.o());
    // Waits until the client itself knows that the friend is offline. Without that, the unchanged
    // row below would prove nothing.
    ASSERT_TRUE(a.run_until([&] { return service::orb_friend_isonline(a.o(), service::orb_friend_get(a.o(), 0).number()) == 0; }));
    EXPECT_EQ(rows(wt_friends, "friends.container"), (Rows{{"bobby1", "online"}}));
    orb_show_friends(a.w);
    EXPECT_EQ(rows(wt_friends, "friends.container"), (Rows{{"bobby1", "offline"}}));

    // The close arrows slide the windows out and mark them closed.
    a.frames(20);
    for (auto [t, arrow] : {std::pair{wt_achievements, "achievements.close"}, {wt_friends, "friends.close"},
                            {wt_statistics, "statistics.close"}, {wt_highscore, "highscores.close"}}) {
        a.click(t, arrow);
        // t is copied into the capture by name because it is a structured binding, which a lambda
        // cannot capture by default before C++20. The wait also closes one window completely
        // before the next arrow is pressed.
        ASSERT_TRUE(a.run_until([&, t = t] { return a.w.open(t) == 0; }, 60)) << arrow;
    }

    // A list the service never announced: the error dialog, nothing opened.
    orb_show_highscore(a.w, 99);
    ASSERT_FALSE(a.errors().empty());
    EXPECT_EQ(a.errors().back(), "orb_show_highscore: Highscore list does not exist");
    EXPECT_EQ(a.w.__xhs_open, 0);

    // After a logout the account's lists are empty; the windows open empty.
    service::orb_logout(a.o());
    // No frame runs between the logout and this call, so the lists must be emptied by the logout
    // itself.
    orb_show_achievements(a.w);
    EXPECT_TRUE(rows(wt_achievements, "achievements.container").empty());
    EXPECT_EQ(a.w.__xas_open, 1);
}

// Compares two servers, one that offers no update and one that does. orb_update_check is -1 until
// the service has answered, then 0 or 1, so both halves wait for the answer before they show the
// window.
TEST(E2EWindowsUpdate, TheUpdateWindowLoadsAndEndsTheProgramWithTheStartsFatalText) {
    {
        // The inner scope ends the first client and its server before the second pair starts.
        Server server(kConfig);
        ASSERT_GT(server.port(), 0);
        Player p(server.port());
        ASSERT_TRUE(p.run_until([&] { return service::orb_update_check(p.o()) != -1; }));
        ASSERT_EQ(service::orb_update_check(p.o()), 0);
        orb_show_update(p.w);
        EXPECT_EQ(p.w.__xus_window, wle::none) << "no update: nothing is loaded";
    }
    // The appended version section is the one difference from the first server, so the different
    // outcome comes from it.
    Server server(kConfig + "[version]\nupdate_available = 1\n");
    ASSERT_GT(server.port(), 0);
    Player p(server.port());
    ASSERT_TRUE(p.run_until([&] { return service::orb_update_check(p.o()) == 1; }));
    orb_show_update(p.w);
    // The window's document is loaded, but starting the update stops the program before the window
    // opens. That is why a loaded window and an open mark of 0 are expected together.
    EXPECT_NE(p.w.__xus_window, wle::none) << "the document is loaded";
    EXPECT_EQ(p.w.__xus_open, 0) << "the window is never shown";
    ASSERT_FALSE(p.errors().empty());
    EXPECT_EQ(p.errors().back(), "orb_update_start is not supported in the Networking API version of Orbline :(");
    EXPECT_TRUE(p.fatal_shown());
    // The fatal text alone is not enough: the game must also be on its way to ending.
    EXPECT_TRUE(p.game().ending());
}

}  // namespace
