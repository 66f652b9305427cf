// Accounts: registration codes, names that differ in case, stable ids, login codes, failed-login
// lock-outs on a hand-moved clock, bans with expiry, and no password or digest in the database file.
#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "server/password_hash.h"
#include "storage_fixture.h"

namespace server::testing {
namespace {

// Runs accounts through registration, login, lock-outs and bans on a real database file, then
// checks the hash functions without one. Each storage test starts with an empty folder, but the
// rows of a table share one database and run in order, so accounts and failures made by earlier
// rows count for later ones. Refusals come back as status or code values inside a successful
// result, which is why tests check ok() first and the value after it. Restarts are played by
// reopening the same folder.
TEST_F(StorageTest, RegistrationStatusCodes) {
    make_account("TL_alice", "alice@example.org");
    struct Row {
        const char* what;
        RegistrationRequest request;
        RegistrationStatus expected;
    };
    const Row rows[] = {
        {"fresh name", {"TL_bobby", "secret1", "secret1", "bob@example.org", "127.0.0.1"}, RegistrationStatus::success},
        {"passwords differ", {"TL_carol", "secret1", "secret2", "c@example.org", "127.0.0.1"}, RegistrationStatus::passwords_differ},
        {"no at sign", {"TL_carol", "secret1", "secret1", "carol.example.org", "127.0.0.1"}, RegistrationStatus::bad_email},
        {"no dot after at", {"TL_carol", "secret1", "secret1", "carol@example", "127.0.0.1"}, RegistrationStatus::bad_email},
        {"same name", {"TL_alice", "secret1", "secret1", "a2@example.org", "127.0.0.1"}, RegistrationStatus::name_taken},
        {"name differs in case", {"TL_ALICE", "secret1", "secret1", "a3@example.org", "127.0.0.1"}, RegistrationStatus::name_taken},
        {"e-mail in other case", {"TL_carol", "secret1", "secret1", "ALICE@example.org", "127.0.0.1"}, RegistrationStatus::email_taken},
        {"name of 3 after prefix", {"TL_abc", "secret1", "secret1", "abc@example.org", "127.0.0.1"}, RegistrationStatus::name_too_short},
        {"empty name", {"", "secret1", "secret1", "e@example.org", "127.0.0.1"}, RegistrationStatus::name_too_short},
        {"password of 5", {"TL_carol", "12345", "12345", "c@example.org", "127.0.0.1"}, RegistrationStatus::password_too_short},
        {"password of 6 multibyte", {"TL_dave", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "d@example.org", "127.0.0.1"}, RegistrationStatus::success},
        {"5 chars in 10 bytes", {"TL_erin", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "e@example.org", "127.0.0.1"}, RegistrationStatus::password_too_short},
        {"blank in name", {"TL_car ol", "secret1", "secret1", "c@example.org", "127.0.0.1"}, RegistrationStatus::bad_characters},
        {"quote in name", {"TL_car'ol", "secret1", "secret1", "c@example.org", "127.0.0.1"}, RegistrationStatus::bad_characters},
        {"name too long", {"TL_" + std::string(25, 'x'), "secret1", "secret1", "c@example.org", "127.0.0.1"}, RegistrationStatus::bad_characters},
        {"third from one address", {"TL_frank", "secret1", "secret1", "f@example.org", "10.0.0.9"}, RegistrationStatus::success},
        {"", {"TL_grace", "secret1", "secret1", "g@example.org", "10.0.0.9"}, RegistrationStatus::success},
        {"over the address limit", {"TL_heidi", "secret1", "secret1", "h@example.org", "10.0.0.9"}, RegistrationStatus::too_many_accounts},
        {"loopback is exempt", {"TL_ivan", "secret1", "secret1", "i@example.org", "127.0.0.1"}, RegistrationStatus::success},
    };
    for (const auto& row : rows) {
        auto out = db_->register_account(row.request);
        ASSERT_TRUE(out.ok()) << row.what << ": " << out.error().message;
        EXPECT_EQ(out.value().status, row.expected)
            << row.what << ": got " << registration_status_name(out.value().status);
        // An id other than 0 comes with success and with no other status.
        EXPECT_EQ(out.value().id != 0, row.expected == RegistrationStatus::success) << row.what;
    }
}

TEST_F(StorageTest, NameIsStoredAsGivenAndMatchedExactlyForLogin) {
    const auto id = make_account("TL_Alice");
    auto exact = db_->find_account("TL_Alice");
    ASSERT_TRUE(exact.ok() && exact.value());
    EXPECT_EQ(exact.value()->name, "TL_Alice");
    EXPECT_EQ(exact.value()->id, id);
    // Registration refuses names that differ only in case, so the loose lookup below has one
    // account to find, while this exact one must miss.
    EXPECT_FALSE(db_->account_exists("TL_alice").value());
    auto loose = db_->find_account_ignoring_case("tl_alice");
    ASSERT_TRUE(loose.ok() && loose.value());
    EXPECT_EQ(loose.value()->id, id);
}

TEST_F(StorageTest, IdsAreStableAcrossReopenAndNeverReused) {
    const auto a = make_account("TL_alice");
    const auto b = make_account("TL_bobby");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // A guest id comes from the same counter as account ids but leaves no account behind. If
    // reopening worked out the next id from the highest account, here 2, carol could be given the
    // guest's number.
    const auto guest = db_->allocate_player_id();
    ASSERT_TRUE(guest.ok());
    reopen();
    EXPECT_EQ(db_->find_account("TL_alice").value()->id, a);
    EXPECT_EQ(db_->find_account("TL_bobby").value()->id, b);
    const auto c = make_account("TL_carol");
    EXPECT_GT(c, guest.value());
}

TEST_F(StorageTest, IdsSkipTheReservedValues) {
    // Storage has to let go of the file before the counter is changed directly through SQLite, and
    // the raw handle is closed before Storage opens it again.
    db_.reset();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((folder_ / "planets.db").c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "UPDATE counters SET value = 65533 WHERE name = 'next_player_id'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    reopen();
    std::vector<PlayerId> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(db_->allocate_player_id().value());
    // The counter holds the next id to hand out, so 65533 itself is still given; 65534 and 65535
    // are skipped and numbering goes on at 65536.
    EXPECT_EQ(ids, (std::vector<PlayerId>{65533, 65536, 65537}));
}

TEST_F(StorageTest, LoginCodes) {
    const auto alice = make_account("TL_alice");
    make_account("TL_bobby");
    ASSERT_TRUE(db_->ban_account_for(db_->find_account("TL_bobby").value()->id, 60, "HACK").ok());
    struct Row {
        const char* what;
        std::string name;
        LoginDigests digests;
        LoginCode expected;
    };
    // Alice fails four times in this table, one short of the lock; with one more failing row, a
    // later row expecting her success would break. The last two rows show that the password is
    // checked before the ban, so only someone who knows it learns that the account is banned.
    const Row rows[] = {
        {"right password", "TL_alice", digests("secret1", "TL_alice"), LoginCode::success},
        {"wrong password", "TL_alice", digests("secret2", "TL_alice"), LoginCode::wrong_password},
        {"first digest only right", "TL_alice", {digests("secret1", "TL_alice").first, digests("x", "TL_alice").second}, LoginCode::wrong_password},
        {"name in other case", "TL_ALICE", digests("secret1", "TL_ALICE"), LoginCode::no_account},
        {"unknown name", "TL_nobody", digests("secret1", "TL_nobody"), LoginCode::no_account},
        {"empty digests", "TL_alice", {"", ""}, LoginCode::wrong_password},
        {"oversized digests", "TL_alice", {std::string(100000, 'a'), std::string(100000, 'b')}, LoginCode::wrong_password},
        {"banned account", "TL_bobby", digests("secret1", "TL_bobby"), LoginCode::banned},
        {"banned, wrong password", "TL_bobby", digests("nope12", "TL_bobby"), LoginCode::wrong_password},
    };
    for (const auto& row : rows) {
        auto out = db_->check_password_login(row.name, row.digests, "127.0.0.1");
        ASSERT_TRUE(out.ok()) << row.what << ": " << out.error().message;
        EXPECT_EQ(out.value().code, row.expected) << row.what;
    }
    // A guest may not use a registered name without its password; a name without an account is
    // free.
    EXPECT_EQ(db_->check_guest_login("TL_alice").value().code, LoginCode::password_required);
    EXPECT_EQ(db_->check_guest_login("TL_wanderer").value().code, LoginCode::success);
    // The first count is 1 although alice logged in successfully above, so checking a password
    // does not itself record a login.
    EXPECT_EQ(db_->record_login(alice).value(), 1u);
    EXPECT_EQ(db_->record_login(alice).value(), 2u);
}

TEST_F(StorageTest, FiveFailuresInTenMinutesLockTheAccountForTenMinutes) {
    make_account("TL_alice");
    const auto right = digests("secret1", "TL_alice");
    const auto wrong = digests("guess1", "TL_alice");
    auto login = [&](const LoginDigests& d) { return db_->check_password_login("TL_alice", d, "127.0.0.1").value().code; };

    // Four failures spread over more than ten minutes never lock.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(login(wrong), LoginCode::wrong_password);
        // At 200 seconds apart, a span of 600 seconds holds at most four failures even with both
        // ends counted (0, 200, 400, 600), so eight in a row never reach five.
        now_ += 200;
    }
    EXPECT_EQ(login(right), LoginCode::success);

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(login(wrong), LoginCode::wrong_password);
        // The five failures fall at 0, 60, 120, 180 and 240 seconds, well within one window, and
        // the clock stops 60 seconds after the last.
        now_ += 60;
    }
    // Locked: even the right password is refused, and the lock survives a restart.
    EXPECT_EQ(login(right), LoginCode::wrong_password);
    reopen();
    now_ += 200;
    EXPECT_EQ(login(right), LoginCode::wrong_password);
    // 60 + 200 + 341 makes 601 seconds since the fifth failure. The two refused logins in between
    // did not extend the lock; counted from the second of them it would still hold.
    now_ += 600 - 200 - 60 + 1;  // ten minutes after the fifth failure
    EXPECT_EQ(login(right), LoginCode::success);
}

TEST_F(StorageTest, AddressThrottleSparesLoopback) {
    make_account("TL_alice");
    StorageOptions o = options();
    // A low limit for addresses and a high one for accounts keep the two locks apart: the loop
    // makes six failures for alice, which would lock her account at the usual five.
    o.address_throttle = {3, 600, 600};
    o.account_throttle = {100, 600, 600};
    reopen_with(o);
    const auto right = digests("secret1", "TL_alice");
    const auto wrong = digests("guess1", "TL_alice");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(db_->check_password_login("TL_alice", wrong, "10.1.2.3").value().code, LoginCode::wrong_password);
        EXPECT_EQ(db_->check_password_login("TL_alice", wrong, "127.0.0.1").value().code, LoginCode::wrong_password);
    }
    // The right password is refused here only because of the address. The next line succeeds from
    // another one, which shows that the account itself is not locked.
    EXPECT_EQ(db_->check_password_login("TL_alice", right, "10.1.2.3").value().code, LoginCode::wrong_password);
    EXPECT_EQ(db_->check_password_login("TL_alice", right, "10.9.9.9").value().code, LoginCode::success);
    EXPECT_EQ(db_->check_password_login("TL_alice", right, "127.0.0.1").value().code, LoginCode::success);
    // Guessing names counts against the address too.
    for (int i = 0; i < 3; ++i) (void)db_->check_password_login("TL_ghost", wrong, "10.4.4.4");
    EXPECT_EQ(db_->check_password_login("TL_alice", right, "10.4.4.4").value().code, LoginCode::wrong_password);
}

TEST_F(StorageTest, BansExpireAndUnbanLifts) {
    const auto bob = make_account("TL_bobby");
    const auto right = digests("secret1", "TL_bobby");
    ASSERT_TRUE(db_->ban_account_for(bob, 3600, "HACK").ok());
    auto ban = db_->active_ban(bob);
    ASSERT_TRUE(ban.ok() && ban.value());
    // The end of the ban is stored as a point in time, not as a remaining duration, so it keeps
    // running while the database is closed.
    EXPECT_EQ(ban.value()->expires_at, now_ + 3600);
    EXPECT_EQ(ban.value()->reason, "HACK");
    reopen();
    EXPECT_EQ(db_->check_password_login("TL_bobby", right, "127.0.0.1").value().code, LoginCode::banned);
    now_ += 3599;
    EXPECT_EQ(db_->check_password_login("TL_bobby", right, "127.0.0.1").value().code, LoginCode::banned);
    // This reaches expires_at exactly, and the login succeeds: a ban covers the seconds before its
    // end but not the end itself.
    now_ += 1;
    EXPECT_EQ(db_->check_password_login("TL_bobby", right, "127.0.0.1").value().code, LoginCode::success);

    ASSERT_TRUE(db_->ban_account_for(bob, 1'000'000, "again").ok());
    // Unbanning finds the account whatever the case of the name. An unknown name gives a result of
    // false, while banning an unknown id is an error.
    EXPECT_TRUE(db_->unban_account("tl_BOBBY").value());
    EXPECT_FALSE(db_->active_ban(bob).value());
    EXPECT_FALSE(db_->unban_account("TL_nobody").value());
    EXPECT_FALSE(db_->ban_account_for(424242, 10, "no such account").ok());
    // A huge duration saturates instead of overflowing into the past.
    ASSERT_TRUE(db_->ban_account_for(bob, INT64_MAX, "").ok());
    EXPECT_TRUE(db_->active_ban(bob).value());
}

TEST_F(StorageTest, SlowStepsCanRunOffTheLoop) {
    // Registration in three steps, with the name taken by someone else between the check and the insert.
    RegistrationRequest r{"TL_alice", "secret1", "secret1", "alice@example.org", "127.0.0.1"};
    // A successful check reserves nothing; the name stays free for others until create_account
    // inserts it.
    ASSERT_EQ(db_->check_registration(r).value(), RegistrationStatus::success);
    std::optional<SlowHash> hash;
    // The test thread waits in join, so db_ is never used by two threads at once, and hash is
    // complete when it is read.
    std::thread([&] { hash = make_slow_hash(db_->registration_secret(r), cheapest_hash_cost); }).join();
    ASSERT_TRUE(hash);
    make_account("TL_ALICE", "other@example.org");
    // create_account checks again at the insert, and a name differing only in case is enough to
    // refuse it.
    EXPECT_EQ(db_->create_account(r, *hash).value().status, RegistrationStatus::name_taken);
    r.name = "TL_alicia";
    // The hash made for the old name is passed on purpose. The e-mail is still free because the
    // other account used a different one.
    const auto created = db_->create_account(r, *hash).value();
    ASSERT_EQ(created.status, RegistrationStatus::success);

    // The hash covers the name, so a hash made for "TL_alice" does not log "TL_alicia" in.
    auto start = db_->begin_password_login("TL_alicia", "127.0.0.1").value();
    // begin_password_login either has an answer at once or returns the id and the stored record;
    // with no answer, the caller must verify the record and pass the outcome to
    // finish_password_login.
    ASSERT_FALSE(start.answer);
    EXPECT_EQ(start.id, created.id);
    bool match = true;
    std::thread([&] { match = verify_slow_hash(login_secret(digests("secret1", "TL_alicia")), start.stored); }).join();
    EXPECT_FALSE(match);
    EXPECT_EQ(db_->finish_password_login(start.id, match, "127.0.0.1").value().code, LoginCode::wrong_password);
    EXPECT_TRUE(verify_slow_hash(login_secret(digests("secret1", "TL_alice")), start.stored));
    // finish_password_login goes by the match it is given and does not verify again, so callers
    // must pass the real outcome.
    EXPECT_EQ(db_->finish_password_login(start.id, true, "127.0.0.1").value().code, LoginCode::success);

    // An unknown name has no stored record to verify, so the answer is there after the first step.
    EXPECT_EQ(db_->begin_password_login("TL_nobody", "127.0.0.1").value().answer->code, LoginCode::no_account);
}

// A file that cannot be opened yields an empty string, so a scan built on this must also look for
// something known to be stored.
std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StorageTest, DatabaseHoldsNeitherPasswordNorDigests) {
    const std::string password = "Plain-Pass-Word-77";
    RegistrationRequest r{"TL_alice", password, password, "alice@example.org", "127.0.0.1"};
    ASSERT_EQ(db_->register_account(r).value().status, RegistrationStatus::success);
    const auto d = digests(password, "TL_alice");
    ASSERT_EQ(db_->check_password_login("TL_alice", d, "127.0.0.1").value().code, LoginCode::success);
    // The failed login comes from outside loopback, which the address throttle spares, so the
    // records kept for addresses are part of the scan as well.
    ASSERT_EQ(db_->check_password_login("TL_alice", digests("Wrong-Pass-Word-77", "TL_alice"), "10.0.0.1").value().code,
              LoginCode::wrong_password);

    // The files are read while open and again after the close, because recent rows may be only in
    // the WAL at first and only in the main file later.
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) bytes += read_all(entry.path());
    db_.reset();  // after the close, the WAL has been checkpointed into the main file
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) bytes += read_all(entry.path());
    ASSERT_NE(bytes.find("TL_alice"), std::string::npos);  // the scan does see the stored rows
    // The two partial digests, the first 32 characters of one and everything from character 64 of
    // the other, catch a digest stored cut short.
    for (const std::string& secret : {password, std::string("Wrong-Pass-Word-77"), d.first, d.second,
                                      d.first.substr(0, 32), d.second.substr(64)})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST(PasswordHash, DigestsAreSha512HexOfTheUtf8Bytes) {
    // SHA-512("abc") from FIPS 180-4.
    EXPECT_EQ(sha512_hex("abc"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    const auto d = login_digests("pw", "TL_x", {"S1", "S2"});
    // Only the second digest includes the name: "pw" + "TL_x" + "S2". The same password under
    // another name therefore changes the second digest and leaves the first alone.
    EXPECT_EQ(d.first, sha512_hex("pwS1"));
    EXPECT_EQ(d.second, sha512_hex("pwTL_xS2"));
}

TEST(PasswordHash, SlowHashesOfBothKindsVerifyOnlyTheSameSecret) {
    struct Kind {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        std::optional<SlowHash> (*make)(std::string_view);
    };
    const Kind kinds[] = {
        {"argon2id", [](std::string_view s) { return make_slow_hash(s, cheapest_hash_cost); }},
        {"pbkdf2", [](std::string_view s) { return make_pbkdf2_hash(s, 3); }},
    };
    for (const Kind& k : kinds) {
        auto h = k.make("secret");
        ASSERT_TRUE(h) << k.name;
        EXPECT_TRUE(verify_slow_hash("secret", *h)) << k.name;
        EXPECT_FALSE(verify_slow_hash("secreT", *h)) << k.name;
        EXPECT_FALSE(verify_slow_hash("", *h)) << k.name;
        auto other = k.make("secret");
        // A fresh salt per hash.
        EXPECT_TRUE(other->encoded != h->encoded || other->salt != h->salt) << k.name;
        SlowHash broken = *h;
        // The two kinds keep their hash in different fields: PBKDF2 in hash, with its salt beside
        // it, and Argon2id in the encoded text. One element less must make either fail.
        if (broken.is_pbkdf2()) broken.hash.pop_back();
        else broken.encoded.pop_back();
        EXPECT_FALSE(verify_slow_hash("secret", broken)) << k.name;
    }
    const auto argon = make_slow_hash("secret", cheapest_hash_cost);
    EXPECT_TRUE(argon->encoded.starts_with("$argon2id$v=19$m=8,t=1,p=1$")) << argon->encoded;
    EXPECT_EQ(make_pbkdf2_hash("secret", 3)->salt.size(), slow_hash_salt_bytes);
    // Zero iterations and too little memory give no hash at all, so callers have to test the
    // result before using it.
    EXPECT_FALSE(make_pbkdf2_hash("secret", 0));
    EXPECT_FALSE(make_slow_hash("secret", HashCost{4, 1}));   // below libsodium's least memory
    // Old records and other costs are made again at the next login.
    EXPECT_TRUE(needs_rehash(*make_pbkdf2_hash("secret", 3), cheapest_hash_cost));
    // The record carries its own cost, 8 and 1, and is compared with the cost wanted now; asking
    // for 16 makes it due for a new hash.
    EXPECT_FALSE(needs_rehash(*argon, cheapest_hash_cost));
    EXPECT_TRUE(needs_rehash(*argon, HashCost{16, 1}));
}

// Records of libsodium's crypto_pwhash_argon2id_str (earlier servers made them) verify here, and
// records made here verify with libsodium; broken or foreign records verify nothing.
TEST(PasswordHash, Argon2idRecordsReadTheSameAsLibsodiumsBothWays) {
    // sodium_init returns 1 when the library is already initialised, so anything from 0 up is
    // fine.
    ASSERT_GE(sodium_init(), 0);
    char theirs[crypto_pwhash_argon2id_STRBYTES];
    // libsodium takes memory in bytes and HashCost in KiB: 64 * 1024 here is the same cost as
    // HashCost{64, 2} below, which is why no rehash is due.
    ASSERT_EQ(crypto_pwhash_argon2id_str(theirs, "secret", 6, 2, 64 * 1024), 0);
    SlowHash old;
    old.encoded = theirs;
    EXPECT_TRUE(verify_slow_hash("secret", old)) << theirs;
    EXPECT_FALSE(verify_slow_hash("secreT", old));
    EXPECT_FALSE(needs_rehash(old, HashCost{64, 2}));

    const auto mine = make_slow_hash("secret", HashCost{64, 2});
    ASSERT_TRUE(mine);
    EXPECT_EQ(crypto_pwhash_argon2id_str_verify(mine->encoded.c_str(), "secret", 6), 0) << mine->encoded;
    EXPECT_NE(crypto_pwhash_argon2id_str_verify(mine->encoded.c_str(), "secreT", 6), 0);

    const std::string e = mine->encoded;   // "$argon2id$v=19$m=64,t=2,p=1$<salt>$<hash>"
    const size_t hash_at = e.rfind('$') + 1;
    // Changes the first occurrence only. from must be present in the record, because replace
    // throws when find comes back with npos.
    auto with = [&](std::string_view from, std::string_view to) {
        std::string s = e;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each row spoils one thing: the algorithm name, the version, a parameter out of range,
    // negative or too big for 32 bits, a missing separator, or a hash that is absent, cut short or
    // too long. Verification has to answer false for all of them, the empty record included.
    const std::string broken[] = {
        with("argon2id", "argon2i"), with("v=19", "v=16"), with("p=1", "p=2"), with("t=2", "t=0"),
        with("m=64", "m=4"), with("m=64", "m=99999999999"), with("m=64", "m=-64"), with(",t=", "t="),
        e.substr(0, hash_at - 1), e.substr(0, hash_at + 8), e + "A", e + "$", with("$argon2id$", "argon2id$"),
        e.substr(0, hash_at) + std::string(100, 'A'), "",
    };
    for (const std::string& b : broken) {
        SlowHash h;
        h.encoded = b;
        EXPECT_FALSE(verify_slow_hash("secret", h)) << b;
    }
}

// Every thread hashes in memory of its own: many at once, of two costs, all verify.
TEST(PasswordHash, HashesOnManyThreadsAtOnceAllVerify) {
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Odd threads use 64 KiB and even ones 8, so hashes of different sizes run side by
            // side.
            const HashCost cost{t % 2 ? 64u : 8u, 1};
            for (int i = 0; i < 5; ++i) {
                const std::string secret = "s" + std::to_string(t) + "-" + std::to_string(i);
                const auto h = make_slow_hash(secret, cost);
                // Failures are counted rather than asserted inside the threads; a missing hash, a
                // failed match or a wrong match each leaves the total short.
                if (h && verify_slow_hash(secret, *h) && !verify_slow_hash(secret + "x", *h)) ++good;
            }
        });
    // All threads are joined before good is read, and before it goes out of scope, since they hold
    // a reference to it.
    for (auto& th : threads) th.join();
    // 8 threads with 5 rounds each make 40.
    EXPECT_EQ(good, 40);
}

}  // namespace
}  // namespace server::testing
