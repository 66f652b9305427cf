// End to end: chat lines through the service reach the other members' logs with the
// sender's name, never come back to the sender, and the box shows "#" as itself.
#include "e2e_sync_fixture.h"
#include "runtime/recording_canvas.h"
#include "runtime/text_layout.h"
#include "service/orb_actions.h"
#include "service/orb_chat.h"

#include <gtest/gtest.h>

namespace {

using e2e_sync::Player;
using e2e_sync::Server;

// Ada and bea share one session while cid sits in another, so a single line sent by ada checks
// delivery, the missing echo and the separation of sessions together.
TEST(E2EChat, LinesReachTheOtherLogsWithTheSenderNameAndAreNotEchoed) {
    Server server{e2e_accounts::kConfig};
    ASSERT_GT(server.port(), 0);
    Player a(server.port(), "ada"), b(server.port(), "bea"), c(server.port(), "cid");
    ASSERT_TRUE(a.login()) << a.login_code;
    ASSERT_TRUE(b.login());
    ASSERT_TRUE(c.login());
    a.join("chatroom");
    b.join("chatroom");
    c.join("elsewhere");
    ASSERT_TRUE(e2e_sync::run_all({&a, &b, &c}, [&] { return a.knows(b) && b.knows(a); }));

    std::vector<std::string> received;
    // The script writes into the local vector by reference, so the vector has to outlive the
    // frames that deliver lines to bea.
    const auto on_chat = b.client.script("on_chat", [&](const service::ScriptCall& call) {
        received.push_back(call.args.at(1).to_string());
    });
    service::orb_script_set_chat_receive(b.o(), static_cast<double>(on_chat));

    const double red = rt::color_to_number(rt::c_red);
    service::orb_chat(a.o(), rt::Value("gg #1 ## all"), red);
    // No frame has run since the send, so this count of 1 comes from the call itself and not from
    // a reply by the server.
    ASSERT_EQ(service::orb_chat_num(a.o()), 1) << "the own line is logged at once";
    EXPECT_EQ(service::orb_chat_get_sendername(a.o(), 0), a.o().__name);
    ASSERT_TRUE(e2e_sync::run_all({&a, &b, &c}, [&] { return service::orb_chat_num(b.o()) == 1; }));
    EXPECT_EQ(service::orb_chat_get_text(b.o(), 0), "gg #1 ## all");
    EXPECT_EQ(service::orb_chat_get_sendername(b.o(), 0), a.o().__name);
    EXPECT_EQ(service::orb_chat_get_sender(b.o(), 0), a.id());
    EXPECT_EQ(service::orb_chat_get_color(b.o(), 0), red);
    EXPECT_EQ(received, std::vector<std::string>{"gg #1 ## all"});
    EXPECT_EQ(b.o().__chat_highl, 1);
    ASSERT_NE(b.avatar_of(a), nullptr);
    EXPECT_EQ(b.avatar_of(a)->get("last_chat_message").to_string(), "gg #1 ## all");

    // An absence cannot be waited for, so 30 more frames give a late echo time to arrive; it would
    // raise ada's count from 1 to 2.
    e2e_sync::run_frames({&a, &b, &c}, 30);
    EXPECT_EQ(service::orb_chat_num(a.o()), 1) << "never echoed to the sender";
    EXPECT_EQ(service::orb_chat_num(c.o()), 0) << "another session hears nothing";

    // The box draws the line with its "#" shown, not as line breaks.
    rt::RecordingCanvas canvas;
    b.game().set_canvas(&canvas);
    service::orb_chat_toggle(b.o(), 1.0);
    service::orb_chat_bind_pos(b.o(), 0.0, 0.0, 600.0, 200.0);
    service::orb_chat_draw(b.o());
    // The canvas is declared after the players and is destroyed before them, so bea's game must
    // let go of the pointer here.
    b.game().set_canvas(nullptr);
    bool drawn = false;
    for (const rt::DrawCall* op : canvas.of(rt::DrawCall::Op::text)) {
        std::vector<rt::TextLine> lines;
        std::string shown;
        // Every width is measured as zero, so text cannot wrap for length and a second line could
        // only come from a break in the text itself.
        rt::layout_lines(op->text, -1, [](std::string_view) { return 0.0; }, lines, shown);
        EXPECT_EQ(lines.size(), 1u) << "no line break in " << op->text;
        if (op->text.find("gg ") != std::string::npos) {
            drawn = true;
            EXPECT_EQ(op->text, a.o().__name + ": " + service::XRelay_chat_escape("gg #1 ## all"));
        }
    }
    // Without this flag the loop would also pass when the box drew no chat line at all.
    EXPECT_TRUE(drawn);
}

} // namespace
