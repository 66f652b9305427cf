// Accounts: registration, the password and guest login checks, player ids, login counts, failed-login
// lock-outs and bans.
//
// A lock-out works per subject ("account:<id>" or "address:<text>"): each failure is recorded with its
// time; when `max_failures` of them fall within `window_seconds`, the subject is locked for
// `lock_seconds` and its failures are forgotten. While locked, a login is refused as a wrong password
// without looking at the digests, so guessing gains nothing during the lock.
#include <algorithm>

#include "server/storage.h"
#include "server/storage_sql.h"

namespace server {

namespace {

// Longest digest check_password_login accepts; anything larger is counted as a failed login
// without running the slow hash.
constexpr std::size_t max_digest_bytes = 256;
constexpr std::size_t max_reason_bytes = 255;
// Addresses are cut to this length both when stored and when looked up, so a long address still
// matches its own rows.
constexpr std::size_t max_address_bytes = 64;

// Ids must be positive because 0 stands for a guest, an unknown account or the game-wide store.
bool forbidden_id(PlayerId id) { return id <= 0 || id == 65534 || id == 65535; }

// Takes the next id from the counter; runs inside the caller's transaction.
DbResult<PlayerId> next_id(Storage& s) {
    // The counter holds the next candidate, not the last id given out. With 65534 stored, the loop
    // skips 65534 and 65535, 65536 is returned and 65537 is written back.
    sql::Statement get(s, "SELECT value FROM counters WHERE name = 'next_player_id'");
    if (get.step() != SQLITE_ROW) return DbError{"player id counter missing"};
    PlayerId id = get.int64(0);
    while (forbidden_id(id)) ++id;
    // Ids travel as doubles in places; stay far below 2^53.
    if (id >= (PlayerId{1} << 52)) return DbError{"player ids exhausted"};
    sql::Statement put(s, "UPDATE counters SET value = ? WHERE name = 'next_player_id'");
    put.bind(1, id + 1);
    // The new id must not be used unless this update and the caller's commit both succeed,
    // otherwise the counter would hand out the same id again.
    if (put.step() != SQLITE_DONE) return DbError{"player id counter update failed"};
    return id;
}

// Cuts to at most max_bytes without splitting a character. text[n] is the first byte dropped;
// while it is a continuation byte the cut moves left. "aé" is the bytes 61 C3 A9, so with a limit
// of 2 text[2] is A9, n becomes 1 and "a" remains.
std::string cut_utf8(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    std::size_t n = max_bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

// Strips the configured prefix so that the length rules apply to the part after it. The result is
// a view into the argument and lives no longer than that.
std::string_view name_body(std::string_view name, const RegistrationRules& rules) {
    if (!rules.name_prefix.empty() && name.starts_with(rules.name_prefix)) name.remove_prefix(rules.name_prefix.size());
    return name;
}

// A hash fit to store: an Argon2id string, or a whole PBKDF2 record (tests make those).
bool usable(const SlowHash& h) {
    // Only the prefix of the encoded string is looked at here; its parameters are not parsed.
    if (!h.is_pbkdf2()) return h.encoded.starts_with("$argon2id$");
    return !h.salt.empty() && h.hash.size() == slow_hash_bytes && h.iterations >= 1;
}

}  // namespace

// ---- accounts -------------------------------------------------------------------------------------

DbResult<std::optional<Account>> Storage::read_account(sqlite3_stmt* raw) {
    // The statement has been bound and stepped by the caller's sql::Statement.
    Account a;
    // The column numbers follow the order in ACCOUNT_COLUMNS, so a change to that list has to be
    // made here too.
    a.id = sqlite3_column_int64(raw, 0);
    // SQLite returns a null pointer for a NULL column, and a std::string must not be built from
    // one. The text is copied because SQLite's buffer lasts only until the statement moves on.
    const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
    a.name = n ? n : "";
    const auto* e = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
    a.email = e ? e : "";
    // record_login caps the count at 4294967295, so the value it writes fits this cast.
    a.login_count = static_cast<std::uint32_t>(sqlite3_column_int64(raw, 3));
    a.has_password = sqlite3_column_int64(raw, 4) != 0;
    return std::optional<Account>(std::move(a));
}

// A macro rather than a constant, so that the WHERE clause joins it as one string literal; the
// trailing space keeps the two apart. The last column is true when either form of password hash is
// present.
#define ACCOUNT_COLUMNS \
    "SELECT id, name, email, login_count, pw_hash IS NOT NULL OR pw_encoded IS NOT NULL FROM accounts "

// Matches the spelling exactly. No row gives success with an empty optional, which callers must
// keep apart from a database error.
DbResult<std::optional<Account>> Storage::find_account(std::string_view exact_name) {
    sql::Statement st(*this, ACCOUNT_COLUMNS "WHERE name = ?");
    st.bind(1, exact_name);
    const int rc = st.step();
    if (rc == SQLITE_DONE) return std::optional<Account>();
    if (rc != SQLITE_ROW) return sql_error("find account");
    return read_account(st.raw());
}

// Searches name_key, which create_account fills with ascii_lower of the name, so the argument has
// to be folded in the same way.
DbResult<std::optional<Account>> Storage::find_account_ignoring_case(std::string_view name) {
    sql::Statement st(*this, ACCOUNT_COLUMNS "WHERE name_key = ?");
    st.bind(1, ascii_lower(name));
    const int rc = st.step();
    if (rc == SQLITE_DONE) return std::optional<Account>();
    if (rc != SQLITE_ROW) return sql_error("find account");
    return read_account(st.raw());
}

DbResult<std::optional<Account>> Storage::account_by_id(PlayerId id) {
    sql::Statement st(*this, ACCOUNT_COLUMNS "WHERE id = ?");
    st.bind(1, id);
    const int rc = st.step();
    if (rc == SQLITE_DONE) return std::optional<Account>();
    if (rc != SQLITE_ROW) return sql_error("account by id");
    return read_account(st.raw());
}

// Case matters here: with only "Bob" registered this is false for "bob", although
// check_registration would report that name as taken.
DbResult<bool> Storage::account_exists(std::string_view exact_name) {
    auto a = find_account(exact_name);
    if (!a) return a.error();
    return a.value().has_value();
}

// Commits the counter before the id is returned, so an id the caller then drops leaves a gap and
// is not handed out again.
DbResult<PlayerId> Storage::allocate_player_id() {
    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
    auto id = next_id(*this);
    if (!id) return id;
    if (!tx.commit()) return sql_error("commit");
    return id;
}

// Returns the first rule that fails, so the order of the checks decides which message the player
// sees. The database is queried only once the form itself passes.
DbResult<RegistrationStatus> Storage::check_registration(const RegistrationRequest& r) {
    const auto& rules = options_.registration;

    // Checks that need no database, in the order a player fixes them on the form.
    const auto body = name_body(r.name, rules);
    // A name that is too long shares the status for bad characters. The prefix counts towards the
    // character check but not towards the length.
    if (!valid_name_characters(r.name) || body.size() > rules.max_name_chars) return RegistrationStatus::bad_characters;
    if (body.size() < rules.min_name_chars) return RegistrationStatus::name_too_short;
    if (r.password != r.password_again) return RegistrationStatus::passwords_differ;
    // The upper limit is in bytes and the lower one in characters. Invalid UTF-8 and an overlong
    // password are reported with the same status as a short one.
    if (!valid_utf8(r.password) || r.password.size() > rules.max_password_bytes ||
        utf8_length(r.password) < rules.min_password_chars)
        return RegistrationStatus::password_too_short;
    if (r.email.size() > rules.max_email_bytes || !valid_utf8(r.email) || !valid_email(r.email))
        return RegistrationStatus::bad_email;
    {
        sql::Statement st(*this, "SELECT 1 FROM accounts WHERE name_key = ?");
        st.bind(1, std::string_view(ascii_lower(r.name)));
        const int rc = st.step();
        if (rc == SQLITE_ROW) return RegistrationStatus::name_taken;
        if (rc != SQLITE_DONE) return sql_error("check name");
    }
    {
        sql::Statement st(*this, "SELECT 1 FROM accounts WHERE email_key = ?");
        st.bind(1, std::string_view(ascii_lower(r.email)));
        const int rc = st.step();
        if (rc == SQLITE_ROW) return RegistrationStatus::email_taken;
        if (rc != SQLITE_DONE) return sql_error("check e-mail");
    }
    // Cut exactly as create_account stores it; comparing the full text would miss the rows of a
    // long address.
    const auto address = cut_utf8(r.address, max_address_bytes);
    if (!(rules.exempt_loopback && is_loopback_address(address))) {
        sql::Statement st(*this, "SELECT count(*) FROM accounts WHERE address = ?");
        st.bind(1, std::string_view(address));
        if (st.step() != SQLITE_ROW) return sql_error("count accounts of address");
        // The limit is the number of accounts allowed: with a limit of 3, an address that has 2
        // may register and one that has 3 is refused.
        if (st.int64(0) >= rules.max_accounts_per_address) return RegistrationStatus::too_many_accounts;
    }
    return RegistrationStatus::success;
}

// Builds the digests from the plain password and name, then combines them with the same
// login_secret that check_password_login applies to the client's digests. Both sides must keep
// using the same form and salts, or stored hashes stop matching.
std::string Storage::registration_secret(const RegistrationRequest& r) const {
    return login_secret(login_digests(r.password, r.name, options_.salts));
}

DbResult<RegistrationOutcome> Storage::create_account(const RegistrationRequest& r, const SlowHash& hash) {
    auto check = check_registration(r);
    if (!check) return check.error();
    if (check.value() != RegistrationStatus::success) return RegistrationOutcome{check.value(), 0};
    // Refused before the transaction starts, so an unusable hash uses up no player id.
    if (!usable(hash)) return DbError{"unusable password hash"};

    // The counter update, the new row and its password hash commit together. An error return
    // before the commit leaves none of them committed.
    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
    // Uses next_id rather than allocate_player_id, which would begin and commit a transaction of
    // its own.
    auto id = next_id(*this);
    if (!id) return id.error();
    sql::Statement ins(*this,
                       "INSERT INTO accounts(id, name, name_key, email, email_key, address, created_at)"
                       " VALUES(?,?,?,?,?,?,?)");
    ins.bind(1, id.value()).bind(2, std::string_view(r.name)).bind(3, std::string_view(ascii_lower(r.name)));
    ins.bind(4, std::string_view(r.email)).bind(5, std::string_view(ascii_lower(r.email)));
    ins.bind(6, std::string_view(cut_utf8(r.address, max_address_bytes))).bind(7, now());
    if (ins.step() != SQLITE_DONE) return sql_error("insert account");
    // Has to follow the insert: an UPDATE that matches no row still ends in SQLITE_DONE, so a
    // missing account would go unnoticed.
    if (auto st = replace_password_hash(id.value(), hash); !st) return st.error();
    if (!tx.commit()) return sql_error("commit account");
    return RegistrationOutcome{RegistrationStatus::success, id.value()};
}

DbStatus Storage::replace_password_hash(PlayerId id, const SlowHash& hash) {
    if (!usable(hash)) return DbError{"unusable password hash"};
    sql::Statement st(*this,
                      "UPDATE accounts SET pw_encoded = ?, pw_salt = ?, pw_iterations = ?, pw_hash = ? WHERE id = ?");
    // Writes one form and sets the other form's columns to NULL. begin_password_login prefers
    // pw_encoded, so a leftover value there would hide a newly stored PBKDF2 record.
    if (hash.is_pbkdf2()) st.bind_null(1).bind_blob(2, hash.salt).bind(3, hash.iterations).bind_blob(4, hash.hash);
    else st.bind(1, std::string_view(hash.encoded)).bind_null(2).bind_null(3).bind_null(4);
    st.bind(5, id);
    if (st.step() != SQLITE_DONE) return sql_error("store password hash");
    return db_ok();
}

DbResult<RegistrationOutcome> Storage::register_account(const RegistrationRequest& r) {
    auto check = check_registration(r);
    if (!check) return check.error();
    if (check.value() != RegistrationStatus::success) return RegistrationOutcome{check.value(), 0};
    // The hash is made only after the first check, so a refused form does not pay for it;
    // create_account then repeats the check.
    const auto hash = make_slow_hash(registration_secret(r), options_.hash_cost);
    if (!hash) return DbError{"password hashing failed"};
    return create_account(r, *hash);
}

DbResult<Storage::PasswordLoginStart> Storage::begin_password_login(std::string_view name, std::string_view address) {
    PasswordLoginStart start;
    // Logins need the exact spelling of the name, unlike registration and unban_account, which
    // ignore ASCII case.
    auto found = find_account(name);
    if (!found) return found.error();
    if (!found.value()) {
        // Probing for names counts against the address, not against any account.
        if (auto st = note_login_failure(0, address); !st) return st.error();
        start.answer = LoginOutcome{LoginCode::no_account, 0, 0};
        return start;
    }
    start.id = found.value()->id;
    auto addr_locked = address_locked(address);
    if (!addr_locked) return addr_locked.error();
    auto acc_locked = account_locked(start.id);
    if (!acc_locked) return acc_locked.error();
    // Either lock is enough to refuse. This path notes no failure, so further tries on a known
    // name do not extend the lock.
    if (addr_locked.value() || acc_locked.value()) {
        start.answer = LoginOutcome{LoginCode::wrong_password, start.id, 0};
        return start;
    }
    sql::Statement st(*this, "SELECT pw_salt, pw_iterations, pw_hash, pw_encoded FROM accounts WHERE id = ?");
    st.bind(1, start.id);
    if (st.step() != SQLITE_ROW) return sql_error("read password hash");
    if (st.type(2) == SQLITE_NULL && st.type(3) == SQLITE_NULL) {  // an account without a password never matches
        start.answer = LoginOutcome{LoginCode::wrong_password, start.id, 0};
        return start;
    }
    // The encoded string comes first and is complete in itself, so salt, iterations and hash stay
    // at their defaults.
    if (st.type(3) != SQLITE_NULL) {
        start.stored.encoded = st.text(3);
        return start;
    }
    start.stored.salt = st.blob(0);
    const auto iterations = st.int64(1);
    // Guards the narrowing to int: a count of 10000 is kept, while zero, a negative number or
    // anything from 2^30 up becomes 0, a value that usable() would not accept for storing.
    start.stored.iterations = iterations > 0 && iterations < (1 << 30) ? static_cast<int>(iterations) : 0;
    start.stored.hash = st.blob(2);
    return start;
}

// Second half of a login, to be called only when begin_password_login gave no answer. The ban is
// looked up after the digests matched, so a wrong password on a banned account is answered as a
// wrong password.
DbResult<LoginOutcome> Storage::finish_password_login(PlayerId id, bool digests_match, std::string_view address) {
    if (!digests_match) {
        if (auto st = note_login_failure(id, address); !st) return st.error();
        return LoginOutcome{LoginCode::wrong_password, id, 0};
    }
    auto ban = active_ban(id);
    if (!ban) return ban.error();
    if (ban.value()) return LoginOutcome{LoginCode::banned, id, ban.value()->expires_at};
    // Only the account's failures are dropped. Those of the address stay, so one good login does
    // not reset the count for tries on other accounts.
    if (auto st = clear_login_failures(id); !st) return st.error();
    return LoginOutcome{LoginCode::success, id, 0};
}

DbResult<LoginOutcome> Storage::check_password_login(std::string_view name, const LoginDigests& digests,
                                                     std::string_view address) {
    auto start = begin_password_login(name, address);
    if (!start) return start.error();
    if (start.value().answer) return *start.value().answer;
    // When this is false the slow hash is skipped, and finish_password_login still records the
    // attempt as a failure.
    const bool sane = digests.first.size() <= max_digest_bytes && digests.second.size() <= max_digest_bytes;
    const bool match = sane && verify_slow_hash(login_secret(digests), start.value().stored);
    return finish_password_login(start.value().id, match, address);
}

DbResult<LoginOutcome> Storage::check_guest_login(std::string_view name) {
    auto found = find_account(name);
    if (!found) return found.error();
    if (found.value() && found.value()->has_password)
        return LoginOutcome{LoginCode::password_required, found.value()->id, 0};
    // The id is 0 even when an account without a password has this name, so the caller gets a
    // guest and not that account.
    return LoginOutcome{LoginCode::success, 0, 0};
}

DbResult<std::uint32_t> Storage::record_login(PlayerId id) {
    // The count is only shown to the player; its commit need not wait for the disk (the next synced
    // commit or checkpoint carries it). A synced commit here held the event loop, and every login
    // behind it, for as long as a busy disk took to sync: up to half a second.
    const bool relax = options_.full_sync;
    // SQLite refuses to change this setting inside a transaction, so record_login must be called
    // outside one.
    if (relax) (void)exec("PRAGMA synchronous=NORMAL");
    // Puts FULL back on every return path. Declared before the statement, it is destroyed after
    // it, so the setting changes once the statement object is gone.
    struct Restore {
        Storage* s;
        ~Restore() {
            if (s) (void)s->exec("PRAGMA synchronous=FULL");
        }
    } restore{relax ? this : nullptr};
    sql::Statement st(*this,
                      "UPDATE accounts SET login_count = min(login_count + 1, 4294967295) WHERE id = ?"
                      " RETURNING login_count");
    st.bind(1, id);
    const int rc = st.step();
    // RETURNING yields one row per updated account, so finishing without a row means the id does
    // not exist.
    if (rc == SQLITE_DONE) return DbError{"no such account"};
    if (rc != SQLITE_ROW) return sql_error("record login");
    const auto count = static_cast<std::uint32_t>(st.int64(0));
    // The first step delivered the row; this one runs the statement to its end, which lets
    // autocommit complete.
    if (st.step() != SQLITE_DONE) return sql_error("record login");
    return count;
}

// ---- login throttling -------------------------------------------------------------------------------

static std::string account_subject(PlayerId id) { return "account:" + std::to_string(id); }

// A max_failures below 1 turns this throttle off. The end time is exclusive: a lock until 1600
// holds at 1599 and is over at 1600, matching the pruning in note_failure.
DbResult<bool> Storage::locked(const std::string& subject, const LoginThrottle& t) {
    if (t.max_failures < 1) return false;
    sql::Statement st(*this, "SELECT until FROM login_locks WHERE subject = ?");
    st.bind(1, std::string_view(subject));
    const int rc = st.step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) return sql_error("read lock");
    return st.int64(0) > now();
}

DbStatus Storage::note_failure(const std::string& subject, const LoginThrottle& t) {
    if (t.max_failures < 1) return db_ok();
    const auto at = now();
    sql::Transaction tx(*this);
    if (!tx.began()) return sql_error("begin");
    {
        // Inserted before the count, so the current failure is included in it.
        sql::Statement ins(*this, "INSERT INTO login_failures(subject, at) VALUES(?, ?)");
        ins.bind(1, std::string_view(subject)).bind(2, at);
        if (ins.step() != SQLITE_DONE) return sql_error("note failure");
    }
    {
        // Forgets every subject's failures older than the longest window and every ended lock, so the
        // tables stay as small as the recent failures.
        const auto window = std::max(options_.account_throttle.window_seconds, options_.address_throttle.window_seconds);
        // Other subjects are pruned by the longest window, this one by its own, which is why the
        // count below needs no time condition. With a window of 600 and the time at 1000, a
        // failure at 400 goes and one at 401 stays.
        sql::Statement old(*this, "DELETE FROM login_failures WHERE at <= ? OR (subject = ? AND at <= ?)");
        old.bind(1, at - window).bind(2, std::string_view(subject)).bind(3, at - t.window_seconds);
        if (old.step() != SQLITE_DONE) return sql_error("prune failures");
        sql::Statement ended(*this, "DELETE FROM login_locks WHERE until <= ?");
        ended.bind(1, at);
        if (ended.step() != SQLITE_DONE) return sql_error("prune locks");
    }
    sql::Statement count(*this, "SELECT count(*) FROM login_failures WHERE subject = ?");
    count.bind(1, std::string_view(subject));
    if (count.step() != SQLITE_ROW) return sql_error("count failures");
    // With max_failures at 5, the fifth failure within the window sets the lock. Since the
    // failures are then deleted, it takes five new ones to lock again.
    if (count.int64(0) >= t.max_failures) {
        // The subject may already be locked, for instance when a locked address keeps trying
        // unknown names; the end time is then moved forward.
        sql::Statement lock(*this,
                            "INSERT INTO login_locks(subject, until) VALUES(?, ?)"
                            " ON CONFLICT(subject) DO UPDATE SET until = excluded.until");
        lock.bind(1, std::string_view(subject)).bind(2, at + t.lock_seconds);
        if (lock.step() != SQLITE_DONE) return sql_error("lock");
        sql::Statement forget(*this, "DELETE FROM login_failures WHERE subject = ?");
        forget.bind(1, std::string_view(subject));
        if (forget.step() != SQLITE_DONE) return sql_error("forget failures");
    }
    if (!tx.commit()) return sql_error("commit");
    return db_ok();
}

// An empty address is left out, since all connections without one would otherwise share a single
// subject and lock each other out.
static bool address_throttled(std::string_view address, bool throttle_loopback) {
    return !address.empty() && (throttle_loopback || !is_loopback_address(address));
}

DbResult<bool> Storage::account_locked(PlayerId id) { return locked(account_subject(id), options_.account_throttle); }

DbResult<bool> Storage::address_locked(std::string_view address) {
    if (!address_throttled(address, options_.throttle_loopback)) return false;
    return locked("address:" + cut_utf8(address, max_address_bytes), options_.address_throttle);
}

DbStatus Storage::note_login_failure(PlayerId id, std::string_view address) {
    // The account and the address are recorded in separate transactions, the account first; if
    // that fails, the address is not counted.
    if (id > 0)
        if (auto st = note_failure(account_subject(id), options_.account_throttle); !st) return st;
    if (address_throttled(address, options_.throttle_loopback))
        return note_failure("address:" + cut_utf8(address, max_address_bytes), options_.address_throttle);
    return db_ok();
}

DbStatus Storage::clear_login_failures(PlayerId id) {
    // Removes the recorded failures only; a row in login_locks stays until it ends.
    sql::Statement st(*this, "DELETE FROM login_failures WHERE subject = ?");
    st.bind(1, std::string_view(account_subject(id)));
    if (st.step() != SQLITE_DONE) return sql_error("clear failures");
    return db_ok();
}

// ---- bans -------------------------------------------------------------------------------------------

DbStatus Storage::ban_account_until(PlayerId id, std::int64_t expires_at, std::string_view reason) {
    // Looked up first so that an unknown id gives a clear error and no ban row.
    auto acc = account_by_id(id);
    if (!acc) return acc.error();
    if (!acc.value()) return DbError{"no account with id " + std::to_string(id)};
    // An account has one ban at most: a new one replaces the end time and the reason, even when it
    // ends earlier.
    sql::Statement st(*this,
                      "INSERT INTO bans(account_id, expires_at, reason) VALUES(?, ?, ?)"
                      " ON CONFLICT(account_id) DO UPDATE SET expires_at = excluded.expires_at, reason = excluded.reason");
    // A reason that is not valid UTF-8 is stored as empty text, and the ban still takes effect.
    const auto why = valid_utf8(reason) ? cut_utf8(reason, max_reason_bytes) : std::string();
    st.bind(1, id).bind(2, expires_at).bind(3, std::string_view(why));
    if (st.step() != SQLITE_DONE) return sql_error("ban");
    return db_ok();
}

DbStatus Storage::ban_account_for(PlayerId id, std::int64_t seconds, std::string_view reason) {
    const auto start = now();
    constexpr auto far = std::int64_t{1} << 62;
    const auto span = std::clamp<std::int64_t>(seconds, 0, far);
    // Compares against far - span so that the sum cannot overflow. At time 1000, 60 seconds give
    // 1060, while a span of 2^62 gives the cap. Negative seconds count as 0, and such a ban is
    // already over, because active_ban wants an end later than now.
    return ban_account_until(id, start > far - span ? far : start + span, reason);
}

// Ended bans are filtered out by the query, not deleted, so a row in the table does not by itself
// mean a ban.
DbResult<std::optional<BanRecord>> Storage::active_ban(PlayerId id) {
    sql::Statement st(*this, "SELECT expires_at, reason FROM bans WHERE account_id = ? AND expires_at > ?");
    st.bind(1, id).bind(2, now());
    const int rc = st.step();
    if (rc == SQLITE_DONE) return std::optional<BanRecord>();
    if (rc != SQLITE_ROW) return sql_error("read ban");
    return std::optional<BanRecord>(BanRecord{id, st.int64(0), st.text(1)});
}

DbResult<bool> Storage::unban_account(std::string_view name) {
    auto acc = find_account_ignoring_case(name);
    if (!acc) return acc.error();
    if (!acc.value()) return false;
    // Deleting nothing also succeeds, so true says that the account exists, not that it was
    // banned.
    sql::Statement st(*this, "DELETE FROM bans WHERE account_id = ?");
    st.bind(1, acc.value()->id);
    if (st.step() != SQLITE_DONE) return sql_error("unban");
    return true;
}

}  // namespace server
