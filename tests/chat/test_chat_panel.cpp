// The chat panel: its 14-line history, typed lines and commands, the drag handle, and
// what it draws (lines newest lowest, their "#" shown as itself).
#include "chat_fixture.h"

#include "game/players/chat/on_command.h"
#include "runtime/recording_canvas.h"
#include "runtime/text_layout.h"

#include <algorithm>

namespace {

using chat_test::ChatGame;

TEST(ChatHistory, KeepsTheNewest14LinesAndBoundsEachOne) {
    ChatGame g;
    for (int i = 1; i <= 15; ++i) game::chat_add(g.game, "line " + std::to_string(i));
    auto* chat = g.chat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->messages[0], "line 15") << "key 1 is the newest";
    EXPECT_EQ(chat->messages[13], "line 2") << "the 15th line pushed line 1 out";
    game::chat_add(g.game, std::string(100000, 'x'));
    EXPECT_EQ(chat->messages[0].size(), game::chat_line_max_bytes);
    EXPECT_EQ(chat->messages[13], "line 3");
}

TEST(ChatHistory, LinesAddedWithoutAPanelAreLost) {
    ChatGame g;
    g.game.instance_destroy(g.chat()->id);
    g.game.frame();
    game::chat_add(g.game, "nobody sees this");   // must not crash
    ASSERT_EQ(g.chat(), nullptr) << "adding a line makes no panel";
    // A panel made afterwards starts empty: the line was not kept for it.
    g.game.instance_create(0, 0, g.game.kinds.find("obj_chat"));
    g.game.frame();
    ASSERT_NE(g.chat(), nullptr);
    for (const std::string& line : g.chat()->messages) EXPECT_EQ(line, "");
}

TEST(ChatSend, HashesAreRemovedAndCommandsEchoWithoutColourCodes) {
    ChatGame g;
    game::chat_send(*g.ctx, rt::Value("/he#lp"));
    EXPECT_EQ(g.newest(1), "`3/help") << "the echo, '#' removed";
    EXPECT_EQ(g.newest(0).substr(0, 30), "`1Available commands are `6/ki");
    game::chat_send(*g.ctx, rt::Value("/`4nope"));
    EXPECT_EQ(g.newest(1), "`3/nope");
    EXPECT_EQ(g.newest(0), game::unknown_command_text()) << "codes kept for the command itself";
    // A plain line is not added here: it is shown when the service brings it back. The
    // speech bubble shows it at once, for 180 frames.
    game::chat_send(*g.ctx, rt::Value("hi #there"));
    EXPECT_EQ(g.newest(0), game::unknown_command_text());
    EXPECT_EQ(g.player()->get("message").to_string(), "hi there");
    EXPECT_EQ(g.player()->alarm[0], 180);
}

TEST(ChatPanel, EnterOpensTheKeyboardAndEnterAgainSendsTheTypedLine) {
    ChatGame g;
    auto press = [&](int key) {
        g.game.input.key_down(key);
        g.game.frame();
        g.game.input.key_up(key);
        g.game.frame();
        g.game.frame();
    };
    press(rt::vk::enter);
    ASSERT_EQ(g.chat()->typing, 1);
    EXPECT_TRUE(g.game.platform().keyboard->visible());
    g.game.input.type_text("/gmx");
    g.game.frame();
    press(rt::vk::enter);
    EXPECT_EQ(g.chat()->typing, 0);
    EXPECT_FALSE(g.game.platform().keyboard->visible());
    EXPECT_EQ(g.newest(1), "`3/gmx");
    // Escape closes the keyboard: the typing ends and the text is dropped.
    press(rt::vk::enter);
    g.game.input.type_text("lost");
    g.game.frame();
    press(rt::vk::escape);
    EXPECT_EQ(g.chat()->typing, 0);
    EXPECT_EQ(g.game.input.keyboard_string, "");
}

TEST(ChatPanel, TheHandleDragsThePanelWithinItsRange) {
    ChatGame g;
    auto* chat = g.chat();
    EXPECT_EQ(chat->p, 128 - 304);
    struct Row { double from_y, to_y, expect; };
    const Row rows[] = {{128, 200, 200}, {200, 340, 304}, {304, -20, 16}, {16, 60, 60}};
    for (const Row& r : rows) {
        // The handle follows a pointer that moves a little each frame.
        g.game.input.mouse_move(704 + 30, r.from_y);
        g.game.input.mouse_down(rt::MouseButton::left);
        g.game.frame();
        const double step = r.to_y > r.from_y ? 16 : -16;
        for (double y = r.from_y; (step > 0 ? y < r.to_y : y > r.to_y);) {
            y = step > 0 ? std::min(y + step, r.to_y) : std::max(y + step, r.to_y);
            g.game.input.mouse_move(704 + 30, y);
            g.game.frame();
        }
        g.game.input.mouse_up(rt::MouseButton::left);
        g.game.frame();
        EXPECT_EQ(chat->dragPosY, r.expect) << r.from_y << " -> " << r.to_y;
        EXPECT_EQ(chat->p, r.expect - 304);
    }
    // Pressing away from the handle moves nothing.
    g.game.input.mouse_move(100, 60);
    g.game.input.mouse_down(rt::MouseButton::left);
    g.game.frame();
    g.game.input.mouse_move(100, 250);
    g.game.frame();
    g.game.input.mouse_up(rt::MouseButton::left);
    EXPECT_EQ(chat->dragPosY, 60);
}

TEST(ChatPanel, LinesAreDrawnNewestLowestWithTheirHashShown) {
    ChatGame g;
    auto* chat = g.chat();
    chat->dragPosY = 304;
    g.game.frame();
    game::chat_add(g.game, "`2first");
    game::chat_add(g.game, "we are #1");
    rt::RecordingCanvas canvas;
    chat->on_draw_gui(canvas);
    double first_y = -1, hash_y = -1;
    for (const rt::DrawCall* op : canvas.of(rt::DrawCall::Op::text)) {
        if (op->text == "first") first_y = op->args.at(1);
        if (op->text.find("we are") != std::string::npos) {
            hash_y = op->args.at(1);
            EXPECT_EQ(op->text, "we are \\#1") << "escaped for the runtime, which shows \"#\"";
            EXPECT_EQ(op->args.at(0), 216);
        }
    }
    EXPECT_EQ(hash_y, 260) << "the newest line at p + 260";
    EXPECT_EQ(first_y, 240) << "one row of 20 higher";
    EXPECT_EQ(g.game.text_metrics().string_height(0, "we are \\#1"), g.game.text_metrics().string_height(0, "A"))
        << "one line, no break";
}

} // namespace
