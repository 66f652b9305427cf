// A fresh data folder per test, a clock the test moves by hand, and cheap password hashing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/storage.h"

namespace server::testing {

// Gives each storage test its own folder and an open Storage with known settings. The process id
// and a counter keep folders apart, also between test programs running at once, and removal first
// clears what an earlier run left. SetUp opens the database, reopen closes and opens it on the
// same folder to imitate a restart, and TearDown closes it before deleting the files.
inline std::filesystem::path fresh_folder(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("planets-storage-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fresh_folder("t");
        reopen();
    }
    void TearDown() override {
        db_.reset();
        std::filesystem::remove_all(folder_);
    }

    StorageOptions options() {
        StorageOptions o;
        o.hash_cost = cheapest_hash_cost;  // the cost is a setting; tests check behaviour, not cost
        o.full_sync = false;
        // Reads now_ at each call, so a test that moves now_ changes the time of a database
        // already open.
        o.clock = [this] { return now_; };
        o.salts = {"first-salt", "second-salt"};
        o.registration.max_accounts_per_address = 2;
        return o;
    }
    void reopen() { reopen_with(options()); }
    void reopen_with(StorageOptions o) {
        // The old Storage must be closed before the same folder is opened again, or two would hold
        // it at once.
        db_.reset();
        auto opened = Storage::open(folder_, std::move(o));
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        db_ = std::move(opened).value();
    }
    // Registers name with password "secret1" from loopback; returns its id.
    PlayerId make_account(const std::string& name, const std::string& email = "") {
        RegistrationRequest r{name, "secret1", "secret1", email.empty() ? name + "@example.org" : email, "127.0.0.1"};
        auto out = db_->register_account(r);
        EXPECT_TRUE(out.ok());
        EXPECT_EQ(out.value().status, RegistrationStatus::success) << name;
        return out.value().id;
    }
    LoginDigests digests(const std::string& password, const std::string& name) {
        return login_digests(password, name, options().salts);
    }

    std::filesystem::path folder_;
    std::int64_t now_ = 1'000'000;
    std::unique_ptr<Storage> db_;
};

}  // namespace server::testing
