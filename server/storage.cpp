// Opening planets.db: pragmas, migrations, the prepared-statement cache, the integrity check, the clock.
#include "server/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "server/storage_schema.h"
#include "server/storage_sql.h"

namespace server {

namespace {

// Creates the folder (and missing parents) readable by this user only; a folder that exists already
// keeps its permissions (it may be shared with other files of the operator).
DbStatus make_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return db_ok();
    std::filesystem::create_directories(folder, ec);
    if (ec) return DbError{"cannot create data folder " + folder.string() + ": " + ec.message()};
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ec);
    if (ec) return DbError{"cannot restrict permissions of " + folder.string() + ": " + ec.message()};
    return db_ok();
}

// Creates the database file 0600 when missing and makes it and its -wal and -shm files 0600.
DbStatus make_private_files(const std::filesystem::path& db) {
    const int fd = ::open(db.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) return DbError{"cannot create " + db.string() + ": " + std::strerror(errno)};
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!ok) return DbError{"cannot restrict permissions of " + db.string() + ": " + std::strerror(errno)};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = db.string() + suffix;
        if (::chmod(side.c_str(), S_IRUSR | S_IWUSR) != 0 && errno != ENOENT)
            return DbError{"cannot restrict permissions of " + side + ": " + std::strerror(errno)};
    }
    return db_ok();
}

}  // namespace

const std::string& StoreValue::text() const {
    static const std::string empty;
    return is_text() ? std::get<1>(v_) : empty;
}

DbResult<std::unique_ptr<Storage>> Storage::open(const std::filesystem::path& folder, StorageOptions options) {
    if (auto made = make_private_folder(folder); !made) return made.error();

    std::unique_ptr<Storage> s(new Storage());
    s->path_ = folder / "planets.db";
    s->options_ = std::move(options);
    if (!valid_hash_cost(s->options_.hash_cost)) return DbError{"the password hash cost is out of range"};
    // The files hold account names, password hashes and e-mail addresses: readable by the server's
    // user only, from the first run. SQLite gives the -wal and -shm files it creates the main file's
    // permissions, so the main file is made 0600 before SQLite opens it; files of an earlier run are
    // tightened too.
    if (auto made = make_private_files(s->path_); !made) return made.error();

    const int rc = sqlite3_open_v2(s->path_.c_str(), &s->db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return s->sql_error("open " + s->path_.string());
    sqlite3_extended_result_codes(s->db_, 1);
    // Another process (a previous server still shutting down, a test's crashed child) may hold the
    // write lock for a moment; wait rather than fail.
    sqlite3_busy_timeout(s->db_, 5000);

    {
        sql::Statement wal(*s, "PRAGMA journal_mode=WAL");
        if (wal.step() != SQLITE_ROW || wal.text(0) != "wal") return s->sql_error("enable WAL");
    }
    if (auto st = s->exec(s->options_.full_sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"); !st)
        return st.error();
    if (auto st = s->exec("PRAGMA foreign_keys=ON"); !st) return st.error();
    if (auto st = s->migrate(); !st) return st.error();
    return s;
}

Storage::~Storage() {
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    if (db_) sqlite3_close_v2(db_);
}

std::int64_t Storage::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DbError Storage::sql_error(std::string_view what) const {
    std::string m(what);
    m += ": ";
    m += db_ ? sqlite3_errmsg(db_) : "no database";
    return DbError{std::move(m)};
}

sqlite3_stmt* Storage::statement(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    statements_.emplace(sql, st);
    return st;
}

DbStatus Storage::exec(const char* sql) {
    // Only for fixed texts of this file (pragmas, migrations); input never reaches here.
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        DbError e{std::string("exec: ") + (err ? err : "?")};
        sqlite3_free(err);
        return e;
    }
    return db_ok();
}

DbResult<int> Storage::schema_version() {
    sql::Statement st(*this, "SELECT version FROM schema_version");
    if (st.step() != SQLITE_ROW) return sql_error("read schema version");
    return static_cast<int>(st.int64(0));
}

DbStatus Storage::migrate() {
    if (auto st = exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)"); !st) return st;
    {
        sql::Transaction tx(*this);
        if (!tx.began()) return sql_error("begin");
        sql::Statement count(*this, "SELECT count(*) FROM schema_version");
        if (count.step() != SQLITE_ROW) return sql_error("count schema version");
        if (count.int64(0) == 0) {
            sql::Statement ins(*this, "INSERT INTO schema_version(version) VALUES(0)");
            if (ins.step() != SQLITE_DONE) return sql_error("init schema version");
        }
        if (!tx.commit()) return sql_error("commit");
    }
    auto version = schema_version();
    if (!version) return version.error();
    const auto steps = storage_migrations();
    static_assert(current_schema_version >= 1);
    if (steps.size() != static_cast<std::size_t>(current_schema_version))
        return DbError{"migration list and current_schema_version disagree"};
    if (version.value() > current_schema_version)
        return DbError{"database schema " + std::to_string(version.value()) + " is newer than this server's " +
                       std::to_string(current_schema_version)};
    for (int v = version.value(); v < current_schema_version; ++v) {
        sql::Transaction tx(*this);
        if (!tx.began()) return sql_error("begin migration");
        if (auto st = exec(steps[static_cast<std::size_t>(v)]); !st)
            return DbError{"migration " + std::to_string(v + 1) + ": " + st.error().message};
        sql::Statement up(*this, "UPDATE schema_version SET version = ?");
        up.bind(1, v + 1);
        if (up.step() != SQLITE_DONE) return sql_error("update schema version");
        if (!tx.commit()) return sql_error("commit migration");
    }
    return db_ok();
}

DbResult<std::string> Storage::integrity_check() {
    sql::Statement st(*this, "PRAGMA integrity_check");
    std::string out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        if (!out.empty()) out += '\n';
        out += st.text(0);
    }
    if (rc != SQLITE_DONE) return sql_error("integrity_check");
    return out;
}

const char* registration_status_name(RegistrationStatus s) {
    switch (s) {
        case RegistrationStatus::success: return "success";
        case RegistrationStatus::passwords_differ: return "passwords differ";
        case RegistrationStatus::bad_email: return "bad e-mail";
        case RegistrationStatus::name_taken: return "name taken";
        case RegistrationStatus::email_taken: return "e-mail taken";
        case RegistrationStatus::name_too_short: return "name too short";
        case RegistrationStatus::password_too_short: return "password too short";
        case RegistrationStatus::bad_characters: return "bad characters";
        case RegistrationStatus::too_many_accounts: return "too many accounts";
    }
    return "?";
}

}  // namespace server
