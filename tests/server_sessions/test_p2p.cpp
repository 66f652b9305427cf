// Peer messages on the server: who receives each target, the sender stamped in each
// receiver's own player cache, and malformed messages ending only their sender.
#include "hub_fixture.h"

#include <map>

namespace sess_test {
namespace {

// Plays peer messages through the hub and checks what every client has in its queue afterwards.
// The builders make the part after the target, send_p2p puts the target in front in the sender's
// own reference form, and peer_messages decodes a receiver's frames with that receiver's own
// cache. The shared fixture holds two clients in one session, one in another, one in none and one
// not logged in. Tests empty the queues before a measured step, because a frame left over would be
// counted with the new ones.
struct Received {
    int64_t sender = 0;
    std::vector<uint8_t> rest;   // what follows the sender reference
};

// The sender is read through c because a player reference means something only in the cache of the
// client that received it. Frames are taken off the queue, so a second call returns only what
// arrived since the first.
std::vector<Received> peer_messages(TestClient& c) {
    std::vector<Received> out;
    for (const auto& f : c.take(wire::msg_p2p)) {
        wire::Reader r(f.payload);
        Received m;
        m.sender = c.read_player(r);
        const auto rest = r.bytes(r.remaining());
        EXPECT_TRUE(r.ok());
        m.rest.assign(rest.begin(), rest.end());
        out.push_back(std::move(m));
    }
    return out;
}

// u8 message id, u8 count, the values: a number and a text.
std::vector<uint8_t> sample_rest(uint8_t message) {
    wire::Writer w;
    w.u8(message);
    // The count must equal the number of values written below, or the server treats the message as
    // malformed and closes the sender.
    w.u8(2);
    wire::write_compact(w, wire::CompactValue::of(5.0), wire::kPeerPrecision);
    wire::write_compact(w, wire::CompactValue::of(std::string("hi there")), wire::kPeerPrecision);
    return w.take();
}

// The target goes through from.write_player, so body belongs to this sender's connection and
// cannot be sent by another client. rest is copied in unchecked, which lets the malformed cases
// use the same path.
void send_p2p(TestClient& from, int64_t target, const std::vector<uint8_t>& rest) {
    wire::Writer body;
    from.write_player(body, target);
    body.bytes(rest);
    from.send(wire::msg_p2p, body);
}

class PeerMessages : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        a = &player("TL_alice");
        b = &player("TL_bob");
        c = &player("TL_carol");   // another session
        d = &player("TL_dave");    // logged in, in no session
        anon = &client();          // connected, not logged in
        // Alice and bob give the same type and tag and so share one session; carol's tag puts her
        // in another.
        a->create_session(1, "MOON1");
        b->create_session(1, "MOON1");
        c->create_session(1, "MARS");
        // Logins and session changes queue lists and presences of their own, and one test counts
        // every frame a client receives.
        for (TestClient* t : all()) t->drain();
    }
    std::vector<TestClient*> all() { return {a, b, c, d, anon}; }
    // Players added later in a test must not move these clients, as the malformed cases add
    // senders while still using a and b.
    TestClient *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *anon = nullptr;
};

TEST_F(PeerMessages, EachTargetReachesItsReceivers) {
    // Built inside the test because the player ids exist only after the logins in SetUp.
    const std::vector<std::pair<const char*, std::pair<int64_t, std::vector<TestClient*>>>> cases = {
        {"target 0: the sender's session, the sender included", {0, {a, b}}},
        {"target -1: everyone logged in, the sender included", {-1, {a, b, c, d}}},
        {"bob's id: only bob", {b->player_id, {b}}},
        {"own id: only the sender", {a->player_id, {a}}},
        {"an id nobody has: nobody", {987654321, {}}},
    };
    uint8_t message = 1;
    for (const auto& [what, spec] : cases) {
        const auto& [target, receivers] = spec;
        // Each case has its own message id, so a copy from an earlier case could not pass for this
        // one.
        const auto rest = sample_rest(message);
        send_p2p(*a, target, rest);
        for (TestClient* t : all()) {
            // Clients that should get nothing are read too: for target 0 alice and bob hold one
            // message each, and carol, dave and anon none.
            const auto got = peer_messages(*t);
            const bool expected = std::find(receivers.begin(), receivers.end(), t) != receivers.end();
            ASSERT_EQ(got.size(), expected ? 1u : 0u) << what << " at " << t->conn.id();
            if (!expected) continue;
            EXPECT_EQ(got[0].sender, a->player_id) << what << ": the sender is stamped";
            EXPECT_EQ(got[0].rest, rest) << what << ": the rest goes on unchanged";
        }
        ++message;
    }
}

TEST_F(PeerMessages, EachMessageIsPrecededByTheSendersRights) {
    a->conn.rights = 3;
    for (TestClient* t : all()) t->drain();
    // Alice's rights were set by hand above; bob's were left alone and go out as 0.
    for (auto [from, rights] : {std::pair{a, 3}, std::pair{b, 0}}) {
        send_p2p(*from, -1, sample_rest(4));
        for (TestClient* t : {a, b, c, d}) {
            const auto frames = t->drain();
            ASSERT_EQ(frames.size(), 2u) << "at " << t->conn.id();
            ASSERT_EQ(frames[0].id, wire::msg_player_rights);
            ASSERT_EQ(frames[1].id, wire::msg_p2p);
            // The rights frame is decoded before the message, in arrival order, since its player
            // reference may be what makes the next one readable.
            wire::Reader stamp(frames[0].payload);
            EXPECT_EQ(t->read_player(stamp), from->player_id);
            EXPECT_EQ(stamp.u8(), rights);
            EXPECT_TRUE(stamp.ok() && stamp.at_end());
            wire::Reader message(frames[1].payload);
            EXPECT_EQ(t->read_player(message), from->player_id);
        }
    }
}

TEST_F(PeerMessages, SenderReferenceUsesEachReceiversOwnCache) {
    // Bob already knows dave's and carol's references, so alice's index differs per receiver.
    send_p2p(*d, b->player_id, sample_rest(1));
    send_p2p(*c, b->player_id, sample_rest(1));
    // Decoding these two is also what teaches bob's client the references, so it has to happen
    // before alice's message is read.
    ASSERT_EQ(peer_messages(*b).size(), 2u);
    send_p2p(*a, 0, sample_rest(9));
    const auto at_a = peer_messages(*a);
    const auto at_b = peer_messages(*b);
    ASSERT_EQ(at_a.size(), 1u);
    ASSERT_EQ(at_b.size(), 1u);
    EXPECT_EQ(at_a[0].sender, a->player_id);
    EXPECT_EQ(at_b[0].sender, a->player_id);
}

TEST_F(PeerMessages, MalformedMessagesEndOnlyTheSender) {
    auto rest_of = [](std::initializer_list<uint8_t> bytes) { return std::vector<uint8_t>(bytes); };
    // In the first row three values are announced and one byte follows; in the third one value is
    // announced and a byte is left over.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"count larger than the values", rest_of({1, 3, 0xC5})},
        {"text running past the end", rest_of({1, 1, 124, 10, 'a'})},
        {"bytes after the values", rest_of({1, 1, 0xC5, 0xC5})},
        {"no message id", rest_of({})},
    };
    for (const auto& [what, rest] : cases) {
        // The previous sender's connection is closed by now, so each case needs a new one; the
        // growing client count keeps the names apart.
        TestClient& sender = player(std::string("TL_bad") + std::to_string(clients_.size()));
        // The sender shares alice's and bob's session, so a relayed message would reach them and
        // their silence means it was refused.
        sender.create_session(1, "MOON1");
        sender.drain();
        for (TestClient* t : all()) t->drain();
        send_p2p(sender, 0, rest);
        EXPECT_TRUE(sender.conn.is_closed()) << what;
        for (TestClient* t : {a, b}) {
            EXPECT_TRUE(peer_messages(*t).empty()) << what;
            EXPECT_TRUE(t->conn.is_open()) << what;
        }
    }
    // A target index the sender never defined is a bad frame too.
    TestClient& e = player("TL_eve");
    wire::Writer body;
    // The index is written raw, because write_player would produce a valid reference. The rest is
    // well formed, so only the target can close the connection.
    body.u8(77);
    body.bytes(sample_rest(1));
    e.send(wire::msg_p2p, body);
    EXPECT_TRUE(e.conn.is_closed());
    EXPECT_TRUE(a->conn.is_open());
}

TEST_F(PeerMessages, NotLoggedInSendersAreIgnored) {
    send_p2p(*anon, -1, sample_rest(1));
    EXPECT_TRUE(anon->conn.is_open());
    for (TestClient* t : all()) EXPECT_TRUE(peer_messages(*t).empty());
    // After a logout the sender is no longer anyone.
    b->send(wire::msg_disconnect);
    send_p2p(*b, -1, sample_rest(1));
    for (TestClient* t : all()) EXPECT_TRUE(peer_messages(*t).empty());
    // Alice's own copy shows that relaying still works, so the silence above comes from the
    // senders' state.
    send_p2p(*a, 0, sample_rest(1));
    EXPECT_EQ(peer_messages(*a).size(), 1u);
    EXPECT_TRUE(peer_messages(*b).empty()) << "bob left the session with his logout";
}

// A text value of n bytes as the only value of a message.
std::vector<uint8_t> text_rest(size_t n) {
    wire::Writer w;
    w.u8(3);
    w.u8(1);
    wire::write_compact(w, wire::CompactValue::of(std::string(n, 'x')), wire::kPeerPrecision);
    return w.take();
}

// Each connection relays within its budget: a burst, then the rate; messages to everyone
// within a smaller one; and the bytes of all copies, so one sender cannot fill every
// receiver. What is past the budget is dropped whole, never delivered late.
TEST_F(PeerMessages, EachSenderRelaysWithinItsBudget) {
    const server::Settings& s = hub_->settings();
    const auto burst = static_cast<size_t>(s.p2p_burst), rate = static_cast<size_t>(s.p2p_rate);
    // The clock stands still during the loop, so nothing is refilled. Each message has two
    // receivers, yet bob gets the full burst: the count is per message, not per copy.
    for (size_t i = 0; i < burst * 3; ++i) send_p2p(*a, 0, sample_rest(1));
    EXPECT_EQ(peer_messages(*b).size(), burst) << "the burst, and nothing beyond it";
    now_ms_ += 1000;
    for (size_t i = 0; i < burst * 3; ++i) send_p2p(*a, 0, sample_rest(1));
    EXPECT_EQ(peer_messages(*b).size(), rate) << "a second later, a second's worth";
    // Another sender has its own budget: bob is heard at once.
    send_p2p(*b, 0, sample_rest(2));
    // Alice also holds copies of her own flood, so only the last message can be bob's.
    const auto heard = peer_messages(*a);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().sender, b->player_id);

    // Messages to everyone online: their own, smaller budget.
    now_ms_ += 10'000;
    for (TestClient* t : all()) t->drain();
    const auto broadcasts = static_cast<size_t>(s.p2p_broadcast_burst);
    // Dave, who is in no session, is the one read below, so what he gets came by target -1.
    for (size_t i = 0; i < broadcasts * 5; ++i) send_p2p(*c, -1, sample_rest(1));
    EXPECT_EQ(peer_messages(*d).size(), broadcasts);

    // Long texts: the bytes of all the copies run out first.
    now_ms_ += 10'000;
    for (TestClient* t : all()) t->drain();
    const size_t big = 30'000;
    for (int i = 0; i < 100; ++i) send_p2p(*a, 0, text_rest(big));
    const size_t copies = peer_messages(*b).size();
    // Each message costs two copies, 60,000 bytes of text. With a burst of 3,000,000 the limit
    // would be 3,060,000, or 51 messages; the extra 2 * big leaves room for one message more.
    EXPECT_LE(copies * big * 2, static_cast<size_t>(s.p2p_relay_bytes_burst) + 2 * big) << copies;
    EXPECT_GE(copies, 10u);
    EXPECT_TRUE(a->conn.is_open()) << "a flood is dropped, not a fault";
}

TEST_F(PeerMessages, BudgetsAreSettings) {
    const auto parsed = [](const std::string& text) {
        server::Settings s;
        const auto problems = server::parse_settings(text, s);
        return std::pair{s, problems};
    };
    // All seven values differ, so a key stored in the wrong field would show.
    auto [s, problems] = parsed("[limits]\np2p_rate = 50\np2p_burst = 60\np2p_broadcast_rate = 2\n"
                                "p2p_broadcast_burst = 3\np2p_relay_bytes_per_second = 100000\n"
                                "p2p_relay_bytes_burst = 3000000\np2p_drop_log_interval_ms = 500\n");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.p2p_rate, 50);
    EXPECT_EQ(s.p2p_burst, 60);
    EXPECT_EQ(s.p2p_broadcast_rate, 2);
    EXPECT_EQ(s.p2p_broadcast_burst, 3);
    EXPECT_EQ(s.p2p_relay_bytes_per_second, 100000);
    EXPECT_EQ(s.p2p_relay_bytes_burst, 3000000);
    EXPECT_EQ(s.p2p_drop_log_interval_ms, 500);
    // 1000 is a positive number and still refused, so the byte burst has a lower bound well above
    // zero.
    for (const char* bad : {"p2p_rate = 0", "p2p_burst = nan", "p2p_relay_bytes_burst = 1000", "p2p_rate = -3"}) {
        auto [d, why] = parsed(std::string("[limits]\n") + bad + "\n");
        EXPECT_EQ(why.size(), 1u) << bad;
        EXPECT_EQ(d.p2p_rate, server::Settings{}.p2p_rate) << bad << ": the default stays";
        EXPECT_EQ(d.p2p_relay_bytes_burst, server::Settings{}.p2p_relay_bytes_burst) << bad;
    }
}

} // namespace
} // namespace sess_test
