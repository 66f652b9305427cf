// The login screen's text boxes: filters, what they show, focus and typing through the
// keyboard stand-in, save.ini 30 frames after the last change (never the password), the
// no-account check box with the e-mail box, and the community link.
#include "game/players/login/object150.h"
#include "game/players/core/screen_keyboard.h"
#include "login_fixture.h"
#include "runtime/services.h"

using login_test::LoginGame;

namespace {

// The user name loses "#" and then keeps 10 characters; the password and the e-mail lose only "#",
// with no cut at 30 characters. The planet name also loses "-", "_" and spaces, and is cut to 12:
// "planet-one#two_three" becomes "planetonetwothree", then "planetonetwo".
TEST(TextboxFilter, EachBoxFiltersTheKeyboardTextItsOwnWay) {
    struct Row {
        // A plain function pointer, so one loop can run all the filters without a box or a game.
        std::string (*filter)(const std::string&);
        std::string typed, stored;
    } rows[] = {
        {game::textbox_filter_username, "abcdefghijkl", "abcdefghij"},   // 12 typed, the first 10 kept
        {game::textbox_filter_username, "ab#cdefghijk", "abcdefghij"},   // "#" dropped before the cut
        {game::textbox_filter_username, "äöüßéèêëïîôû", "äöüßéèêëïî"},   // cut by characters, not bytes
        {game::textbox_filter_username, "bob", "bob"},
        {game::textbox_filter_password, "se#cret#", "secret"},
        {game::textbox_filter_password, "a long pass phrase of 30 chars", "a long pass phrase of 30 chars"},
        {game::textbox_filter_email, "a#b@c.de", "ab@c.de"},
        {game::textbox_filter_planet, "planet-one#two_three", "planetonetwo"},
        {game::textbox_filter_planet, "MARS 2", "MARS2"},
        {game::textbox_filter_planet, "", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(r.filter(r.typed), r.stored) << r.typed;
}

// The e-mail address has 22 characters, and its last 11 are "example.com". For the password the
// count of asterisks follows the length up to 10, so a longer one does not reveal how long it is.
TEST(TextboxShown, LongTextsShowTheirEndAndPasswordsAtMostTenAsterisks) {
    game::obj_textbox_email email;
    game::obj_textbox_password password;
    struct Row {
        game::obj_textbox* box;
        std::string text, shown;
    } rows[] = {
        {&email, "player.one@example.com", "example.com"},   // the last 11 characters
        {&email, "12345678901", "12345678901"},             // exactly 11: all of it
        {&email, "short", "short"},
        {&password, "abcdefghijkl", "**********"},           // 12 characters: 10 asterisks
        {&password, "abc", "***"},
    };
    for (const Row& r : rows) {
        // The boxes live outside any game and are used for several rows, so what is shown must
        // follow from the current text and the box's own kind.
        r.box->text = r.text;
        EXPECT_EQ(r.box->shown_text(), r.shown) << r.text;
    }
}

TEST(TextboxDefaults, TheFourBoxesHaveTheirPlaceholderKeyAndMask) {
    struct Row {
        const char* kind;
        const char* name;
        const char* key;
        int crypt;
    } rows[] = {
        {"obj_textbox_username", "Username", "username", 0},
        {"obj_textbox_password", "Password", "password", 1},
        {"obj_textbox_email", "Email", "email", 0},
        {"obj_textbox_planet", "Planet name", "planet", 0},
    };
    LoginGame g;
    for (const Row& r : rows) {
        // Created in addition to the boxes the room has placed, so that the planet box can be
        // checked in the same way.
        rt::Instance* i = g.game.instance_create(0, 0, r.kind);
        ASSERT_NE(i, nullptr) << r.kind;
        EXPECT_EQ(i->get("name").to_string(), r.name);
        // This is the key under which a box reads its text from save.ini and, unless it is the
        // password box, writes it there.
        EXPECT_EQ(i->get("class").to_string(), r.key);
        EXPECT_EQ(i->get("crypt").to_number(), r.crypt);
        // Empty because this game starts with nothing saved; otherwise a new box takes its text
        // from its key.
        EXPECT_EQ(i->get("text").to_string(), "");
        EXPECT_EQ(i->get("focus").to_number(), 0);
    }
}

TEST(TextboxFocus, APressOnABoxFocusesItAndTypingFillsOnlyThatBox) {
    LoginGame g;
    // "#" is dropped first, which leaves "pilot42xyzwq" with 12 characters, and the cut to 10
    // gives "pilot42xyz".
    g.type_into("obj_textbox_username", "pilot#42xyzwq");
    EXPECT_EQ(g.box("obj_textbox_username")->focus, 1);
    EXPECT_EQ(g.box("obj_textbox_username")->text, "pilot42xyz");
    EXPECT_TRUE(game::keyboard_virtual_visible(g.game));

    g.type_into("obj_textbox_password", "hunter22");
    EXPECT_EQ(g.box("obj_textbox_username")->focus, 0) << "a press elsewhere takes the focus away";
    EXPECT_EQ(g.box("obj_textbox_password")->focus, 1);
    EXPECT_EQ(g.box("obj_textbox_password")->text, "hunter22");
    EXPECT_EQ(g.box("obj_textbox_username")->text, "pilot42xyz");

    // Backspace edits the keyboard's text, which the box filters again.
    g.game.input.key_down(rt::vk::backspace);
    // The key is held for one frame and released in the next, which removes one character.
    g.frame();
    g.game.input.key_up(rt::vk::backspace);
    g.frame();
    EXPECT_EQ(g.box("obj_textbox_password")->text, "hunter2");

    // The return key hides the keyboard; the next step the box lets the focus go.
    g.press_enter();
    EXPECT_FALSE(g.game.platform().keyboard->visible());
    EXPECT_EQ(g.box("obj_textbox_password")->focus, 0);
    g.game.input.type_text("zzz");
    g.frame();
    EXPECT_EQ(g.box("obj_textbox_password")->text, "hunter2") << "no box takes text without the focus";
}

// The box takes over the keyboard's whole text, not single letters. If the keyboard did not start
// from "abc" when the focus returns, typing "d" would replace the name with "d".
TEST(TextboxFocus, TheKeyboardStartsFromTheBoxText) {
    LoginGame g;
    g.type_into("obj_textbox_username", "abc");
    // Moving to the password box first gives the keyboard other contents, so "abc" can come back
    // only from the user name box.
    g.click_on(g.box("obj_textbox_password"));
    g.type_into("obj_textbox_username", "d");
    EXPECT_EQ(g.box("obj_textbox_username")->text, "abcd");
    auto* kb = dynamic_cast<rt::StandinScreenKeyboard*>(g.game.platform().keyboard.get());
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->text(), "abcd");
}

TEST(TextboxFocus, ARoomStartHidesTheKeyboard) {
    LoginGame g;
    g.type_into("obj_textbox_username", "abc");
    ASSERT_TRUE(game::keyboard_virtual_visible(g.game));
    g.game.room_goto(g.ctx->rm_menu);
    g.frame();
    EXPECT_FALSE(game::keyboard_virtual_visible(g.game));
}

TEST(TextboxFocus, APressOnTheHiddenEmailBoxGivesItNoFocus) {
    LoginGame g;
    game::obj_textbox* email = g.box("obj_textbox_email");
    ASSERT_NE(email, nullptr);
    EXPECT_FALSE(email->visible);
    // The click lands on the place of the box although it is not drawn, so it is the visibility
    // that has to refuse the focus.
    g.click_on(email);
    EXPECT_EQ(email->focus, 0);
}

TEST(SaveIni, ABoxIsWritten30FramesAfterItsLastChange) {
    LoginGame g;
    g.type_into("obj_textbox_username", "ab");   // the change lands in this frame
    g.frame(28);
    EXPECT_EQ(g.saved("username"), "<missing>") << "29 frames after the change";
    // Had the first timer kept running, it would write within the frames below, and the next check
    // would not find "<missing>".
    g.game.input.type_text("c");                 // re-arms the timer
    g.frame();
    g.frame(29);
    EXPECT_EQ(g.saved("username"), "<missing>") << "29 frames after the second change";
    g.frame();
    EXPECT_EQ(g.saved("username"), "abc") << "30 frames after the last change";
}

TEST(SaveIni, UserNameEmailAndPlanetAreKeptButNeverThePassword) {
    std::string dir;
    {
        LoginGame g;
        dir = g.dir();
        g.type_into("obj_textbox_username", "pilot");
        g.type_into("obj_textbox_password", "secret99");
        g.click_on(g.checkbox());
        g.type_into("obj_textbox_email", "pilot@example.com");
        // The test creates this box itself, at a free place where type_into can press it.
        rt::Instance* planet = g.game.instance_create(900, 700, "obj_textbox_planet");
        g.type_into("obj_textbox_planet", "my world!");
        (void)planet;
        // More than the 30 frames of the box typed into last, so every pending write has been
        // made.
        g.frame(40);
        EXPECT_EQ(g.saved("username"), "pilot");
        EXPECT_EQ(g.saved("email"), "pilot@example.com");
        // The space and the "!" fall to the planet filter before the text is saved.
        EXPECT_EQ(g.saved("planet"), "myworld");
        EXPECT_EQ(g.saved("password"), "<missing>");
        // Searches the whole file, so the password would also be found under another key.
        EXPECT_EQ(g.save_ini().find("secret99"), std::string::npos) << g.save_ini();
    }
}

TEST(SaveIni, BoxesReadTheirKeysWhenCreatedAnOldPasswordKeyIncluded) {
    // The file's text is handed over at the start, because the boxes read their keys when they are
    // created.
    LoginGame g(false, "[textbox_input]\nusername=\"pilot\"\npassword=\"old-pass\"\nemail=\"p@x.org\"\n");
    EXPECT_EQ(g.box("obj_textbox_username")->text, "pilot");
    EXPECT_EQ(g.box("obj_textbox_password")->text, "old-pass");
    EXPECT_EQ(g.box("obj_textbox_email")->text, "p@x.org");
    // Typing in the password box never writes it back.
    g.type_into("obj_textbox_password", "X");
    // Past the 30 frames after which another box would have written its change.
    g.frame(40);
    EXPECT_EQ(g.saved("password"), "old-pass") << "the old key stays as it was, untouched";
}

TEST(Checkbox, AReleaseOnItTogglesAndTheEmailBoxFollows) {
    LoginGame g;
    game::obj_checkbox_no_account* box = g.checkbox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checked, 0);
    EXPECT_EQ(box->name, "I don't have an account");
    g.click_on(box);
    EXPECT_EQ(box->checked, 1);
    EXPECT_TRUE(g.box("obj_textbox_email")->visible);
    // The button has two places: button_y while the e-mail box is shown and button_y_compact while
    // it is hidden, so it must move back when the box is unchecked.
    EXPECT_EQ(g.button()->y, game::login_layout::button_y) << "the button makes room for the e-mail box";
    g.click_on(box);
    EXPECT_EQ(box->checked, 0);
    EXPECT_FALSE(g.box("obj_textbox_email")->visible);
    EXPECT_EQ(g.button()->y, game::login_layout::button_y_compact);
    // A press without a release on it, or a release beside it, changes nothing.
    g.game.input.mouse_move(box->x + 10, box->y + 10);
    g.game.input.mouse_down(rt::MouseButton::left);
    // A frame between the press and the release makes the game see them as two separate steps.
    g.frame();
    g.game.input.mouse_move(box->x + 200, box->y + 200);
    g.game.input.mouse_up(rt::MouseButton::left);
    g.frame();
    EXPECT_EQ(box->checked, 0);
}

TEST(CommunityLink, AReleaseInsideItsAreaOpensTheConfiguredLink) {
    LoginGame g;
    // Set when the object already exists, so the link has to be read at the click and not at
    // creation.
    g.ctx->settings.community_link = "https://community.example/join";
    auto* link = g.first<game::object150>("object150");
    ASSERT_NE(link, nullptr);
    auto* opener = dynamic_cast<rt::RecordingLinkOpener*>(g.game.platform().links.get());
    ASSERT_NE(opener, nullptr);
    // The area runs from 28 to 92 across and from 45 to 110 down, measured from the object's
    // position, with its edges included. 27, 93, 44 and 111 each lie one unit outside one edge
    // while the other coordinate is well inside.
    struct Row {
        double dx, dy;
        bool opens;
    } rows[] = {
        {28, 45, true}, {92, 110, true}, {60, 80, true},   // the corners and the middle of the area
        {27, 80, false}, {93, 80, false}, {60, 44, false}, {60, 111, false},
    };
    for (const Row& r : rows) {
        // Cleared for each row, so the size tells whether this click alone opened the link, and
        // opened it once.
        opener->opened.clear();
        g.click(link->x + r.dx, link->y + r.dy);
        EXPECT_EQ(opener->opened.size(), r.opens ? 1u : 0u) << r.dx << "," << r.dy;
        if (r.opens && !opener->opened.empty()) {
            EXPECT_EQ(opener->opened[0], "https://community.example/join");
        }
    }
}

} // namespace
