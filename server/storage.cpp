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

// Creates the folder (and missing parents) and makes it readable by this user only, whatever its
// mode was: it holds account names, password hashes and e-mail addresses. A folder of another user
// is refused rather than changed (a mistyped --data must not lock others out of a shared folder).
DbStatus make_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return DbError{"cannot create data folder " + folder.string() + ": " + ec.message()};
    }
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0)
        return DbError{"cannot read data folder " + folder.string() + ": " + std::strerror(errno)};
    if (st.st_uid != ::geteuid())
        return DbError{"data folder " + folder.string() + " belongs to another user; give the server a folder of its own"};
    if ((st.st_mode & 07777) != S_IRWXU && ::chmod(folder.c_str(), S_IRWXU) != 0)
        return DbError{"cannot make data folder " + folder.string() + " private (0700): " + std::strerror(errno)};
    return db_ok();
}

// Creates the database file 0600 when missing and makes it and its -wal and -shm files 0600.
// Only by path once the file exists: closing a descriptor of a file drops every POSIX lock
// this process holds on it, the locks of SQLite's connections too (the server opens a second
// connection while the first is open), and another process could then take the database
// for its own and delete the write-ahead log under the server.
DbStatus make_private_files(const std::filesystem::path& db) {
    struct stat st{};
    if (::lstat(db.c_str(), &st) != 0) {
        if (errno != ENOENT) return DbError{"cannot read " + db.string() + ": " + std::strerror(errno)};
        const int fd = ::open(db.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (fd < 0) return DbError{"cannot create " + db.string() + ": " + std::strerror(errno)};
        const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        ::close(fd);
        if (!ok) return DbError{"cannot restrict permissions of " + db.string() + ": " + std::strerror(errno)};
    } else if (!S_ISREG(st.st_mode)) {
        return DbError{db.string() + " is not a plain file"};
    }
    for (const std::string& file : {db.string(), db.string() + "-wal", db.string() + "-shm"}) {
        if (::lstat(file.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            return DbError{"cannot read " + file + ": " + std::strerror(errno)};
        }
        if (!S_ISREG(st.st_mode)) return DbError{file + " is not a plain file"};
        if ((st.st_mode & 07777) != (S_IRUSR | S_IWUSR) && ::chmod(file.c_str(), S_IRUSR | S_IWUSR) != 0)
            return DbError{"cannot restrict permissions of " + file + ": " + std::strerror(errno)};
    }
    return db_ok();
}

// The operating system's error when the database's folder cannot be synced to its disk
// now; 0 when it can. (Not the database file itself: closing a descriptor of it would drop
// SQLite's locks.) Only asked after a failure.
int disk_error(const std::filesystem::path& db) {
    const int fd = ::open(db.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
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
    // write lock for a while; wait rather than fail.
    sqlite3_busy_timeout(s->db_, s->options_.busy_timeout_ms);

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
    if (!db_) return DbError{m + "no database", DbFault::other};
    const int code = sqlite3_extended_errcode(db_);
    const int primary = code & 0xff;
    // The operating system's own reason, where SQLite met one: a full disk and a failed disk
    // are then logged as what they are, not as what SQLite made of them.
    const bool from_os = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CORRUPT ||
                         primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
    int os_error = from_os ? sqlite3_system_errno(db_) : 0;
    // SQLite may see a failed disk only as pages it cannot make sense of (a shared-memory
    // index that reads back empty, say): ask the disk itself before calling the file damaged.
    if (os_error == 0 && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR))
        os_error = disk_error(path_);
    DbFault fault = DbFault::other;
    if (os_error == ENOSPC || os_error == EDQUOT || primary == SQLITE_FULL) fault = DbFault::full;
    else if (os_error == EIO || primary == SQLITE_IOERR) fault = DbFault::io;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) fault = DbFault::busy;
    else if (os_error == EROFS || os_error == EACCES || primary == SQLITE_READONLY) fault = DbFault::read_only;
    else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) fault = DbFault::corrupt;
    if (primary == SQLITE_CORRUPT && fault == DbFault::io) m += "disk I/O error";   // not a damaged file
    else m += sqlite3_errmsg(db_);
    if (os_error != 0) {
        m += " (";
        m += std::strerror(os_error);
        m += ")";
    }
    return DbError{std::move(m), fault};
}

void Storage::set_busy_timeout(int ms) { sqlite3_busy_timeout(db_, ms); }

const char* db_fault_text(DbFault fault) {
    switch (fault) {
        case DbFault::none: return "it was refused";
        case DbFault::busy: return "the database is locked by another process";
        case DbFault::full: return "the disk is full";
        case DbFault::io: return "the disk failed";
        case DbFault::read_only: return "the database cannot be written";
        case DbFault::corrupt: return "the database is damaged";
        case DbFault::other: return "the database failed";
    }
    return "the database failed";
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
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sql_error("exec");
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
