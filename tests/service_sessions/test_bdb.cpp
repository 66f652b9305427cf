// Data blocks in the client: typed reads and writes at the buffer's edge, change
// tracking and what close sends, the content and lock messages, and the errors.
#include "sent_frames.h"

#include "service/orb_actions.h"
#include "service/orb_bdb.h"
#include "service/xrelay_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace service;
using orbtest::OrbFixture;
using orbtest::SentFrame;
using orbtest::take_sent;

// Member order matters here: o binds to the Orb held by f, and opened_script is registered through
// o. The registered script captures this, so a copied or moved instance would leave it recording
// into the old object.
struct BlockClient {
    OrbFixture f;
    Orb& o = *f.orb;
    // Records the block number passed as the first argument. opened_calls is declared after this
    // member, so the script must not run until construction has finished.
    ScriptRef opened_script = o.scripts.add("on_block", [this](const ScriptCall& c) {
        opened_calls.push_back(c.args.at(0).number());
        return rt::Value();
    });
    std::vector<double> opened_calls;

    // Opens the block and delivers content as the service would.
    void open_with(int32_t block, const std::vector<uint8_t>& content, bool lock = false) {
        // The order follows the protocol: lock state and content are ignored for a block that has
        // no open request yet. The final take_sent drops the open request, so a later take_sent
        // returns only what the test itself caused. The opened script has not been stepped at this
        // point; tests that check it call f.step().
        orb_bdb_open(o, block, lock, opened_script);
        if (lock) XOrb_bdb_lock_received(o, block, 1);
        XOrb_bdb_received(o, block, static_cast<int32_t>(content.size()), content);
        take_sent(o);
    }
    std::vector<std::string> dialogs() { return f.errors(); }
};

std::vector<uint8_t> planet_bytes(size_t n) {
    std::vector<uint8_t> v(n);
    // Multiplying by 7 keeps the first 256 bytes distinct, so a read or write at the wrong offset
    // shows up in the value. Index 4 gives 29, and index 37 gives 260, which wraps to 4.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

// The 100 content bytes are followed by one spare byte, hence the size of 101. A read must end at
// or before offset 100: four bytes from 96 end there and succeed, while four bytes from 97 end at
// 101 and fail although the buffer is that long.
TEST(OrbBdb, ReadsStopBeforeTheSpareByte) {
    BlockClient c;
    c.open_with(4, planet_bytes(100));
    EXPECT_EQ(orb_bdb_size(c.o, 4), 101);
    struct Case {
        int64_t at;
        int type;
        bool read;   // false: gives 0 and the position stays
    };
    const std::vector<Case> cases = {
        {96, bdb_u32, true}, {97, bdb_u32, false}, {99, bdb_u8, true}, {100, bdb_u8, false},
        {98, bdb_s16, true}, {99, bdb_s16, false}, {92, bdb_f64, true}, {93, bdb_f64, false},
    };
    const auto content = planet_bytes(100);
    for (const auto& k : cases) {
        orb_bdb_seek(c.o, 4, k.at);
        const double v = orb_bdb_read_real(c.o, 4, k.type);
        if (k.read) {
            // The final 8 stands for bdb_f64, the one remaining type among the cases that read.
            // Another type added to the table needs its own width here, or it would be checked as
            // eight bytes.
            EXPECT_EQ(orb_bdb_tell(c.o, 4), k.at + (k.type == bdb_u32 ? 4 : k.type == bdb_u8 ? 1 : k.type == bdb_s16 ? 2 : 8));
            if (k.type == bdb_u8) {
                EXPECT_EQ(v, content[static_cast<size_t>(k.at)]);
            }
        } else {
            EXPECT_EQ(v, 0) << k.at;
            EXPECT_EQ(orb_bdb_tell(c.o, 4), k.at) << k.at;
        }
    }
    // Running into the edge of an opened block is silent; the caller can notice it only by the
    // unchanged position.
    EXPECT_TRUE(c.dialogs().empty());
}

TEST(OrbBdb, TypedValuesRoundTripLittleEndian) {
    BlockClient c;
    c.open_with(1, {});
    struct Case {
        int type;
        double value;
        // Kept apart from value because a write may narrow it: 300 stored as one byte comes back
        // as 300 - 256 = 44.
        double read_back;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {bdb_u8, 200, 200, {200}},
        {bdb_u8, 300, 44, {44}},   // wraps like the stored byte
        {bdb_s8, -2, -2, {0xFE}},
        {bdb_u16, 0x1234, 0x1234, {0x34, 0x12}},
        {bdb_s16, -1, -1, {0xFF, 0xFF}},
        {bdb_u32, 4000000000.0, 4000000000.0, {0x00, 0x28, 0x6B, 0xEE}},
        {bdb_s32, -100000, -100000, {0x60, 0x79, 0xFE, 0xFF}},
        {bdb_f32, 1.5, 1.5, {0x00, 0x00, 0xC0, 0x3F}},
        {bdb_f64, 0.1, 0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
    };
    for (const auto& k : cases) {
        orb_bdb_seek(c.o, 1, 0);
        orb_bdb_write(c.o, 1, k.type, k.value);
        const auto& buf = c.o.__bdb_cache.at(1).buffer.bytes;
        // Only the leading bytes are compared, since the buffer still holds what earlier, possibly
        // wider, cases left behind.
        EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + static_cast<long>(k.bytes.size())), k.bytes) << k.type;
        orb_bdb_write(c.o, 1, bdb_u8, 0);   // a byte after it, so the value is not at the end
        orb_bdb_seek(c.o, 1, 0);
        EXPECT_EQ(orb_bdb_read(c.o, 1, k.type).number(), k.read_back) << k.type;
    }
    orb_bdb_seek(c.o, 1, 0);
    orb_bdb_write(c.o, 1, bdb_string, "héllo");
    orb_bdb_write(c.o, 1, bdb_u8, 0);
    orb_bdb_seek(c.o, 1, 0);
    EXPECT_EQ(orb_bdb_read(c.o, 1, bdb_string).text(), "héllo");
    // A text is stored as a two-byte length and then its bytes. The accented letter takes two
    // bytes in UTF-8, so the five characters make 6 bytes and the position ends at 8.
    EXPECT_EQ(orb_bdb_tell(c.o, 1), 2 + 6);
}

TEST(OrbBdb, CloseSendsTheChangedSpanOrOnlyTheRelease) {
    const auto content = planet_bytes(64);
    struct Case {
        const char* what;
        bool lock;
        std::function<void(Orb&)> writes;
        std::vector<uint8_t> expected;   // payload of 77; empty: nothing sent
    };
    // Writes back every byte already there, twice. Change tracking compares values, so this must
    // not count as a change; tracking mere writes would send all 64 bytes.
    auto rewrite_all = [&](Orb& o) {
        for (int pass = 0; pass < 2; ++pass) {
            orb_bdb_seek(o, 9, 0);
            for (uint8_t b : content) orb_bdb_write_real(o, 9, bdb_u8, b);
        }
    };
    const std::vector<Case> cases = {
        {"identical values, unlocked: nothing", false, rewrite_all, {}},
        {"identical values, locked: the release", true, rewrite_all, orbtest::bytes({9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"one changed byte at 10: a one-byte span", false,
         [](Orb& o) {
             orb_bdb_seek(o, 9, 10);
             orb_bdb_write_real(o, 9, bdb_u8, 0xEE);
         },
         orbtest::bytes({9, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0xEE})},
        {"two changes: one span covering both", true,
         [](Orb& o) {
             // Bytes 3, 5 and 6 change, so the span starts at 3 and has length 4. The untouched
             // byte 4 travels along with its old value, because one message carries one contiguous
             // span.
             orb_bdb_seek(o, 9, 3);
             orb_bdb_write_real(o, 9, bdb_u8, 0xEE);
             orb_bdb_seek(o, 9, 5);
             orb_bdb_write_real(o, 9, bdb_u16, 0xBBAA);
         },
         orbtest::bytes({9, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xEE, content[4], 0xAA, 0xBB})},
        {"a write past the end grows the block", false,
         [](Orb& o) {
             // Offset 64 is the spare byte, just behind the content. The two-byte write takes that
             // place and one byte more, and the span sent is start 64, length 2.
             orb_bdb_seek(o, 9, 64);
             orb_bdb_write_real(o, 9, bdb_u16, 0x0102);
         },
         orbtest::bytes({9, 0, 0, 0, 64, 0, 0, 0, 2, 0, 0, 0, 0x02, 0x01})},
    };
    for (const auto& k : cases) {
        // A fresh client for each case keeps lock state, position and tracked changes from leaking
        // into the next one.
        BlockClient c;
        c.open_with(9, content, k.lock);
        k.writes(c.o);
        orb_bdb_close(c.o, 9);
        const auto sent = take_sent(c.o);
        if (k.expected.empty()) {
            EXPECT_TRUE(sent.empty()) << k.what;
        } else {
            // Exactly one message is expected even for the locked block with changes: the changed
            // span goes out without a separate release after it.
            ASSERT_EQ(sent.size(), 1u) << k.what;
            EXPECT_EQ(sent[0].id, 77) << k.what;
            EXPECT_EQ(sent[0].payload, k.expected) << k.what;
        }
        // Closing keeps the cache record, so at(9) still finds it; only its state is reset.
        EXPECT_EQ(c.o.__bdb_cache.at(9).opened, 0) << k.what;
        EXPECT_EQ(c.o.__bdb_cache.at(9).locked, 0) << k.what << ": the lock state goes with the close";
        EXPECT_TRUE(c.dialogs().empty()) << k.what;
    }
}

TEST(OrbBdb, StringWritesThatMoveBytesAreChanges) {
    BlockClient c;
    wire::Writer w;
    w.string("abc");
    w.string("xyz");
    c.open_with(2, w.data());
    orb_bdb_write_string(c.o, 2, "abc");
    orb_bdb_write_string(c.o, 2, "xyz");
    EXPECT_EQ(c.o.__bdb_cache.at(2).change_max, -1) << "the same texts change nothing";
    orb_bdb_seek(c.o, 2, 0);
    orb_bdb_write_string(c.o, 2, "abcd");   // longer: the next text moves
    orb_bdb_write_string(c.o, 2, "xyz");
    EXPECT_EQ(c.o.__bdb_cache.at(2).change_min, 0);
    // Each text costs its length plus 2: "abcd" fills offsets 0 to 5 and "xyz" 6 to 10, so the
    // change ends at 11, one past the last byte. It begins at 0 because the length there goes from
    // 3 to 4. With no change the maximum is -1.
    EXPECT_EQ(c.o.__bdb_cache.at(2).change_max, 11);
    orb_bdb_seek(c.o, 2, 0);
    EXPECT_EQ(orb_bdb_read_string(c.o, 2), "abcd");
    EXPECT_EQ(orb_bdb_read_string(c.o, 2), "xyz");
}

TEST(OrbBdb, Hexadecimal) {
    BlockClient c;
    c.open_with(3, orbtest::bytes({0x1F, 0xA0, 0x00}));
    EXPECT_EQ(orb_bdb_read_hex(c.o, 3, 2), "1FA0");
    // From offset 2 only one content byte is left, and it is 0 itself. The other two bytes asked
    // for lie past the content and are filled in as 0, so the result keeps its full six digits.
    orb_bdb_seek(c.o, 3, 2);
    EXPECT_EQ(orb_bdb_read_hex(c.o, 3, 3), "000000") << "past the end reads 0";
    orb_bdb_seek(c.o, 3, 0);
    // An odd number of digits leaves the last one as the high half of its byte: "1fa" is written
    // as 1F A0. Lower-case digits are accepted.
    orb_bdb_write_hex(c.o, 3, "1fa");
    EXPECT_EQ(c.o.__bdb_cache.at(3).change_max, -1) << "the bytes 1F A0 were there already";
    orb_bdb_seek(c.o, 3, 0);
    orb_bdb_write_hex(c.o, 3, "Zb7");
    const auto& buf = c.o.__bdb_cache.at(3).buffer.bytes;
    EXPECT_EQ(buf[0], 0x0B) << "a character that is no digit counts as 0";
    EXPECT_EQ(buf[1], 0x70);
    // The close itself raises no dialog. The seek after it is an operation on a closed block and
    // accounts for the first one, and the hexadecimal read adds the second.
    orb_bdb_close(c.o, 3);
    orb_bdb_seek(c.o, 3, 0);
    EXPECT_EQ(c.dialogs().size(), 1u);
    EXPECT_EQ(orb_bdb_read_hex(c.o, 3, 2), "0B70") << "a closed block is read as it is";
    EXPECT_EQ(c.dialogs().size(), 2u) << "one dialog per operation, not per byte";
}

TEST(OrbBdb, ContentMessages) {
    BlockClient c;
    // Through the dispatcher: the buffer, the position, the callback.
    c.f.configure();
    orb_bdb_open(c.o, 5, false, c.opened_script);
    wire::Writer m;
    m.s32(5);
    m.s32(3);
    m.bytes(orbtest::bytes({1, 2, 3}));
    c.f.receive(orbtest::frame(75, m));
    XRelay_step(c.o, 0);
    // The block counts as opened as soon as the content is dispatched; the script's call is
    // checked only after the next f.step().
    EXPECT_EQ(c.o.__bdb_cache.at(5).opened, 1);
    // The trailing 0 is the spare byte added behind the three content bytes.
    EXPECT_EQ(c.o.__bdb_cache.at(5).buffer.bytes, orbtest::bytes({1, 2, 3, 0}));
    c.f.step();
    EXPECT_EQ(c.opened_calls, (std::vector<double>{5}));

    // A second content while opened (several opens were sent) changes nothing.
    XOrb_bdb_received(c.o, 5, 1, orbtest::bytes({9}));
    EXPECT_EQ(c.o.__bdb_cache.at(5).buffer.bytes, orbtest::bytes({1, 2, 3, 0}));
    // After the close, a late content is not run against the closed block.
    orb_bdb_close(c.o, 5);
    XOrb_bdb_received(c.o, 5, 1, orbtest::bytes({9}));
    EXPECT_EQ(c.o.__bdb_cache.at(5).opened, 0);
    c.f.step();
    EXPECT_EQ(c.opened_calls, (std::vector<double>{5}));
    // Content for a block never opened is ignored; so is its lock state.
    XOrb_bdb_received(c.o, 6, 1, orbtest::bytes({9}));
    XOrb_bdb_lock_received(c.o, 6, 1);
    // Neither message may create a cache record; only an open request does.
    EXPECT_FALSE(c.o.__bdb_cache.contains(6));

    // Reopened: the old content stays until the new one comes; the latest script runs.
    std::vector<double> other;
    const ScriptRef second = c.o.scripts.add("on_block2", [&](const ScriptCall& call) {
        other.push_back(call.args.at(0).number());
        return rt::Value();
    });
    orb_bdb_open(c.o, 5, false, c.opened_script);
    // A second open is accepted here because the block is not opened until its content arrives.
    // Once it is, the same call is a fatal error, as the Errors test shows.
    orb_bdb_open(c.o, 5, false, second);
    EXPECT_EQ(c.o.__bdb_cache.at(5).buffer.bytes, orbtest::bytes({1, 2, 3, 0}));
    // A negative length still completes the opening, so the script runs below although no bytes
    // were delivered.
    XOrb_bdb_received(c.o, 5, -1, {});
    EXPECT_EQ(c.o.__bdb_cache.at(5).buffer.bytes, orbtest::bytes({1, 2, 3, 0})) << "a negative length keeps the buffer";
    c.f.step();
    EXPECT_EQ(other, (std::vector<double>{5}));
}

TEST(OrbBdb, ReleaseOnlyForALockAskedFor) {
    BlockClient c;
    // The service reports a lock the client never asked for: close sends nothing.
    c.open_with(8, {1, 2});
    XOrb_bdb_lock_received(c.o, 8, 1);
    orb_bdb_close(c.o, 8);
    EXPECT_TRUE(take_sent(c.o).empty());
    // A lock asked for but not granted yet: the release takes the request back.
    orb_bdb_open(c.o, 8, true, c.opened_script);
    EXPECT_EQ(take_sent(c.o)[0].id, 76);
    // Neither content nor a lock answer has come since the reopening, so the release depends on
    // the request alone.
    orb_bdb_close(c.o, 8);
    const auto sent = take_sent(c.o);
    ASSERT_EQ(sent.size(), 1u);
    // The release is the block number followed by -1 as four bytes, in the place where a change
    // would carry its start offset.
    EXPECT_EQ(sent[0].payload, orbtest::bytes({8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(OrbBdb, Errors) {
    struct Case {
        const char* what;
        // Gets a client whose block 1 is already opened with three bytes; other block numbers
        // start out unknown.
        std::function<void(BlockClient&)> act;
        std::string dialog;
        bool fatal;
    };
    const std::string closed = "Binary Data Block: Trying to access a closed block.";
    const std::vector<Case> cases = {
        {"read of type 310", [](BlockClient& c) { orb_bdb_read(c.o, 1, 310); },
         "orb_bdb_*: Unknown value type. The value type must be one of the bdb_* constants", true},
        {"write of type 300", [](BlockClient& c) { orb_bdb_write(c.o, 1, 300, 1.0); },
         "orb_bdb_*: Unknown value type. The value type must be one of the bdb_* constants", true},
        {"open with a missing script", [](BlockClient& c) { orb_bdb_open(c.o, 2, false, 999.0); },
         "orb_bdb_open: third argument must be a valid script", true},
        {"open with a text as script", [](BlockClient& c) { orb_bdb_open(c.o, 2, false, "on_block"); },
         "orb_bdb_open: third argument must be a valid script", true},
        {"open of an opened block", [](BlockClient& c) { orb_bdb_open(c.o, 1, false, c.opened_script); },
         "orb_bdb_open: Binary Data Block already opened", true},
        {"read of a block never opened", [](BlockClient& c) { EXPECT_EQ(orb_bdb_read_real(c.o, 77, bdb_u8), 0); },
         closed, false},
        {"size of a block whose content never came",
         [](BlockClient& c) {
             orb_bdb_open(c.o, 3, false, c.opened_script);
             // Until content arrives the block has a buffer of 32 bytes, and its size is returned
             // in spite of the dialog.
             EXPECT_EQ(orb_bdb_size(c.o, 3), 32);
         },
         closed, false},
        {"write to a closed block goes on",
         [](BlockClient& c) {
             orb_bdb_close(c.o, 1);
             orb_bdb_seek(c.o, 1, 0);
             orb_bdb_write_real(c.o, 1, bdb_u8, 42);
             EXPECT_EQ(c.o.__bdb_cache.at(1).buffer.bytes[0], 42);
         },
         closed, false},
    };
    for (const auto& k : cases) {
        BlockClient c;
        c.o.__show_errors = 0;   // the closed-block dialog does not obey the switch
        c.open_with(1, {1, 2, 3});
        k.act(c);
        const auto shown = c.dialogs();
        ASSERT_FALSE(shown.empty()) << k.what;
        // Only the first dialog is compared, because an action may raise several: the write to a
        // closed block seeks first, and both calls complain.
        EXPECT_EQ(shown.front(), k.dialog) << k.what;
        EXPECT_EQ(c.f.dialogs->fatal_shown(), k.fatal) << k.what;
    }
}

} // namespace
