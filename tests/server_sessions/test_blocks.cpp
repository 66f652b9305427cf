// Data blocks on the server: content, span writes, the lock queue, releases on
// close, disconnect, logout and time-out, and absurd requests refused.
#include "hub_fixture.h"

#include <climits>

#include "server/blocks.h"

namespace sess_test {
namespace {

// Each test sends block requests through open_block, write_block and release_block, then reads the
// answers with block_frames, which empties the client's queue and decodes the two block frame
// kinds. A lock request that is granted yields a lock frame and then the content; one that has to
// wait yields nothing until the lock comes free. A write by the holder stores the span and also
// gives the lock up, so the next waiter's answer already shows the new bytes. Since block_frames
// takes everything queued, calls that ignore its result are there to clear earlier answers before
// the next exact comparison.
struct Content {
    int32_t block = 0;
    int32_t length = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const Content&) const = default;
};
// State 1 tells the client that it now holds the lock, 0 that the lock was refused or has been
// lost.
struct LockState {
    int32_t block = 0;
    int state = 0;
    bool operator==(const LockState&) const = default;
};
// The order between a lock frame and a content frame can be seen in ids only; contents and locks
// each keep just the order of their own kind.
struct BlockFrames {
    std::vector<uint8_t> ids;   // 75 and 76 in arrival order
    std::vector<Content> contents;
    std::vector<LockState> locks;
};

BlockFrames block_frames(TestClient& c) {
    BlockFrames out;
    for (const auto& f : c.drain()) {
        wire::Reader r(f.payload);
        if (f.id == wire::msg_bdb_open) {
            Content m;
            m.block = r.s32();
            m.length = r.s32();
            // Length 0 is an empty block and -1 a refused one. Neither is followed by bytes, and
            // casting -1 to size_t would ask for a huge read.
            if (m.length > 0) {
                const auto b = r.bytes(static_cast<size_t>(m.length));
                m.bytes.assign(b.begin(), b.end());
            }
            // The frame must be used up exactly, so a missing or an extra byte fails here for
            // every test.
            EXPECT_TRUE(r.ok() && r.at_end());
            out.contents.push_back(m);
        } else if (f.id == wire::msg_bdb_lock) {
            LockState l;
            l.block = r.s32();
            l.state = r.u8();
            EXPECT_TRUE(r.ok() && r.at_end());
            out.locks.push_back(l);
        } else {
            // Skips the push below, so that login and other traffic never shows up in ids.
            continue;
        }
        out.ids.push_back(f.id);
    }
    return out;
}

// Asking for the lock is a message of its own that replaces the plain open; its grant brings the
// content too, so no second request is needed.
void open_block(TestClient& c, int32_t block, bool lock) {
    wire::Writer w;
    w.s32(block);
    c.send(lock ? wire::msg_bdb_lock : wire::msg_bdb_open, w);
}
// The count always matches the bytes here. Tests that need a false count build the frame by hand.
void write_block(TestClient& c, int32_t block, int32_t first, const std::vector<uint8_t>& bytes) {
    wire::Writer w;
    w.s32(block);
    w.s32(first);
    w.s32(static_cast<int32_t>(bytes.size()));
    w.bytes(bytes);
    c.send(wire::msg_bdb_write, w);
}
// A first of -1 ends the message: no count and no bytes follow, and the block keeps its content
// while the lock is given up.
void release_block(TestClient& c, int32_t block) {
    wire::Writer w;
    w.s32(block);
    w.s32(-1);
    c.send(wire::msg_bdb_write, w);
}

// A string_view made from a std::string keeps its full length, so zero bytes inside survive; one
// made from a literal would stop at the first zero.
std::vector<uint8_t> bytes_of(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

using Blocks = HubTest;

// No lock is taken in this test, yet the writes land: a block that nobody has locked can be
// written by any logged-in player.
TEST_F(Blocks, ContentAndSpanWrites) {
    TestClient& a = player("TL_alice");
    open_block(a, 7, false);
    auto got = block_frames(a);
    EXPECT_EQ(got.contents, (std::vector<Content>{{7, 0, {}}})) << "a block never written is empty";

    struct Step {
        int32_t first;
        std::string bytes;
        std::string after;   // the whole block afterwards
    };
    // The steps build on one another, so their order counts. After "hELlo" (5 bytes) the write at
    // 7 fills bytes 5 and 6 with zeros and makes the block 9 long, and the last step changes byte
    // 2 and leaves the length at 9.
    const std::vector<Step> steps = {
        {0, "hello", "hello"},
        {1, "EL", "hELlo"},
        {7, "xy", std::string("hELlo") + '\0' + '\0' + "xy"},   // a gap is zero-filled
        {0, "", std::string("hELlo") + '\0' + '\0' + "xy"},      // an empty span changes nothing
        {2, "!", std::string("hE!lo") + '\0' + '\0' + "xy"},     // never shortened
    };
    for (const auto& s : steps) {
        write_block(a, 7, s.first, bytes_of(s.bytes));
        open_block(a, 7, false);
        got = block_frames(a);
        ASSERT_EQ(got.contents.size(), 1u);
        EXPECT_EQ(got.contents[0].bytes, bytes_of(s.after)) << s.first << " " << s.bytes;
        EXPECT_EQ(got.contents[0].length, static_cast<int32_t>(s.after.size()));
        EXPECT_TRUE(got.locks.empty()) << "an open without a lock says nothing of locks";
    }
    // The write is in the database already when the next request is served.
    auto stored = storage_->block_read(7);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value(), bytes_of(steps.back().after));
}

TEST_F(Blocks, LocksQueueFirstComeFirstServed) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    TestClient& c = player("TL_carol");
    open_block(a, 7, true);
    auto at_a = block_frames(a);
    EXPECT_EQ(at_a.ids, (std::vector<uint8_t>{wire::msg_bdb_lock, wire::msg_bdb_open})) << "the lock, then the content";
    EXPECT_EQ(at_a.locks, (std::vector<LockState>{{7, 1}}));
    // Holders are known by connection id, and 0 means that nobody holds the lock.
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), a.conn.id());

    open_block(b, 7, true);
    open_block(c, 7, true);
    // Bob's second request must neither add an entry nor move him behind carol: two are waiting,
    // and bob is served first below.
    open_block(b, 7, true);   // asking twice keeps one place in the queue
    EXPECT_TRUE(block_frames(b).ids.empty()) << "bob waits";
    EXPECT_TRUE(block_frames(c).ids.empty());
    EXPECT_EQ(server::block_lock_waiting(*hub_, 7), 2u);

    // A reader without a lock is served at once, and cannot write past the holder.
    TestClient& d = player("TL_dave");
    open_block(d, 7, false);
    EXPECT_EQ(block_frames(d).contents.size(), 1u);
    write_block(d, 7, 0, bytes_of("dave"));

    write_block(a, 7, 0, bytes_of("planet"));
    // Bob asked before this write, but his content is read when the lock reaches him, so he gets
    // "planet" and not the block as it was when he asked.
    auto at_b = block_frames(b);
    EXPECT_EQ(at_b.ids, (std::vector<uint8_t>{wire::msg_bdb_lock, wire::msg_bdb_open}));
    EXPECT_EQ(at_b.contents, (std::vector<Content>{{7, 6, bytes_of("planet")}})) << "bob sees alice's write";
    EXPECT_TRUE(block_frames(c).ids.empty()) << "carol is next";
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), b.conn.id());

    // Giving the lock up without a write also passes it on, and carol gets the content unchanged.
    release_block(b, 7);
    auto at_c = block_frames(c);
    EXPECT_EQ(at_c.contents, (std::vector<Content>{{7, 6, bytes_of("planet")}}));
    release_block(c, 7);
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), 0u);
    EXPECT_EQ(server::block_lock_waiting(*hub_, 7), 0u);

    // Locks of different blocks are independent.
    open_block(a, 8, true);
    open_block(b, 9, true);
    EXPECT_EQ(block_frames(a).locks, (std::vector<LockState>{{8, 1}}));
    EXPECT_EQ(block_frames(b).locks, (std::vector<LockState>{{9, 1}}));
}

TEST_F(Blocks, LocksGoWithTheirHolder) {
    struct Case {
        const char* what;
        // How the holder goes away. All three ways have to end in the same hand-over to the next
        // waiter.
        std::function<void(HubTest&, TestClient&)> end;
    };
    const std::vector<Case> cases = {
        {"disconnect", [](HubTest&, TestClient& h) { h.conn.transport_closed("gone"); }},
        {"logout", [](HubTest&, TestClient& h) { h.send(wire::msg_disconnect); }},
        {"bad frame", [](HubTest&, TestClient& h) { h.send(wire::msg_session, wire::Writer()); }},
    };
    int n = 0;
    for (const auto& cs : cases) {
        // All rounds run on one hub, where the next player of an earlier round is still logged in,
        // so each round needs names of its own.
        TestClient& holder = player("TL_holder" + std::to_string(n));
        TestClient& next = player("TL_next" + std::to_string(n));
        TestClient& gone_waiter = player("TL_gone" + std::to_string(n));
        ++n;
        open_block(holder, 7, true);
        // This waiter queues ahead of next on purpose: if its place outlived its connection, the
        // lock would go to a client that is no longer there.
        open_block(gone_waiter, 7, true);
        open_block(next, 7, true);
        gone_waiter.conn.transport_closed("gone too");   // a waiter that leaves loses its place
        block_frames(holder);
        cs.end(*this, holder);
        const auto at_next = block_frames(next);
        EXPECT_EQ(at_next.locks, (std::vector<LockState>{{7, 1}})) << cs.what;
        EXPECT_EQ(server::block_lock_holder(*hub_, 7), next.conn.id()) << cs.what;
        // Every round uses block 7, so the lock must be free again before the following one
        // starts.
        release_block(next, 7);
        EXPECT_EQ(server::block_lock_holder(*hub_, 7), 0u) << cs.what;
    }
}

TEST_F(Blocks, LocksTimeOut) {
    TestClient& a = player("TL_alice");
    TestClient& b = player("TL_bob");
    open_block(a, 7, true);
    open_block(b, 7, true);
    // Clears the grant, so that the later check finds the loss of the lock as the only lock frame.
    block_frames(a);
    // The hub reads now_ms_ as its clock. One millisecond short of the time-out the lock must
    // still stand, and at exactly the time-out, after the next step, it must be gone.
    now_ms_ += hub_->settings().block_lock_timeout_ms - 1;
    server::expire_block_locks(*hub_);
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), a.conn.id()) << "not yet";
    now_ms_ += 1;
    // Any block request looks at the time-outs first.
    open_block(b, 100, false);
    EXPECT_EQ(block_frames(a).locks, (std::vector<LockState>{{7, 0}})) << "the holder hears it lost the lock";
    // The answer for block 100 arrives in the same batch, which is why only the locks are
    // compared.
    EXPECT_EQ(block_frames(b).locks, (std::vector<LockState>{{7, 1}}));
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), b.conn.id());
    // The late write-back of the old holder is refused while bob holds the lock.
    write_block(a, 7, 0, bytes_of("late"));
    open_block(b, 7, false);
    // Length 0 shows that nothing of "late" was stored.
    EXPECT_EQ(block_frames(b).contents, (std::vector<Content>{{7, 0, {}}}));
}

TEST_F(Blocks, AbsurdRequestsAreRefusedWithoutHarm) {
    TestClient& a = player("TL_alice");
    TestClient& bystander = player("TL_bystander");
    write_block(bystander, 7, 0, bytes_of("planet"));
    open_block(bystander, 7, true);
    block_frames(bystander);

    // Block numbers just outside both ends of the range, and the extremes of the type.
    for (int32_t block : {-1, 4096, INT_MAX, INT_MIN}) {
        open_block(a, block, false);
        // A length of -1 lets a client tell a refused number from an empty block, which answers 0.
        EXPECT_EQ(block_frames(a).contents, (std::vector<Content>{{block, -1, {}}})) << block;
        open_block(a, block, true);
        const auto got = block_frames(a);
        EXPECT_EQ(got.locks, (std::vector<LockState>{{block, 0}})) << block;
        EXPECT_EQ(got.contents, (std::vector<Content>{{block, -1, {}}})) << block;
        // Neither of these two may be answered: a stray frame would break the exact comparison in
        // the next round.
        write_block(a, block, 0, bytes_of("x"));
        release_block(a, block);
    }
    struct Span {
        int32_t first;
        int32_t count;
    };
    // A block holds at most 1 << 20 = 1048576 bytes, at offsets 0 to 1048575. One byte at 1048576
    // is past the end, and two bytes at 1048575 reach one too far. With INT_MAX, first + count
    // does not fit in 32 signed bits.
    for (const Span s : std::vector<Span>{{-5, 1}, {INT_MIN, 1}, {1 << 20, 1}, {(1 << 20) - 1, 2}, {INT_MAX, 1}}) {
        wire::Writer w;
        w.s32(9);
        w.s32(s.first);
        w.s32(s.count);
        // The frame carries as many bytes as it announces, so it is well formed. Only the span is
        // refused, and the connection stays open.
        w.bytes(std::vector<uint8_t>(static_cast<size_t>(s.count), 0xAB));
        a.send(wire::msg_bdb_write, w);
        EXPECT_TRUE(a.conn.is_open()) << s.first;
    }
    open_block(a, 9, false);
    // The length is still 0, so a refused span does not even grow the block.
    EXPECT_EQ(block_frames(a).contents, (std::vector<Content>{{9, 0, {}}})) << "nothing was written";
    // The last byte of the largest block is fine.
    write_block(a, 10, (1 << 20) - 1, {0x5A});
    open_block(a, 10, false);
    const auto big = block_frames(a);
    ASSERT_EQ(big.contents.size(), 1u);
    // One byte written at offset 1048575 gives a block of the full 1048576 bytes, the gap before
    // it included.
    EXPECT_EQ(big.contents[0].length, 1 << 20);
    EXPECT_EQ(big.contents[0].bytes.back(), 0x5A);

    // A count past the frame, or a negative count, is a bad frame of that connection.
    TestClient& bad = player("TL_bad");
    wire::Writer w;
    w.s32(7);
    w.s32(0);
    // The frame announces 2147483647 bytes and brings three.
    w.s32(INT_MAX);
    w.bytes(bytes_of("abc"));
    bad.send(wire::msg_bdb_write, w);
    EXPECT_TRUE(bad.conn.is_closed());
    TestClient& bad2 = player("TL_bad2");
    wire::Writer w2;
    w2.s32(7);
    w2.s32(0);
    w2.s32(-2);
    bad2.send(wire::msg_bdb_write, w2);
    EXPECT_TRUE(bad2.conn.is_closed());

    // The bystander still holds its lock and its block is untouched.
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), bystander.conn.id());
    open_block(bystander, 7, false);
    EXPECT_EQ(block_frames(bystander).contents, (std::vector<Content>{{7, 6, bytes_of("planet")}}));
    EXPECT_TRUE(bystander.conn.is_open());
}

TEST_F(Blocks, NotLoggedInIsIgnored) {
    // Built directly rather than through client(), so it is destroyed at the end of the test body,
    // before TearDown releases the hub its connection uses.
    TestClient anon(*hub_);
    open_block(anon, 7, true);
    write_block(anon, 7, 0, bytes_of("x"));
    // Silence, not a refusal: even the lock frame with state 0 that a bad block number gets is
    // missing.
    EXPECT_TRUE(block_frames(anon).ids.empty());
    EXPECT_EQ(server::block_lock_holder(*hub_, 7), 0u);
    EXPECT_TRUE(anon.conn.is_open());
    auto stored = storage_->block_read(7);
    ASSERT_TRUE(stored.ok());
    // Reads the database itself, since a client that is not logged in gets no content to compare.
    EXPECT_TRUE(stored.value().empty());
}

} // namespace
} // namespace sess_test
