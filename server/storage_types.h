// Value and record types of the server's persistence layer (server::Storage): the result type every
// storage call returns, stored values that keep their kind, the status codes the account calls answer,
// and the rows handed back by the list calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace server {

using PlayerId = std::int64_t;

// What kind of storage failure a DbError is, so that answers and log lines can name it.
enum class DbFault : std::uint8_t {
    none,        // bad input from the caller, or a rule of the storage layer
    busy,        // another process holds the database's write lock longer than the wait
    full,        // the disk (or the database's size limit) is full
    io,          // the disk failed to read or write
    read_only,   // the database or its folder cannot be written
    corrupt,     // the database file is damaged
    other,       // any other SQLite error
};

// Why a storage call failed: bad input from the caller or an SQLite error. Nothing is thrown.
struct DbError {
    std::string message;
    DbFault fault = DbFault::none;
};

// The fault in words for answers and log lines: "the disk is full", "the disk failed", ...
const char* db_fault_text(DbFault fault);

// Either a value or the reason there is none. Storage calls never throw; callers test ok().
template <class T>
class [[nodiscard]] DbResult {
public:
    DbResult(T value) : v_(std::move(value)) {}          // NOLINT: implicit by design
    DbResult(DbError error) : v_(std::move(error)) {}    // NOLINT: implicit by design

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    // By value, so `for (auto& x : call().value())` does not outlive the temporary result.
    T value() && { return std::get<0>(std::move(v_)); }
    const DbError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, DbError> v_;
};

using DbStatus = DbResult<std::monostate>;
inline DbStatus db_ok() { return std::monostate{}; }

// A store or global value: a number (double) or a text. The kind survives storage and reload.
class StoreValue {
public:
    StoreValue() : v_(0.0) {}
    StoreValue(double number) : v_(number) {}                 // NOLINT: implicit by design
    StoreValue(std::string text) : v_(std::move(text)) {}     // NOLINT: implicit by design
    StoreValue(const char* text) : v_(std::string(text)) {}   // NOLINT: implicit by design

    bool is_number() const { return v_.index() == 0; }
    bool is_text() const { return v_.index() == 1; }
    double number() const { return is_number() ? std::get<0>(v_) : 0.0; }
    const std::string& text() const;

    friend bool operator==(const StoreValue&, const StoreValue&) = default;

private:
    std::variant<double, std::string> v_;
};

// Registration answers, numbered as the client's registration status codes.
enum class RegistrationStatus : std::uint8_t {
    success = 1,
    passwords_differ = 2,
    bad_email = 3,
    name_taken = 4,
    email_taken = 5,
    name_too_short = 6,
    password_too_short = 7,
    bad_characters = 8,
    too_many_accounts = 9,
};

// Login answers, numbered as the client's login error codes; success is 0 here (the wire sends it as
// status 1). Codes 5 and 6 (logged in elsewhere / on this connection) are decided by the network layer.
enum class LoginCode : std::uint8_t {
    success = 0,
    password_required = 1,
    no_account = 2,
    wrong_password = 3,
    server_full = 4,
    logged_in_elsewhere = 5,
    already_logged_in = 6,
    banned = 7,
};

struct Account {
    PlayerId id = 0;
    std::string name;   // as registered, prefix included
    std::string email;
    std::uint32_t login_count = 0;
    bool has_password = false;
};

struct LoginOutcome {
    LoginCode code = LoginCode::no_account;
    PlayerId id = 0;            // the account's id when the name is known
    std::int64_t ban_expires_at = 0;  // seconds; set with LoginCode::banned
};

struct BanRecord {
    PlayerId id = 0;
    std::int64_t expires_at = 0;  // service clock, seconds
    std::string reason;
};

struct StoreEntry {
    std::string key;  // "section>key"
    StoreValue value;
};

enum class StoreWriteStatus : std::uint8_t {
    written,
    over_limit,  // the store's size (sum of key lengths in characters), or the number of globals, would pass its limit
    bad_input,   // empty or oversized key, invalid UTF-8, NaN, oversized text
};

enum class FriendAddStatus : std::uint8_t {
    added = 1,
    already_friends = 2,
    no_such_account = 3,
    self = 4,
    list_full = 5,
};

struct FriendEntry {
    PlayerId id = 0;
    std::string name;
};

struct Definition {  // an achievement or statistic definition
    std::uint32_t id = 0;
    std::string short_name;
    std::string text;
};

struct StatisticValue {
    std::uint32_t id = 0;
    double value = 0;
};

struct HighscoreList {
    std::uint32_t id = 0;
    std::string title;
};

struct HighscoreEntry {
    std::string name;
    double score = 0;
    PlayerId account = 0;  // 0 for a guest entry
};

}  // namespace server
