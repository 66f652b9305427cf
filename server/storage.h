// server::Storage: the server's persistence in one SQLite database (planets.db in the data folder, WAL).
//
// Sections of the interface:
//   open / integrity      opening, schema migrations, integrity check
//   accounts              registration, password and guest login checks, ids, login counts
//   login throttling      failed-login lock-outs per account and per address
//   bans                  bans with expiry, unban
//   stores                the game-wide store and the per-account stores ("section>key" → number or text)
//   globals               the latest value of each global variable
//   data blocks           numbered byte blocks 0-4095, written in spans
//   social                friends, achievements, statistics, highscores
//
// Durability: every write call commits before it returns (autocommit or one transaction per call), with
// synchronous=FULL by default, so a write that the network layer has answered, or after which it serves
// the connection's next request, survives a crash of the process and of the machine. synchronous=NORMAL
// (an option) keeps it across a process crash only. One exception: a login count, a figure only shown to
// the player, commits without waiting for the disk (the next synced commit carries it).
//
// Not thread-safe: one Storage belongs to one thread. The server keeps two on one file: the event loop's,
// which only reads, and the storage worker's, which makes every write (storage_worker.h); store sizes are
// cached by the one that writes. Every call returns a result;
// none throws. Every SQL statement is prepared once, cached, and takes its input only through bindings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/password_hash.h"
#include "server/storage_policy.h"
#include "server/storage_types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// Failed-login lock-out: `max_failures` failures within `window_seconds` lock for `lock_seconds`.
struct LoginThrottle {
    int max_failures = 5;
    std::int64_t window_seconds = 600;
    std::int64_t lock_seconds = 600;
};

struct StoreLimits {
    std::int32_t game_store_size = 4'000'000;   // characters of all keys (sent to clients in message 35)
    std::int32_t player_store_size = 250'000;   // per account, likewise
    std::size_t max_key_bytes = 512;
    std::size_t max_text_bytes = 16 * 1024;
    // Counts that any client could otherwise grow without end.
    std::int64_t max_globals = 4096;
    std::int64_t max_friends = 500;               // per account
    std::int64_t highscore_entries_kept = 1000;   // per list, the best ones
};

struct StorageOptions {
    HashCost hash_cost{};                // Argon2id cost of new hashes; tests use cheapest_hash_cost
    bool full_sync = true;               // synchronous=FULL (else NORMAL)
    int busy_timeout_ms = 5000;          // how long a call waits for a write lock another process holds
    std::function<std::int64_t()> clock; // service clock in seconds; empty = the system clock
    LoginThrottle account_throttle{};
    LoginThrottle address_throttle{20, 600, 600};
    bool throttle_loopback = false;      // loopback addresses are exempt from the address throttle
    RegistrationRules registration{};
    LoginSalts salts{};
    StoreLimits limits{};
};

struct RegistrationRequest {
    std::string name;
    std::string password;
    std::string password_again;
    std::string email;
    std::string address;  // the registering connection's address, for the per-address account limit
};

struct RegistrationOutcome {
    RegistrationStatus status = RegistrationStatus::bad_characters;
    PlayerId id = 0;  // set on success
};

inline constexpr int block_count = 4096;                 // blocks 0-4095
inline constexpr std::int64_t max_block_bytes = 1 << 20; // 1 MiB
inline constexpr int current_schema_version = 2;

class Storage {
public:
    // ---- open / integrity -------------------------------------------------------------------------
    // Opens (creating when missing) <folder>/planets.db and brings its schema up to date.
    static DbResult<std::unique_ptr<Storage>> open(const std::filesystem::path& folder, StorageOptions options);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    DbResult<int> schema_version();
    DbResult<std::string> integrity_check();  // "ok" when PRAGMA integrity_check finds nothing
    std::filesystem::path database_path() const { return path_; }
    const StorageOptions& options() const { return options_; }
    std::int64_t now() const;
    // How long later calls wait for a lock that another connection or process holds.
    void set_busy_timeout(int ms);

    // ---- accounts -----------------------------------------------------------------------------
    // register_account = check_registration, make_slow_hash, create_account. The slow hash costs tens
    // of milliseconds at the default cost, so an event loop can run the middle step on a worker
    // thread (make_slow_hash and verify_slow_hash touch no Storage) and call the other two on the loop.
    DbResult<RegistrationOutcome> register_account(const RegistrationRequest& request);
    // RegistrationStatus::success here means "may go on"; nothing is written.
    DbResult<RegistrationStatus> check_registration(const RegistrationRequest& request);
    std::string registration_secret(const RegistrationRequest& request) const;  // what the slow hash covers
    // Checks again (the name may have been taken meanwhile) and inserts the account.
    DbResult<RegistrationOutcome> create_account(const RegistrationRequest& request, const SlowHash& hash);
    DbResult<std::optional<Account>> find_account(std::string_view exact_name);
    DbResult<std::optional<Account>> find_account_ignoring_case(std::string_view name);
    DbResult<std::optional<Account>> account_by_id(PlayerId id);
    DbResult<bool> account_exists(std::string_view exact_name);
    // A password login: both digests as the client sent them, and the connection's address.
    // = begin_password_login, verify_slow_hash(login_secret(digests), start.stored), finish_password_login
    // (and replace_password_hash when needs_rehash); the middle step may run on a worker thread, as for
    // registration.
    DbResult<LoginOutcome> check_password_login(std::string_view name, const LoginDigests& digests,
                                                std::string_view address);
    struct PasswordLoginStart {
        std::optional<LoginOutcome> answer;  // set when the login is decided already (unknown, locked)
        PlayerId id = 0;
        SlowHash stored;                     // to verify the digests against
    };
    DbResult<PasswordLoginStart> begin_password_login(std::string_view name, std::string_view address);
    DbResult<LoginOutcome> finish_password_login(PlayerId id, bool digests_match, std::string_view address);
    // Replaces an account's stored hash (an old record made again at the current cost after a login).
    DbStatus replace_password_hash(PlayerId id, const SlowHash& hash);
    // A name-only login: success (a guest) unless an account of that exact name has a password.
    DbResult<LoginOutcome> check_guest_login(std::string_view name);
    // Counts a completed login; returns the account's new login count.
    DbResult<std::uint32_t> record_login(PlayerId id);
    // A fresh id from the persisted counter (accounts and guests); never reused, never 0, 65534, 65535.
    DbResult<PlayerId> allocate_player_id();

    // ---- login throttling ---------------------------------------------------------------------
    DbResult<bool> account_locked(PlayerId id);
    DbResult<bool> address_locked(std::string_view address);
    DbStatus note_login_failure(PlayerId id, std::string_view address);  // id 0: unknown account
    DbStatus clear_login_failures(PlayerId id);

    // ---- bans ---------------------------------------------------------------------------------
    DbStatus ban_account_until(PlayerId id, std::int64_t expires_at, std::string_view reason);
    DbStatus ban_account_for(PlayerId id, std::int64_t seconds, std::string_view reason);
    DbResult<std::optional<BanRecord>> active_ban(PlayerId id);
    DbResult<bool> unban_account(std::string_view name);  // name ignoring case; false when no account

    // ---- stores -------------------------------------------------------------------------------
    // owner 0 is the game-wide store; any other owner is that account's own store.
    DbResult<StoreWriteStatus> store_set(PlayerId owner, std::string_view key, const StoreValue& value);
    DbResult<std::optional<StoreValue>> store_get(PlayerId owner, std::string_view key);
    DbResult<bool> store_erase(PlayerId owner, std::string_view key);  // true when the key was there
    DbResult<std::vector<StoreEntry>> store_list(PlayerId owner);      // ordered by key
    DbResult<std::int64_t> store_size(PlayerId owner);                 // characters of all keys
    std::int32_t store_limit(PlayerId owner) const;

    // ---- globals ------------------------------------------------------------------------------
    DbResult<StoreWriteStatus> global_set(std::string_view name, const StoreValue& value);
    DbResult<std::vector<StoreEntry>> global_list();

    // ---- data blocks --------------------------------------------------------------------------
    DbResult<std::vector<std::uint8_t>> block_read(int block);  // empty for a block never written
    // Writes bytes at `first`, zero-filling from the old end to `first`; never shortens the block.
    DbStatus block_write(int block, std::int64_t first, std::span<const std::uint8_t> bytes);
    // The length of every block, by number (0 for a block never written).
    DbResult<std::vector<std::int64_t>> block_sizes();

    // ---- social -------------------------------------------------------------------------------
    DbResult<FriendAddStatus> add_friend(PlayerId id, std::string_view friend_name);
    DbResult<bool> remove_friend(PlayerId id, PlayerId friend_id);
    DbResult<std::vector<FriendEntry>> friends_of(PlayerId id);  // in the order they were added

    DbStatus define_achievement(const Definition& def);
    DbResult<std::vector<Definition>> achievement_definitions();  // by id
    DbResult<bool> reach_achievement(PlayerId id, std::uint32_t achievement_id);  // false: undefined id
    DbResult<std::vector<std::uint32_t>> reached_achievements(PlayerId id);

    DbStatus define_statistic(const Definition& def);
    DbResult<std::vector<Definition>> statistic_definitions();
    DbResult<bool> set_statistic(PlayerId id, std::uint32_t statistic_id, double value);
    DbResult<std::vector<StatisticValue>> statistics_of(PlayerId id);

    DbStatus define_highscore_list(const HighscoreList& list);
    DbResult<std::vector<HighscoreList>> highscore_lists();
    // Adds an entry; with `replace` the account's earlier entries in that list go first. account 0 is
    // a guest entry under `name`. false when the list is undefined. Only the best
    // `highscore_entries_kept` entries of a list are kept.
    DbResult<bool> add_highscore(std::uint32_t list, PlayerId account, std::string_view name, double score,
                                 bool replace);
    DbResult<std::vector<HighscoreEntry>> highscores(std::uint32_t list, int max_entries);  // best first

    // Used by the statement helpers; not part of the storage interface.
    struct Cached;
    sqlite3_stmt* statement(const char* sql);
    sqlite3* handle() const { return db_; }

private:
    Storage() = default;
    DbStatus migrate();
    DbStatus exec(const char* sql);
    DbError sql_error(std::string_view what) const;
    DbResult<bool> locked(const std::string& subject, const LoginThrottle& t);
    DbStatus note_failure(const std::string& subject, const LoginThrottle& t);
    DbResult<std::optional<Account>> read_account(sqlite3_stmt* st);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    StorageOptions options_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<PlayerId, std::int64_t> store_sizes_;  // cached sums of key lengths per store
};

const char* registration_status_name(RegistrationStatus s);

}  // namespace server
