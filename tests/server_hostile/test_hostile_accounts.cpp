// The real server's password hashing under a flood and across the move to Argon2id: a
// flood of registrations from one address neither starves another address's login nor
// queues without bound, and an account of an earlier server (PBKDF2) logs in and is
// hashed again with Argon2id.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "hostile_client.h"
#include "server/account_settings.h"
#include "server/settings.h"
#include "server/storage.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;

server::LoginSalts default_salts() {
    std::string problem;
    return server::storage_options_from(server::Settings{}, problem).salts;
}

int status_of(const Client& c, uint8_t id) {
    for (const auto& f : c.seen)
        if (f.id == id && !f.payload.empty()) return f.payload[0] | (f.payload.size() > 1 ? f.payload[1] << 8 : 0);
    return -1;
}

TEST(HostileAccounts, ARegistrationFloodFromOneAddressNeitherStarvesAnotherNorQueuesWithoutBound) {
    e2e_support::Server server;   // the default hash cost
    ASSERT_GT(server.port(), 0);
    const auto salts = default_salts();
    {
        Client honest(server.port(), true, "127.0.0.2");
        honest.send_registration("TL_honest", "secret1");
        ASSERT_GE(honest.wait_for(wire::msg_register, 20s), 0);
        ASSERT_EQ(status_of(honest, wire::msg_register), 1);
    }

    Client honest(server.port(), true, "127.0.0.2");
    constexpr int kFlood = 300;
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < kFlood; ++i) flood.push_back(std::make_unique<Client>(server.port()));
    for (int i = 0; i < kFlood; ++i) flood[i]->send_registration("TL_flood" + std::to_string(i), "secret1");
    honest.send_login("TL_honest", server::login_digests("secret1", "TL_honest", salts));
    ASSERT_GE(honest.wait_for(wire::msg_login, 30s), 0);
    EXPECT_EQ(status_of(honest, wire::msg_login), 1) << "the honest login failed";

    // What the flood had heard when the honest login was answered: a few registrations
    // done, most answered at once as throttled (status 9), none left waiting behind
    // which the honest login had to queue.
    int done = 0, throttled = 0;
    for (auto& c : flood) {
        c->poll();
        const int status = status_of(*c, wire::msg_register);
        done += status == 1;
        throttled += status == 9;
    }
    EXPECT_LT(done, kFlood / 2) << "the honest login waited behind the flood";
    EXPECT_GT(throttled, kFlood / 4) << "the queue took the whole flood";
    std::printf("registrations done before the honest login: %d, throttled: %d of %d\n", done, throttled, kFlood);
    for (auto& c : flood) c->wait_for(wire::msg_register, 20s, 0);
    int answered = 0;
    for (auto& c : flood) answered += status_of(*c, wire::msg_register) > 0;
    EXPECT_EQ(answered, kFlood) << "every registration is answered";
}

TEST(HostileAccounts, AnOldPbkdf2AccountLogsInAndIsHashedAgainWithArgon2id) {
    e2e_support::Server server;
    ASSERT_GT(server.port(), 0);
    server.kill();
    {
        // The account as an earlier server stored it.
        server::StorageOptions o;
        std::string problem;
        o = server::storage_options_from(server::Settings{}, problem);
        auto db = server::Storage::open(server.data_dir(), o);
        ASSERT_TRUE(db.ok());
        server::RegistrationRequest r{"TL_veteran", "secret1", "secret1", "veteran@example.org", "127.0.0.1"};
        auto old = server::make_pbkdf2_hash(db.value()->registration_secret(r), 1000);
        ASSERT_TRUE(old);
        ASSERT_EQ(db.value()->create_account(r, *old).value().status, server::RegistrationStatus::success);
    }
    auto stored = [&] {
        std::string encoded = "?";
        bool pbkdf2 = true;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2((server.data_dir() / "planets.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT pw_encoded, pw_hash IS NOT NULL FROM accounts WHERE name = 'TL_veteran'",
                                   -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                const auto* t = sqlite3_column_text(st, 0);
                encoded = t ? reinterpret_cast<const char*>(t) : "";
                pbkdf2 = sqlite3_column_int(st, 1) != 0;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return std::make_pair(encoded, pbkdf2);
    };
    ASSERT_EQ(stored(), std::make_pair(std::string(), true));

    const auto salts = default_salts();
    for (const char* password : {"wrong-one", "secret1", "secret1"}) {
        ASSERT_TRUE(server.start());
        {
            Client c(server.port());
            c.send_login("TL_veteran", server::login_digests(password, "TL_veteran", salts));
            ASSERT_GE(c.wait_for(wire::msg_login, 20s), 0);
            const bool right = std::string(password) == "secret1";
            EXPECT_EQ(status_of(c, wire::msg_login), right ? 1 : 3 << 8) << password;
        }
        EXPECT_EQ(server.terminate(), 0);
        const auto [encoded, pbkdf2] = stored();
        if (std::string(password) == "wrong-one") {
            EXPECT_TRUE(pbkdf2) << "a failed login replaced the hash";
        } else {
            EXPECT_TRUE(encoded.starts_with("$argon2id$v=19$m=19456,t=2,p=1$")) << encoded;
            EXPECT_FALSE(pbkdf2) << "the old hash is kept beside the new one";
        }
    }
}

} // namespace
