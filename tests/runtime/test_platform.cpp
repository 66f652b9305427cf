// Platform services: scripted dialogs, the ini file, SHA-512, Base64, the byte
// buffer, random numbers, the advert stand-in, link checks, text layout.
#include "runtime/buffer.h"
#include "runtime/dialogs.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "runtime/services.h"
#include "runtime/text_layout.h"
#include "tests/support/one_instance_room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// One queue serves every kind of question: a call takes the oldest answer and reads it by its own
// type, so the pushes must match the order of the calls below.
TEST(ScriptedDialogs, AnswersFromTheQueueInOrderAndRecordsTheQuestions) {
    rt::ScriptedDialogs d;
    d.answer("yes");
    d.answer("Blue sign");
    d.answer("12");
    d.answer("no");
    d.answer("<cancel>");
    d.answer("abc");
    EXPECT_TRUE(d.show_question("Leave the planet?"));
    EXPECT_EQ(d.get_string("Edit sign text", "old"), "Blue sign");
    EXPECT_EQ(d.get_integer("How many do you want to delete", 0), 12);
    EXPECT_FALSE(d.show_question("Sure?"));
    EXPECT_EQ(d.get_string("Edit portal text", "kept"), "kept") << "cancel returns the default";
    // "abc" gives 0 although the default is 5. The default comes back for a cancel or an empty
    // queue, as the 7 further down shows, not for an unreadable number.
    EXPECT_EQ(d.get_integer("Count", 5), 0) << "an answer that is no number counts as 0";
    // The queue is empty: defaults, and no to questions.
    EXPECT_EQ(d.get_string("Again", "def"), "def");
    EXPECT_EQ(d.get_integer("Again", 7), 7);
    EXPECT_FALSE(d.show_question("Again?"));
    d.show_message("Hello");
    // Six answered calls, three on the empty queue and one message make ten, so a question is
    // recorded even when no answer waits for it.
    ASSERT_EQ(d.asked().size(), 10u);
    EXPECT_EQ(d.asked()[1].kind, rt::ScriptedDialogs::Kind::get_string);
    EXPECT_EQ(d.asked()[1].text, "Edit sign text");
    EXPECT_EQ(d.asked()[1].def, "old");
    EXPECT_EQ(d.asked()[9].kind, rt::ScriptedDialogs::Kind::message);
}

TEST(ScriptedDialogs, AsyncAnswersArriveAsDialogEventsInTheNextFrame) {
    struct Listener : rt::Instance {
        std::vector<rt::DialogEvent> got;
        void on_async_dialog(const rt::DialogEvent& e) override { got.push_back(e); }
    };
    rt::Game g;
    const auto k = test_support::add_one_instance_room<Listener>(g, "obj_listener");
    auto dialogs = std::make_unique<rt::ScriptedDialogs>();
    // The raw pointer is taken before the move, because `dialogs` is null afterwards. The platform
    // owns the object from then on, so `d` is valid while that service stays in place.
    rt::ScriptedDialogs* d = dialogs.get();
    g.platform().dialogs = std::move(dialogs);
    g.start();
    d->answer("hello");
    d->answer("<cancel>");
    const int a = d->get_string_async("Name", "");
    const int b = d->get_integer_async("Count", 3);
    auto* l = dynamic_cast<Listener*>(g.instance_first(k));
    // Asking delivers nothing by itself, even with the answer already queued. Both events reach
    // the listener during the one g.frame() below, in the order asked.
    EXPECT_TRUE(l->got.empty());
    g.frame();
    ASSERT_EQ(l->got.size(), 2u);
    // The id returned by the async call is the link between a question and its event, so a handler
    // with several open dialogs must compare it.
    EXPECT_EQ(l->got[0].dialog, a);
    EXPECT_EQ(l->got[0].status, 1);
    EXPECT_EQ(l->got[0].result, "hello");
    EXPECT_EQ(l->got[1].dialog, b);
    // A cancel has status 0 and still carries the default, here 3. The value alone can't be told
    // from a typed 3, so a handler has to look at the status.
    EXPECT_EQ(l->got[1].status, 0);
    EXPECT_EQ(l->got[1].value, 3);
}

TEST(ScriptedDialogs, AFatalErrorEndsTheGame) {
    rt::Game g;
    g.rooms.add(rt::RoomInfo{});
    g.start();
    // The second argument makes the error fatal. The call itself returns, and the end of the game
    // is checked after a frame has run.
    g.platform().dialogs->show_error("broken document", true);
    g.frame();
    EXPECT_TRUE(g.ended());
}

TEST(IniFile, RoundTripThroughTheFile) {
    // The process id keeps test runs that go on side by side from sharing a file, and the remove
    // below drops a leftover from an earlier process with the same id.
    const auto path = std::filesystem::temp_directory_path() / ("rt_ini_" + std::to_string(::getpid()) + ".ini");
    std::filesystem::remove(path);
    {
        rt::IniFile ini;
        ASSERT_TRUE(ini.open(path.string()));   // missing: opens empty
        ini.write_string("textbox_input", "username", "  Ada  ");
        ini.write_string("textbox_input", "email", "ada@example.org");
        ini.write_real("numbers", "pi", 3.14159);
        ini.write_real("numbers", "whole", 42);
        // A line feed inside a value would cut it in two in a file read line by line, so it comes
        // back as a blank. The "#" is ordinary text here and survives.
        ini.write_string("textbox_input", "planet", "line#one\nline two");
        ASSERT_TRUE(ini.close());
    }
    // A second object reads the file after the first one is closed and destroyed, so the values
    // below come from disk and not from memory.
    rt::IniFile ini;
    ASSERT_TRUE(ini.open(path.string()));
    struct Row { const char* section; const char* key; const char* want; };
    const Row rows[] = {
        {"textbox_input", "username", "  Ada  "},          // blanks kept by the quotes
        {"textbox_input", "email", "ada@example.org"},
        {"textbox_input", "planet", "line#one line two"},  // one line per key
        {"textbox_input", "password", "none"},             // missing: the default
        {"other", "username", "none"},
    };
    for (const auto& r : rows) EXPECT_EQ(ini.read_string(r.section, r.key, "none"), r.want) << r.key;
    EXPECT_DOUBLE_EQ(ini.read_real("numbers", "pi", 0), 3.14159);
    EXPECT_EQ(ini.read_real("numbers", "whole", 0), 42);
    EXPECT_EQ(ini.read_real("textbox_input", "email", -1), -1) << "a text that is no number reads as the default";
    // "inf" and "nan" are words that the standard number parsers accept, so a check that the text
    // parses isn't enough; the result must be finite too.
    ini.write_string("numbers", "inf", "inf");
    ini.write_string("numbers", "nan", "nan");
    EXPECT_EQ(ini.read_real("numbers", "inf", -1), -1) << "nor does one that is not finite";
    EXPECT_EQ(ini.read_real("numbers", "nan", -1), -1);
    EXPECT_TRUE(ini.section_exists("numbers"));
    ini.key_delete("numbers", "pi");
    EXPECT_FALSE(ini.key_exists("numbers", "pi"));
    ini.section_delete("numbers");
    EXPECT_FALSE(ini.section_exists("numbers"));
    // Closing writes the deletions out as well as the additions. The third object proves it: the
    // section is gone while the untouched email is still there.
    ini.close();
    rt::IniFile again;
    again.open(path.string());
    EXPECT_FALSE(again.section_exists("numbers"));
    EXPECT_EQ(again.read_string("textbox_input", "email", ""), "ada@example.org");
    std::filesystem::remove(path);
}

TEST(IniFile, ParsesHandWrittenFiles) {
    rt::IniFile ini;
    // Covers the loose forms of a file edited by hand: a comment line, CR LF endings, blanks
    // around "=" and inside the brackets, quoted and bare values, and a line without "=" that is
    // passed over. A section without keys still exists.
    ini.parse("; comment\n[textbox_input]\r\nusername = Bob\npassword=\"secret\"\n\n[ empty ]\nnot a pair\n"
              "[textbox_input]\nemail=b@x\n");
    EXPECT_EQ(ini.read_string("textbox_input", "username", ""), "Bob");
    EXPECT_EQ(ini.read_string("textbox_input", "password", ""), "secret");
    EXPECT_EQ(ini.read_string("textbox_input", "email", ""), "b@x") << "a repeated section adds to the first";
    EXPECT_TRUE(ini.section_exists("empty"));
}

TEST(Sha512, Fips180Vectors) {
    struct Row { std::string in; const char* want; };
    // The lengths matter. The empty text gives a block of padding alone, while the last one has
    // 112 bytes: with the 0x80 byte and the 16-byte length that makes 129, one more than a
    // 128-byte block, so the padding spills into a second block.
    const Row rows[] = {
        {"abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {"",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    };
    for (const auto& r : rows) EXPECT_EQ(rt::sha512_hex(r.in), r.want) << r.in.size() << " bytes";
}

TEST(Base64, RoundTripsAndKnownForms) {
    struct Row { std::string plain; const char* encoded; };
    // The row that starts with a NUL passes its length 3, since a plain C string would end at
    // once. Its bytes 00 FF 10 split into the 6-bit values 0, 15, 60 and 16, which are A, P, 8 and
    // Q.
    const Row rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"}, {"12", "MTI="},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(rt::base64_encode(r.plain), r.encoded);
        EXPECT_EQ(rt::base64_decode(r.encoded), r.plain) << r.encoded;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // The lengths run 0, 37, 74 up to 222. As 37 leaves 1 when divided by 3, they go through the
    // remainders 0, 1 and 2 in turn and so meet each form of padding.
    for (size_t n = 0; n <= all.size(); n += 37) EXPECT_EQ(rt::base64_decode(rt::base64_encode(all.substr(0, n))), all.substr(0, n));
}

TEST(Base64, MalformedInputDecodesToNothing) {
    // One bad character voids the whole input: "Zm9v!" gives nothing, not "foo". Also refused are
    // data after padding, padding alone, and a single character, whose 6 bits can't fill a byte.
    for (const char* bad : {"Zg=a", "Z", "Zm9v!", "====", "Zg==Zg==", "Zm9\x01"}) EXPECT_EQ(rt::base64_decode(bad), "") << bad;
    EXPECT_EQ(rt::base64_decode("Zm8"), "fo") << "missing padding is restored";
    EXPECT_EQ(rt::base64_decode("Zm9v\nYmFy"), "foobar");
}

TEST(FormEncode, ValuesOfAFormBody) {
    struct Row { const char* in; const char* want; };
    // "=" and "&" must be escaped, or a value would break up into further fields of the body. A
    // blank becomes "+", and a character outside ASCII is escaped byte by byte, so "é" gives two
    // escapes.
    const Row rows[] = {
        {"ChatLogs", "ChatLogs"}, {"a b", "a+b"}, {"x=1&y=2", "x%3D1%26y%3D2"}, {"100%", "100%25"},
        {"\xc3\xa9", "%C3%A9"}, {"-_.~", "-_.~"}, {"", ""}, {"line\nbreak", "line%0Abreak"},
    };
    for (const auto& r : rows) EXPECT_EQ(rt::form_encode(r.in), r.want) << r.in;
}

TEST(Buffer, TypedValuesAreLittleEndian) {
    rt::Buffer b;
    b.write_u8(0xAB);
    b.write_s8(-2);
    b.write_u16(0x1234);
    b.write_s16(-3);
    b.write_u32(0xDEADBEEF);
    b.write_s32(-100000);
    b.write_f32(1.5f);
    b.write_f64(-2.25);
    b.write_string("hi");
    b.write_chars("raw");
    // The values lie back to back without alignment gaps: 1, 1, 2, 2 and 4 bytes. Negative ones
    // are two's complement, so -3 is 0xFFFD and is stored as FD FF.
    const uint8_t want_head[] = {0xAB, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE};
    ASSERT_GE(b.size(), sizeof want_head);
    for (size_t i = 0; i < sizeof want_head; ++i) EXPECT_EQ(b.data()[i], want_head[i]) << i;
    // Reading and writing share one position, so it must go back to the start, and the reads must
    // repeat the types in the order written.
    b.seek(0);
    EXPECT_EQ(b.read_u8(), 0xAB);
    EXPECT_EQ(b.read_s8(), -2);
    EXPECT_EQ(b.read_u16(), 0x1234);
    EXPECT_EQ(b.read_s16(), -3);
    EXPECT_EQ(b.read_u32(), 0xDEADBEEFu);
    EXPECT_EQ(b.read_s32(), -100000);
    EXPECT_EQ(b.read_f32(), 1.5f);
    EXPECT_EQ(b.read_f64(), -2.25);
    // read_string also consumes the NUL that write_string added; otherwise the next read would
    // start on it. write_chars adds none, so its reader has to know the count, 3.
    EXPECT_EQ(b.read_string(), "hi");
    EXPECT_EQ(b.read_chars(3), "raw");
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.read_u32(), 0u) << "past the end reads 0";
    EXPECT_FALSE(b.ok()) << "and the error sticks";
}

TEST(Buffer, StringsSeekResizeCopy) {
    rt::Buffer b(std::string_view("ab\0cd", 5));
    EXPECT_EQ(b.read_chars(5), "ab") << "a NUL ends the text but all bytes are consumed";
    EXPECT_EQ(b.tell(), 5u);
    b.seek(3);
    EXPECT_EQ(b.read_string(), "") << "no terminator before the end is an error";
    EXPECT_FALSE(b.ok());
    b.clear_error();
    // A seek past the end stops at the size, 5, rather than failing or growing the buffer.
    b.seek(100);
    EXPECT_EQ(b.tell(), 5u);
    b.write_u8(7);   // writing at the end grows
    EXPECT_EQ(b.size(), 6u);
    // Shrinking to 3 pulls the position back from 6 to the new end, leaving the bytes "a", "b" and
    // NUL.
    b.resize(3);
    EXPECT_EQ(b.tell(), 3u);
    rt::Buffer dst;
    // Asks for 10 bytes from offset 1, but just 2 are left, so 2 are copied. They land at offset 4
    // of the empty target, which grows to 4 + 2 = 6.
    b.copy_to(dst, 1, 10, 4);
    EXPECT_EQ(dst.size(), 6u);
    EXPECT_EQ(dst.view(4, 2), std::string_view("b\0", 2));
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    rt::Random a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        const auto x = a.irandom(5);
        EXPECT_EQ(x, b.irandom(5));
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 5);
        const double r = a.random(2);
        // The result is dropped on purpose: `b` must make the same draws as `a`, or the two
        // sequences would part in the next round.
        b.random(2);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 2);
    }
    bool saw_top = false;
    for (int i = 0; i < 500; ++i) saw_top |= a.irandom(3) == 3;
    EXPECT_TRUE(saw_top) << "irandom includes n";
    EXPECT_EQ(a.irandom(0), 0);
    // A negative n mirrors the range: the results lie from -4 to 0, both ends allowed.
    EXPECT_LE(a.irandom(-4), 0);
    EXPECT_GE(a.irandom(-4), -4);
    // The bounds may come in either order; 10 and 3 mean the range 3 to 10.
    const auto v = a.irandom_range(10, 3);
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 10);
}

TEST(Adverts, InterstitialIsReadyOnlyAfterItsDelay) {
    rt::ManualClock clock;
    // The clock is advanced in microseconds but read here in milliseconds: 1,999,000 us is 1999
    // ms, just short of the 2000 ms delay, and 1000 us more reaches it exactly. `clock` is
    // captured by reference, so it's declared first and outlives `ads`.
    rt::StandinAdverts ads([&clock] { return clock.millis(); }, 2000);
    EXPECT_FALSE(ads.interstitial_ready());
    ads.interstitial_load("unit");
    clock.advance_us(1'999'000);
    EXPECT_FALSE(ads.interstitial_ready());
    clock.advance_us(1000);
    EXPECT_TRUE(ads.interstitial_ready());
    ads.interstitial_show();
    EXPECT_EQ(ads.interstitials_shown, 1);
    EXPECT_FALSE(ads.interstitial_ready()) << "showing uses it up";
    ads.banner_show("banner", 544, 750);
    EXPECT_TRUE(ads.banner_visible());
    EXPECT_EQ(ads.banner_x, 544);
    ads.banner_hide();
    EXPECT_FALSE(ads.banner_visible());
}

TEST(LinkOpener, OnlyPlainWebLinksAreOpened) {
    struct Row { const char* url; bool ok; };
    // The scheme must be http or https, and a blank or line feed refuses the link even when the
    // scheme is right.
    const Row rows[] = {
        {"https://example.org/community", true}, {"http://example.org", true},
        {"file:///etc/passwd", false}, {"https://a b", false}, {"javascript:alert(1)", false},
        {"https://x\n--flag", false}, {"", false},
    };
    for (const auto& r : rows) EXPECT_EQ(rt::SpawnLinkOpener::acceptable(r.url), r.ok) << r.url;
}

TEST(RecordingHttp, AnswersArriveAsHttpEvents) {
    struct Listener : rt::Instance {
        std::vector<rt::HttpEvent> got;
        void on_async_http(const rt::HttpEvent& e) override { got.push_back(e); }
    };
    rt::Game g;
    const auto k = test_support::add_one_instance_room<Listener>(g, "obj_listener");
    auto http = std::make_unique<rt::RecordingHttp>();
    auto* h = http.get();
    g.platform().http = std::move(http);
    g.start();
    const int id = g.platform().http->post("https://logs.example/logs/log.php", "game=1&name=ChatLogs");
    g.frame();
    auto* l = dynamic_cast<Listener*>(g.instance_first(k));
    // No answer was set up, yet one event arrives: the recorder answers a request by itself, under
    // the id that post() returned.
    ASSERT_EQ(l->got.size(), 1u);
    EXPECT_EQ(l->got[0].request, id);
    EXPECT_EQ(h->requests[0].body, "game=1&name=ChatLogs");
}

TEST(TextLayout, HashBreaksAndWordWrap) {
    const rt::FixedTextMetrics m(10, 20);
    struct Row { const char* text; double wrap; double width; double height; };
    const Row rows[] = {
        {"hello", -1, 50, 20},
        {"ab#cdef", -1, 40, 40},
        {"one two three", 75, 70, 40},       // "one two" fits in 75, "three" goes down
        {"one two three", 1000, 130, 20},
        {"unbreakable", 30, 110, 20},        // one long word keeps its line
        {"a#", -1, 10, 40},                  // a trailing break makes an empty line
        {"héllo", -1, 50, 20},               // characters, not bytes
        {"a\\#b", -1, 30, 20},               // an escaped "#" is one character and no break
        {"a\\##b", -1, 20, 40},              // "a#", then a break, then "b"
        {"x\\#\\#", -1, 30, 20},
        {"\\a#b", -1, 20, 40},               // a backslash before anything else stays
    };
    for (const auto& r : rows) {
        EXPECT_EQ(m.string_width(-1, r.text, r.wrap), r.width) << r.text;
        EXPECT_EQ(m.string_height(-1, r.text, -1, r.wrap), r.height) << r.text;
    }
    EXPECT_EQ(m.string_height(-1, "a#b#c", 5), 15) << "an explicit line separation";
    EXPECT_EQ(rt::escape_hashes("#1 ## x"), "\\#1 \\#\\# x");
    EXPECT_EQ(m.string_height(-1, rt::escape_hashes("a#b#c")), 20) << "an escaped text is one line";
}

TEST(TextLayout, EscapedHashesAreShownInTheLinesText) {
    std::vector<rt::TextLine> lines;
    std::string shown;
    const auto width = [](std::string_view l) { return static_cast<double>(l.size()); };
    rt::layout_lines("gg \\#1#two \\#", -1, width, lines, shown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "gg #1");
    EXPECT_EQ(lines[1].text, "two #");
    // The width is measured after the escape is resolved: "two #" has 5 characters, while its
    // source with the backslash has 6.
    EXPECT_EQ(lines[1].width, 5);
    // The same containers are used again, and two lines come out rather than four, so a call
    // replaces the earlier result.
    rt::layout_lines("plain#text", -1, width, lines, shown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "text");
}

TEST(Fonts, DejaVuMeasuresText) {
    rt::FontTable fonts;
    if (!fonts.ttf(-1)) GTEST_SKIP() << "DejaVu is not installed";
    const double w1 = fonts.string_width(-1, "Planets");
    const double w2 = fonts.string_width(-1, "Planets Planets");
    EXPECT_GT(w1, 20);
    // More than double, because the blank between the two words has a width of its own.
    EXPECT_GT(w2, 2 * w1);
    EXPECT_EQ(fonts.string_height(-1, "a#b"), 2 * fonts.line_height(-1));
    const rt::FontId big = fonts.add({"fnt_big", "DejaVu Sans", 32, true, false});
    EXPECT_GT(fonts.string_width(big, "Planets"), w1);
    EXPECT_EQ(fonts.find("fnt_big"), big);
    // The limit holds one word but not two, so the text wraps, and the width returned is that of
    // the widest line, not of the whole text.
    EXPECT_LE(fonts.string_width(-1, "Planets Planets", w1 + 5), w1 + 5);
}

} // namespace
