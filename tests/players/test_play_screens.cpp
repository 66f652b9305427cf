// What a new player meets first in the play room, as screenshots checked on their pixels:
// the first chat line inside the panel, a long typed line and a long bubble kept inside
// their field and width, the world at the smallest and largest zoom with square cells and
// the sky over all of it, and a dialog of each kind drawn in the game over the dimmed room.
#include "game/players/chat/obj_chat.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/hud/obj_gui.h"
#include "play_fixture.h"
#include "runtime/dialog_box.h"
#include "runtime/sdl_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using play_test::floor_room;
using play_test::PlayGame;

std::string shot(const char* name) {
    std::filesystem::create_directories(PLANETS_SCREENSHOT_DIR);
    return std::string(PLANETS_SCREENSHOT_DIR) + "/" + name;
}

bool whitish(rt::Color c) { return c.r > 235 && c.g > 235 && c.b > 235; }

// Pixels of the rectangle for which the test holds.
template <class Test>
int count(const rt::OffscreenCanvas& c, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(c.pixel(x, y)) ? 1 : 0;
    return n;
}

struct Room : PlayGame {
    Room() : PlayGame(floor_room(), true, true) {
        gui = game.instance_first(game.kinds.find("obj_gui"));
        if (!gui) gui = game.instance_create(0, 0, game.kinds.find("obj_gui"));
        const rt::KindIndex k = game.kinds.find("obj_chat");
        chat = dynamic_cast<game::obj_chat*>(game.instance_first(k));
        if (!chat) chat = game.instance_create_as<game::obj_chat>(0, 0, k);
        me = spawn(20, 20);
        frame(40);
    }
    rt::Instance* gui = nullptr;
    game::obj_chat* chat = nullptr;
    game::obj_player* me = nullptr;
};

TEST(PlayScreens, TheFirstChatLineOfAPlanetStaysInsideThePanel) {
    Room g;
    game::chat_add(g.game,
                   "Entered planet `2CHATLAND`1, planet is not owned by anyone, `2access received`1.  `6There are 1 "
                   "People `2Here");
    g.frame(2);
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(shot("chat_entry.png")));
    const int top = std::max(0, static_cast<int>(g.chat->p)), bottom = static_cast<int>(g.chat->p) + 288;
    EXPECT_GT(count(c, 216, top, 768, bottom, whitish), 200) << "the line is drawn in the panel";
    EXPECT_EQ(count(c, 770, top, 1240, bottom, whitish), 0) << "nothing of it right of the panel";
}

TEST(PlayScreens, ALongTypedLineScrollsInItsFieldAndALongBubbleWraps) {
    Room g;
    g.chat->dragPosY = 304;   // the panel pulled down whole
    g.chat->alarm[0] = 1;     // the chat button: the keyboard opens for a line
    g.frame(2);
    ASSERT_EQ(g.chat->typing, 1);
    std::string typed;
    for (int i = 0; i < 12; ++i) typed += "typing on and on " + std::to_string(i) + " ";
    g.game.input.keyboard_string = typed + "END";
    const std::string said = "a speech bubble that goes on for a good while, far wider than any bubble should be "
                             "on the screen, so it wraps onto rows";
    g.me->set("message", rt::Value(said));
    g.frame(2);
    rt::OffscreenCanvas& c = *g.canvas();
    ASSERT_TRUE(c.save_png(shot("chat_long_lines.png")));
    // The bubble: rows of at most the bubble's width, its fill no wider than that.
    const std::string rows = game::speech_rows(g.game.fonts, g.game.fonts.find("fnt_speech"), said);
    EXPECT_GE(std::count(rows.begin(), rows.end(), '#'), 2) << rows;
    double gx = 0, gy = 0;
    g.game.room_to_gui(g.me->x + 16, g.me->y - 48, gx, gy);
    const int row = static_cast<int>(gy) + 4;   // below its text, inside its frame
    int left = -1, right = -1;
    for (int x = 300; x < 1100; ++x) {
        const rt::Color p = c.pixel(x, row);
        if (p.b < 90 && p.r < 60) {   // the bubble's dark fill
            if (left < 0) left = x;
            right = x;
        }
    }
    ASSERT_GE(left, 0) << "a bubble above the figure";
    EXPECT_LE(right - left, game::speech_max_width + 2 * game::speech_padding + 8);
    // The typed line: its end shown in the field, nothing of it past the field's right end
    // (beside the bubble, which the HUD's field covers).
    const int field_y = static_cast<int>(g.chat->p + 256);
    int outside = 0;
    for (int y = field_y; y < field_y + 28; ++y)
        for (int x = 752; x < 1240; ++x)
            if ((x < left - 10 || x > right + 10) && whitish(c.pixel(x, y))) ++outside;
    EXPECT_EQ(outside, 0) << "the typed text stays in its field";
    EXPECT_GT(count(c, 560, field_y + 4, 750, field_y + 24, whitish), 30) << "its end is shown";
    EXPECT_NEAR((left + right) / 2.0, gx, 4) << "centred on the figure";
}

// The floor's cells on the screen: the spacing of their dark borders along the floor and
// the floor's height, in screen pixels.
void floor_cell(const rt::OffscreenCanvas& c, double& w, double& h) {
    // The floor's fill and its dark outline.
    auto brown = [](rt::Color p) { return p.r > 120 && p.g > 70 && p.g < 110 && p.b < 80; };
    auto floor = [&](rt::Color p) { return brown(p) || (p.r < 70 && p.g < 60 && p.b < 50); };
    // The floor's run of rows at x 700: its fill and the outline rows around it.
    int y0 = 0;
    while (y0 < 800 && !brown(c.pixel(700, y0))) ++y0;
    int first = y0, last = y0;
    while (first > 0 && floor(c.pixel(700, first - 1))) --first;
    while (last < 799 && floor(c.pixel(700, last + 1))) ++last;
    h = last - first + 1;
    const int mid = y0 + 3;
    std::vector<int> borders;
    for (int x = 1; x < 1408; ++x)
        if (!brown(c.pixel(x, mid)) && brown(c.pixel(x - 1, mid))) borders.push_back(x);
    w = borders.size() > 2 ? double(borders.back() - borders.front()) / double(borders.size() - 1) : 0;
}

TEST(PlayScreens, TheWorldHasSquareCellsAndAWholeSkyAtTheSmallestAndLargestZoom) {
    Room g;
    auto* gui = dynamic_cast<game::obj_gui*>(g.gui);
    ASSERT_NE(gui, nullptr);
    const struct {
        const char* name;
        double width;
    } zooms[] = {{"zoom_smallest.png", 340}, {"zoom_largest.png", 1420}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.name);
        gui->target_zoom_w = z.width;
        g.frame(80);
        ASSERT_NEAR(g.game.views[0].w, z.width, 1);
        rt::OffscreenCanvas& c = *g.canvas();
        ASSERT_TRUE(c.save_png(shot(z.name)));
        double w = 0, h = 0;
        floor_cell(c, w, h);
        const double scale = 1408.0 / std::round(g.game.views[0].w);
        EXPECT_NEAR(w, 32 * scale, 2) << "cell width on the screen";
        EXPECT_NEAR(h, 32 * scale, 2) << "cell height on the screen";
        // The sky reaches the right edge: the last columns look like the middle's.
        for (int y : {40, 200, 360}) {
            const rt::Color edge = c.pixel(1405, y), middle = c.pixel(900, y);
            EXPECT_LT(std::abs(edge.b - middle.b) + std::abs(edge.g - middle.g), 24) << "row " << y;
        }
    }
}

TEST(PlayScreens, EachDialogIsDrawnInTheGameOverTheDimmedRoomWithButtons) {
    Room g;
    g.frame(2);
    rt::OffscreenCanvas& c = *g.canvas();
    const rt::Color before = c.pixel(1000, 100);
    const struct {
        rt::DialogBox::Kind kind;
        const char* text;
        const char* value;
        const char* file;
        size_t buttons;
    } kinds[] = {
        {rt::DialogBox::Kind::message, "Connection lost!", "", "dialog_message.png", 1},
        {rt::DialogBox::Kind::question, "Do you want to buy the Moon Blast for 300 gems?", "", "dialog_question.png", 2},
        {rt::DialogBox::Kind::prompt, "How many do you want to delete", "12", "dialog_prompt.png", 2},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.file);
        g.frame();   // the room's picture again
        rt::DialogBox d;
        d.kind = k.kind;
        d.text = k.text;
        d.value = k.value;
        d.layout(g.game.fonts, g.game.dialog_font, 1408, 800);
        ASSERT_EQ(d.buttons.size(), k.buttons);
        rt::draw_dialog_box(c, g.game.fonts, g.game.dialog_font, d, &d.buttons[0]);
        ASSERT_TRUE(c.save_png(shot(k.file)));
        const rt::Color dimmed = c.pixel(1000, 100);
        EXPECT_LT(dimmed.b, before.b * 0.6) << "the room is dimmed around the box";
        EXPECT_GT(dimmed.b, 20) << "and still seen";
        EXPECT_GT(count(c, static_cast<int>(d.x), static_cast<int>(d.text_top), static_cast<int>(d.x + d.w),
                        static_cast<int>(d.text_top + 28), whitish),
                  40)
            << "the text, in the game's font";
        for (const auto& b : d.buttons) {
            EXPECT_EQ(d.button_at(b.x + b.w / 2, b.y + b.h / 2), &b);
            EXPECT_GT(count(c, static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.x + b.w),
                            static_cast<int>(b.y + b.h), whitish),
                      20)
                << b.caption;
        }
        EXPECT_TRUE(d.buttons.front().accept);
        EXPECT_EQ(d.button_at(d.x - 5, d.y - 5), nullptr);
    }
}

} // namespace
