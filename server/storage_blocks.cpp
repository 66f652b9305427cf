// Data blocks 0-4095: whole-block reads and span writes. Lock bookkeeping lives in the network layer.
#include <sqlite3.h>

#include <algorithm>

#include "server/storage.h"
#include "server/storage_sql.h"

namespace server {

DbResult<std::vector<std::uint8_t>> Storage::block_read(int block) {
    if (block < 0 || block >= block_count) return DbError{"block number out of range"};
    sql::Statement st(*this, "SELECT data FROM blocks WHERE block = ?");
    st.bind(1, block);
    const int rc = st.step();
    if (rc == SQLITE_DONE) return std::vector<std::uint8_t>();
    if (rc != SQLITE_ROW) return sql_error("block read");
    return st.blob(0);
}

DbResult<std::vector<std::int64_t>> Storage::block_sizes() {
    std::vector<std::int64_t> sizes(block_count, 0);
    sql::Statement st(*this, "SELECT block, length(data) FROM blocks");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const auto block = st.int64(0);
        if (block >= 0 && block < block_count) sizes[static_cast<std::size_t>(block)] = st.int64(1);
    }
    if (rc != SQLITE_DONE) return sql_error("block sizes");
    return sizes;
}

DbStatus Storage::block_write(int block, std::int64_t first, std::span<const std::uint8_t> bytes) {
    if (block < 0 || block >= block_count) return DbError{"block number out of range"};
    const auto count = static_cast<std::int64_t>(bytes.size());
    if (first < 0 || first > max_block_bytes || count > max_block_bytes - first)
        return DbError{"block span out of range"};
    // An empty span changes nothing; in particular it does not grow the block to `first`.
    if (count == 0) return db_ok();

    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
    std::int64_t size = -1;  // -1: no row yet
    {
        // length() of a blob reads no content pages.
        sql::Statement len(*this, "SELECT length(data) FROM blocks WHERE block = ?");
        len.bind(1, block);
        const int rc = len.step();
        if (rc == SQLITE_ROW) size = len.int64(0);
        else if (rc != SQLITE_DONE) return sql_error("block length");
    }
    if (size >= first + count) {
        // Inside the block: overwrite in place, touching only the pages of the span (a small change to
        // a large block does not rewrite the whole block).
        sqlite3_blob* blob = nullptr;
        if (sqlite3_blob_open(handle(), "main", "blocks", "data", block, 1, &blob) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            return sql_error("block open");
        }
        const int rc = sqlite3_blob_write(blob, bytes.data(), static_cast<int>(count), static_cast<int>(first));
        sqlite3_blob_close(blob);
        if (rc != SQLITE_OK) return sql_error("block span write");
        if (!tx.commit()) return sql_error("commit");
        return db_ok();
    }
    auto data = block_read(block);
    if (!data) return data.error();
    auto& buf = data.value();
    const auto end = static_cast<std::size_t>(first + count);
    if (buf.size() < end) buf.resize(end, 0);  // zero-fills a gap between the old end and `first`
    std::copy(bytes.begin(), bytes.end(), buf.begin() + first);

    sql::Statement st(*this,
                      "INSERT INTO blocks(block, data) VALUES(?, ?)"
                      " ON CONFLICT(block) DO UPDATE SET data = excluded.data");
    st.bind(1, block).bind_blob(2, buf);
    if (st.step() != SQLITE_DONE) return sql_error("block write");
    if (!tx.commit()) return sql_error("commit");
    return db_ok();
}

}  // namespace server
