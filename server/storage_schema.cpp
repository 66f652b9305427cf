// The schema of planets.db, as an append-only list of migrations.
//
// Stores and globals keep a value's kind in which of two typed columns holds it (num REAL or txt
// TEXT, exactly one non-NULL). Player ids come from the `counters` row `next_player_id`, bumped in the
// same transaction that uses an id, so an id is never handed out twice, also across a crash.
#include "server/storage_schema.h"

namespace server {

namespace {
constexpr const char* migration_1 = R"sql(
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT;
INSERT INTO counters(name, value) VALUES('next_player_id', 1);

CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  name_key TEXT NOT NULL UNIQUE,          -- name in ASCII lower case: one account per spelling
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  address TEXT NOT NULL,                  -- address it was registered from
  pw_salt BLOB,
  pw_iterations INTEGER,
  pw_hash BLOB,                           -- PBKDF2-HMAC-SHA512 of both login digests
  login_count INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
) STRICT;
CREATE INDEX accounts_by_address ON accounts(address);

CREATE TABLE login_failures(subject TEXT NOT NULL, at INTEGER NOT NULL) STRICT;
CREATE INDEX login_failures_by_subject ON login_failures(subject, at);
CREATE TABLE login_locks(subject TEXT PRIMARY KEY, until INTEGER NOT NULL) STRICT;

CREATE TABLE bans(
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  reason TEXT NOT NULL
) STRICT;

CREATE TABLE game_store(
  key TEXT PRIMARY KEY,
  num REAL,
  txt TEXT,
  CHECK ((num IS NULL) <> (txt IS NULL))
) STRICT, WITHOUT ROWID;

CREATE TABLE player_store(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  num REAL,
  txt TEXT,
  CHECK ((num IS NULL) <> (txt IS NULL)),
  PRIMARY KEY(account_id, key)
) STRICT, WITHOUT ROWID;

CREATE TABLE globals(
  name TEXT PRIMARY KEY,
  num REAL,
  txt TEXT,
  CHECK ((num IS NULL) <> (txt IS NULL))
) STRICT, WITHOUT ROWID;

CREATE TABLE blocks(
  block INTEGER PRIMARY KEY CHECK (block BETWEEN 0 AND 4095),
  data BLOB NOT NULL CHECK (length(data) <= 1048576)
) STRICT;

CREATE TABLE friends(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  friend_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  UNIQUE(account_id, friend_id)
) STRICT;

CREATE TABLE achievement_defs(id INTEGER PRIMARY KEY, short_name TEXT NOT NULL UNIQUE, text TEXT NOT NULL) STRICT;
CREATE TABLE achievements(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  achievement_id INTEGER NOT NULL REFERENCES achievement_defs(id) ON DELETE CASCADE,
  PRIMARY KEY(account_id, achievement_id)
) STRICT, WITHOUT ROWID;

CREATE TABLE statistic_defs(id INTEGER PRIMARY KEY, short_name TEXT NOT NULL UNIQUE, text TEXT NOT NULL) STRICT;
CREATE TABLE statistics(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  statistic_id INTEGER NOT NULL REFERENCES statistic_defs(id) ON DELETE CASCADE,
  value REAL NOT NULL,
  PRIMARY KEY(account_id, statistic_id)
) STRICT, WITHOUT ROWID;

CREATE TABLE highscore_lists(id INTEGER PRIMARY KEY, title TEXT NOT NULL) STRICT;
CREATE TABLE highscores(
  list_id INTEGER NOT NULL REFERENCES highscore_lists(id) ON DELETE CASCADE,
  account_id INTEGER REFERENCES accounts(id) ON DELETE CASCADE,   -- NULL for a guest entry
  name TEXT NOT NULL,
  score REAL NOT NULL
) STRICT;
CREATE INDEX highscores_by_score ON highscores(list_id, score DESC);
CREATE INDEX highscores_by_account ON highscores(list_id, account_id);
)sql";

// Argon2id hashes in libsodium's self-describing string; the PBKDF2 columns stay for records of
// earlier servers until their next login replaces them (then they are NULL).
constexpr const char* migration_2 = R"sql(
ALTER TABLE accounts ADD COLUMN pw_encoded TEXT;
)sql";

constexpr const char* migrations[] = {migration_1, migration_2};
}  // namespace

std::span<const char* const> storage_migrations() { return migrations; }

}  // namespace server
