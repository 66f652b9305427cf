// The chat box: the log and its sender names, what goes out as messages 10 and 11, the
// placement operations and their misuse reports, the keys, and "#" shown as itself.
#include "../service/orb_fixture.h"
#include "runtime/recording_canvas.h"
#include "service/orb_actions.h"
#include "service/orb_chat.h"
#include "sync_test_support.h"

#include "runtime/text_layout.h"

#include <gtest/gtest.h>

#include <map>

using namespace orbtest;
using namespace service;

namespace {

// Gives the orb a known id and name, so the sender of its own lines can be checked. The buffer is
// rewound last, so anything queued during setup stays out of a test's first sent().
struct ChatFixture : OrbFixture {
    ChatFixture() {
        configure();
        orb->__player_id = 42;
        orb->__name = "TL_me";
        orb->__send_buffer.rewind();
    }
};

// An empty line must leave both the log and the send buffer untouched, while a real line appears
// in both within the same call, with no answer from the service in between.
TEST(ChatBox, OwnLinesAreSentAndLoggedAtOnceAndEmptyLinesAreNot) {
    ChatFixture f;
    Orb& o = *f.orb;
    orb_chat(o, rt::Value(""), 0.0);
    EXPECT_EQ(orb_chat_num(o), 0);
    EXPECT_TRUE(synctest::sent(o).empty());
    orb_chat(o, rt::Value("hello #world"), 255.0);
    ASSERT_EQ(orb_chat_num(o), 1);
    EXPECT_EQ(orb_chat_get_text(o, 0), "hello #world");
    EXPECT_EQ(orb_chat_get_sender(o, 0), 42);
    EXPECT_EQ(orb_chat_get_sendername(o, 0), "TL_me");
    EXPECT_EQ(orb_chat_get_color(o, 0), 255);
    const auto frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, wire::msg_chat);
    // The fields are read in wire order, colour as u32 and then the text. The closing at_end()
    // fails if the message gains a field or the text length is off.
    wire::Reader r(frames[0].payload);
    EXPECT_EQ(r.u32(), 255u);
    EXPECT_EQ(r.string(), "hello #world");
    EXPECT_TRUE(r.at_end());
}

TEST(ChatBox, TheVerifyScriptDecidesAndATextAnswerIsReported) {
    ChatFixture f;
    Orb& o = *f.orb;
    // The script captures this variable by reference, so a single registration gives three answers
    // in turn: 0.0 drops the line, "yes" drops it with a report, 1.0 lets it through.
    rt::Value answer = 0.0;
    orb_script_set_chat_verify(o, static_cast<double>(o.scripts.add("verify", [&](const ScriptCall&) { return answer; })));
    orb_chat(o, rt::Value("no"), 0.0);
    EXPECT_EQ(orb_chat_num(o), 0) << "0.5 or less drops the line silently";
    answer = rt::Value("yes");
    orb_chat(o, rt::Value("text"), 0.0);
    EXPECT_EQ(orb_chat_num(o), 0);
    ASSERT_FALSE(f.errors().empty());
    EXPECT_EQ(f.errors().back(), "The script set by orb_script_set_chat_verify returns a string instead of true or false.");
    answer = 1.0;
    orb_chat(o, rt::Value("ok"), 0.0);
    EXPECT_EQ(orb_chat_num(o), 1);
}

TEST(ChatBox, ReceivedLinesCarryTheSenderName) {
    struct Case {
        int64_t sender;
        const char* expected;
    };
    // 65535 is the service itself and 65534 has no name. 7 has a record and 8 has none, so an
    // unknown sender gives an empty name and no error.
    const Case cases[] = {{65535, "SERVER"}, {65534, ""}, {7, "TL_seven"}, {8, ""}};
    ChatFixture f;
    Orb& o = *f.orb;
    // The lookup has to read the published variable "name", because publish() does not fill the
    // record's own name field.
    o.__player.add(7).publish("name", rt::Value("TL_seven"));
    for (const Case& c : cases) EXPECT_EQ(XRelay_chat_sender_name(o, c.sender), c.expected) << c.sender;
}

TEST(ChatBox, LocalLinesAndTeamMode) {
    ChatFixture f;
    Orb& o = *f.orb;
    orb_chat_local(o, rt::Value("just me"), 0.0);
    ASSERT_EQ(orb_chat_num(o), 1);
    EXPECT_EQ(orb_chat_get_sender(o, 0), chat_sender_local);
    EXPECT_EQ(orb_chat_get_sendername(o, 0), "");
    EXPECT_TRUE(synctest::sent(o).empty()) << "a local line is not sent";
    orb_chat_local(o, 3.0, 0.0);
    EXPECT_EQ(f.errors().back(), "server_chat_local: One or more arguments are not of the right type (string, real)");
    orb_chat_team_only_set(o, rt::Value("1"));
    EXPECT_EQ(orb_chat_team_only_get(o), 1) << "a text flag is read as its number";
    // sent() last emptied the buffer before the misuse call, so the single frame also shows that
    // the rejected local line queued nothing.
    const auto frames = synctest::sent(o);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, wire::msg_chat_mode);
    EXPECT_EQ(frames[0].payload.size(), 1u);
    EXPECT_EQ(frames[0].payload[0], 1);
}

TEST(ChatBox, PlacementOperations) {
    ChatFixture f;
    Orb& o = *f.orb;
    // The corners arrive bottom right first and are stored in order: x1 = 10 and x2 = 300, y1 = 20
    // and y2 = 200. The drawing can then take the width as x2 - x1.
    orb_chat_bind_pos(o, 300.0, 200.0, 10.0, 20.0);
    EXPECT_EQ(o.__chat_bind, 0);
    EXPECT_EQ(o.__chat_x1, 10);
    EXPECT_EQ(o.__chat_y1, 20);
    EXPECT_EQ(o.__chat_x2, 300);
    EXPECT_EQ(o.__chat_y2, 200);
    // View 3 is stored as 5, while binding to a position gave 0, so the one field tells the two
    // kinds of binding apart.
    orb_chat_bind_view(o, 3.0, 0.0, 120.0);
    EXPECT_EQ(o.__chat_bind, 5);
    // 8 and -1 are the nearest values outside 0-7 on either side. A rejected view must leave the 5
    // from the valid call in place.
    for (double bad : {8.0, -1.0}) {
        orb_chat_bind_view(o, bad, 0.0, 50.0);
        EXPECT_EQ(o.__chat_bind, 5) << "the previous binding stays";
        EXPECT_EQ(f.errors().back(), "orb_chat_bind_view: There are only 8 views (0-7), but got view " +
                                         rt::Value(bad).to_string() + " as argument.");
    }
    // One text among the numbers is enough for the report, as the first argument here and as the
    // second one below.
    orb_chat_bind_room(o, rt::Value("top"), 10.0);
    EXPECT_EQ(f.errors().back(), "orb_chat_bind_room: Expected all arguments to be reals, but found one or more strings.");
    orb_chat_colors(o, 0.0, rt::Value("x"), 1.0);
    EXPECT_EQ(f.errors().back(), "orb_chat_colors: Expected all arguments to be reals, but found one or more strings.");
}

// One frame of the box with the key pressed on that frame.
void frame_with_key(OrbFixture& f, int key) {
    // The key goes down before begin_frame(), so the draw falls in the frame of the press. The
    // release gets a frame of its own, which makes the next call with the same key a new press and
    // not a held key.
    f.game.input.key_down(key);
    f.game.input.begin_frame();
    orb_chat_draw(*f.orb);
    f.game.input.key_up(key);
    f.game.input.begin_frame();
}

TEST(ChatBox, EnterOpensTypesAndSendsAndASubmitDoesNotReopenInTheSameFrame) {
    ChatFixture f;
    Orb& o = *f.orb;
    rt::RecordingCanvas canvas;
    f.game.set_canvas(&canvas);
    orb_chat_toggle(o, 1.0);
    orb_chat_bind_pos(o, 0.0, 0.0, 400.0, 200.0);
    frame_with_key(f, 13);
    EXPECT_EQ(orb_chat_istyping(o), 1);
    // The open box takes its typed text from keyboard_string during a draw. Sending clears that
    // string, otherwise the old text would show up in the next line typed.
    f.game.input.keyboard_string = "a#b";
    orb_chat_draw(o);
    frame_with_key(f, 13);
    EXPECT_EQ(orb_chat_istyping(o), 0) << "one press sends and closes";
    ASSERT_EQ(orb_chat_num(o), 1);
    EXPECT_EQ(orb_chat_get_text(o, 0), "a#b");
    EXPECT_EQ(f.game.input.keyboard_string, "");
    // This press opens the box again and the one below submits it empty: the log stays at one
    // line, yet the box still closes.
    frame_with_key(f, 13);
    EXPECT_EQ(orb_chat_istyping(o), 1);
    frame_with_key(f, 13);
    EXPECT_EQ(orb_chat_num(o), 1) << "an empty line sends nothing";
    EXPECT_EQ(orb_chat_istyping(o), 0);
    bool drew_line = false;
    // Goes through every text drawn in all the frames above. The measuring function returns 0 for
    // any text, so width cannot wrap a line and only an unescaped "#" could make a second one.
    for (const rt::DrawCall* call : canvas.of(rt::DrawCall::Op::text)) {
        std::vector<rt::TextLine> lines;
        std::string shown;
        rt::layout_lines(call->text, -1, [](std::string_view) { return 0.0; }, lines, shown);
        EXPECT_EQ(lines.size(), 1u) << "no line break in " << call->text;
        if (call->text == "TL_me: a\\#b") drew_line = true;
    }
    EXPECT_TRUE(drew_line) << "the logged line, its mark escaped to show as itself";
    // The canvas is declared after the fixture and is destroyed before it, so the game must let go
    // of the pointer first.
    f.game.set_canvas(nullptr);
}

TEST(ChatBox, TheDrawChatScriptGetsEightArgumentsAndTheShownText) {
    ChatFixture f;
    Orb& o = *f.orb;
    rt::RecordingCanvas canvas;
    f.game.set_canvas(&canvas);
    std::vector<std::vector<rt::Value>> calls;
    orb_script_set_drawchat(o, static_cast<double>(o.scripts.add("draw", [&](const ScriptCall& c) {
        // The arguments are copied, so they can be checked after the draw has returned.
        calls.push_back(c.args);
        return rt::Value(0.0);
    })));
    XRelay_chat_log_add(o, 0, "up #1", 255, chat_sender_server, XRelay_chat_sender_name(o, chat_sender_server));
    orb_chat_toggle(o, 1.0);
    orb_chat_bind_pos(o, 10.0, 0.0, 410.0, 200.0);
    orb_chat_draw(o);
    ASSERT_EQ(calls.size(), 1u);
    const auto& a = calls[0];
    ASSERT_EQ(a.size(), 8u);
    // The box spans x 10 to 410: the text starts at 10 + 5 = 15, and the width passed on is 410 -
    // 10 = 400, without that margin taken off.
    EXPECT_EQ(a[0], rt::Value(15.0)) << "x1 + 5";
    EXPECT_EQ(a[2], rt::Value("SERVER"));
    EXPECT_EQ(a[3], rt::Value(65535.0));
    EXPECT_EQ(a[4], rt::Value(XRelay_chat_escape("up #1")));
    EXPECT_EQ(a[5], rt::Value(400.0)) << "the box width";
    EXPECT_EQ(a[6], rt::Value(1.0));
    EXPECT_EQ(a[7], rt::Value(255.0));
    EXPECT_EQ(canvas.count(rt::DrawCall::Op::text), 0u) << "the script draws instead";
    f.game.set_canvas(nullptr);
}

TEST(ChatBox, EscapingKeepsEveryOtherCharacterAndBoundsTheText) {
    EXPECT_EQ(XRelay_chat_escape("no marks"), "no marks");
    EXPECT_EQ(XRelay_chat_escape("#"), "\\#");
    // Each mark gets its own backslash, also when two stand side by side.
    EXPECT_EQ(XRelay_chat_escape("a##b"), "a\\#\\#b");
    // The text has no marks, so escaping adds nothing and the result is exactly as long as the
    // limit.
    const std::string long_text(5000, 'x');
    EXPECT_EQ(XRelay_chat_escape(long_text).size(), chat_draw_limit);
}

TEST(ChatBox, AFloodOfLinesKeepsTheLogBounded) {
    ChatFixture f;
    Orb& o = *f.orb;
    for (size_t i = 0; i < chat_log_max_lines + 100; ++i)
        orb_chat_local(o, rt::Value("line " + std::to_string(i)), 0.0);
    ASSERT_EQ(orb_chat_num(o), static_cast<int>(chat_log_max_lines));
    EXPECT_EQ(orb_chat_get_text(o, 0), "line 100") << "the oldest lines went";
    EXPECT_EQ(orb_chat_get_text(o, orb_chat_num(o) - 1), "line " + std::to_string(chat_log_max_lines + 99));
    // Times and sender names are kept in lists parallel to the texts. They must be trimmed
    // together, or an index would pair a text with another line's sender.
    EXPECT_EQ(o.__chattime.size(), chat_log_max_lines);
    EXPECT_EQ(o.__chatsendername.size(), chat_log_max_lines);
    // 60000 letters and one two-byte UTF-8 character make 60002 bytes. The limit is counted in
    // bytes, not characters.
    orb_chat_local(o, rt::Value(std::string(60000, 'x') + "\xC3\xA9"), 0.0);
    EXPECT_EQ(orb_chat_get_text(o, orb_chat_num(o) - 1).size(), chat_log_max_bytes) << "a long text is cut";
}

} // namespace

TEST(ChatBox, OlderLinesFadeToTheBackgroundOnlyUnderAHighlight) {
    struct Row {
        double highlight;
        double older_alpha;   // of the line below the newest, with the box closed (opening 0)
    };
    // Half and full highlight give the same 0.6, so the highlight acts as a switch for the older
    // line's alpha and does not scale it.
    const Row rows[] = {{0, 1}, {0.5, 0.6}, {1, 0.6}};
    for (const Row& r : rows) {
        SCOPED_TRACE("highlight " + rt::format_number(r.highlight));
        ChatFixture f;
        Orb& o = *f.orb;
        rt::RecordingCanvas canvas;
        f.game.set_canvas(&canvas);
        // With an empty sender name the drawn text is the bare line, which is why "older" and
        // "newest" work as keys in the map below.
        XRelay_chat_log_add(o, 0, "older", 0, chat_sender_server, "");
        XRelay_chat_log_add(o, 0, "newest", 0, chat_sender_server, "");
        orb_chat_toggle(o, 1.0);
        orb_chat_bind_pos(o, 0.0, 0.0, 400.0, 200.0);
        o.__chat_highl = r.highlight;
        orb_chat_draw(o);
        // One draw takes 3 / 30 = 0.1 off: 1 becomes 0.9, 0.5 becomes 0.4, and 0 stays at 0
        // because the value is held at zero.
        EXPECT_DOUBLE_EQ(o.__chat_highl, std::max(0.0, r.highlight - 3.0 / 30)) << "the highlight fades by frames";
        std::map<std::string, double> alpha;
        for (const rt::DrawCall* call : canvas.of(rt::DrawCall::Op::text)) alpha[call->text] = call->alpha;
        ASSERT_TRUE(alpha.contains("older") && alpha.contains("newest"));
        EXPECT_DOUBLE_EQ(alpha["newest"], 1);
        EXPECT_DOUBLE_EQ(alpha["older"], r.older_alpha);
        f.game.set_canvas(nullptr);
    }
}
