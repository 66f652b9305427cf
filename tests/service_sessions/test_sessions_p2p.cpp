// Sessions and peer messages in the client: lookups over the pushed list by id before
// position, the requests' bytes, and the bytes of a peer message.
#include "sent_frames.h"

#include "service/orb_p2p.h"
#include "service/orb_sessions.h"
#include "service/xrelay_dispatch.h"

#include <gtest/gtest.h>

namespace {

using namespace service;
using orbtest::OrbFixture;
using orbtest::take_sent;

// Encodes a session list message and hands it straight to its handler, without the dispatcher. The
// count is one byte, so a list may hold at most 255 entries. The ASSERT at the end leaves only
// this helper when it fails; the calling test goes on.
void push_list(OrbFixture& f, const std::vector<OrbSessionEntry>& list) {
    wire::Writer w;
    w.u8(static_cast<uint8_t>(list.size()));
    for (const auto& s : list) {
        w.u32(s.id);
        w.u8(static_cast<uint8_t>(s.type));
        w.u8(static_cast<uint8_t>(s.players));
        w.string(s.tag);
    }
    wire::Reader r(w.span());
    msg::session_list(*f.orb, r, wire::msg_session_list, 0);
    ASSERT_TRUE(r.ok());
}

TEST(OrbSessions, IdsAreTriedBeforePositions) {
    OrbFixture f;
    Orb& o = *f.orb;
    // The ids are chosen to collide with positions: 1 is the id of the first entry and also the
    // position of the second, so a lookup by position first would return "<Menu>" for it.
    push_list(f, {{1, 1, 3, "MOON1"}, {5, 0, 1, "<Menu>"}});
    struct Case {
        double arg;
        std::string tag;
        double players, type;
    };
    const std::vector<Case> cases = {
        {1, "MOON1", 3, 1},     // session 1, not position 1
        {0, "MOON1", 3, 1},     // no session 0: position 0
        {5, "<Menu>", 1, 0},    // session 5
        {2, "", -1, -1},        // neither
        {-1, "", -1, -1},
        {0.5, "", -1, -1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(orb_session_tag(o, k.arg), k.tag) << k.arg;
        EXPECT_EQ(orb_session_player_count(o, k.arg), k.players) << k.arg;
        EXPECT_EQ(orb_session_type(o, k.arg), k.type) << k.arg;
    }
    EXPECT_EQ(orb_session_count(o), 2);
    // Unlike the lookups above, this takes a position only: 1 gives the second entry's id, 5, and
    // a position outside the list gives -1.
    EXPECT_EQ(orb_session_id(o, 0), 1);
    EXPECT_EQ(orb_session_id(o, 1), 5);
    EXPECT_EQ(orb_session_id(o, 2), -1);
    EXPECT_EQ(orb_session_id(o, -1), -1);
    EXPECT_EQ(orb_session_exists(o, 5), 1);
    EXPECT_EQ(orb_session_exists(o, 2), 0);

    // A new list replaces every record, also those whose ids come again.
    push_list(f, {{5, 1, 2, "MARS"}});
    EXPECT_EQ(orb_session_tag(o, 5), "MARS");
    // Id 1 is gone with the old list, and position 1 is past the end of a list of one, so both
    // ways of looking it up fail.
    EXPECT_EQ(orb_session_tag(o, 1), "");
    push_list(f, {});
    EXPECT_EQ(orb_session_count(o), 0);
    EXPECT_EQ(orb_session_id(o, 0), -1);
    EXPECT_EQ(orb_session_tag(o, 0), "");
}

TEST(OrbSessions, RequestsAndTheCurrentSession) {
    OrbFixture f;
    Orb& o = *f.orb;
    EXPECT_EQ(orb_session_current_id(o), 0);
    // The payload is the type byte, then the tag with its two-byte length. The plain create below
    // sends an empty tag, which leaves just the two zero length bytes.
    orb_session_create_ext(o, 1, "MOON1");
    orb_session_create(o, 0);
    // The id travels as two bytes, low one first: 513 is 2 * 256 + 1, giving 1, 2. The largest id
    // that fits is 65535, which is why 70000 is refused.
    orb_session_join(o, 513);
    orb_session_join(o, 70000);   // does not fit the request: nothing is sent
    const auto sent = take_sent(o);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].id, 92);
    EXPECT_EQ(sent[0].payload, orbtest::bytes({1, 5, 0, 'M', 'O', 'O', 'N', '1'}));
    EXPECT_EQ(sent[1].payload, orbtest::bytes({0, 0, 0}));
    EXPECT_EQ(sent[2].id, 93);
    EXPECT_EQ(sent[2].payload, orbtest::bytes({1, 2}));
    EXPECT_EQ(orb_session_current_id(o), 0) << "only the service's report moves the player";
    wire::Writer w;
    w.u16(513);
    wire::Reader r(w.span());
    msg::session(o, r, wire::msg_session, 0);
    EXPECT_EQ(orb_session_current_id(o), 513);
}

struct PeerCase {
    const char* what;
    std::vector<rt::Value> values;
    // In these cases a small number takes one byte, 192 plus the value: 5 gives 197 and -1 gives
    // 191. Texts of one and two bytes have their length in the leading byte, 121 and 122, while
    // the four-byte text has a separate length byte after 124.
    std::vector<uint8_t> after_target;   // message id, count, values
};

TEST(OrbP2p, MessageBytes) {
    const std::vector<PeerCase> cases = {
        {"no values", {}, orbtest::bytes({2, 0})},
        {"the number 5", {5.0}, orbtest::bytes({2, 1, 197})},
        {"a two-byte text", {"ab"}, orbtest::bytes({2, 1, 122, 'a', 'b'})},
        {"a four-byte text", {"abcd"}, orbtest::bytes({2, 1, 124, 4, 'a', 'b', 'c', 'd'})},
        {"numbers and texts interleaved", {1.0, "x", -1.0}, orbtest::bytes({2, 3, 193, 121, 'x', 191})},
    };
    for (const auto& k : cases) {
        OrbFixture f;
        Orb& o = *f.orb;
        f.configure();
        // Drops whatever configuring put into the buffer, so that the peer message is the only one
        // counted below.
        take_sent(o);
        wire::PlayerIdDecodeTable players;
        orb_p2p_send(o, 2, 0, k.values);
        // The table takes in the player definitions, which are left out of the returned frames;
        // without it the target reference in the payload could not be resolved.
        const auto sent = take_sent(o, &players);
        ASSERT_EQ(sent.size(), 1u) << k.what;
        EXPECT_EQ(sent[0].id, 22);
        wire::Reader r(sent[0].payload);
        EXPECT_EQ(players.read(r), 0) << k.what << ": target 0 goes through the player cache";
        const auto rest = r.bytes(r.remaining());
        EXPECT_EQ(std::vector<uint8_t>(rest.begin(), rest.end()), k.after_target) << k.what;
    }
}

TEST(OrbP2p, TargetsSlotsAndOrder) {
    OrbFixture f;
    Orb& o = *f.orb;
    f.configure();
    take_sent(o);
    // One table serves every take_sent in this test, so a definition read from the first buffer
    // still resolves references in a later one.
    wire::PlayerIdDecodeTable players;
    orb_p2p_send(o, 3, -1, {"to everyone"});
    orb_p2p_send(o, 4, 123456789012345LL, {7.0});
    const auto sent = take_sent(o, &players);
    ASSERT_EQ(sent.size(), 2u) << "two messages of one frame, in call order";
    wire::Reader a(sent[0].payload);
    EXPECT_EQ(players.read(a), -1);
    EXPECT_EQ(a.u8(), 3);
    wire::Reader b(sent[1].payload);
    EXPECT_EQ(players.read(b), 123456789012345LL);
    EXPECT_EQ(b.u8(), 4);

    // Slots keep their values; only the count goes back to 0. They grow past 16.
    XRelay_p2p_set_real(o, 20, 1.0);
    EXPECT_EQ(o.__p2p_argument_count, 21);
    EXPECT_EQ(o.__p2p_argument.at(0).number(), 7.0) << "the last message's value stays";
    XRelay_p2p_send(o, 5, 0);
    // The count must return to 0 after a send, or the next message would carry these 21 values
    // again.
    EXPECT_EQ(o.__p2p_argument_count, 0);
    const auto big = take_sent(o, &players);
    ASSERT_EQ(big.size(), 1u);
    wire::Reader c(big[0].payload);
    (void)players.read(c);
    EXPECT_EQ(c.u8(), 5);
    EXPECT_EQ(c.u8(), 21);
    EXPECT_TRUE(f.errors().empty());
}

TEST(OrbP2p, SettingsGuardReportsButSends) {
    OrbFixture f;   // orb_settings never called
    // Without f.configure() the call raises a dialog, but the message is still put into the send
    // buffer. The tests above configure first, and so see no errors.
    orb_p2p_send(*f.orb, 1, 0, {});
    EXPECT_EQ(take_sent(*f.orb).size(), 1u);
    const auto shown = f.errors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "orb_settings wasn't called before calling an other script!");
}

} // namespace
