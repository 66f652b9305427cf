// Shadow-copy wrappers over the player store: a plain entry, a shadow copy, and each
// without the other.
#include "game/items/safe_ini_player.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using game::MemoryPlayerStore;

// Reads an entry straight from the store as text, without the wrappers, so the tests can see the
// shadow copy with its prefix still on.
std::string text_of(const MemoryPlayerStore& s, std::string_view section, std::string_view key) {
    return s.orb_ini_player_read(section, key).to_string();
}

// A wrapper write makes two entries: the value as text under its own section, then a copy under
// the section name with safe_ in front, holding three digits, an underscore and the value. The
// count, order and keys of the sends are all checked.
TEST(SafeIniPlayer, WriteStoresPlainEntryThenShadowCopyAsText) {
    MemoryPlayerStore s;
    rt::Random r(7);
    game::safe_ini_player_write(s, r, "status", "gems", 25);

    ASSERT_EQ(s.sent().size(), 2u);
    EXPECT_EQ(s.sent()[0].storage_key, "status>gems");
    EXPECT_EQ(s.sent()[1].storage_key, "safe_status>gems");
    const rt::Value plain = s.orb_ini_player_read("status", "gems");
    ASSERT_TRUE(plain.is_string());
    EXPECT_EQ(plain.text(), "25");
    const std::string shadow = text_of(s, "safe_status", "gems");
    // Three digits, the underscore and 25 make six characters; the assertion stops the test before
    // substr and stoi work on a shorter text.
    ASSERT_EQ(shadow.size(), 6u);
    const int prefix = std::stoi(shadow.substr(0, 3));
    EXPECT_GE(prefix, 100);
    EXPECT_LE(prefix, 999);
    EXPECT_EQ(shadow.substr(3), "_25");
    EXPECT_EQ(game::safe_ini_player_read_real(s, "status", "gems"), 25);
    EXPECT_EQ(game::safe_ini_player_read_string(s, "status", "gems"), "25");
}

TEST(SafeIniPlayer, EveryWriteDrawsAFreshPrefix) {
    MemoryPlayerStore s;
    rt::Random r(11);
    std::set<std::string> prefixes;
    for (int i = 0; i < 20; ++i) {
        game::safe_ini_player_write(s, r, "status", "level", 3);
        const std::string shadow = text_of(s, "safe_status", "level");
        EXPECT_EQ(shadow.substr(3), "_3");
        prefixes.insert(shadow.substr(0, 3));
    }
    // Prefixes come from 900 possible values and may repeat, so the test asks only for more than
    // one among twenty.
    EXPECT_GT(prefixes.size(), 1u);
    // The plain entry never changed, so it was sent once; the shadow copy nearly every time.
    int plain_sends = 0;
    for (const auto& m : s.sent()) plain_sends += m.storage_key == "status>level";
    EXPECT_EQ(plain_sends, 1);
}

// One row per arrangement of the two entries, each set up by "other code" directly.
TEST(SafeIniPlayer, ReadsPreferTheShadowCopyExistsLooksAtThePlainEntry) {
    struct Case {
        const char* name;
        // nullopt means the entry is not written at all, which differs from an empty text: the
        // latter still counts as existing.
        std::optional<rt::Value> plain, shadow;
        std::string read_string;
        double read_real;
        bool exists;
    };
    // A read drops the first four characters of the shadow copy, so 731_25 gives 25. A shadow copy
    // that is too short gives empty text and 0 and does not fall back to the plain entry, here 7.
    // A plain number turns to text with two decimals, 2.5 to 2.50, while its numeric read is
    // unchanged.
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, "", 0, false},
        {"plain text only", rt::Value("41"), std::nullopt, "41", 41, true},
        {"plain number only", rt::Value(2.5), std::nullopt, "2.50", 2.5, true},
        {"plain empty text", rt::Value(""), std::nullopt, "", 0, true},
        {"shadow only", std::nullopt, rt::Value("731_25"), "25", 25, false},
        {"both, shadow wins", rt::Value("9999"), rt::Value("100_12"), "12", 12, true},
        {"shadow holding a key", std::nullopt, rt::Value("555_obj_block_qw"), "obj_block_qw", 0, false},
        {"shadow shorter than its prefix", rt::Value("7"), rt::Value("12"), "", 0, true},
        {"shadow of exactly the prefix", rt::Value("7"), rt::Value("123_"), "", 0, true},
        {"shadow not a number", std::nullopt, rt::Value("123_abc"), "abc", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlayerStore s;
        if (c.plain) s.orb_ini_player_write("status", "gems", *c.plain);
        if (c.shadow) s.orb_ini_player_write("safe_status", "gems", *c.shadow);
        EXPECT_EQ(game::safe_ini_player_read_string(s, "status", "gems"), c.read_string);
        EXPECT_EQ(game::safe_ini_player_read_real(s, "status", "gems"), c.read_real);
        EXPECT_EQ(game::safe_ini_player_exists(s, "status", "gems"), c.exists);
    }
}

TEST(SafeIniPlayer, DeleteRemovesBothEntriesAndSendsTwoDeletions) {
    MemoryPlayerStore s;
    rt::Random r(3);
    game::safe_ini_player_write(s, r, "wearing", "hat", "santahat");
    // Forgets the two sends of the write, so the count below covers the deletions alone.
    s.clear_sent();
    game::safe_ini_player_delete(s, "wearing", "hat");
    EXPECT_FALSE(s.orb_ini_player_exists("wearing", "hat"));
    EXPECT_FALSE(s.orb_ini_player_exists("safe_wearing", "hat"));
    ASSERT_EQ(s.sent().size(), 2u);
    EXPECT_EQ(s.sent()[0].kind, MemoryPlayerStore::Sent::Kind::remove);
    EXPECT_EQ(s.sent()[0].storage_key, "wearing>hat");
    EXPECT_EQ(s.sent()[1].storage_key, "safe_wearing>hat");
    EXPECT_EQ(game::safe_ini_player_read_string(s, "wearing", "hat"), "");
}

TEST(SafeIniPlayer, ASectionAlreadyPrefixedReadsItsPlainEntryWithThePrefix) {
    MemoryPlayerStore s;
    rt::Random r(5);
    game::safe_ini_player_write(s, r, "status", "gems", 25);
    const std::string shadow = text_of(s, "safe_status", "gems");
    // No "safe_safe_status" copy exists, so the reader hands back the copy itself, prefix and all.
    EXPECT_EQ(game::safe_ini_player_read_string(s, "safe_status", "gems"), shadow);
    // The whole copy, such as 731_25, is not a number, so the numeric read gives 0.
    EXPECT_EQ(game::safe_ini_player_read_real(s, "safe_status", "gems"), 0);
}

} // namespace

// string_crypt reverses whole UTF-8 characters and keeps the bytes of each in order, so valid text
// stays valid and a second call restores the input.
TEST(SafeIniPlayer, StringCryptReversesCharactersNotBytes) {
    // The three-byte row splits its literal because a 1 straight after \xAC would be read as part
    // of the hex escape.
    const struct { const char* text; const char* reversed; } rows[] = {
        {"", ""},
        {"a", "a"},
        {"gems:12", "21:smeg"},
        {"h\xC3\xA9llo", "oll\xC3\xA9h"},            // a two-byte character keeps its bytes
        {"\xE2\x82\xAC" "1", "1\xE2\x82\xAC"},     // three bytes
        {"x\xF0\x9F\x99\x82y", "y\xF0\x9F\x99\x82x"},  // four bytes
    };
    for (const auto& r : rows) {
        EXPECT_EQ(game::string_crypt(r.text), r.reversed) << r.text;
        EXPECT_EQ(game::string_crypt(game::string_crypt(r.text)), r.text) << "twice gives the text back";
    }
}
