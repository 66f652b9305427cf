// Friends, achievements, statistics and highscores per account. Definitions (achievements,
// statistics, highscore lists) are game-wide and set by the server from its settings.
#include <cmath>

#include "server/storage.h"
#include "server/storage_sql.h"

namespace server {

namespace {
// Keeps per-account rows and the game-wide definitions they refer to, each method running its SQL
// statements and turning the step codes into a value or an error. Row loops must end on
// SQLITE_DONE; any other code drops the rows gathered so far and reports an error. A definition
// has to exist before reach_achievement, set_statistic or add_highscore records anything against
// it; an unknown id yields false, not an error. Only add_highscore makes several writes, so only
// it opens a transaction.
constexpr std::size_t max_social_text_bytes = 256;

// The limit counts bytes: 256 ASCII characters fit, but only 128 of two bytes each. Empty text
// passes.
bool valid_text(std::string_view t) { return t.size() <= max_social_text_bytes && valid_utf8(t); }
}  // namespace

// ---- friends ------------------------------------------------------------------------------------

DbResult<FriendAddStatus> Storage::add_friend(PlayerId id, std::string_view friend_name) {
    auto other = find_account_ignoring_case(friend_name);
    if (!other) return other.error();
    // Two layers: the result above fails on a database error, while an empty value inside it means
    // no account has this name.
    if (!other.value()) return FriendAddStatus::no_such_account;
    if (other.value()->id == id) return FriendAddStatus::self;
    {
        // One pass gives both the list's length and whether the friend is on it: the comparison is
        // 0 or 1 per row, so max is 1 on a match. With no rows max is NULL, which coalesce turns
        // into 0. The first parameter is the friend, the second the list's owner.
        sql::Statement count(*this, "SELECT count(*), coalesce(max(friend_id = ?), 0) FROM friends WHERE account_id = ?");
        count.bind(1, other.value()->id).bind(2, id);
        if (count.step() != SQLITE_ROW) return sql_error("count friends");
        // Comes before the limit test, so a full list still answers already_friends for someone on
        // it.
        if (count.int64(1) != 0) return FriendAddStatus::already_friends;
        // With a limit of 100, a count of 99 lets the 100th friend in and a count of 100 refuses
        // the next.
        if (count.int64(0) >= options_.limits.max_friends) return FriendAddStatus::list_full;
    }
    // Stores one direction only; the other account's list doesn't change.
    sql::Statement st(*this, "INSERT INTO friends(account_id, friend_id) VALUES(?, ?) ON CONFLICT DO NOTHING");
    st.bind(1, id).bind(2, other.value()->id);
    if (st.step() != SQLITE_DONE) return sql_error("add friend");
    // No changed row means the UNIQUE(account_id, friend_id) pair was already there.
    return sqlite3_changes(handle()) > 0 ? FriendAddStatus::added : FriendAddStatus::already_friends;
}

DbResult<bool> Storage::remove_friend(PlayerId id, PlayerId friend_id) {
    sql::Statement st(*this, "DELETE FROM friends WHERE account_id = ? AND friend_id = ?");
    st.bind(1, id).bind(2, friend_id);
    if (st.step() != SQLITE_DONE) return sql_error("remove friend");
    // False means the pair wasn't on the list, which is not an error.
    return sqlite3_changes(handle()) > 0;
}

DbResult<std::vector<FriendEntry>> Storage::friends_of(PlayerId id) {
    // New rows get rising rowids, so the list comes out in the order friends were added.
    sql::Statement st(*this,
                      "SELECT a.id, a.name FROM friends f JOIN accounts a ON a.id = f.friend_id"
                      " WHERE f.account_id = ? ORDER BY f.rowid");
    st.bind(1, id);
    std::vector<FriendEntry> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({st.int64(0), st.text(1)});
    if (rc != SQLITE_DONE) return sql_error("friends");
    return out;
}

// ---- achievements and statistics -----------------------------------------------------------------

DbStatus Storage::define_achievement(const Definition& d) {
    // The short name must not be empty, but the text may be.
    if (!valid_text(d.short_name) || !valid_text(d.text) || d.short_name.empty()) return DbError{"bad definition"};
    // Redefining an id updates its row in place, so achievements already reached stay attached to
    // it. Only a clash on id is handled: a short name held by another id breaks the UNIQUE rule
    // and comes back as an error.
    sql::Statement st(*this,
                      "INSERT INTO achievement_defs(id, short_name, text) VALUES(?, ?, ?)"
                      " ON CONFLICT(id) DO UPDATE SET short_name = excluded.short_name, text = excluded.text");
    st.bind(1, d.id).bind(2, std::string_view(d.short_name)).bind(3, std::string_view(d.text));
    if (st.step() != SQLITE_DONE) return sql_error("define achievement");
    return db_ok();
}

DbResult<std::vector<Definition>> Storage::achievement_definitions() {
    sql::Statement st(*this, "SELECT id, short_name, text FROM achievement_defs ORDER BY id");
    std::vector<Definition> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back({static_cast<std::uint32_t>(st.int64(0)), st.text(1), st.text(2)});
    if (rc != SQLITE_DONE) return sql_error("achievement definitions");
    return out;
}

DbResult<bool> Storage::reach_achievement(PlayerId id, std::uint32_t achievement_id) {
    // Selecting the id from achievement_defs inserts nothing when the definition is missing.
    // Reaching an achievement twice is harmless.
    sql::Statement st(*this,
                      "INSERT INTO achievements(account_id, achievement_id)"
                      " SELECT ?, id FROM achievement_defs WHERE id = ? ON CONFLICT DO NOTHING");
    st.bind(1, id).bind(2, achievement_id);
    if (st.step() != SQLITE_DONE) return sql_error("reach achievement");
    // The insert adds no row both for an unknown achievement and for one already reached, so this
    // query tells them apart: the result is true whenever the definition exists.
    sql::Statement def(*this, "SELECT 1 FROM achievement_defs WHERE id = ?");
    def.bind(1, achievement_id);
    const int rc = def.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sql_error("achievement definition");
    return rc == SQLITE_ROW;
}

DbResult<std::vector<std::uint32_t>> Storage::reached_achievements(PlayerId id) {
    sql::Statement st(*this, "SELECT achievement_id FROM achievements WHERE account_id = ? ORDER BY achievement_id");
    st.bind(1, id);
    std::vector<std::uint32_t> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back(static_cast<std::uint32_t>(st.int64(0)));
    if (rc != SQLITE_DONE) return sql_error("reached achievements");
    return out;
}

DbStatus Storage::define_statistic(const Definition& d) {
    if (!valid_text(d.short_name) || !valid_text(d.text) || d.short_name.empty()) return DbError{"bad definition"};
    // As with achievements, an update in place keeps the values accounts already have for this
    // statistic.
    sql::Statement st(*this,
                      "INSERT INTO statistic_defs(id, short_name, text) VALUES(?, ?, ?)"
                      " ON CONFLICT(id) DO UPDATE SET short_name = excluded.short_name, text = excluded.text");
    st.bind(1, d.id).bind(2, std::string_view(d.short_name)).bind(3, std::string_view(d.text));
    if (st.step() != SQLITE_DONE) return sql_error("define statistic");
    return db_ok();
}

DbResult<std::vector<Definition>> Storage::statistic_definitions() {
    sql::Statement st(*this, "SELECT id, short_name, text FROM statistic_defs ORDER BY id");
    std::vector<Definition> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        out.push_back({static_cast<std::uint32_t>(st.int64(0)), st.text(1), st.text(2)});
    if (rc != SQLITE_DONE) return sql_error("statistic definitions");
    return out;
}

DbResult<bool> Storage::set_statistic(PlayerId id, std::uint32_t statistic_id, double value) {
    // SQLite stores NaN as NULL, which the NOT NULL column would refuse; this gives a clear
    // message first.
    if (std::isnan(value)) return DbError{"statistic value is NaN"};
    // Parameters count in text order, so the value is 2 and the statistic's id 3. The WHERE also
    // keeps SQLite from reading ON CONFLICT as the ON of a join.
    sql::Statement st(*this,
                      "INSERT INTO statistics(account_id, statistic_id, value)"
                      " SELECT ?, id, ? FROM statistic_defs WHERE id = ?"
                      " ON CONFLICT(account_id, statistic_id) DO UPDATE SET value = excluded.value");
    st.bind(1, id).bind(2, value).bind(3, statistic_id);
    if (st.step() != SQLITE_DONE) return sql_error("set statistic");
    // An update counts as a change even if the value stays the same, so 0 means only that the
    // statistic isn't defined.
    return sqlite3_changes(handle()) > 0;
}

DbResult<std::vector<StatisticValue>> Storage::statistics_of(PlayerId id) {
    // A statistic never set for this account is absent, not listed as 0.
    sql::Statement st(*this, "SELECT statistic_id, value FROM statistics WHERE account_id = ? ORDER BY statistic_id");
    st.bind(1, id);
    std::vector<StatisticValue> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({static_cast<std::uint32_t>(st.int64(0)), st.real(1)});
    if (rc != SQLITE_DONE) return sql_error("statistics");
    return out;
}

// ---- highscores ---------------------------------------------------------------------------------

DbStatus Storage::define_highscore_list(const HighscoreList& list) {
    if (!valid_text(list.title)) return DbError{"bad highscore title"};
    // A new title for an existing id leaves the list's scores in place.
    sql::Statement st(*this,
                      "INSERT INTO highscore_lists(id, title) VALUES(?, ?)"
                      " ON CONFLICT(id) DO UPDATE SET title = excluded.title");
    st.bind(1, list.id).bind(2, std::string_view(list.title));
    if (st.step() != SQLITE_DONE) return sql_error("define highscore list");
    return db_ok();
}

DbResult<std::vector<HighscoreList>> Storage::highscore_lists() {
    sql::Statement st(*this, "SELECT id, title FROM highscore_lists ORDER BY id");
    std::vector<HighscoreList> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({static_cast<std::uint32_t>(st.int64(0)), st.text(1)});
    if (rc != SQLITE_DONE) return sql_error("highscore lists");
    return out;
}

DbResult<bool> Storage::add_highscore(std::uint32_t list, PlayerId account, std::string_view name, double score,
                                      bool replace) {
    if (std::isnan(score) || !valid_text(name)) return DbError{"bad highscore entry"};
    // The delete, insert and trim commit together, so another connection never sees the old score
    // gone without the new one.
    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
    {
        sql::Statement def(*this, "SELECT 1 FROM highscore_lists WHERE id = ?");
        def.bind(1, list);
        const int rc = def.step();
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return sql_error("highscore list");
    }
    // The new score replaces the old one even if it is lower. Guest entries hold NULL as account,
    // so there is nothing to match and replace has no effect for them.
    if (replace && account > 0) {
        sql::Statement del(*this, "DELETE FROM highscores WHERE list_id = ? AND account_id = ?");
        del.bind(1, list).bind(2, account);
        if (del.step() != SQLITE_DONE) return sql_error("replace highscore");
    }
    sql::Statement ins(*this, "INSERT INTO highscores(list_id, account_id, name, score) VALUES(?, ?, ?, ?)");
    ins.bind(1, list);
    // An account of 0 or less is stored as NULL, since 0 would refer to an account row.
    if (account > 0) ins.bind(2, account);
    else ins.bind_null(2);
    ins.bind(3, name).bind(4, score);
    if (ins.step() != SQLITE_DONE) return sql_error("add highscore");
    // Keeps the best entries, the older one first on equal scores. With 3 kept and 90, 80, 70
    // stored, adding another 70 removes the new entry itself, and the method still returns true.
    sql::Statement trim(*this,
                        "DELETE FROM highscores WHERE list_id = ? AND rowid NOT IN"
                        " (SELECT rowid FROM highscores WHERE list_id = ? ORDER BY score DESC, rowid LIMIT ?)");
    trim.bind(1, list).bind(2, list).bind(3, options_.limits.highscore_entries_kept);
    if (trim.step() != SQLITE_DONE) return sql_error("trim highscores");
    if (!tx.commit()) return sql_error("commit");
    return true;
}

DbResult<std::vector<HighscoreEntry>> Storage::highscores(std::uint32_t list, int max_entries) {
    // Uses the same order as the trim in add_highscore, so ties rank alike. Guests come back with
    // account 0.
    sql::Statement st(*this,
                      "SELECT name, score, coalesce(account_id, 0) FROM highscores WHERE list_id = ?"
                      " ORDER BY score DESC, rowid LIMIT ?");
    // SQLite takes a negative LIMIT as no limit, so -1 is turned into 0 and gives an empty list.
    st.bind(1, list).bind(2, max_entries < 0 ? 0 : max_entries);
    std::vector<HighscoreEntry> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.push_back({st.text(0), st.real(1), st.int64(2)});
    if (rc != SQLITE_DONE) return sql_error("highscores");
    return out;
}

}  // namespace server
