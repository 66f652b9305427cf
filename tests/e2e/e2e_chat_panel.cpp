// End to end, the chat panel: three players on one planet with the real server. A line
// typed by one is shown once on every client, its writer's too, when the service brings
// it back; a "#" in a line is drawn as the character, on one row. A screenshot shows the
// panel in use (the keyboard open, coloured lines) and the test checks what it shows.
#include "../support/screenshot_path.h"
#include "e2e_chat_player.h"
#include "runtime/recording_canvas.h"
#include "runtime/sdl_canvas.h"
#include "service/orb_p2p.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using e2e_chat::GamePlayer;
using e2e_chat::Server;

using test_support::screenshot_path;

TEST(E2EChatPanel, ALineIsShownOnceOnEveryClientAndItsHashAsItself) {
    Server server{e2e_chat::kConfig};
    ASSERT_GT(server.port(), 0);
    GamePlayer a(server.port(), "adaline", true), b(server.port(), "beatrix"), c(server.port(), "cidney");
    for (GamePlayer* p : {&a, &b, &c}) ASSERT_TRUE(p->log_in()) << p->name;
    for (GamePlayer* p : {&a, &b, &c}) ASSERT_TRUE(p->enter("CHATLAND")) << p->name;
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, &c}, [&] {
        return a.o().__player.size() == 2 && b.o().__player.size() == 2 && c.o().__player.size() == 2;
    }));

    a.type("hello there, all #3 of you");
    const std::string line = "`9<`1adaline`9>`1 hello there, all 3 of you";
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, &c}, [&] { return a.has_line(line) && b.has_line(line) && c.has_line(line); }));
    e2e_chat::run_all({&a, &b, &c}, [] { return false; }, 30);
    for (GamePlayer* p : {&a, &b, &c}) EXPECT_EQ(p->count_line(line), 1) << p->name;

    // A chat line that holds "#" (from another part of the game, or another client).
    const std::string scored = "`2beatrix `1scored `6#1 `1on the `4board";
    service::orb_p2p_send(b.o(), 3, service::p2p_target_session, {rt::Value(scored)});
    ASSERT_TRUE(e2e_chat::run_all({&a, &b, &c}, [&] { return a.has_line(scored) && b.has_line(scored) && c.has_line(scored); }));
    rt::RecordingCanvas rec;
    c.chat()->on_draw_gui(rec);
    bool hash_drawn = false;
    for (const rt::DrawCall* op : rec.of(rt::DrawCall::Op::text))
        if (op->text == "\\#1 ") hash_drawn = true;
    EXPECT_TRUE(hash_drawn) << "the orange segment keeps its \"#\", escaped for the runtime";
    EXPECT_EQ(c.game.text_metrics().string_height(0, "\\#1 "), c.game.text_metrics().string_height(0, "A"));

    // The panel in use: dragged down to show all its rows, the keyboard open with a line typed.
    a.chat()->dragPosY = 304;
    a.press(rt::vk::enter);
    a.game.input.type_text("gg `2well played");
    for (int i = 0; i < 3; ++i) a.frame();
    ASSERT_EQ(a.chat()->typing, 1);
    rt::OffscreenCanvas* shot = a.canvas();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->save_png(screenshot_path("chat_panel_typing.png")));
    // The input field's light-blue edge stands under the lines, at (240, p + 256).
    const rt::Color edge = shot->pixel(240 + 200, 256 + 1);
    EXPECT_GT(edge.b, 180) << "input field edge";
    // The newest line (the orange "#1" segment among others) is drawn in the row at p + 260 - 32.
    int bright = 0, orange = 0;
    for (int y = 228; y < 246; ++y)
        for (int x = 216; x < 560; ++x) {
            const rt::Color px = shot->pixel(x, y);
            bright += px.r > 200 && px.g > 200 && px.b > 200 ? 1 : 0;
            orange += px.r > 200 && px.g > 80 && px.g < 190 && px.b < 80 ? 1 : 0;
        }
    EXPECT_GT(bright, 20) << "white text in the newest row";
    EXPECT_GT(orange, 5) << "the orange segment";
    // The panel darkens the planet behind it: inside it differs from outside it.
    const rt::Color inside = shot->pixel(212 + 500, 150), outside = shot->pixel(1300, 150);
    EXPECT_NE(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b);
}

} // namespace
