// Stores and globals: values keep their kind across a reopen, the size is counted in key characters,
// the limit refuses only new keys, bad input is refused, and the write policy table.
#include <cmath>
#include <limits>

#include "storage_fixture.h"

namespace server::testing {
namespace {

// Every row is written first and read back only after reopen(), so the comparison sees what the
// database kept and not something still held in memory.
TEST_F(StorageTest, StoresKeepKindsAcrossReopen) {
    const auto alice = make_account("TL_alice");
    struct Row {
        PlayerId owner;
        std::string key;
        StoreValue value;
    };
    // The pairs are chosen to be confused easily: the number 5.0 beside the text "5", an empty
    // text and a zero that must not read back as missing, and infinity, which is accepted although
    // NaN is refused in BadStoreInputIsRefused.
    const std::vector<Row> rows = {
        {0, "system>motd", StoreValue("hello")},
        {0, "system>five_number", StoreValue(5.0)},
        {0, "system>five_text", StoreValue("5")},
        {0, "bdb_planet_index>7", StoreValue(7.0)},
        {0, "empty>text", StoreValue("")},
        {0, "zero>number", StoreValue(0.0)},
        {0, "frac>number", StoreValue(100.5)},
        {0, "neg>number", StoreValue(-1e300)},
        {0, "inf>number", StoreValue(std::numeric_limits<double>::infinity())},
        {0, "utf8>\xc3\xa9t\xc3\xa9", StoreValue("caf\xc3\xa9")},
        {alice, "status>gems", StoreValue(1234.0)},
        {alice, "status>name", StoreValue("Alice")},
        {alice, "system>motd", StoreValue(9.0)},  // same key as the game store, separate store
    };
    for (const auto& r : rows) ASSERT_EQ(db_->store_set(r.owner, r.key, r.value).value(), StoreWriteStatus::written) << r.key;
    reopen();
    for (const auto& r : rows) {
        auto got = db_->store_get(r.owner, r.key);
        // Two things are checked here: ok() says the lookup itself worked, and value() holds an
        // optional that is empty when the key is absent. Both must hold before the dereference on
        // the next line.
        ASSERT_TRUE(got.ok() && got.value()) << r.key;
        EXPECT_EQ(*got.value(), r.value) << r.key;
        // The kind is compared on its own as well, so a number that came back as text fails here
        // by name.
        EXPECT_EQ(got.value()->is_number(), r.value.is_number()) << r.key;
    }
    // Owner 0 is the game store with ten of the rows, and the other three belong to alice. The
    // shared key system>motd counts once in each store.
    EXPECT_EQ(db_->store_list(0).value().size(), 10u);
    EXPECT_EQ(db_->store_list(alice).value().size(), 3u);
    // Only alice has status>gems, so a lookup for owner 0 must come back empty instead of finding
    // the row of another owner.
    EXPECT_FALSE(db_->store_get(0, "status>gems").value());
}

TEST_F(StorageTest, WriteMayChangeKindAndEraseReportsPresence) {
    ASSERT_EQ(db_->store_set(0, "a>b", StoreValue(5.0)).value(), StoreWriteStatus::written);
    ASSERT_EQ(db_->store_set(0, "a>b", StoreValue("5")).value(), StoreWriteStatus::written);
    EXPECT_EQ(*db_->store_get(0, "a>b").value(), StoreValue("5"));
    // Erase answers whether a row was there: true the first time, false the second, and a missing
    // key is no error.
    EXPECT_TRUE(db_->store_erase(0, "a>b").value());
    EXPECT_FALSE(db_->store_erase(0, "a>b").value());
    EXPECT_FALSE(db_->store_get(0, "a>b").value());
}

TEST_F(StorageTest, SizeCountsKeyCharactersAndLimitRefusesOnlyNewKeys) {
    StorageOptions o = options();
    // A limit of 20 is small enough to reach with a few short keys, and the test then walks up to
    // it exactly.
    o.limits.game_store_size = 20;
    reopen_with(o);
    ASSERT_EQ(db_->store_set(0, "abc", StoreValue(1.0)).value(), StoreWriteStatus::written);
    // The 5000-character value is there to show that values add nothing: only the 11 characters of
    // the key, the separator included, are counted.
    ASSERT_EQ(db_->store_set(0, "section>key", StoreValue(std::string(5000, 'v'))).value(), StoreWriteStatus::written);
    EXPECT_EQ(db_->store_size(0).value(), 14);  // 3 + 11, whatever the values
    ASSERT_EQ(db_->store_set(0, "\xc3\xa9\xc3\xa9", StoreValue(1.0)).value(), StoreWriteStatus::written);
    EXPECT_EQ(db_->store_size(0).value(), 16);  // two characters, four bytes
    // The store holds 16, so this five-character key would make 21 and is refused. The
    // four-character key after it makes 20, which still fits because the limit is inclusive.
    EXPECT_EQ(db_->store_set(0, "12345", StoreValue(1.0)).value(), StoreWriteStatus::over_limit);
    EXPECT_EQ(db_->store_set(0, "1234", StoreValue(1.0)).value(), StoreWriteStatus::written);  // exactly 20
    // The store is full at this point, yet the write passes, because the key is already counted
    // and replacing its value does not change the size.
    EXPECT_EQ(db_->store_set(0, "section>key", StoreValue(2.0)).value(), StoreWriteStatus::written);  // replace
    EXPECT_TRUE(db_->store_erase(0, "abc").value());
    // Erasing "abc" gives its three characters back: 20 - 3 = 17.
    EXPECT_EQ(db_->store_size(0).value(), 17);
    reopen_with(o);  // the size is recomputed from the rows
    EXPECT_EQ(db_->store_size(0).value(), 17);
    EXPECT_EQ(db_->store_limit(0), 20);
}

TEST_F(StorageTest, BadStoreInputIsRefused) {
    // The bounds come from the fixture's options, so the oversized rows stay exactly one byte over
    // if those limits change.
    const auto limits = options().limits;
    struct Row {
        const char* what;
        std::string key;
        StoreValue value;
    };
    // Each row breaks one rule, in the key or in the value, with the other half valid. Among the
    // bytes, 0xFF never occurs in UTF-8, C0 AF is a two-byte form of '/', C3 lacks its
    // continuation byte, and ED A0 80 would encode U+D800.
    const std::vector<Row> rows = {
        {"empty key", "", StoreValue(1.0)},
        {"oversized key", std::string(limits.max_key_bytes + 1, 'k'), StoreValue(1.0)},
        {"invalid UTF-8 key", "a>\xff", StoreValue(1.0)},
        {"overlong UTF-8", "a>\xc0\xaf", StoreValue(1.0)},
        {"cut UTF-8", "a>\xc3", StoreValue(1.0)},
        {"NaN", "a>nan", StoreValue(std::nan(""))},
        {"oversized text", "a>big", StoreValue(std::string(limits.max_text_bytes + 1, 't'))},
        {"invalid UTF-8 text", "a>t", StoreValue("\xed\xa0\x80")},  // a surrogate
    };
    for (const auto& r : rows) {
        // Refused input is a normal answer with a status, so value() can be read. The negative
        // owner further down is different: there the call itself fails and ok() is false.
        EXPECT_EQ(db_->store_set(0, r.key, r.value).value(), StoreWriteStatus::bad_input) << r.what;
        EXPECT_EQ(db_->global_set(r.key, r.value).value(), StoreWriteStatus::bad_input) << r.what;
    }
    // No refused row may leave anything behind in the store.
    EXPECT_TRUE(db_->store_list(0).value().empty());
    EXPECT_FALSE(db_->store_set(-1, "a>b", StoreValue(1.0)).ok());
    // A key that looks like SQL is only data.
    const std::string sneaky = "x'); DROP TABLE game_store; --";
    ASSERT_EQ(db_->store_set(0, sneaky, StoreValue("v")).value(), StoreWriteStatus::written);
    EXPECT_EQ(*db_->store_get(0, sneaky).value(), StoreValue("v"));
}

TEST_F(StorageTest, GlobalsKeepTheLatestValue) {
    ASSERT_TRUE(db_->global_set("round", StoreValue(1.0)).ok());
    // The second write to "round" must replace the first, which is why two entries are expected
    // below and not three.
    ASSERT_TRUE(db_->global_set("round", StoreValue(2.0)).ok());
    ASSERT_TRUE(db_->global_set("title", StoreValue("Moon")).ok());
    reopen();
    const auto all = db_->global_list().value();
    ASSERT_EQ(all.size(), 2u);
    // The checks go by position, so they rely on global_list() returning "round" before "title".
    EXPECT_EQ(all[0].key, "round");
    EXPECT_EQ(all[0].value, StoreValue(2.0));
    EXPECT_EQ(all[1].value, StoreValue("Moon"));
}

TEST(StoreWritePolicy, Table) {
    const StoreWritePolicy policy;
    struct Row {
        std::string key;
        StoreOp op;
        int rights;
        std::string name;
        bool allowed;
    };
    // Protected sections are recognised with letter case and surrounding blanks ignored, but the
    // own-ban exception wants the section in its exact spelling and the name in lower case. Rights
    // of 1 or more lift the protection, while 0 and -1 do not. The row with an empty name makes
    // sure that an empty name does not match an empty rest of the key.
    const Row rows[] = {
        {"system>motd", StoreOp::write, 0, "TL_alice", false},
        {"system>motd", StoreOp::erase, 0, "TL_alice", false},
        {"system>motd", StoreOp::write, 1, "TL_alice", true},
        {"system>motd", StoreOp::erase, 2, "TL_alice", true},
        {"system", StoreOp::write, 0, "TL_alice", false},          // the whole key is the section
        {"systemx>motd", StoreOp::write, 0, "TL_alice", true},
        {"System>motd", StoreOp::write, 0, "TL_alice", false},     // any letter case
        {" SYSTEM\t>motd", StoreOp::write, 0, "TL_alice", false},  // blanks around the section
        {"LOCKED>planet", StoreOp::erase, 0, "TL_alice", false},
        {"QK5M3TZV9PBXN4C>alice", StoreOp::write, 0, "TL_Alice", false},   // own ban only as the game spells it
        {"my system>motd", StoreOp::write, 0, "TL_alice", true},
        {"Locked>planet", StoreOp::write, 0, "TL_alice", false},
        {"Locked>planet", StoreOp::write, 1, "TL_alice", true},
        {"status>gems", StoreOp::write, 0, "TL_alice", true},
        {"status>gems", StoreOp::erase, 0, "TL_alice", true},
        {"qk5m3tzv9pbxn4c>alice", StoreOp::write, 0, "TL_Alice", true},     // own ban, shown name
        {"qk5m3tzv9pbxn4c>tl_alice", StoreOp::write, 0, "TL_Alice", true},  // own ban, account name
        {"qk5m3tzv9pbxn4c>Alice", StoreOp::write, 0, "TL_Alice", false},    // not lower case
        {"qk5m3tzv9pbxn4c>bob", StoreOp::write, 0, "TL_Alice", false},
        {"qk5m3tzv9pbxn4c>alice", StoreOp::erase, 0, "TL_Alice", false},    // lifting it is not allowed
        {"qk5m3tzv9pbxn4c", StoreOp::write, 0, "TL_Alice", false},
        {"qk5m3tzv9pbxn4c>", StoreOp::write, 0, "", false},
        {"qk5m3tzv9pbxn4c>bob", StoreOp::erase, 1, "TL_mod", true},
        {"qk5m3tzv9pbxn4c>alice", StoreOp::write, -1, "TL_alice", true},    // negative rights: no rights
        {"system>motd", StoreOp::write, -1, "TL_alice", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(store_write_allowed(policy, r.key, r.op, r.rights, r.name), r.allowed)
            << r.key << " rights " << r.rights << " by " << r.name;
}

// The name registry: an account writes only the entry of its own id, with its own name; no rights
// lift that, and other sections are no business of this rule.
TEST(StoreWritePolicy, TheNameRegistryTakesOnlyTheOwnIdAndName) {
    const StoreWritePolicy policy;
    struct Row {
        std::string key;
        StoreOp op;
        int64_t id;
        std::string name, value;
        bool allowed;
    };
    // The part after the separator must be the id in its plain decimal form, so "07" does not
    // stand for 7. Id 0 is refused even where the key names it. Erasing needs no matching value,
    // and a key outside the section passes whatever it holds.
    const Row rows[] = {
        {"player_username>7", StoreOp::write, 7, "TL_Alice", "Alice", true},
        {"player_username>7", StoreOp::write, 7, "TL_Alice", "alice", true},       // letter case as typed
        {"player_username>7", StoreOp::write, 7, "TL_Alice", "TL_Alice", false},   // the shown name only
        {"player_username>7", StoreOp::write, 7, "TL_Alice", "Mallory", false},
        {"player_username>8", StoreOp::write, 7, "TL_Alice", "Alice", false},      // another player's entry
        {"player_username>8", StoreOp::erase, 7, "TL_Alice", "", false},
        {"player_username>7", StoreOp::erase, 7, "TL_Alice", "", true},
        {"Player_Username >8", StoreOp::write, 7, "TL_Mallory", "Mallory", false}, // any spelling of the section
        {"player_username>07", StoreOp::write, 7, "TL_Alice", "Alice", false},
        {"player_username", StoreOp::write, 7, "TL_Alice", "Alice", false},
        {"player_username>0", StoreOp::write, 0, "", "", false},
        {"player_usernames>8", StoreOp::write, 7, "TL_Alice", "Bob", true},
        {"status>gems", StoreOp::write, 7, "TL_Alice", "5", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(username_entry_allowed(policy, r.key, r.op, r.id, r.name, r.value), r.allowed)
            << r.key << " = " << r.value << " by " << r.name << " (" << r.id << ")";
}

TEST(RightsLookup, IgnoresCase) {
    const std::vector<RightsEntry> table = {{"TL_Mod", 1}, {"TL_admin", 2}};
    // Case is ignored on both sides, since the table itself holds mixed case. An account that is
    // not listed gets 0, which the write policy treats as no rights.
    EXPECT_EQ(rights_for_account("tl_mod", table), 1);
    EXPECT_EQ(rights_for_account("TL_ADMIN", table), 2);
    EXPECT_EQ(rights_for_account("TL_alice", table), 0);
}

TEST(AddressChecks, Loopback) {
    // The whole 127.x.x.x range counts, also when written as an IPv4-mapped IPv6 address.
    for (const char* a : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) EXPECT_TRUE(is_loopback_address(a)) << a;
    for (const char* a : {"10.0.0.1", "1.127.0.0", "::2", "", "::ffff:10.0.0.1"}) EXPECT_FALSE(is_loopback_address(a)) << a;
}

}  // namespace
}  // namespace server::testing
