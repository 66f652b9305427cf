// End to end: a moderator bans a player, who is kicked, logged out and refused with 7 at
// the next login; a player without rights cannot ban; nothing of a password reaches the
// database or the log.
#include "e2e_accounts_helpers.h"
#include "service/orb_admin.h"
#include "service/orb_errors.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace e2e_accounts;

// Both clients live in one process and move only when their frames run, so each wait has to step
// the client whose message it expects. The server is declared first and so destroyed last, after
// the clients connected to it.
TEST(E2EAdmin, ModeratorBanKicksAndTheNextLoginGetsSeven) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client mod(server.port()), b(server.port());
    // make_and_login passes on the login code, 0 for success. It accepts registration results 1
    // and 4; another result, say 7, comes back as -2007 and fails here.
    ASSERT_EQ(make_and_login(mod, "TL_moderator", "modpass1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);
    std::string kicked_for;
    // The kick reason arrives as the first argument. A kick without arguments leaves kicked_for
    // empty, so the wait below would not end on it.
    b.o().__script_kick = b.script("on_kick", [&](const service::ScriptCall& call) {
        kicked_for = call.args.empty() ? "" : call.args[0].to_string();
    });

    service::orb_admin_ban(mod.o(), b.o().__player_id, "griefing", 3600);
    // Both clients are stepped: the ban leaves through mod and the kick arrives at b.
    ASSERT_TRUE(e2e_support::run_all_until({&mod, &b}, [&] { return !kicked_for.empty(); }));
    EXPECT_EQ(kicked_for, "griefing");
    EXPECT_EQ(b.o().__loggedin, 0) << "a kick logs the client out";
    b.restart();
    EXPECT_EQ(login(b, "TL_bobby", "secret1"), 7);
    EXPECT_EQ(service::orb_login_error_tostring(b.o(), 7),
              "You have been banned from this game! (contact admin/developer for more info)");

    // Given by name in lower case although the account is TL_bobby, so the final login also
    // depends on the name matching regardless of case.
    service::orb_admin_unban(mod.o(), "tl_bobby");
    // The moderator's later request answered: the unban before it was served.
    service::orb_login_player_has_account(mod.o(), "TL_bobby");
    // -1 means no answer yet. Either answer ends the wait, since only the order of the requests
    // matters here.
    ASSERT_TRUE(mod.run_until([&] { return service::orb_login_player_has_account(mod.o(), "TL_bobby") != -1; }));
    b.restart();
    EXPECT_EQ(login(b, "TL_bobby", "secret1"), 0) << "unbanned, the account logs in again";
}

TEST(E2EAdmin, ABanEndsWhenItsTimeIsUp) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client mod(server.port()), b(server.port());
    ASSERT_EQ(make_and_login(mod, "TL_moderator", "modpass1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);
    bool kicked = false;
    b.o().__script_kick = b.script("on_kick", [&](const service::ScriptCall&) { kicked = true; });
    // Two seconds of the service clock: the next second still falls inside it.
    service::orb_admin_ban(mod.o(), b.o().__player_id, "cool down", 2);
    ASSERT_TRUE(e2e_support::run_all_until({&mod, &b}, [&] { return kicked; }));
    b.restart();
    EXPECT_EQ(login(b, "TL_bobby", "secret1"), 7);
    // Starting at 7 lets the loop run. It sleeps 100 ms up to 100 times, at least ten seconds
    // against a two-second ban, and stops at the first code other than 7, which must then be 0.
    int code = 7;
    for (int attempt = 0; attempt < 100 && code == 7; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        code = login(b, "TL_bobby", "secret1");
    }
    EXPECT_EQ(code, 0) << "logged in once the ban ended";
}

TEST(E2EAdmin, APlayerWithoutRightsCannotBanOrKick) {
    Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Client a(server.port()), b(server.port());
    ASSERT_EQ(make_and_login(a, "TL_alice", "secret1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);
    bool a_kicked = false;
    a.o().__script_kick = a.script("on_kick", [&](const service::ScriptCall&) { a_kicked = true; });
    service::orb_admin_ban(b.o(), a.o().__player_id, "no", 3600);
    service::orb_admin_kick(b.o(), a.o().__player_id, "no");
    // B's later request answered: the ban and the kick before it were refused by then.
    service::orb_login_player_has_account(b.o(), "TL_alice");
    ASSERT_TRUE(e2e_support::run_all_until(
        {&a, &b}, [&] { return service::orb_login_player_has_account(b.o(), "TL_alice") != -1; }));
    // A kick already on its way needs frames of a to be noticed; without them the flag could be
    // false merely because nothing was read.
    for (int i = 0; i < 10; ++i) a.frame();
    EXPECT_FALSE(a_kicked);
    EXPECT_EQ(service::orb_info_isloggedin(a.o()), 1);
    // Logging out first makes the next login a fresh one, where a stored ban would answer 7.
    service::orb_logout(a.o());
    EXPECT_EQ(login(a, "TL_alice", "secret1"), 0) << "no ban was stored";
}

TEST(E2EAdmin, NoPasswordInTheDatabaseOrTheLog) {
    const std::string password = "Pl4inT3xt-Pa55word";
    std::string digest;
    {
        Server server(kConfig);   // debug logging on
        ASSERT_GT(server.port(), 0);
        Client c(server.port());
        ASSERT_EQ(register_account(c, "TL_secretive", password), 1);
        // The wrong password contains the right one, so the search below would also find a failed
        // attempt written out in full.
        EXPECT_EQ(login(c, "TL_secretive", password + "x"), 3);
        ASSERT_EQ(login(c, "TL_secretive", password), 0);
        digest = service::XRelay_login_digest1(c.o(), password);
        service::orb_logout(c.o());
        c.frame();
        // Stopped before its files are read, so the search sees what the server left behind.
        server.stop();
        std::string everything = server.log_text();
        // directory_iterator does not descend, so the search covers the direct entries of the data
        // directory.
        for (const auto& f : std::filesystem::directory_iterator(server.data_dir()))
            everything += Server::read_file(f.path());
        // Guards the searches below, which would pass trivially on empty text.
        ASSERT_NE(everything.find("TL_secretive"), std::string::npos) << "the account is there";
        EXPECT_EQ(everything.find(password), std::string::npos) << "the plain password leaked";
        EXPECT_EQ(everything.find(digest), std::string::npos) << "a login digest leaked";
        // The first 32 characters alone would reveal a shortened digest that the full search
        // misses.
        EXPECT_EQ(everything.find(digest.substr(0, 32)), std::string::npos);
    }
}

} // namespace
