// End to end: registration and login codes through the client library against the real
// server; the game store's operator values are readable inside the login callback; a
// second connection of one account is refused; has-account answers.
#include "e2e_accounts_helpers.h"
#include "service/orb_errors.h"
#include "service/orb_stores.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e_accounts;

TEST(E2EAccounts, RegisterThenLoginWithTheResultCodes) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0) << "the server did not start";

    // An operator sets a value in the restricted section the game reads at login.
    Client mod(server.port());
    ASSERT_EQ(make_and_login(mod, "TL_moderator", "modpass1"), 0);
    // The returned 0 is not taken as proof that the server has the value; the request below
    // settles that.
    EXPECT_EQ(service::orb_ini_game_write(mod.o(), "system", "version", 69.0), 0);
    // A later request answered means the write before it was served.
    service::orb_login_player_has_account(mod.o(), "TL_moderator");
    ASSERT_TRUE(mod.run_until([&] { return service::orb_login_player_has_account(mod.o(), "TL_moderator") != -1; }));

    Client c(server.port());
    EXPECT_EQ(register_account(c, "TL_alice", "secret1"), 1);
    EXPECT_EQ(register_account(c, "TL_alice", "secret1", "other@example.org"), 4) << "name taken";
    EXPECT_EQ(register_account(c, "TL_bobby", "abc"), 7) << "password too short";
    EXPECT_EQ(service::orb_register_error_tostring(c.o(), 7), "Password needs to be at least 6 characters");

    EXPECT_EQ(login(c, "TL_alice", "secret2"), 3);
    EXPECT_EQ(service::orb_login_error_tostring(c.o(), 3), "Wrong password!");
    EXPECT_EQ(c.o().__loggedin, 0);
    // An unknown name with a password gives 2, while a known name with a wrong one gives 3.
    EXPECT_EQ(login(c, "TL_nobody", "secret1"), 2);

    rt::Value seen;
    // -1 is no expected rights value: if the callback never ran, the comparison with 0 below would
    // fail.
    int own_rights = -1;
    // The reads happen inside the callback because the helper returns only after it has run;
    // reading afterwards would not show that store and rights were ready in time.
    const int code = login(c, "TL_alice", "secret1", [&] {
        seen = service::orb_ini_game_read(c.o(), "system", "version");
        own_rights = c.o().__self_admininfo;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, rt::Value(69.0)) << "the game store is filled before the login callback runs";
    EXPECT_EQ(own_rights, 0);
    EXPECT_EQ(service::orb_info_isloggedin(c.o()), 1);
    EXPECT_EQ(c.o().__name, "TL_alice");
    EXPECT_GT(c.o().__player_id, 0);
    EXPECT_EQ(mod.o().__self_admininfo, 1) << "rights from the server's settings";

    // c stays logged in here, which is what makes the correct password fail with 5.
    Client second(server.port());
    EXPECT_EQ(login(second, "TL_alice", "secret1"), 5) << "one account, one connection";
    EXPECT_EQ(service::orb_login_error_tostring(second.o(), 5), "You can't login twice with the same name!");

    // After a logout the account logs in from the other connection.
    service::orb_logout(c.o());
    // No frame runs between the logout and these checks, so orb_logout itself must clear the login
    // state and the player store.
    EXPECT_EQ(c.o().__loggedin, 0);
    EXPECT_EQ(c.o().__player_id, 0);
    EXPECT_TRUE(c.o().__ini_player.empty());
    EXPECT_FALSE(c.o().__ini_game.empty()) << "the game mirror outlives a logout";
    EXPECT_EQ(login(second, "TL_alice", "secret1"), 0);
}

TEST(E2EAccounts, HasAccountIsAskedOnceAndCached) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client c(server.port());
    ASSERT_EQ(register_account(c, "TL_carol", "secret1"), 1);
    // The answer has three states: -1 while pending, 0 for no account, 1 for an account. No frame
    // runs before the second call, so it still sees -1.
    EXPECT_EQ(service::orb_login_player_has_account(c.o(), "TL_carol"), -1);
    EXPECT_EQ(service::orb_login_player_has_account(c.o(), "TL_carol"), -1) << "still pending, not asked twice";
    ASSERT_TRUE(c.run_until([&] { return service::orb_login_player_has_account(c.o(), "TL_carol") != -1; }));
    EXPECT_EQ(service::orb_login_player_has_account(c.o(), "TL_carol"), 1);
    // An empty name gets 0 at once, without a wait for the server.
    EXPECT_EQ(service::orb_login_player_has_account(c.o(), ""), 0);
    // This first call sends the question; the polling below repeats it until the result is no
    // longer -1.
    service::orb_login_player_has_account(c.o(), "TL_dave");
    ASSERT_TRUE(c.run_until([&] { return service::orb_login_player_has_account(c.o(), "TL_dave") != -1; }));
    EXPECT_EQ(service::orb_login_player_has_account(c.o(), "TL_dave"), 0);
}

TEST(E2EAccounts, GuestLoginByNameAlone) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client c(server.port());
    // TL_visitor was never registered. The empty password makes this a guest login with code 0,
    // where an unknown name with a password is refused with 2.
    EXPECT_EQ(login(c, "TL_visitor", ""), 0);
    EXPECT_EQ(c.o().__player_isguest, 1);
    Client d(server.port());
    // Registered but not logged in, so the refusal below cannot be the 5 for a name already in
    // use.
    ASSERT_EQ(register_account(d, "TL_owner", "secret1"), 1);
    EXPECT_EQ(login(d, "TL_owner", ""), 1) << "an account with a password needs it";
}

} // namespace
