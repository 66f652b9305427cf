// Friends, achievements, statistics and highscores.
#include "storage_fixture.h"

namespace server::testing {
namespace {

TEST_F(StorageTest, FriendsInTheOrderAdded) {
    const auto alice = make_account("TL_alice");
    const auto bob = make_account("TL_bobby");
    const auto carol = make_account("TL_carol");
    struct Row {
        std::string name;
        FriendAddStatus expected;
    };
    // Carol is added before bob although her account is made later, which tells the order of
    // adding apart from the order of account creation. The second spelling of bob shows that names
    // match regardless of case.
    const Row rows[] = {
        {"TL_carol", FriendAddStatus::added},
        {"tl_BOBBY", FriendAddStatus::added},
        {"TL_carol", FriendAddStatus::already_friends},
        {"TL_alice", FriendAddStatus::self},
        {"TL_nobody", FriendAddStatus::no_such_account},
    };
    // Refusals come back as status values inside a successful result, so value() is usable on each
    // row.
    for (const auto& r : rows) EXPECT_EQ(db_->add_friend(alice, r.name).value(), r.expected) << r.name;
    reopen();
    auto list = db_->friends_of(alice).value();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, carol);
    EXPECT_EQ(list[1].id, bob);
    // The list gives the account's own spelling, not the one typed when adding.
    EXPECT_EQ(list[1].name, "TL_bobby");
    EXPECT_TRUE(db_->friends_of(bob).value().empty());  // one-way
    EXPECT_TRUE(db_->remove_friend(alice, carol).value());
    EXPECT_EQ(db_->friends_of(alice).value().size(), 1u);
}

TEST_F(StorageTest, AchievementsAndStatistics) {
    const auto alice = make_account("TL_alice");
    // Id 3 is defined before id 1, yet first_login must come first in the list read below, so
    // definition order is not what is returned.
    ASSERT_TRUE(db_->define_achievement({3, "first_planet", "Make a planet"}).ok());
    ASSERT_TRUE(db_->define_achievement({1, "first_login", "Log in"}).ok());
    ASSERT_TRUE(db_->define_statistic({2, "blocks", "Blocks placed"}).ok());
    // A short name belongs to one id. This is an error result, and the count of two definitions
    // below confirms that id 9 was not kept.
    EXPECT_FALSE(db_->define_achievement({9, "first_login", "same short name, other id"}).ok());

    EXPECT_TRUE(db_->reach_achievement(alice, 3).value());
    EXPECT_TRUE(db_->reach_achievement(alice, 3).value());  // twice is once
    // An unknown id is a successful call that returns false, unlike the clashing definition above,
    // which is an error.
    EXPECT_FALSE(db_->reach_achievement(alice, 77).value());
    EXPECT_TRUE(db_->set_statistic(alice, 2, 10).value());
    // Setting replaces the earlier value and does not add to it: 10 then 12.5 reads back as 12.5,
    // not 22.5.
    EXPECT_TRUE(db_->set_statistic(alice, 2, 12.5).value());
    EXPECT_FALSE(db_->set_statistic(alice, 5, 1).value());
    reopen();
    const auto defs = db_->achievement_definitions().value();
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].short_name, "first_login");
    EXPECT_EQ(db_->reached_achievements(alice).value(), std::vector<std::uint32_t>{3});
    const auto stats = db_->statistics_of(alice).value();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].value, 12.5);
}

TEST_F(StorageTest, HighscoresBestFirstWithReplace) {
    const auto alice = make_account("TL_alice");
    const auto bob = make_account("TL_bobby");
    ASSERT_TRUE(db_->define_highscore_list({4, "Gems"}).ok());
    EXPECT_TRUE(db_->add_highscore(4, alice, "TL_alice", 10, false).value());
    EXPECT_TRUE(db_->add_highscore(4, alice, "TL_alice", 30, false).value());
    EXPECT_TRUE(db_->add_highscore(4, bob, "TL_bobby", 20, false).value());
    // Player id 0 is accepted for a score without an account.
    EXPECT_TRUE(db_->add_highscore(4, 0, "guest", 25, false).value());
    EXPECT_FALSE(db_->add_highscore(5, alice, "TL_alice", 1, false).value());  // undefined list
    // The cast to int drops any fraction, so the helper suits whole scores only.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : db_->highscores(4, 10).value()) out.push_back(e.name + ":" + std::to_string(int(e.score)));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"TL_alice:30", "guest:25", "TL_bobby:20", "TL_alice:10"}));
    // With replace set, the new score takes over even when it is worse: 30 and 10 go and 5 stays,
    // while the other players' entries are untouched.
    EXPECT_TRUE(db_->add_highscore(4, alice, "TL_alice", 5, true).value());  // replaces both of alice's
    reopen();
    EXPECT_EQ(names(), (std::vector<std::string>{"guest:25", "TL_bobby:20", "TL_alice:5"}));
    // The second argument limits how many entries are returned, counted from the best.
    EXPECT_EQ(db_->highscores(4, 1).value().size(), 1u);
    EXPECT_EQ(db_->highscore_lists().value().at(0).title, "Gems");
}

TEST_F(StorageTest, ListsThatClientsGrowAreCapped) {
    // Small limits let a few calls reach each cap; reopening is what applies them.
    StorageOptions o = options();
    o.limits.max_friends = 2;
    o.limits.highscore_entries_kept = 3;
    o.limits.max_globals = 2;
    reopen_with(o);
    const auto alice = make_account("TL_alice");
    make_account("TL_bobby");
    make_account("TL_carol");
    make_account("TL_david");
    EXPECT_EQ(db_->add_friend(alice, "TL_bobby").value(), FriendAddStatus::added);
    EXPECT_EQ(db_->add_friend(alice, "TL_carol").value(), FriendAddStatus::added);
    EXPECT_EQ(db_->add_friend(alice, "TL_david").value(), FriendAddStatus::list_full);
    // On a full list an existing friend is still reported as already_friends, so that check has to
    // win over list_full.
    EXPECT_EQ(db_->add_friend(alice, "TL_carol").value(), FriendAddStatus::already_friends);

    ASSERT_TRUE(db_->define_highscore_list({1, "Guests"}).ok());
    // Each add returns true, even for scores that do not last: of 5, 1, 9, 3, 7 the lowest two, 1
    // and 3, are dropped.
    for (int score : {5, 1, 9, 3, 7}) ASSERT_TRUE(db_->add_highscore(1, 0, "guest", score, false).value());
    std::vector<double> kept;
    // Asking for 100 entries shows that the cap of 3 comes from what is kept, not from the
    // request.
    for (const auto& e : db_->highscores(1, 100).value()) kept.push_back(e.score);
    EXPECT_EQ(kept, (std::vector<double>{9, 7, 5}));

    EXPECT_EQ(db_->global_set("a", StoreValue(1.0)).value(), StoreWriteStatus::written);
    EXPECT_EQ(db_->global_set("b", StoreValue(1.0)).value(), StoreWriteStatus::written);
    EXPECT_EQ(db_->global_set("c", StoreValue(1.0)).value(), StoreWriteStatus::over_limit);
    // A name already present can still be written at the cap, even with a value of another kind;
    // only new names are refused.
    EXPECT_EQ(db_->global_set("a", StoreValue("changed")).value(), StoreWriteStatus::written);
}

}  // namespace
}  // namespace server::testing
