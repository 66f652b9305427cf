// Data blocks 0-4095: whole-block reads and span writes. Lock bookkeeping lives in the network layer.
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

DbStatus Storage::block_write(int block, std::int64_t first, std::span<const std::uint8_t> bytes) {
    if (block < 0 || block >= block_count) return DbError{"block number out of range"};
    const auto count = static_cast<std::int64_t>(bytes.size());
    if (first < 0 || first > max_block_bytes || count > max_block_bytes - first)
        return DbError{"block span out of range"};
    // An empty span changes nothing; in particular it does not grow the block to `first`.
    if (count == 0) return db_ok();

    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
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
