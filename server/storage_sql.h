// Internal to the storage files: a borrowed, cached prepared statement that binds parameters, steps,
// reads columns, and resets itself at the end of its scope; and a scoped transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage.h"

namespace server::sql {

class Statement {
public:
    Statement(Storage& storage, const char* text) : st_(storage.statement(text)) {}
    ~Statement() {
        if (st_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return st_ != nullptr; }
    sqlite3_stmt* raw() const { return st_; }

    // Binding failures are remembered and reported by step().
    Statement& bind(int i, std::int64_t v) { note(sqlite3_bind_int64(st_, i, v)); return *this; }
    Statement& bind(int i, int v) { note(sqlite3_bind_int64(st_, i, v)); return *this; }
    Statement& bind(int i, std::uint32_t v) { note(sqlite3_bind_int64(st_, i, v)); return *this; }
    Statement& bind(int i, double v) { note(sqlite3_bind_double(st_, i, v)); return *this; }
    Statement& bind(int i, std::string_view v) {
        note(sqlite3_bind_text64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Statement& bind_blob(int i, std::span<const std::uint8_t> v) {
        // A zero-length blob must still bind as a blob, not as NULL.
        if (v.empty()) note(sqlite3_bind_zeroblob(st_, i, 0));
        else note(sqlite3_bind_blob64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind_null(int i) { note(sqlite3_bind_null(st_, i)); return *this; }

    // SQLITE_ROW, SQLITE_DONE, or an error code.
    int step() {
        if (!st_) return SQLITE_MISUSE;
        if (bind_rc_ != SQLITE_OK) return bind_rc_;
        return sqlite3_step(st_);
    }

    std::int64_t int64(int c) const { return sqlite3_column_int64(st_, c); }
    double real(int c) const { return sqlite3_column_double(st_, c); }
    int type(int c) const { return sqlite3_column_type(st_, c); }
    std::string text(int c) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, c))) : std::string();
    }
    std::vector<std::uint8_t> blob(int c) const {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st_, c));
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st_, c));
        return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
    }

private:
    void note(int rc) {
        if (rc != SQLITE_OK && bind_rc_ == SQLITE_OK) bind_rc_ = rc;
    }
    sqlite3_stmt* st_;
    int bind_rc_ = SQLITE_OK;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(Storage& s) : s_(s) {
        Statement b(s_, "BEGIN IMMEDIATE");
        began_ = b.step() == SQLITE_DONE;
    }
    ~Transaction() {
        if (began_ && !done_) {
            Statement r(s_, "ROLLBACK");
            (void)r.step();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return began_; }
    bool commit() {
        Statement c(s_, "COMMIT");
        done_ = c.step() == SQLITE_DONE;
        return done_;
    }

private:
    Storage& s_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace server::sql
