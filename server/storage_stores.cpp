// The game-wide store (owner 0), the per-account stores and the globals.
//
// A store's size is measured as the client measures its mirror: the sum over all storage keys of the
// key's length in characters; values do not count. Only a write that adds a key can grow it, so only
// such a write is refused at the limit. Sizes are summed once per store and then kept up to date here.
#include <cmath>

#include "server/storage.h"
#include "server/storage_sql.h"

namespace server {

namespace {

// Validates keyed values, stores them in SQLite and reads them back, for the game-wide store, the
// accounts' stores and the globals. A value takes two columns, num and txt, which bind_value fills
// and read_value decodes. store_set asks store_get whether the key is new and store_size for the
// current total, checks the limit, then upserts. The totals cached in store_sizes_ change only
// after a statement has succeeded, so a failed write leaves them as they were.
bool valid_key(std::string_view key, const StoreLimits& limits) {
    return !key.empty() && key.size() <= limits.max_key_bytes && valid_utf8(key);
}

// The text limit counts bytes, while a store's size counts characters. Infinities pass; only NaN
// is refused among numbers.
bool valid_value(const StoreValue& v, const StoreLimits& limits) {
    // SQLite would store NaN as NULL, losing the value's kind; refuse it.
    if (v.is_number()) return !std::isnan(v.number());
    return v.text().size() <= limits.max_text_bytes && valid_utf8(v.text());
}

// Binds both columns every time, one of them as NULL: 5.0 becomes (5.0, NULL) and "hi" becomes
// (NULL, "hi").
void bind_value(sql::Statement& st, int first, const StoreValue& v) {
    if (v.is_number()) st.bind(first, v.number()).bind_null(first + 1);
    else st.bind_null(first).bind(first + 1, std::string_view(v.text()));
}

// num alone decides the kind, so a stored 0 is still a number and an empty text is still a text.
StoreValue read_value(const sql::Statement& st, int first) {
    if (st.type(first) != SQLITE_NULL) return StoreValue(st.real(first));
    return StoreValue(st.text(first + 1));
}

}  // namespace

std::int32_t Storage::store_limit(PlayerId owner) const {
    return owner == 0 ? options_.limits.game_store_size : options_.limits.player_store_size;
}

// Does not check for a negative owner; store_set and store_erase do that before they call it.
DbResult<std::int64_t> Storage::store_size(PlayerId owner) {
    if (auto it = store_sizes_.find(owner); it != store_sizes_.end()) return it->second;
    std::int64_t size = 0;
    if (owner == 0) {
        // sum() over no rows is NULL, which coalesce turns into 0 for an empty store. length()
        // counts characters of text, matching the utf8_length used for later adjustments.
        sql::Statement st(*this, "SELECT coalesce(sum(length(key)), 0) FROM game_store");
        if (st.step() != SQLITE_ROW) return sql_error("store size");
        size = st.int64(0);
    } else {
        sql::Statement st(*this, "SELECT coalesce(sum(length(key)), 0) FROM player_store WHERE account_id = ?");
        st.bind(1, owner);
        if (st.step() != SQLITE_ROW) return sql_error("store size");
        size = st.int64(0);
    }
    store_sizes_[owner] = size;
    return size;
}

DbResult<std::optional<StoreValue>> Storage::store_get(PlayerId owner, std::string_view key) {
    if (owner < 0) return DbError{"bad store owner"};
    // The key is parameter 1 in both statements, so only the owner's binding depends on the table.
    sql::Statement st(*this, owner == 0 ? "SELECT num, txt FROM game_store WHERE key = ?"
                                        : "SELECT num, txt FROM player_store WHERE key = ? AND account_id = ?");
    st.bind(1, key);
    if (owner != 0) st.bind(2, owner);
    const int rc = st.step();
    // A missing key is a successful call with an empty optional, distinct from a DbError.
    if (rc == SQLITE_DONE) return std::optional<StoreValue>();
    if (rc != SQLITE_ROW) return sql_error("store get");
    return std::optional<StoreValue>(read_value(st, 0));
}

DbResult<StoreWriteStatus> Storage::store_set(PlayerId owner, std::string_view key, const StoreValue& value) {
    if (owner < 0) return DbError{"bad store owner"};
    if (!valid_key(key, options_.limits) || !valid_value(value, options_.limits)) return StoreWriteStatus::bad_input;
    auto existing = store_get(owner, key);
    if (!existing) return existing.error();
    auto size = store_size(owner);
    if (!size) return size.error();
    const auto added = existing.value() ? 0 : static_cast<std::int64_t>(utf8_length(key));
    // Reaching the limit exactly is allowed: with a limit of 100 and a size of 98, a new
    // two-character key is written and a three-character one is refused.
    if (size.value() + added > store_limit(owner)) return StoreWriteStatus::over_limit;

    if (owner == 0) {
        sql::Statement st(*this,
                          "INSERT INTO game_store(key, num, txt) VALUES(?, ?, ?)"
                          " ON CONFLICT(key) DO UPDATE SET num = excluded.num, txt = excluded.txt");
        st.bind(1, key);
        bind_value(st, 2, value);
        if (st.step() != SQLITE_DONE) return sql_error("game store set");
    } else {
        // The update replaces both columns, so a number overwritten by a text leaves no old num
        // behind for read_value to pick up.
        sql::Statement st(*this,
                          "INSERT INTO player_store(account_id, key, num, txt) VALUES(?, ?, ?, ?)"
                          " ON CONFLICT(account_id, key) DO UPDATE SET num = excluded.num, txt = excluded.txt");
        st.bind(1, owner).bind(2, key);
        bind_value(st, 3, value);
        if (st.step() != SQLITE_DONE) return sql_error("player store set");
    }
    store_sizes_[owner] = size.value() + added;
    return StoreWriteStatus::written;
}

DbResult<bool> Storage::store_erase(PlayerId owner, std::string_view key) {
    if (owner < 0) return DbError{"bad store owner"};
    // The size must be known before the delete. Summed afterwards, a store of 10 losing a
    // 3-character key would give 7, and the subtraction below would wrongly make it 4.
    auto size = store_size(owner);
    if (!size) return size.error();
    sql::Statement st(*this, owner == 0 ? "DELETE FROM game_store WHERE key = ?"
                                        : "DELETE FROM player_store WHERE key = ? AND account_id = ?");
    st.bind(1, key);
    if (owner != 0) st.bind(2, owner);
    if (st.step() != SQLITE_DONE) return sql_error("store erase");
    // Counts the rows of the latest completed write on the connection, so it has to be read before
    // another write runs. An absent key gives 0 and leaves the cached size alone.
    const bool removed = sqlite3_changes(handle()) > 0;
    if (removed) store_sizes_[owner] = size.value() - static_cast<std::int64_t>(utf8_length(key));
    return removed;
}

DbResult<std::vector<StoreEntry>> Storage::store_list(PlayerId owner) {
    if (owner < 0) return DbError{"bad store owner"};
    sql::Statement st(*this, owner == 0 ? "SELECT key, num, txt FROM game_store ORDER BY key"
                                        : "SELECT key, num, txt FROM player_store WHERE account_id = ? ORDER BY key");
    if (owner != 0) st.bind(1, owner);
    std::vector<StoreEntry> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({st.text(0), read_value(st, 1)});
    // An error partway through discards the rows already collected rather than returning a short
    // list.
    if (rc != SQLITE_DONE) return sql_error("store list");
    return out;
}

DbResult<StoreWriteStatus> Storage::global_set(std::string_view name, const StoreValue& value) {
    if (!valid_key(name, options_.limits) || !valid_value(value, options_.limits)) return StoreWriteStatus::bad_input;
    {
        // One row answers both questions: how many globals there are, and whether this name is
        // among them. max() over an empty table is NULL, hence the coalesce. The enclosing block
        // resets this statement before the insert starts.
        sql::Statement count(*this, "SELECT count(*), coalesce(max(name = ?), 0) FROM globals");
        count.bind(1, name);
        if (count.step() != SQLITE_ROW) return sql_error("count globals");
        // With max_globals at 50 and 50 rows stored, an existing name can still be overwritten but
        // a new one is refused.
        if (count.int64(1) == 0 && count.int64(0) >= options_.limits.max_globals) return StoreWriteStatus::over_limit;
    }
    sql::Statement st(*this,
                      "INSERT INTO globals(name, num, txt) VALUES(?, ?, ?)"
                      " ON CONFLICT(name) DO UPDATE SET num = excluded.num, txt = excluded.txt");
    st.bind(1, name);
    bind_value(st, 2, value);
    if (st.step() != SQLITE_DONE) return sql_error("global set");
    return StoreWriteStatus::written;
}

DbResult<std::vector<StoreEntry>> Storage::global_list() {
    sql::Statement st(*this, "SELECT name, num, txt FROM globals ORDER BY name");
    std::vector<StoreEntry> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({st.text(0), read_value(st, 1)});
    if (rc != SQLITE_DONE) return sql_error("global list");
    return out;
}

}  // namespace server
