// Data blocks: span writes zero-fill gaps, never truncate, stay within 0-4095 and 1 MiB, and persist.
#include "storage_fixture.h"

namespace server::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The rows run in order against block 7, and each expected value includes the effect of the rows
// before it, so reordering or inserting a row changes what the later ones must hold.
TEST_F(StorageTest, SpanWrites) {
    struct Row {
        const char* what;
        std::int64_t first;
        Bytes bytes;
        Bytes expected;  // the whole block after the write
    };
    const Row rows[] = {
        {"first write at 0", 0, {1, 2, 3}, {1, 2, 3}},
        {"inside", 1, {9}, {1, 9, 3}},
        {"shorter write never truncates", 0, {7}, {7, 9, 3}},
        {"past the end zero-fills the gap", 5, {5, 6}, {7, 9, 3, 0, 0, 5, 6}},
        {"overlapping the end grows", 6, {8, 8, 8}, {7, 9, 3, 0, 0, 5, 8, 8, 8}},
        {"empty span changes nothing", 20, {}, {7, 9, 3, 0, 0, 5, 8, 8, 8}},
    };
    // A block that was never written reads as a success with no bytes, not as an error.
    EXPECT_TRUE(db_->block_read(7).value().empty());  // never written
    for (const auto& r : rows) {
        ASSERT_TRUE(db_->block_write(7, r.first, r.bytes).ok()) << r.what;
        EXPECT_EQ(db_->block_read(7).value(), r.expected) << r.what;
    }
    reopen();
    // Index 5 is the last row, whose expected bytes are the final state; a row added after it
    // needs this index moved.
    EXPECT_EQ(db_->block_read(7).value(), rows[5].expected);
    EXPECT_TRUE(db_->block_read(8).value().empty());
}

TEST_F(StorageTest, BlockBounds) {
    const Bytes one{1};
    struct Row {
        const char* what;
        int block;
        std::int64_t first;
        std::size_t count;
        bool ok;
    };
    // Each row has a block number of its own, so the reads below see the effect of one row only.
    // The limit applies to first + count: the last offset plus 1 byte exactly fills the block,
    // plus 2 bytes is refused. INT64_MAX plus 1 does not fit in a signed 64-bit integer.
    const Row rows[] = {
        {"block 0", 0, 0, 1, true},
        {"block 4095", 4095, 0, 1, true},
        {"block -1", -1, 0, 1, false},
        {"block 4096", 4096, 0, 1, false},
        {"negative offset", 1, -1, 1, false},
        {"last byte of 1 MiB", 2, max_block_bytes - 1, 1, true},
        {"one past 1 MiB", 3, max_block_bytes, 1, false},
        {"span running past 1 MiB", 4, max_block_bytes - 1, 2, false},
        {"huge offset", 5, INT64_MAX, 1, false},
        {"whole 1 MiB", 6, 0, static_cast<std::size_t>(max_block_bytes), true},
    };
    for (const auto& r : rows) {
        const Bytes data(r.count, 0xAB);
        EXPECT_EQ(db_->block_write(r.block, r.first, data).ok(), r.ok) << r.what;
    }
    EXPECT_FALSE(db_->block_read(-1).ok());
    EXPECT_FALSE(db_->block_read(4096).ok());
    // One byte written at the last offset gives a full-size block, since the gap before it counts.
    EXPECT_EQ(db_->block_read(2).value().size(), static_cast<std::size_t>(max_block_bytes));
    EXPECT_TRUE(db_->block_read(3).value().empty());  // a refused write leaves nothing behind
    EXPECT_EQ(db_->block_read(6).value().size(), static_cast<std::size_t>(max_block_bytes));
}

}  // namespace
}  // namespace server::testing
