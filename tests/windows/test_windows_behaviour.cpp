// The windows on a headless client that never connects: the registry and its fatal
// texts, replacing a window, document errors that are reported and never unwind into
// the frame, the toast's timing and queue, the on-screen keyboard typing into the
// login window, the keyboard bounding the other windows, and the list rows' escaping.
#include "windows_fixture.h"

#include "service/orb_accounts.h"
#include "service/windows/orb_show_keyboard.h"
#include "service/windows/orb_show_lists.h"
#include "service/windows/orb_show_login.h"
#include "service/windows/orb_show_message.h"
#include "service/windows/window_documents.h"
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_tween.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

TEST(WindowsRegistry, ClosedUntilShownAndUnknownTypesAreFatal) {
    WindowsClient c;
    // Asking about a valid type before its document was ever loaded is allowed and answers 0
    // without an error.
    for (int t = 0; t < window_type_count; ++t) EXPECT_EQ(orb_show_isopen(c.w, t), 0);
    c.frames(3);
    EXPECT_EQ(c.w.__timer, 3) << "the tick counts frames with no window open";
    EXPECT_TRUE(wle::wle_event_empty(c.e()));

    // The type is a double because the operations accept such numbers. A fraction like 2.5 is
    // refused instead of being rounded to a window, and it appears in the text with two decimals
    // while whole numbers have none.
    struct Bad {
        bool replace;
        double type;
        const char* text;
    };
    for (const Bad& b : {Bad{false, 9, "Unknown window: 9; Must be a wt_* constant."},
                         Bad{true, -1, "Unknown window to replace: -1; Must be a wt_* constant."},
                         Bad{true, 2.5, "Unknown window to replace: 2.50; Must be a wt_* constant."}}) {
        // A fresh client for each case keeps the count of one error exact and makes sure the fatal
        // dialog belongs to this call.
        WindowsClient d;
        // Both operations return normally after reporting: replace gives false and isopen gives 0.
        // The 0 is the same answer a closed window gives, so only the error list tells the two
        // apart.
        if (b.replace) EXPECT_FALSE(orb_show_replace(d.w, b.type, doc_message()));
        else EXPECT_EQ(orb_show_isopen(d.w, b.type), 0);
        ASSERT_EQ(d.errors().size(), 1u);
        EXPECT_EQ(d.errors()[0], b.text);
        EXPECT_TRUE(d.fatal_shown());
    }
}

TEST(WindowsRegistry, ReplaceFreesTheOldTreeAndKeepsTheOpenFlag) {
    WindowsClient c;
    orb_show_message(c.w, "first");
    // The title's id is kept beside the root's, so the checks below show that the children are
    // freed with the root. Whoever holds an element id across a replace has to look it up again.
    const wle::ElementId old_root = c.w.__xms_window, old_title = c.find(wt_message, "message.title");
    ASSERT_EQ(c.w.__xms_open, 1);
    ASSERT_TRUE(orb_show_replace(c.w, wt_message, doc_message()));
    EXPECT_NE(c.w.__xms_window, old_root);
    EXPECT_FALSE(wle::wle_exists(c.e(), old_root));
    EXPECT_FALSE(wle::wle_exists(c.e(), old_title));
    EXPECT_EQ(c.w.__xms_open, 1) << "the new root is ticked and drawn from the next frame";
    c.frames(2);
    EXPECT_EQ(c.text(wt_message, "message.title"), "Varo12 logged in") << "in the look its document starts with";
}

// A document error never unwinds through the game's frame: it is reported through the
// fatal dialog and the window is not shown.
TEST(WindowsRegistry, DocumentErrorsAreReportedAndTheWindowIsNotShown) {
    {
        WindowsClient c;
        // The canvas asks for a style called "nowhere" while the styles block is empty, so the
        // load itself fails. No window was there before, and the stored root stays none.
        EXPECT_FALSE(orb_show_replace(c.w, wt_friends, "<constants></constants><styles></styles><layout>"
                                                          "<canvas name[overlay] style[nowhere]></canvas></layout>"));
        EXPECT_EQ(c.w.__xfs_window, wle::none);
        ASSERT_FALSE(c.errors().empty());
        EXPECT_TRUE(c.fatal_shown());
    }
    {
        // A friends document without its row styles, shown with one friend to write.
        WindowsClient c;
        std::string doc(doc_list(wt_friends));
        const size_t block = doc.find("    item: {");
        ASSERT_NE(block, std::string::npos);
        // The nine characters of "    item:" are swapped for another name and the brace after them
        // stays. The document therefore still loads, and the missing friends.item style comes up
        // only when the show writes a row.
        doc.replace(block, 9, "    other:");
        ASSERT_TRUE(orb_show_replace(c.w, wt_friends, doc));
        // The friend and its id are entered directly, since this client never gets a list from a
        // server. Without a friend no row would be written and the missing style would go
        // unnoticed.
        c.o().__friend[7] = {{"name", rt::Value("Vega")}, {"online", rt::Value(1.0)}};
        c.o().__friend_idmap = {7};
        ASSERT_NO_THROW(orb_show_friends(c.w));
        EXPECT_EQ(c.w.__xfs_open, 0);
        ASSERT_FALSE(c.errors().empty());
        EXPECT_NE(c.errors().back().find("friends.item"), std::string::npos) << c.errors().back();
        // The failed show must not leave anything behind that throws when the windows are ticked
        // later.
        ASSERT_NO_THROW(c.frames(2));
    }
}

// The toast: five seconds of frames (the slide-in included), then a slide-out of half
// a second, then the next queued text.
TEST(WindowsToast, TextsShowFiveSecondsEachInTheOrderGiven) {
    WindowsClient c;
    orb_show_message(c.w, "one");
    orb_show_message(c.w, "two");
    orb_show_message(c.w, "three");
    EXPECT_EQ(c.text(wt_message, "message.title"), "one");
    EXPECT_EQ(c.w.__xms_waittime, 150) << "5 x the room's 30 frames a second";
    // The first text goes straight to the toast, so only "two" and "three" are waiting.
    ASSERT_EQ(c.w.__xmessage_queue.size(), 2u);
    int frames = 0;
    // The comma expression raises the counter each time the condition is tested and then yields
    // the comparison, so frames holds the number of tests made until the text changed.
    ASSERT_TRUE(c.run_until([&] { return ++frames, c.text(wt_message, "message.title") == "two"; }, 400));
    // The wait is 150 frames and the slide-out half a second, 0.5 x 30 = 15, which makes about
    // 165. The bounds of 164 and 170 leave room for the frames at the changeover.
    EXPECT_GE(frames, 150 + 14);
    EXPECT_LE(frames, 150 + 20);
    EXPECT_EQ(c.w.__xms_waittime, 150);
    EXPECT_EQ(c.w.__xms_open, 1) << "the toast stays open between queued texts";
    ASSERT_TRUE(c.run_until([&] { return c.text(wt_message, "message.title") == "three"; }, 400));
    // With the queue empty, the end of the slide-out closes the toast for good instead of bringing
    // in another text.
    ASSERT_TRUE(c.run_until([&] { return c.w.__xms_open == 0; }, 400));
    EXPECT_TRUE(c.w.__xmessage_queue.empty());
}

// Both cases meet a toast that is sliding out, and the wait time separates them. It is 0 when the
// time ran out, so a new text may take over. It is still above 0 after the arrow, so a new text is
// queued.
TEST(WindowsToast, ATextDuringATimedSlideOutShowsAtOnceAndOneAfterTheCloseArrowWaits) {
    WindowsClient c;
    orb_show_message(c.w, "short");
    ASSERT_TRUE(c.run_until([&] { return c.w.__xms_waittime == 0; }, 400));
    c.frames(3);  // sliding out
    orb_show_message(c.w, "a much longer text than before");
    EXPECT_EQ(c.text(wt_message, "message.title"), "a much longer text than before");
    EXPECT_EQ(c.w.__xms_waittime, 150);
    // The position is read only after the slide-in has ended. Earlier, x1 would still be on its
    // way to 20.
    c.frames(20);
    const wle::ElementId frame = c.find(wt_message, "window");
    EXPECT_NEAR(c.num(frame, wle::slot::x1), 20, 0.5) << "slid in at the area's left plus its margin";
    EXPECT_GT(c.num(frame, wle::slot::x2) - c.num(frame, wle::slot::x1), 200) << "wide enough for the longer text";

    c.click(wt_message, "message.close");
    ASSERT_GT(c.w.__xms_waittime, 0);
    orb_show_message(c.w, "after the arrow");
    EXPECT_EQ(c.w.__xmessage_queue.size(), 1u) << "waits for the slide-out";
    // Sixty frames are fewer than the 150 of a full wait, so the text can arrive in time only if
    // the arrow really cut the previous one short.
    ASSERT_TRUE(c.run_until([&] { return c.text(wt_message, "message.title") == "after the arrow"; }, 60));
    EXPECT_TRUE(c.w.__xmessage_queue.empty());
}

TEST(WindowsToast, TheQueueIsBounded) {
    WindowsClient c;
    // No frame runs between the calls, so nothing leaves the queue by being shown. Holding the
    // bound means dropping older waiting texts while the last one is still accepted.
    for (int i = 0; i < 1000; ++i) orb_show_message(c.w, "player " + std::to_string(i) + " logged in");
    EXPECT_LE(c.w.__xmessage_queue.size(), 32u);
    EXPECT_EQ(c.w.__xmessage_queue.back(), "player 999 logged in") << "the newest are kept";
}

// The order of the calls matters: the keyboard must be switched on before the login window opens,
// because opening it focuses the user name box and that focus brings the keyboard up. The twenty
// frames let the windows arrive before keys are clicked.
struct KeyboardFixture : WindowsClient {
    KeyboardFixture() {
        orb_show_toggle_keyboard(w, 1.0);
        orb_show_login(w);
        frames(20);
    }
    // Finds a key by its label within one key set, by walking down from the set's container. It
    // returns none when no element has that text, which a caller should check before clicking.
    wle::ElementId key(const char* set, const std::string& label) {
        const wle::ElementId s = find(wt_keyboard, set);
        std::vector<wle::ElementId> stack{s};
        while (!stack.empty()) {
            const wle::ElementId el = stack.back();
            stack.pop_back();
            if (text(el) == label) return el;
            if (const wle::ChildList* l = wle::wle_children(e(), el)) stack.insert(stack.end(), l->begin(), l->end());
        }
        return wle::none;
    }
    std::string typed() { return text(wt_login, "login.username"); }
};

TEST(WindowsKeyboard, OpensWithTheLoginWindowAndTypesWithShiftAndBackspace) {
    KeyboardFixture k;
    ASSERT_EQ(k.w.__xkb_open, 1) << "the login window selects its user name box, which opens the keyboard";
    const wle::ElementId user = k.find(wt_login, "login.username");
    ASSERT_EQ(k.e().__focus_item, user);

    // The last field is the whole content of the user name box after the press, not the character
    // that was added.
    struct Step {
        const char* set;
        const char* label;
        const char* typed;
    };
    // Shift holds for one character: after it W types "W", and the following E is small again.
    // Back removes that "e". Two presses of Shift cancel each other, so R gives "r". The signs
    // come out as labelled.
    const Step steps[] = {
        {"normal-keys", "Q", "q"},         {"normal-keys", "Shift", "q"},   {"normal-keys", "W", "qW"},
        {"normal-keys", "E", "qWe"},       {"normal-keys", "Back", "qW"},   {"normal-keys", "Shift", "qW"},
        {"normal-keys", "Shift", "qW"},    {"normal-keys", "R", "qWr"},     {"normal-keys", "-", "qWr-"},
        {"normal-keys", "@", "qWr-@"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        const wle::ElementId el = k.key(s.set, s.label);
        ASSERT_NE(el, wle::none);
        k.click(el);
        // The box is read one frame after the click, which gives it a tick to take the character
        // in.
        k.frames(1);
        EXPECT_EQ(k.typed(), s.typed);
    }
    // After shift and a key, the shift key's look is the unshifted one again.
    const wle::ElementId shift = k.find(wt_keyboard, "keyboard.shiftkey");
    k.click(shift);
    EXPECT_EQ(k.w.__xkb_shift, 1);
    // The slot last_perform holds the number of the state performed last, so it shows which look
    // the key has, apart from the flag itself.
    EXPECT_EQ(k.num(shift, wle::slot::last_perform), wle::slot::on_special);
    k.click(k.key("normal-keys", "T"));
    EXPECT_EQ(k.w.__xkb_shift, 0);
    EXPECT_EQ(k.num(shift, wle::slot::last_perform), wle::slot::on_unspecial);
    k.frames(1);
    EXPECT_EQ(k.typed(), "qWr-@T");
}

TEST(WindowsKeyboard, KeySetsTypeOnlyWhileShownAndShiftShowsItsFlag) {
    KeyboardFixture k;
    // The three sets lie side by side and x_offset tells where each one is: 0 is the shown place,
    // -1 is to its left and 1 to its right.
    const wle::ElementId letters = k.find(wt_keyboard, "normal-keys"), numbers = k.find(wt_keyboard, "num-keys");
    const wle::ElementId signs = k.find(wt_keyboard, "extra-keys");
    const wle::ElementId shift = k.find(wt_keyboard, "keyboard.shiftkey");
    k.click(shift);  // shift on, then away to the numbers and back: the flag and its look stay together
    k.click(k.find(wt_keyboard, "keyboard.numkey"));
    // The offsets are compared as whole numbers, so the slide between the sets has to be finished
    // first.
    k.frames(20);
    EXPECT_EQ(k.num(letters, wle::slot::x_offset), -1);
    EXPECT_EQ(k.num(numbers, wle::slot::x_offset), 0);
    EXPECT_EQ(k.num(signs, wle::slot::x_offset), 1);
    EXPECT_EQ(k.num(shift, wle::slot::last_perform), wle::slot::on_special) << "the look still shows the flag";
    // Where "1" is, the letter set had "Q": only the shown set types. The "1" takes
    // the shift, and the shift key's look follows.
    k.click(k.key("num-keys", "1"));
    k.frames(1);
    EXPECT_EQ(k.typed(), "1");
    EXPECT_EQ(k.w.__xkb_shift, 0);
    EXPECT_EQ(k.num(shift, wle::slot::last_perform), wle::slot::on_unspecial);

    // The "+=%" key of the number set types nothing. It leads on to the signs, and the numbers
    // move off to the left.
    k.click(k.key("num-keys", "+=%"));
    k.frames(20);
    EXPECT_EQ(k.num(numbers, wle::slot::x_offset), -1);
    EXPECT_EQ(k.num(signs, wle::slot::x_offset), 0);
    k.click(k.key("extra-keys", "["));
    k.frames(1);
    EXPECT_EQ(k.typed(), "1[");

    // Going back to the letters sends both other sets to the right. The numbers, which were at -1,
    // end at 1, so the next change to them starts from the proper side.
    k.click(k.key("extra-keys", "ABC"));
    k.frames(20);
    EXPECT_EQ(k.num(letters, wle::slot::x_offset), 0);
    EXPECT_EQ(k.num(numbers, wle::slot::x_offset), 1);
    EXPECT_EQ(k.num(signs, wle::slot::x_offset), 1);
    // The letter comes out small because the "1" used up the shift earlier.
    k.click(k.key("normal-keys", "Z"));
    k.frames(1);
    EXPECT_EQ(k.typed(), "1[z");
}

TEST(WindowsKeyboard, TheCloseKeyClosesAndClearsTheFocus) {
    KeyboardFixture k;
    k.click(k.find(wt_keyboard, "keyboard.closekey"));
    EXPECT_EQ(k.e().__focus_item, wle::none);
    // The focus is gone right after the click, but the open flag falls only when the closing has
    // ended, hence the wait.
    ASSERT_TRUE(k.run_until([&] { return k.w.__xkb_open == 0; }, 40));
    // This text enters through the game's input and not through a key of the window, so it would
    // reach whichever box still had the focus.
    k.game().input.type_text("x");
    k.frames(2);
    EXPECT_EQ(k.typed(), "") << "no box has the focus";
    orb_show_keyboard(k.w);
    EXPECT_EQ(k.w.__xkb_open, 1);
}

// With the keyboard open the framed windows lie in the band above it; the keyboard
// never moves the bottom the game set further down.
TEST(WindowsKeyboard, BoundsTheOtherWindowsFromBelow) {
    KeyboardFixture k;
    const double top = k.num(k.find(wt_keyboard, "window"), wle::slot::y1);
    ASSERT_GT(top, 400);
    ASSERT_LT(top, 800);
    // The lower edge of the login window's root is the keyboard's upper edge, so the two meet
    // without a gap or an overlap.
    EXPECT_NEAR(k.num(k.w.__xls_window, wle::slot::y2), top, 1e-9);
    // The keyboard itself lies in the area the game set: with a higher bottom it sits
    // higher, and the other windows stay above it.
    orb_show_set_position(k.w, 0, 0, -1, top - 60);
    k.frames(2);
    const double raised = k.num(k.find(wt_keyboard, "window"), wle::slot::y1);
    // The keyboard keeps its height of 800 - top. With top at 500, for example, the height is 300,
    // the new bottom is 440 and the upper edge comes to 140.
    EXPECT_NEAR(raised, top - 60 - (800 - top), 1e-9);
    EXPECT_NEAR(k.num(k.w.__xls_window, wle::slot::y2), raised, 1e-9);
}

TEST(WindowsLists, RowTextsAreCutAndEscapedForTheReader) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Characters with a meaning in the markup get a backslash. An @ gets one only as the first
    // character after leading spaces, so "a@b" stays as it is. In "\@x" the backslash comes first,
    // so it alone is doubled. A tab turns into a space.
    const Case cases[] = {
        {"Vega", "Vega"},
        {"a,b[c]<d>/e\\f", "a\\,b\\[c\\]\\<d\\>\\/e\\\\f"},
        {"@txt_login", "\\@txt_login"},
        {"   @x", "   \\@x"},
        {"a@b", "a@b"},
        {"tab\there", "tab here"},
        {"\\@x", "\\\\@x"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape_row_text(c.in), c.out) << c.in;
    const std::string long_name(200, 'x');
    EXPECT_EQ(escape_row_text(long_name).size(), static_cast<size_t>(row_text_limit));
    // The limit counts characters, not bytes. Each of these takes two bytes, so the cut text is
    // twice the limit in bytes and no character is split.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xC3\xA9";  // é
    EXPECT_EQ(escape_row_text(wide).size(), static_cast<size_t>(2 * row_text_limit)) << "cut between characters";
}

TEST(WindowsLists, HostileNamesShowLiterallyInTheirRows) {
    WindowsClient c;
    // Each pair holds the stored name and the text its row should show. Markup characters survive
    // the way through escaping and reading, whereas leading spaces and line breaks are lost, a tab
    // becomes a space and the long name is cut.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"a,b[c]<d>/e\\f", "a,b[c]<d>/e\\f"},
        {"@txt_login", "@txt_login"},
        {"  spaced", "spaced"},
        {"line\nbreak", "linebreak"},
        {"tab\tname", "tab name"},
        {"</label></multielement><scrollbox>", "</label></multielement><scrollbox>"},
        {std::string(300, 'n'), std::string(row_text_limit, 'n')},
    };
    c.o().__friend.clear();
    c.o().__friend_idmap.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        // Ids start at 1, and friends at odd positions are online, so both status texts occur
        // among the rows.
        c.o().__friend[static_cast<uint32_t>(i + 1)] = {{"name", rt::Value(names[i].first)},
                                                       {"online", rt::Value(i % 2 ? 1.0 : 0.0)}};
        c.o().__friend_idmap.push_back(static_cast<uint32_t>(i + 1));
    }
    // The constant is changed before the show, because the rows get their status text when they
    // are written. The offline text is left alone and serves as the contrast.
    orb_show_set_constant(c.w, "txt_online", "here");
    orb_show_friends(c.w);
    ASSERT_EQ(c.w.__xfs_open, 1);
    const wle::ChildList* rows = wle::wle_children(c.e(), c.find(wt_friends, "friends.container"));
    ASSERT_NE(rows, nullptr);
    // The count must match exactly: a name whose closing tags were taken as markup would end its
    // row early or add elements to the list.
    ASSERT_EQ(rows->size(), names.size()) << "one row per friend, nothing more";
    for (size_t i = 0; i < names.size(); ++i) {
        const wle::ChildList* cols = wle::wle_children(c.e(), (*rows)[i]);
        ASSERT_NE(cols, nullptr);
        ASSERT_EQ(cols->size(), 2u);
        EXPECT_EQ(c.text((*cols)[0]), names[i].second);
        EXPECT_EQ(c.text((*cols)[1]), i % 2 ? "here" : "offline");
    }
    EXPECT_EQ(c.text(wt_friends, "titlebar.title"), "Friends");
    EXPECT_TRUE(c.errors().empty());
}

TEST(WindowsLogin, AMissingPasswordBoxReleasesTheLoginGuard) {
    WindowsClient c;
    std::string doc(doc_login());
    const size_t box = doc.find("name[login.password]");
    ASSERT_NE(box, std::string::npos);
    // Both names are 20 characters long, so the rest of the document keeps its place. The box
    // still exists, but the lookup of login.password finds nothing.
    doc.replace(box, 20, "name[other.password]");
    ASSERT_TRUE(orb_show_replace(c.w, wt_login, doc));
    orb_show_login(c.w);
    // The handler cannot finish without the password box, and it must not leave the flag at 1 on
    // that way out, since no answer would come to clear it.
    XHandler_login(c.w);
    EXPECT_EQ(c.w.__xls_isloggingin, 0);
}

}  // namespace

namespace {

TEST(WindowsSettings, GuestLoginsTakeOnlyANumberAndKeyboardOnFocusAnyTruth) {
    WindowsClient c;
    orb_show_set_allowguest(c.w, 0.0);
    EXPECT_EQ(c.w.__ls_allow_guest, 0);
    // The value is 0 from the call before, so a text that counted as true would show up as a 1.
    orb_show_set_allowguest(c.w, "yes");
    EXPECT_EQ(c.w.__ls_allow_guest, 0) << "a text changes nothing";
    ASSERT_EQ(c.errors().size(), 1u);
    EXPECT_EQ(c.errors()[0], "orb_show_set_allowguest expects the first parameter to be a real");
    // The setting is stored as 0 or 1 and not as the number given, so 7 becomes 1. The keyboard
    // switch below treats 3 the same way.
    orb_show_set_allowguest(c.w, 7.0);
    EXPECT_EQ(c.w.__ls_allow_guest, 1);
    orb_show_toggle_keyboard(c.w, 3.0);
    EXPECT_EQ(c.e().__kb_when_tb, 1);
    orb_show_toggle_keyboard(c.w, 0.0);
    EXPECT_EQ(c.e().__kb_when_tb, 0);
}

// The login window ending its close while the register window is still over it resets
// the link: closing the register window afterwards leaves the login window closed.
TEST(WindowsLogin, TheLoginClosingUnderTheRegisterWindowForgetsItWasOpenedFromIt) {
    WindowsClient c;
    orb_show_login(c.w);
    c.frames(15);
    c.click(wt_login, "login.register");
    ASSERT_EQ(c.w.__xrs_from_ls, 1);
    // With the answer 0 the login window starts to close although the register window is in front.
    // The link has to be cleared at the end of that close, or closing the register window would
    // bring the login window back.
    XHandler_login_callback(c.w, 0);  // a login answer that arrived meanwhile
    ASSERT_TRUE(c.run_until([&] { return c.w.__xls_open == 0; }, 60));
    EXPECT_EQ(c.w.__xrs_from_ls, 0);
    c.frames(15);
    c.click(wt_register, "register.close");
    ASSERT_TRUE(c.run_until([&] { return c.w.__xrs_open == 0; }, 60));
    EXPECT_EQ(c.w.__xls_open, 0);
    // This state is what the login frame would perform on returning from behind the register
    // window, so it must not be the last one performed.
    EXPECT_NE(c.num(c.find(wt_login, "window"), wle::slot::last_perform), wle::slot::on_unextrawindow);
}

}  // namespace

namespace {

// Typing in the register window opened over the login window folds both windows'
// error labels.
TEST(WindowsLogin, TypingInEitherWindowFoldsBothErrorLabels) {
    WindowsClient c;
    orb_show_login(c.w);
    c.frames(15);
    XOrb_login_error(c.w, "Wrong password!", true);
    c.click(wt_login, "login.register");
    c.frames(15);
    const wle::ElementId error = c.find(wt_login, "login.error");
    // The label has to be unfolded at this point. Otherwise finding it folded after the typing
    // would prove nothing.
    ASSERT_EQ(c.num(error, wle::slot::last_perform), wle::slot::on_error);
    c.click(wt_register, "register.mail");
    c.game().input.type_text("a");
    c.frames(2);
    EXPECT_EQ(c.num(error, wle::slot::last_perform), wle::slot::on_unerror);
    EXPECT_EQ(c.text(wt_register, "register.mail"), "a");
}

TEST(WindowsLogin, ASecondRegisterPressBeforeTheAnswerSendsNothing) {
    WindowsClient c;
    orb_show_register(c.w);
    XHandler_register(c.w);
    ASSERT_EQ(c.w.__xrs_isregistering, 1);
    // The 99 is a marker: sending a request would write this field again, so finding it unchanged
    // shows that the second press stopped at the guard.
    c.o().__register_finish_script = 99;
    XHandler_register(c.w);
    EXPECT_EQ(c.o().__register_finish_script, 99) << "no second request went out";
    // An answer with an error code releases the guard, so the user can try again, and puts the
    // focus back on the first box.
    XHandler_register_callback(c.w, 6);
    EXPECT_EQ(c.w.__xrs_isregistering, 0);
    EXPECT_EQ(c.e().__focus_item, c.find(wt_register, "register.username"));
}

TEST(WindowsKeyboard, StaysOpenAcrossFocusChangesAndKeepsTheShiftWhenReopened) {
    WindowsClient c;
    orb_show_toggle_keyboard(c.w, 1.0);
    orb_show_login(c.w);
    c.frames(20);
    c.click(wt_login, "login.password");
    EXPECT_EQ(c.e().__focus_item, c.find(wt_login, "login.password"));
    EXPECT_EQ(c.w.__xkb_open, 1);
    // Moving the focus from one box to another must leave the open keyboard alone, so on_open is
    // still the last state performed on its root.
    EXPECT_EQ(c.num(c.w.__xkb_window, wle::slot::last_perform), wle::slot::on_open) << "not shown anew";
    c.click(wt_keyboard, "keyboard.shiftkey");
    // Closing does not touch the shift flag, so the first character typed after reopening is a
    // capital.
    c.click(wt_keyboard, "keyboard.closekey");
    ASSERT_TRUE(c.run_until([&] { return c.w.__xkb_open == 0; }, 40));
    EXPECT_EQ(c.w.__xkb_shift, 1);
    c.click(wt_login, "login.username");  // focusing a box opens it again
    ASSERT_EQ(c.w.__xkb_open, 1);
    c.frames(15);
    const wle::ChildList* row = wle::wle_children(c.e(), wle::wle_children(c.e(), c.find(wt_keyboard, "normal-keys"))->front());
    c.click(row->front());  // Q
    c.frames(1);
    EXPECT_EQ(c.text(wt_login, "login.username"), "Q") << "the shift pressed before closing still applies";
}

TEST(WindowsLists, ShowsWhileOpenOrClosingRebuildTheRowsAndEndOpen) {
    WindowsClient c;
    service::Orb& o = c.o();
    // An entry holds the title, the names and the scores, with the last two running in parallel:
    // Vega has 10 and, further down, Orion has 5.
    o.__highscore[4] = {"Gems", {"Vega"}, {10}};
    o.__highscore_ids = {4};
    orb_show_highscore(c.w, 4);
    c.frames(20);
    // Taken once the slide-in is over, this is the resting place that both later shows are
    // measured against.
    const double top = c.num(c.find(wt_highscore, "window"), wle::slot::y1);
    o.__highscore[4] = {"Gems", {"Vega", "Orion"}, {10, 5}};
    orb_show_highscore(c.w, 4);
    c.frames(1);
    EXPECT_EQ(wle::wle_children(c.e(), c.find(wt_highscore, "highscores.container"))->size(), 2u);
    EXPECT_NEAR(c.num(c.find(wt_highscore, "window"), wle::slot::y1), top, 1) << "no new slide-in";

    // The close arrow's other accepted name closes the window just as well.
    wle::wle_put(c.e(), c.find(wt_highscore, "highscores.close"), wle::slot::name, "highscore.close");
    c.click(wt_highscore, "highscore.close");
    c.frames(5);  // sliding out
    orb_show_highscore(c.w, 4);
    // Thirty frames are enough for the interrupted slide-out to have run its course, so an ending
    // of it that still closed the window would be noticed here.
    c.frames(30);
    EXPECT_EQ(c.w.__xhs_open, 1) << "shown again during the slide-out, it ends open";
    EXPECT_NEAR(c.num(c.find(wt_highscore, "window"), wle::slot::y1), top, 1);
}

// The update bar's once-a-second refresh asks for the progress, which this build has
// not: its fatal text ends the game at the first refresh.
TEST(WindowsUpdate, TheBarRefreshMeetsTheProgressQuestionsFatalText) {
    WindowsClient c;
    ASSERT_TRUE(orb_show_replace(c.w, wt_update, doc_update()));
    // The window is opened by hand, by showing its root and setting the flag, because the refresh
    // runs only for an open window.
    wle::wle_show(c.e(), c.w.__xus_window);
    c.w.__xus_open = 1;
    // At 30 frames a second, 35 frames go just past the first refresh.
    c.frames(35);
    ASSERT_FALSE(c.errors().empty());
    EXPECT_EQ(c.errors().back(), "orb_update_progress is not supported in the Networking API version of Orbline :(");
    EXPECT_TRUE(c.fatal_shown());
}

}  // namespace

namespace {

// The key is held for one frame and released for another, so two calls in a row count as two
// separate presses.
void press_enter(WindowsClient& c) {
    c.game().input.key_down(13);
    c.frames(1);
    c.game().input.key_up(13);
    c.frames(1);
}

// Enter along the login form: in the account look it moves from the user name box to
// the password box and submits there; in the guest look the folded password box is
// skipped and the user name box submits at once.
TEST(WindowsLogin, EnterWalksTheFormAndSubmits) {
    WindowsClient c;
    orb_show_login(c.w);
    c.frames(20);
    const wle::ElementId user = c.find(wt_login, "login.username"), password = c.find(wt_login, "login.password");
    ASSERT_EQ(c.e().__focus_item, user);
    press_enter(c);
    EXPECT_EQ(c.e().__focus_item, password);
    EXPECT_EQ(c.w.__xls_isloggingin, 0);
    press_enter(c);
    // The expected text is fetched from the service instead of being repeated here. This client
    // never connects, so a submitted login ends in this error, and its appearance in the label is
    // the proof that Enter submitted.
    const std::string down = service::orb_login_error_tostring(c.o(), 24);
    ASSERT_TRUE(c.run_until([&] { return c.text(wt_login, "login.error") == down; }, 120)) << "submitted";

    // Performing on_special on the login window's root switches it to the guest look, and the
    // frames let the password box fold away.
    wle::wle_perform(c.e(), c.w.__xls_window, wle::slot::on_special, true);
    c.frames(20);
    // The label still holds the error of the first submission. Without emptying it, the wait below
    // would succeed at once and show nothing about the second one.
    wle::wle_put(c.e(), c.find(wt_login, "login.error"), wle::slot::text, "");
    // The previous Enter came from the password box, and this one has to come from the user name
    // box.
    wle::wle_textbox_select_all(c.e(), user);
    press_enter(c);
    ASSERT_TRUE(c.run_until([&] { return c.text(wt_login, "login.error") == down; }, 120))
        << "the guest look submits from the user name box";
}

}  // namespace
