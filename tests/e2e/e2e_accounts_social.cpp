// End to end: friends, highscores, achievements and statistics between two clients and
// across logins, with the definitions the server's settings make.
#include "e2e_accounts_helpers.h"
#include "service/orb_social.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e_accounts;

// Settings the test's server starts with, one definition per section. The calls below look up the
// achievement and the statistic by the word before the colon, but the highscore list by its
// number, 3.
const std::string kSocialConfig = std::string(kConfig) +
                                  "[achievements]\n1 = first_planet: Enter a planet\n"
                                  "[statistics]\n2 = blocks: Blocks placed\n"
                                  "[highscores]\n3 = Gems\n";

TEST(E2ESocial, FriendsScoresAchievementsAndStatistics) {
    Server server(kSocialConfig);
    ASSERT_GT(server.port(), 0);
    Client a(server.port()), b(server.port());
    ASSERT_EQ(make_and_login(a, "TL_alice", "secret1"), 0);
    ASSERT_EQ(make_and_login(b, "TL_bobby", "secret1"), 0);

    EXPECT_EQ(service::orb_achievement_count(a.o()), 1) << "definitions are pushed at login";
    EXPECT_EQ(service::orb_achievement_find(a.o(), 0), "first_planet");
    EXPECT_EQ(service::orb_statistic_description(a.o(), "blocks"), "Blocks placed");
    EXPECT_EQ(service::orb_highscore_list_title(a.o(), 3), "Gems");

    int answer = -1;
    const auto s = a.script("on_friend", [&](const service::ScriptCall& c) { answer = c.args.at(0).to_number(); });
    service::orb_friend_send_request(a.o(), "TL_bobby", static_cast<double>(s));
    // Waits for both the callback's answer and the list entry, since index 0 is read right after.
    // The test makes no accepting call for b.
    ASSERT_TRUE(a.run_until([&] { return answer != -1 && service::orb_friend_count(a.o()) == 1; }));
    EXPECT_EQ(answer, 1);
    const double bob = service::orb_friend_get(a.o(), 0).number();
    EXPECT_EQ(service::orb_friend_name(a.o(), bob), "TL_bobby");
    EXPECT_EQ(service::orb_friend_isonline(a.o(), bob), 1);
    service::orb_logout(b.o());
    ASSERT_TRUE(a.run_until([&] { return service::orb_friend_isonline(a.o(), bob) == 0; })) << "offline notice";

    // The score is read only after the count reaches 1, unlike the achievement below, which is
    // expected in the local copy without a wait.
    service::orb_highscore_add(a.o(), 3, 120);
    ASSERT_TRUE(a.run_until([&] { return service::orb_highscore_count(a.o(), 3) == 1; }));
    EXPECT_EQ(service::orb_highscore_name(a.o(), 3, 0), "TL_alice");
    EXPECT_EQ(service::orb_highscore_score(a.o(), 3, 0), rt::Value(120.0));

    // No wait separates these two calls from the logout, so the checks after the next login also
    // show that changes made just before a logout are kept.
    service::orb_achievement_reach(a.o(), "first_planet");
    service::orb_statistic_set(a.o(), "blocks", 42.0);
    EXPECT_EQ(service::orb_achievement_isreached(a.o(), "first_planet"), 1) << "at once in the copy";
    service::orb_logout(a.o());
    // With the copies empty here, what is read after the next login can't be left over from this
    // session.
    EXPECT_EQ(service::orb_achievement_count(a.o()), 0) << "logout empties the copies";
    EXPECT_EQ(service::orb_highscore_count(a.o(), 3), 1) << "highscore lists outlive a logout";
    ASSERT_EQ(login(a, "TL_alice", "secret1"), 0);
    EXPECT_EQ(service::orb_achievement_isreached(a.o(), "first_planet"), 1) << "kept by the server";
    EXPECT_EQ(service::orb_statistic_get(a.o(), "blocks"), 42);
    // b has not logged in again, so the count includes a friend who is offline.
    EXPECT_EQ(service::orb_friend_count(a.o()), 1) << "the friend list is kept too";
    // The list still held its entry at login, so appending would give 2.
    EXPECT_EQ(service::orb_highscore_count(a.o(), 3), 1) << "a new login replaces the entries, never doubles them";
}

} // namespace
