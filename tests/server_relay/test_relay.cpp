// The server's relay of variables, positions, chat and instance sync: to the other
// members of the sender's session only, never back to the sender; each player's latest
// state replayed to joiners; destroys and hand-overs only from the owner.
#include "../server_sessions/hub_fixture.h"
#include "wire/position.h"
#include "wire/sync_body.h"
#include "wire/variable_entry.h"

#include <functional>

namespace {

using sess_test::HubTest;
using sess_test::TestClient;

// These tests push frames straight into the hub's connections and read the answers in the same
// thread, so each check follows its send without any wait. A payload from variable or sync_body
// holds no sender; for the kinds that name the sender, the server puts a player reference in
// front, and read_player turns it back into an id with the definitions that drain applied earlier.
// Because take drains the whole queue and keeps one id only, a check sees just what came since
// that client's previous take or drain, and a frame of another id is lost to later checks.
wire::Writer variable(const std::string& name, const wire::CompactValue& v) {
    wire::Writer w;
    wire::write_variable_inline(w, name, v);
    return w;
}

// A negative number leaves the leading u16 out, which is how the one-time sync case gets a body
// without an instance number. The name cache is new on each call, so no body depends on names
// written by an earlier one, and what goes into the second writer is never sent.
wire::Writer sync_body(int number, int object, wire::Position4 p, std::vector<wire::SyncVariable> vars = {}) {
    wire::Writer w;
    if (number >= 0) w.u16(static_cast<uint16_t>(number));
    wire::VariableNameEncodeCache fresh;
    wire::Writer unused;
    wire::write_sync_body(w, unused, fresh, object, p, vars);
    return w;
}

class Relay : public HubTest {
protected:
    // Three players: a and b share a session, c is elsewhere.
    void SetUp() override {
        // The base set-up opens the storage and builds the hub that player() connects to, so it
        // has to run first.
        HubTest::SetUp();
        a = &player("TL_relay_a");
        b = &player("TL_relay_b");
        c = &player("TL_relay_c");
        a->create_session(1, "shared");
        b->create_session(1, "shared");
        c->create_session(1, "other");
        // Logins and joins leave frames in every queue. Emptying them here lets a test expect
        // exactly one frame after its first send, and also applies the player definitions that
        // came with them.
        for (TestClient* p : {a, b, c}) p->drain();
    }
    // The fixture's client list owns these objects through unique_ptr, so the pointers stay valid
    // when a test adds more clients and the list grows.
    TestClient *a = nullptr, *b = nullptr, *c = nullptr;
};

struct Relayed {
    const char* what;
    uint8_t id;
    std::function<wire::Writer()> body;
    bool with_player;   // the relayed frame starts with the sender's reference
};

TEST_F(Relay, EveryKindReachesTheOtherMemberOnlyAndUnchanged) {
    const Relayed cases[] = {
        {"own variable", wire::msg_player_variable, [] { return variable("hat", wire::CompactValue::of("red")); }, true},
        {"full position", wire::msg_player_4d_full,
         [] {
             wire::Writer w;
             wire::write_full4d(w, {100, 200, 3, 90});
             return w;
         },
         true},
        {"chat", wire::msg_chat,
         [] {
             wire::Writer w;
             w.u32(255);
             w.string("hello #1");
             return w;
         },
         true},
        {"one-time sync", wire::msg_sync_once, [] { return sync_body(-1, 3, {300, 300, 0, 0}, {{"hp", wire::CompactValue::of(4), 0.01}}); }, true},
        {"extended sync", wire::msg_sync_extended, [] { return sync_body(1001, 300, {400, 20, 0, 0}); }, true},
        {"full sync", wire::msg_sync_full_alt, [] { return sync_body(1002, 3, {-5, 7, 2, 45}); }, true},
        {"instance variable", wire::msg_instance_variable,
         [] {
             wire::Writer w;
             // The extended sync case earlier in the table has already announced 1001 from the
             // same sender, so this case and the next speak about an instance the server has seen.
             // Keep them after it.
             w.u16(1001);
             wire::write_variable_inline(w, "hp", wire::CompactValue::of(2.5));
             return w;
         },
         false},
        {"instance position", wire::msg_instance_4d,
         [] {
             wire::Writer w;
             w.u16(1001);
             wire::write_full4d(w, {1, 2, 0, 0});
             return w;
         },
         false},
    };
    for (const Relayed& r : cases) {
        const wire::Writer body = r.body();
        a->send(r.id, body);
        const auto at_b = b->take(r.id);
        // This has to be an ASSERT, since the lines below index the first frame.
        ASSERT_EQ(at_b.size(), 1u) << r.what;
        wire::Reader in(at_b[0].payload);
        if (r.with_player) {
            EXPECT_EQ(b->read_player(in), a->player_id) << r.what;
        }
        // The reader stands just behind the player reference, or at 0 when the kind has none, so
        // rest is the part that came from the sender in both cases.
        const std::vector<uint8_t> rest(at_b[0].payload.begin() + static_cast<long>(in.pos()), at_b[0].payload.end());
        // Chat is compared by its decoded fields rather than byte for byte like the other kinds.
        if (r.id == wire::msg_chat) {
            wire::Reader chat(rest);
            EXPECT_EQ(chat.s32(), 255);
            EXPECT_EQ(chat.string(), "hello #1");
        } else {
            EXPECT_EQ(rest, body.data()) << r.what << " arrives as it was sent";
        }
        EXPECT_TRUE(a->take(r.id).empty()) << r.what << " is never echoed";
        EXPECT_TRUE(c->take(r.id).empty()) << r.what << " stays in its session";
    }
}

TEST_F(Relay, CompactPositionsAreForwardedAndKeptWholeForJoiners) {
    wire::Writer first;
    const uint8_t n = wire::write_compact4d(first, wire::pos_all, {1001, 2001, 3, 90});
    // The writer returns the offset of the form it chose, and that offset is added to the base id.
    // The id therefore tells the receiver which fields the body holds, and the two must come from
    // the same call.
    a->send(static_cast<uint8_t>(wire::msg_4d_compact + n), first);
    wire::Writer moved;
    // Only x is sent this time. The joiner below must still get y 2001 from the first frame
    // together with x 1010 from this one, so the server has to merge each compact update into a
    // whole position.
    const uint8_t m = wire::write_compact4d(moved, wire::pos_x, {1010, 2001, 3, 90});
    a->send(static_cast<uint8_t>(wire::msg_4d_compact + m), moved);
    a->send(wire::msg_player_variable, variable("level", wire::CompactValue::of(7)));
    a->send(wire::msg_player_variable, variable("level", wire::CompactValue::of(8)));
    EXPECT_EQ(b->take(static_cast<uint8_t>(wire::msg_4d_compact + m)).size(), 1u);

    // C joins: presence of each member, each followed by its latest state.
    c->create_session(1, "shared");
    const auto frames = c->drain();
    // frames.size() stands for "not found", which the ASSERT and EXPECT lines after the loop test
    // for.
    size_t presence_at = frames.size(), variable_at = frames.size(), position_at = frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        wire::Reader r(frames[i].payload);
        // The order of the conditions matters: the id is checked before any byte is read, and
        // reading the type moves the reader on to the player reference.
        if (frames[i].id == wire::msg_player_presence && r.u8() == 2 && c->read_player(r) == a->player_id)
            presence_at = i;
        // While no presence of a has been found, presence_at is past every index and this stays
        // false, so a variable sent too early does not count. Only the first one after the
        // presence is looked at; a replay of 7 and then 8 would fail on the value.
        if (frames[i].id == wire::msg_player_variable && i > presence_at && variable_at == frames.size()) {
            EXPECT_EQ(c->read_player(r), a->player_id);
            const wire::VariableEntry e = wire::read_variable(r, wire::VariableNameDecodeTable());
            EXPECT_EQ(e.name, "level");
            EXPECT_EQ(e.value.number, 8) << "the latest value only";
            variable_at = i;
        }
        if (frames[i].id == wire::msg_player_4d_full && i > presence_at && position_at == frames.size()) {
            EXPECT_EQ(c->read_player(r), a->player_id);
            const wire::Position4 p = wire::read_full4d(r);
            EXPECT_EQ(p.x, 1010);
            EXPECT_EQ(p.y, 2001);
            EXPECT_NEAR(p.speed, 3, 0.0125);
            position_at = i;
        }
    }
    ASSERT_LT(presence_at, frames.size());
    EXPECT_LT(variable_at, frames.size());
    EXPECT_LT(position_at, frames.size());
}

TEST_F(Relay, OnlyTheCompactBodyIsForwardedAndAShortOneDropsTheSender) {
    wire::Writer body;
    const uint8_t n = wire::write_compact4d(body, wire::pos_x | wire::pos_y, {10, 20, 0, 0});
    // A copy, so that body keeps the unpadded bytes for the comparison below.
    wire::Writer padded = body;
    padded.u8(7);   // read as the direction byte of this form
    padded.u8(9);   // and this one belongs to nothing
    const auto id = static_cast<uint8_t>(wire::msg_4d_compact + n);
    a->send(id, padded);
    const auto at_b = b->take(id);
    ASSERT_EQ(at_b.size(), 1u);
    wire::Reader r(at_b[0].payload);
    EXPECT_EQ(b->read_player(r), a->player_id);
    const std::vector<uint8_t> rest(at_b[0].payload.begin() + static_cast<long>(r.pos()), at_b[0].payload.end());
    std::vector<uint8_t> expected = body.data();
    // Of the two extra bytes the 7 is part of the form and is passed on, while the 9 is cut off.
    expected.push_back(7);
    EXPECT_EQ(rest, expected);
    EXPECT_TRUE(a->conn.is_open());

    wire::Writer cut;
    cut.u8(1);   // a u16 x needs two bytes
    a->send(static_cast<uint8_t>(wire::msg_4d_compact + (1 << 4)), cut);
    EXPECT_TRUE(a->conn.is_closed()) << "a field past the frame end is a bad frame";
    EXPECT_TRUE(b->conn.is_open());
}

TEST_F(Relay, OnlyTheOwnerDestroysAndHandsOver) {
    // This first sync makes a the owner of 1005. The refusals, the hand-over and the final destroy
    // below all build on it, in this order.
    a->send(wire::msg_sync_full, sync_body(1005, 3, {1, 1, 0, 0}));
    b->drain();
    // The body names the instance only, so it serves for both destroys and hand-overs; the server
    // itself picks the new owner.
    wire::Writer number;
    number.u16(1005);
    b->send(wire::msg_instance_destroy, number);
    EXPECT_TRUE(a->take(wire::msg_instance_destroy).empty()) << "a receiver's copy going away destroys nothing";
    b->send(wire::msg_instance_owner, number);
    EXPECT_TRUE(a->take(wire::msg_instance_owner).empty()) << "only the owner hands over";

    a->send(wire::msg_instance_owner, number);
    for (TestClient* p : {a, b}) {
        const auto told = p->take(wire::msg_instance_owner);
        ASSERT_EQ(told.size(), 1u) << "every member hears of the new owner";
        wire::Reader r(told[0].payload);
        EXPECT_EQ(r.u16(), 1005);
        // Each client decodes the reference with its own table, as definitions are kept per
        // connection.
        EXPECT_EQ(p->read_player(r), b->player_id) << "the next member after the owner";
    }
    a->send(wire::msg_instance_destroy, number);
    EXPECT_TRUE(b->take(wire::msg_instance_destroy).empty()) << "the old owner no longer destroys";
    b->send(wire::msg_instance_destroy, number);
    EXPECT_EQ(a->take(wire::msg_instance_destroy).size(), 1u);
}

TEST_F(Relay, NothingIsRelayedBeforeLogin) {
    // client() connects without logging in, unlike player().
    TestClient& stranger = client();
    stranger.send(wire::msg_chat, [] {
        wire::Writer w;
        w.u32(0);
        w.string("hi");
        return w;
    }());
    for (TestClient* p : {a, b, c}) EXPECT_TRUE(p->take(wire::msg_chat).empty());
    // Chat before login is ignored, not treated as a bad frame that would end the connection.
    EXPECT_TRUE(stranger.conn.is_open());
}

} // namespace
