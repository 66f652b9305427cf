// Random sequences of store and block operations, checked step by step against a plain in-memory
// model of what they should do (kinds, sizes in characters, the size limit, zero-filled gaps), and
// again after reopening the database. Seeds are fixed, so a failure repeats.
#include <map>
#include <random>

#include "storage_fixture.h"

namespace server::testing {
namespace {

struct Model {
    std::map<std::string, StoreValue> game;
    std::map<int, std::vector<std::uint8_t>> blocks;
    // Only keys count towards the size, in characters and not bytes: the accented key in the test
    // is 9 bytes but 5 characters. Values add nothing.
    std::int64_t size() const {
        std::int64_t n = 0;
        for (const auto& [k, v] : game) n += static_cast<std::int64_t>(utf8_length(k));
        return n;
    }
};

class StorageModelTest : public StorageTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StorageModelTest, MatchesModel) {
    StorageOptions o = options();
    // The keys below total 76 characters, so a limit of 60 can be hit while most of them still
    // fit.
    o.limits.game_store_size = 60;
    reopen_with(o);
    std::mt19937 rng(GetParam());
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<std::string> keys = {"a>b", "system>motd", "x", "\xc3\xa9t\xc3\xa9>\xe2\x82\xac", "bdb_planet_index>12",
                                           "long>section>with>more", "k>1", "k>2", "k>3", "k>4", "k>5"};
    Model m;
    for (int step = 0; step < 400; ++step) {
        // Of ten equally likely draws, 0-4 set a value, 5-6 erase, 7-8 write a block and 9
        // reopens.
        const int op = pick(10);
        if (op < 5) {
            const auto& key = keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))];
            // Eighths are exact in binary, so numbers can be compared for equality after storage.
            const StoreValue v = pick(2) ? StoreValue(static_cast<double>(pick(1000)) / 8) : StoreValue(std::to_string(pick(50)));
            // Overwriting a present key fits at any size. A new 3-character key fits at 57, making
            // 60, but not at 58.
            const bool fits = m.game.count(key) || m.size() + static_cast<std::int64_t>(utf8_length(key)) <= 60;
            const auto got = db_->store_set(0, key, v);
            ASSERT_TRUE(got.ok()) << got.error().message;
            ASSERT_EQ(got.value(), fits ? StoreWriteStatus::written : StoreWriteStatus::over_limit) << "step " << step;
            if (fits) m.game[key] = v;
        } else if (op < 7) {
            const auto& key = keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))];
            ASSERT_EQ(db_->store_erase(0, key).value(), m.game.erase(key) > 0) << "step " << step;
        } else if (op < 9) {
            const int block = pick(3);
            const std::int64_t first = pick(120);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pick(40)));
            for (auto& b : bytes) b = static_cast<std::uint8_t>(pick(256));
            ASSERT_TRUE(db_->block_write(block, first, bytes).ok());
            // Without this check an empty span at offset 50 would grow the model to 50 zeros,
            // while the database leaves the block alone.
            if (!bytes.empty()) {
                auto& mb = m.blocks[block];
                // Grows but never shrinks: 10 bytes at offset 100 on a 40-byte block resize it to
                // 110, with 40-99 zero.
                if (mb.size() < first + bytes.size()) mb.resize(first + bytes.size(), 0);
                std::copy(bytes.begin(), bytes.end(), mb.begin() + first);
            }
        } else {
            // The same options are passed again so that the limit of 60 stays in force.
            reopen_with(o);
        }
        ASSERT_EQ(db_->store_size(0).value(), m.size()) << "step " << step;
    }
    reopen_with(o);
    const auto listed = db_->store_list(0).value();
    ASSERT_EQ(listed.size(), m.game.size());
    for (const auto& e : listed) {
        ASSERT_TRUE(m.game.count(e.key)) << e.key;
        EXPECT_EQ(e.value, m.game.at(e.key)) << e.key;
    }
    // Indexing the map creates an empty entry for a block that was never written, which matches
    // the empty read.
    for (int block = 0; block < 3; ++block) EXPECT_EQ(db_->block_read(block).value(), m.blocks[block]) << block;
    EXPECT_EQ(db_->integrity_check().value(), "ok");
}

// Each seed is a separate test. The standard does not fix the output of uniform_int_distribution,
// so another standard library may draw a different sequence from the same seed.
INSTANTIATE_TEST_SUITE_P(Seeds, StorageModelTest, ::testing::Values(1u, 2u, 3u, 20261226u));

}  // namespace
}  // namespace server::testing
