// Screenshots of every service window, drawn by the off-screen software renderer over
// a plain room and written to screenshots/ in the build folder: login (account look,
// guest look, with an error), register, the toast, the update window, the four list
// windows with rows, and the on-screen keyboard over the login window. Each shot is
// checked for what it shows: the dimmed room, the title bar's button colours, the
// boxes, the red error line, the green "online", the rows' text, the keys.
#include "windows_fixture.h"

#include "runtime/sdl_canvas.h"
#include "service/windows/orb_show_keyboard.h"
#include "service/windows/orb_show_lists.h"
#include "service/windows/orb_show_login.h"
#include "service/windows/orb_show_message.h"
#include "service/windows/window_documents.h"
#include "ui/layout/wle_tween.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace wintest;

// Renders service windows without a display and checks the result by reading pixels back. Each
// test builds its own Shots, opens a window through its orb_show call or by showing its tree
// directly, and lets draw step the client and repaint the canvas. Checks then find elements by
// name, take their laid-out rectangles from the engine and compare canvas pixels there with the
// palette constants. Rectangles and pixels both belong to the last draw, so anything changed in a
// window needs another draw before it is checked.
const rt::Color room = rt::make_color_rgb(90, 140, 90);

struct Shots : WindowsClient {
    rt::OffscreenCanvas screen{1408, 800, &game().sprites, &game().fonts};

    Shots() { game().set_canvas(&screen); }

    // Steps the client first, so layout and movement advance, then wipes the canvas to the room
    // colour and paints the windows once. Clearing after the frames matters: the picture then
    // holds one pass over a plain room, whatever the frames left on the canvas.
    void draw(int frames_first) {
        frames(frames_first);
        screen.clear(room);
        XWindow_totaldraw(w);
    }
    // The gtest ASSERT needs a void function and leaves only this helper when it fails, so the
    // calling test still goes on to its pixel checks.
    void save(const std::string& name) {
        std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
        ASSERT_TRUE(screen.save_png(std::string(PLANETS_SCREENSHOT_DIR) + "/" + name));
    }
    // The casts drop the fraction, so 120.9 reads column 120.
    rt::Color at(double x, double y) { return screen.pixel(static_cast<int>(x), static_cast<int>(y)); }
    // The pixel at a fraction of an element's rectangle.
    rt::Color in(wle::ElementId el, double fx, double fy) {
        // Fractions keep the probes independent of the layout: with x1 = 100 and x2 = 300, fx =
        // 0.9 reads x = 280. The tests pick spots near an edge or corner, where text is unlikely
        // to cover the plain face.
        return at(num(el, wle::slot::x1) + (num(el, wle::slot::x2) - num(el, wle::slot::x1)) * fx,
                  num(el, wle::slot::y1) + (num(el, wle::slot::y2) - num(el, wle::slot::y1)) * fy);
    }
    // Pixels inside an element's rectangle close to a colour.
    int count_near(wle::ElementId el, double colour, int tolerance) {
        // Tolerance applies to each channel separately. For text_colour, which is red 100, green
        // 71, blue 27, a tolerance of 40 accepts green up to 111, so the bare room with green 140
        // never counts as text.
        const rt::Color c = rt::color_from_number(colour);
        int n = 0;
        // The right and bottom edges are left out, so an element folded to zero height gives a
        // count of 0.
        for (int y = static_cast<int>(num(el, wle::slot::y1)); y < static_cast<int>(num(el, wle::slot::y2)); ++y)
            for (int x = static_cast<int>(num(el, wle::slot::x1)); x < static_cast<int>(num(el, wle::slot::x2)); ++x) {
                const rt::Color p = screen.pixel(x, y);
                // The three comparisons yield one bool, which adds 1 only when every channel is
                // within range.
                n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                     std::abs(p.b - c.b) <= tolerance;
            }
        return n;
    }
};

bool near(rt::Color a, double number, int tolerance) {
    const rt::Color b = rt::color_from_number(number);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Colour numbers keep red in the low byte, so fault is pure red and 0x50B7FB is red 251, green
// 183, blue 80. A new constant has to follow the same order.
constexpr double button1 = 0x50B7FB, background1 = 0xFDFDFD, text_colour = 0x1B4764, fault = 0x0000FF,
                 good = 0x008000, border = 0x166DA6;

TEST(WindowsScreenshots, LoginAccountGuestAndErrorLooks) {
    Shots s;
    ASSERT_TRUE(s.screen.ok());
    orb_show_login(s.w);
    s.draw(20);
    s.save("windows_login.png");
    const rt::Color dimmed = s.at(40, 40);
    // The probe at (40, 40) lies outside the window; green must drop below 140 * 0.6 = 84.
    EXPECT_LT(dimmed.g, room.g * 0.6) << "the room is dimmed behind the window";
    EXPECT_TRUE(near(s.in(s.find(wt_login, "titlebar"), 0.02, 0.1), button1, 10)) << "the title bar";
    EXPECT_TRUE(near(s.in(s.find(wt_login, "login.password"), 0.9, 0.15), background1, 16)) << "the password box";
    EXPECT_GT(s.count_near(s.find(wt_login, "title"), text_colour, 40), 20) << "the title's text";

    // Runs the window's special action directly, with no click, which turns the account look into
    // the guest look.
    wle::wle_perform(s.e(), s.w.__xls_window, wle::slot::on_special, true);
    s.draw(20);
    s.save("windows_login_guest.png");
    // The folded box stays in the tree, so find still works on it and the height must be exactly
    // zero.
    EXPECT_EQ(s.num(s.find(wt_login, "login.password"), wle::slot::y2) -
                  s.num(s.find(wt_login, "login.password"), wle::slot::y1), 0) << "the password box folded away";
    EXPECT_GT(s.count_near(s.find(wt_login, "login.guest"), text_colour, 40), 10) << "the guest hint shows";

    XOrb_login_error(s.w, "Wrong password!", true);
    s.draw(40);
    s.save("windows_login_error.png");
    // A tolerance of 60 around pure red takes red from 195 up, with green and blue at most 60.
    EXPECT_GT(s.count_near(s.find(wt_login, "login.error"), fault, 60), 10) << "the red error line";
}

TEST(WindowsScreenshots, RegisterWithMaskedPasswords) {
    Shots s;
    orb_show_register(s.w);
    // The text goes straight into the slots before the draw, so no key presses or focus are
    // needed.
    wle::wle_put(s.e(), s.find(wt_register, "register.username"), wle::slot::text, "orion2");
    wle::wle_put(s.e(), s.find(wt_register, "register.password"), wle::slot::text, "secret1");
    s.draw(20);
    s.save("windows_register.png");
    EXPECT_TRUE(near(s.in(s.find(wt_register, "titlebar"), 0.02, 0.1), button1, 10));
    // The probe sits at 97% of the width, to the right of short typed text, so it sees the box's
    // own face.
    for (const char* box : {"register.username", "register.mail", "register.password", "register.password-again"})
        EXPECT_TRUE(near(s.in(s.find(wt_register, box), 0.97, 0.5), background1, 12)) << box;
    EXPECT_GT(s.count_near(s.find(wt_register, "register.username"), text_colour, 60), 10) << "the typed name";
}

TEST(WindowsScreenshots, ToastAtTheTopLeft) {
    Shots s;
    orb_show_message(s.w, "Vega logged in");
    s.draw(20);
    s.save("windows_message.png");
    const wle::ElementId frame = s.find(wt_message, "window");
    EXPECT_NEAR(s.num(frame, wle::slot::x1), 20, 0.5);
    EXPECT_NEAR(s.num(frame, wle::slot::y1), 0, 0.5);
    // near takes a colour number, hence the conversion. The tolerance of 2 is far tighter than
    // elsewhere because an undimmed room should come back practically unchanged.
    EXPECT_TRUE(near(s.at(600, 400), rt::color_to_number(room), 2)) << "the toast dims nothing";
    EXPECT_GT(s.count_near(s.find(wt_message, "message.title"), text_colour, 40), 20);
    EXPECT_TRUE(near(s.in(s.find(wt_message, "message.close"), 0.8, 0.1), button1, 12)) << "the highlighted end";
}

TEST(WindowsScreenshots, UpdateWindowWithItsBar) {
    Shots s;
    // Builds the update window's tree from its document; the lookups and slot writes below need
    // that tree, so the test stops if this fails.
    ASSERT_TRUE(orb_show_replace(s.w, wt_update, doc_update()));
    // The window cannot be shown in this build (its start is fatal): show its tree here.
    wle::wle_show(s.e(), s.w.__xus_window);
    // Marked open by hand, to go with showing the tree directly.
    s.w.__xus_open = 1;
    const wle::ElementId bar = s.find(wt_update, "update.progress");
    wle::wle_put(s.e(), bar, wle::slot::width, 300);
    // Marks the content as changed after the new width is in place, before the frames in draw run
    // the layout.
    wle::wle_put(s.e(), s.w.__xus_window, wle::slot::content_changed, 1);
    s.draw(20);
    s.save("windows_update.png");
    const wle::ElementId box = s.find(wt_update, "update.progressbox");
    // The one-pixel border lies just outside the box's top left corner.
    const double mid = (s.num(box, wle::slot::y1) + s.num(box, wle::slot::y2)) / 2;
    EXPECT_TRUE(near(s.at(s.num(box, wle::slot::x1) - 1, mid), border, 12)) << "its border";
    EXPECT_TRUE(near(s.at((s.num(box, wle::slot::x1) + s.num(box, wle::slot::x2)) / 2, s.num(box, wle::slot::y1) - 1),
                     border, 12)) << "its border";
    EXPECT_TRUE(near(s.in(bar, 0.5, 0.2), button1, 12)) << "the bar in the button colours";
    EXPECT_GT(s.count_near(s.find(wt_update, "title"), text_colour, 40), 20) << "Updating game...";
}

TEST(WindowsScreenshots, TheFourListsWithRows) {
    Shots s;
    service::Orb& o = s.o();
    const char* names[] = {"Vega", "Orion", "Lyra, the <best>", "@Deneb", "Altair", "Rigel"};
    // Entries go into the Orb's own tables, with no server involved. Each id is also pushed to the
    // matching idmap, which keeps the order. Friends get ids 1 to 6, and the even i, Vega, Lyra
    // and Altair, are online.
    for (uint32_t i = 0; i < 6; ++i) {
        o.__friend[i + 1] = {{"name", rt::Value(names[i])}, {"online", rt::Value(i % 2 ? 0.0 : 1.0)}};
        o.__friend_idmap.push_back(i + 1);
        const std::string a = "a" + std::to_string(i);
        o.__achievement[a] = {{"text", rt::Value(std::string("Achievement ") + names[i])},
                              {"value", rt::Value(i < 2 ? 1.0 : 0.0)}};
        o.__achievement_idmap.push_back(a);
        // Values run 0, 2.5, 5 up to 12.5, so the rows show whole and fractional numbers.
        o.__stat[a] = {{"text", rt::Value(std::string("Blocks by ") + names[i])}, {"value", rt::Value(i * 2.5)}};
        o.__stat_idmap.push_back(a);
    }
    // Names and scores are parallel lists: Vega has 1200, Orion 800, Lyra 35. The id 4 is the one
    // passed to orb_show_highscore below.
    o.__highscore[4] = {"Gems", {"Vega", "Orion", "Lyra"}, {1200, 800, 35}};
    o.__highscore_ids = {4};

    struct Shot {
        WindowType type;
        const char* list;
        const char* file;
    };
    for (const Shot& shot : {Shot{wt_friends, "friends.container", "windows_friends.png"},
                             Shot{wt_achievements, "achievements.container", "windows_achievements.png"},
                             Shot{wt_statistics, "statistics.container", "windows_statistics.png"},
                             Shot{wt_highscore, "highscores.container", "windows_highscores.png"}}) {
        SCOPED_TRACE(shot.file);
        if (shot.type == wt_friends) orb_show_friends(s.w);
        if (shot.type == wt_achievements) orb_show_achievements(s.w);
        if (shot.type == wt_statistics) orb_show_statistics(s.w);
        if (shot.type == wt_highscore) orb_show_highscore(s.w, 4);
        s.draw(25);
        s.save(shot.file);
        const wle::ElementId list = s.find(shot.type, shot.list);
        // Rows may use black or the text colour, so both counts are added. The two ranges overlap:
        // a pixel of (50, 50, 50) counts twice, which makes 100 a number of matches rather than of
        // distinct pixels.
        EXPECT_GT(s.count_near(list, 0x000000, 60) + s.count_near(list, text_colour, 60), 100) << "the rows' text";
        EXPECT_TRUE(near(s.in(s.find(shot.type, "titlebar"), 0.02, 0.1), button1, 10));
        if (shot.type == wt_friends) {
            // Within 40 of good means green 88 to 168 with red and blue at most 40, which the
            // room's (90, 140, 90) does not meet.
            EXPECT_GT(s.count_near(list, good, 40), 20) << "online in green";
        }
        // All four lists share one client, so each window must be fully closed before the next
        // opens, or it would appear in the next picture. The 20 frames give the close time to
        // finish.
        wle::wle_close(s.e(), s.w.root(shot.type));
        s.frames(20);
        ASSERT_EQ(s.w.open(shot.type), 0);
    }
}

TEST(WindowsScreenshots, KeyboardUnderTheLoginWindow) {
    Shots s;
    orb_show_toggle_keyboard(s.w, 1.0);
    orb_show_login(s.w);
    s.draw(20);
    s.save("windows_keyboard.png");
    ASSERT_EQ(s.w.__xkb_open, 1);
    const wle::ElementId frame = s.find(wt_keyboard, "window");
    EXPECT_NEAR(s.num(frame, wle::slot::y2), 800, 0.5) << "at the bottom of the room";
    EXPECT_NEAR(s.num(frame, wle::slot::x2) - s.num(frame, wle::slot::x1), 1408, 0.5) << "over the whole width";
    EXPECT_TRUE(near(s.at(704, s.num(frame, wle::slot::y1) + 3), button1, 12)) << "the highlighted frame";
    // The first child of normal-keys is a row and that row's first child is a key. The text check
    // that follows confirms the walk ended on Q.
    const wle::ElementId q = wle::wle_children(s.e(), wle::wle_children(s.e(), s.find(wt_keyboard, "normal-keys"))->front())->front();
    EXPECT_EQ(s.text(q), "Q");
    EXPECT_TRUE(near(s.in(q, 0.9, 0.2), background1, 12)) << "a key's face";
    EXPECT_GT(s.count_near(q, text_colour, 60), 10) << "its label";
    // Compares the login window's bottom with the keyboard's top; touching is allowed, overlapping
    // is not.
    EXPECT_LE(s.num(s.w.__xls_window, wle::slot::y2), s.num(frame, wle::slot::y1)) << "the login window above it";
}

}  // namespace
