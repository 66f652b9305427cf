// Variable entries and the two caches: golden bytes, the inline-define-index sequence,
// reuse of the least recently used index, and receive tables refusing undefined indexes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "wire/frame.h"
#include "wire/message_ids.h"
#include "wire/id_index_table.h"
#include "wire/player_cache.h"
#include "wire/variable_entry.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Pins the exact bytes of variable entries and player ids, and checks that sender and receiver
// stay in step. An encode cache writes the entry to one buffer and any index definition, already
// framed, to another; the receiving table must read the definition before the entry that uses it.
// A variable name goes inline first and gets an index on its second use, while a player id is
// defined at its first. The caches keep state between calls, so the order of calls within a test
// decides the expected bytes.
TEST(VariableEntry, FirstSendOfRoomIsInline) {
    wire::VariableNameEncodeCache cache;
    wire::Writer body, send;
    wire::write_variable(body, send, cache, wire::var_kind_self, "room", wire::CompactValue::of(10), 0.01);
    EXPECT_TRUE(send.empty());
    wire::write_frame(send, wire::msg_player_variable, body.span());
    const Bytes expected{0x20, 0x03, 0x01, 0x04, 0x00, 'r', 'o', 'o', 'm',
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40};
    EXPECT_EQ(send.data(), expected);
}

TEST(VariableEntry, InlineThenDefineThenIndexOnly) {
    wire::VariableNameEncodeCache cache;
    struct Row { Bytes body; Bytes definition; };
    const Row rows[] = {
        {{0x00, 0x02, 0x00, 'h', 'p', 0x02, 0x00, 'o', 'k'}, {}},
        {{0x02, 'o', 'k'}, {(5 + 2) * 2, 133 + wire::var_kind_global, 0x02, 0x02, 0x00, 'h', 'p', 122}},
        {{0x02, 'o', 'k'}, {}},
    };
    // One cache serves all rows, so each row depends on those before it. The first body spells out
    // the name and the text with their lengths; later ones hold index 2 and the bare letters. The
    // definition's size byte is (5 + 2) * 2 = 14, twice the seven bytes after it, and its message
    // id carries the variable's kind.
    for (const auto& row : rows) {
        wire::Writer body, send;
        wire::write_variable(body, send, cache, wire::var_kind_global, "hp", wire::CompactValue::of(std::string("ok")), 0.01);
        EXPECT_EQ(body.data(), row.body);
        EXPECT_EQ(send.data(), row.definition);
    }
}

TEST(VariableEntry, SmallIntegerCachedTypeCarriesNoData) {
    wire::VariableNameEncodeCache cache;
    wire::VariableNameDecodeTable table;
    // Three sends cover the three forms: inline, definition plus index, index alone. The table
    // lives outside the loop because the last pass relies on the definition read in the second.
    for (int i = 0; i < 3; ++i) {
        wire::Writer body, send;
        wire::write_variable(body, send, cache, wire::var_kind_self, "lvl", wire::CompactValue::of(7), 0.01);
        // The receiver applies any definition before the entry.
        if (!send.empty()) {
            wire::FrameView f;
            ASSERT_EQ(wire::peek_frame(send.data(), 64, f), wire::FrameStatus::complete);
            wire::Reader d(f.payload);
            ASSERT_TRUE(table.read_definition(d));
        }
        // The single byte is the index, so the 7 read back below can only come from the stored
        // definition.
        if (i == 2) {
            EXPECT_EQ(body.size(), 1u);
        }
        wire::Reader r(body.span());
        const auto e = wire::read_variable(r, table);
        ASSERT_TRUE(r.ok()) << i;
        EXPECT_EQ(e.name, "lvl");
        EXPECT_EQ(e.value, wire::CompactValue::of(7));
    }
}

// Indexes 2 to 255 give 254 places, since 0 and 1 as a first byte mark inline entries. The test
// fills them exactly, 1 + 253 keys, and then forces two takeovers.
TEST(VariableEntry, LeastRecentlyUsedIndexIsReused) {
    wire::VariableNameEncodeCache cache;
    auto use = [&](const std::string& n) { return cache.use(n, 0xC5); };
    // "first" takes index 2 on its second use.
    EXPECT_FALSE(use("first").cached);
    auto u = use("first");
    EXPECT_TRUE(u.define);
    EXPECT_EQ(u.index, 2);
    // 253 more keys fill indexes 3..255.
    for (int i = 0; i < 253; ++i) {
        use("k" + std::to_string(i));
        // The second use of each key defines it: k0 gets 3 and k252 gets 255.
        EXPECT_EQ(use("k" + std::to_string(i)).index, 3 + i);
    }
    // The next new key takes the least recently used index, 2, from "first".
    use("late");
    u = use("late");
    EXPECT_TRUE(u.define);
    EXPECT_EQ(u.index, 2);
    // "first" is still in the seen-once set, so it is defined again at once, at the now
    // least recently used index 3.
    u = use("first");
    // Index 3 belonged to k0, whose last use is older than that of any other key still holding an
    // index.
    EXPECT_TRUE(u.define);
    EXPECT_EQ(u.index, 3);
}

// The key is name and type together. Were it the name alone, the second call would already define
// "v" and the third would find it cached, so its define would be false.
TEST(VariableEntry, OneNameHasOneEntryPerType) {
    wire::VariableNameEncodeCache cache;
    cache.use("v", 0xC1);
    cache.use("v", 0xC2);
    EXPECT_TRUE(cache.use("v", 0xC1).define);
    EXPECT_TRUE(cache.use("v", 0xC2).define);
    EXPECT_NE(cache.use("v", 0xC1).index, cache.use("v", 0xC2).index);
}

TEST(VariableEntry, LongNamesAlwaysGoInline) {
    wire::VariableNameEncodeCache cache;
    const std::string name(123, 'n');
    // At 123 letters the size would be (5 + 123) * 2 = 256, too much for one byte, so repeated use
    // never earns an index.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.use(name, 0xC0).cached);
    const std::string ok(122, 'n');
    // Counts as the first use under type 0xC0, the type the value 0 is filed under, so the write
    // below already sends a definition.
    cache.use(ok, 0xC0);
    wire::Writer body, send;
    wire::write_variable(body, send, cache, wire::var_kind_sync, ok, wire::CompactValue::of(0), 0.01);
    ASSERT_EQ(send.size(), 128u);   // one-byte size form: (5 + 122) * 2 = 254
    EXPECT_EQ(send.data()[0], 254);
}

TEST(VariableEntry, ReceiveTableRefusesUndefinedIndexes) {
    wire::VariableNameDecodeTable table;
    struct Row { const char* what; Bytes bytes; bool ok; };
    const Row rows[] = {
        {"inline text", {0x00, 0x01, 0x00, 'a', 0x01, 0x00, 'b'}, true},
        {"inline number", {0x01, 0x01, 0x00, 'a', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, true},
        {"undefined index", {0x07}, false},
        {"inline cut", {0x01, 0x01, 0x00, 'a', 0, 0}, false},
        {"empty", {}, false},
    };
    for (const auto& row : rows) {
        // A bad entry is reported through the reader's state, not the returned value, which is why
        // the result is discarded. The cut row offers two of the eight bytes a number needs.
        wire::Reader r(row.bytes);
        (void)wire::read_variable(r, table);
        EXPECT_EQ(r.ok(), row.ok) << row.what;
    }
    // A first byte of 1 already means an inline number, so an entry stored there could never be
    // told apart from one.
    const Bytes bad_def{0x01, 0x01, 0x00, 'x', 0xC0};   // index 1 is never defined
    wire::Reader d(bad_def);
    EXPECT_FALSE(table.read_definition(d));
}

// Ids drawn from a small pool (negative, consecutive and past 2^53 among them), so that
// runs of collisions form, wrap around the table's end and are broken up by erases.
TEST(PlayerCache, TheIdTableAgreesWithAMapThroughInsertsErasesAndGrowth) {
    std::vector<int64_t> pool;
    for (int64_t i = 0; i < 300; ++i) pool.push_back(i);
    for (int64_t i = 0; i < 100; ++i) pool.push_back(-1 - i * 7);
    // Steps of 1024 leave the low ten bits zero in all of these ids, which would pile them up
    // under a hash that used only low bits.
    for (int64_t i = 0; i < 100; ++i) pool.push_back((int64_t{1} << 53) + i * 1024);
    wire::IdIndexTable table;
    std::unordered_map<int64_t, uint8_t> model;
    // The fixed seed makes every run take the same steps, so a reported step number can be
    // reproduced.
    std::mt19937_64 rng(7);
    for (int step = 0; step < 40000; ++step) {
        const int64_t id = pool[rng() % pool.size()];
        // Ids in the model are erased half the time, absent ones inserted. Inserts win until the
        // cap: with 200 of 500 present, a step inserts with chance 0.6 and erases with 0.2. The
        // table thus reaches 254 entries and the last branch gets used.
        if (model.count(id) != 0) {
            if (rng() % 2 == 0) {
                table.erase(id);
                model.erase(id);
            }
        } else if (model.size() < 254) {
            // Gives 2 to 255. Zero must stay out, because find returns 0 for an id that is not
            // there.
            const auto index = static_cast<uint8_t>(2 + rng() % 254);
            table.insert(id, index);
            model[id] = index;
        } else {
            table.erase(id);   // not there: nothing changes
        }
        // Comparing the whole pool of 500 ids at each step would be slow, so it happens on every
        // 97th step, 413 times in all.
        if (step % 97 != 0) continue;
        ASSERT_EQ(table.size(), model.size()) << "step " << step;
        for (const int64_t probe : pool) {
            const auto it = model.find(probe);
            ASSERT_EQ(table.find(probe), it == model.end() ? 0 : it->second) << "step " << step << " id " << probe;
        }
    }
}

TEST(PlayerCache, DefinitionGoldenBytes) {
    wire::PlayerIdEncodeCache cache;
    wire::Writer body, send;
    cache.write(body, send, 5);
    // The size byte is (1 + 9) * 2 = 20, for the message id, the index and the player id as eight
    // bytes, lowest first.
    EXPECT_EQ(send.data(), (Bytes{0x14, 0x8C, 0x02, 0x05, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(body.data(), (Bytes{0x02}));
    wire::Writer body2, send2;
    cache.write(body2, send2, 5);
    EXPECT_TRUE(send2.empty());
    EXPECT_EQ(body2.data(), (Bytes{0x02}));
}

TEST(PlayerCache, RoundTripAndReuse) {
    wire::PlayerIdEncodeCache cache;
    wire::PlayerIdDecodeTable table;
    // Uses EXPECT throughout because a gtest ASSERT cannot stand in a lambda that returns a value.
    auto send_and_read = [&](int64_t id) {
        wire::Writer body, send;
        cache.write(body, send, id);
        if (!send.empty()) {
            wire::FrameView f;
            EXPECT_EQ(wire::peek_frame(send.data(), 64, f), wire::FrameStatus::complete);
            EXPECT_EQ(f.id, wire::msg_player_cache);
            wire::Reader d(f.payload);
            EXPECT_TRUE(table.read_definition(d));
        }
        wire::Reader r(body.span());
        const int64_t back = table.read(r);
        EXPECT_TRUE(r.ok());
        return back;
    };
    const int64_t big = (int64_t{1} << 52) + 17;
    EXPECT_EQ(send_and_read(big), big);
    // With big, 301 ids pass through one-byte indexes, so some must be reused and the table has to
    // overwrite old definitions.
    for (int64_t i = 0; i < 300; ++i) EXPECT_EQ(send_and_read(1000 + i), 1000 + i);
    EXPECT_EQ(send_and_read(big), big);   // its index was taken over; it is defined anew

    wire::PlayerIdDecodeTable fresh;
    const Bytes undefined{0x09};
    wire::Reader r(undefined);
    // The 0 comes with a failed reader; callers need r.ok() to know that the id was not resolved.
    EXPECT_EQ(fresh.read(r), 0);
    EXPECT_FALSE(r.ok());
}

} // namespace
