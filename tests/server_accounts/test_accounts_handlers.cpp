// The account, store, global, social and admin families of the server over raw wire
// connections and a real database: registration and login codes, the login push order,
// the write policy with its corrections, relays, kick and ban.
#include "accounts_fixture.h"

#include <algorithm>

namespace {

using namespace accounts_test;

constexpr const char* kPassword = "hunter22";

void make_account(Server& s, const std::string& name, const std::string& password = kPassword) {
    Client c(s);
    c.register_account(name, password, password, name + "@example.org");
    ASSERT_EQ(c.register_answer(), 1) << name;
}

struct RegistrationCase {
    const char* what;
    std::string name, password, again, email;
    int status;
};

TEST(Registration, AnswersEachStatusCode) {
    Server s;
    make_account(s, "TL_alice");
    const std::vector<RegistrationCase> cases = {
        {"new account", "TL_bobby", "secret1", "secret1", "bobby@example.org", 1},
        {"passwords differ", "TL_carol", "secret1", "secret2", "carol@example.org", 2},
        {"bad e-mail", "TL_carol", "secret1", "secret1", "carol-at-example", 3},
        {"name taken", "TL_alice", "secret1", "secret1", "other@example.org", 4},
        {"name taken in other case", "tl_ALICE", "secret1", "secret1", "other@example.org", 4},
        {"e-mail taken", "TL_carol", "secret1", "secret1", "TL_alice@example.org", 5},
        {"name too short", "TL_ab", "secret1", "secret1", "ab@example.org", 6},
        {"password too short", "TL_carol", "abc", "abc", "carol@example.org", 7},
        {"bad characters", "TL_car ol", "secret1", "secret1", "carol@example.org", 8},
    };
    for (const auto& c : cases) {
        Client client(s);
        client.register_account(c.name, c.password, c.again, c.email);
        EXPECT_EQ(client.register_answer(), c.status) << c.what;
    }
}

TEST(Registration, LimitsAccountsPerAddressButNotLoopback) {
    server::Settings settings;
    settings.max_accounts_per_address = 2;
    Server s(settings);
    for (int i = 0; i < 3; ++i) {
        Client c(s, "10.1.2.3");
        c.register_account("TL_user" + std::to_string(i), "secret1", "secret1", std::to_string(i) + "@example.org");
        EXPECT_EQ(c.register_answer(), i < 2 ? 1 : 9) << i;
    }
    for (int i = 0; i < 3; ++i) {
        Client c(s, "127.0.0.1");
        c.register_account("TL_local" + std::to_string(i), "secret1", "secret1", std::to_string(i) + "@local.org");
        EXPECT_EQ(c.register_answer(), 1) << "loopback is exempt " << i;
    }
}

TEST(Login, AnswersTheLoginCodes) {
    Server s;
    make_account(s, "TL_alice");
    struct Case {
        const char* what;
        std::string name, password;
        int answer;
    };
    const std::vector<Case> cases = {
        {"right password", "TL_alice", kPassword, 1},
        {"wrong password", "TL_alice", "hunter23", 103},
        {"unknown account", "TL_nobody", kPassword, 102},
        {"name in other case is another name", "tl_alice", kPassword, 102},
    };
    for (const auto& c : cases) {
        Client client(s);
        client.login_password(c.name, c.password);
        EXPECT_EQ(client.login_answer(), c.answer) << c.what;
    }
    Client guest(s);
    guest.login_guest("TL_alice");
    EXPECT_EQ(guest.login_answer(), 101) << "an account with a password needs it";
}

TEST(Login, PushesEverythingInOrderBeforeTheResult) {
    Server s;
    make_account(s, "TL_alice");
    ASSERT_TRUE(s.storage->store_set(0, "system>motd", std::string("hello")).ok());
    ASSERT_TRUE(s.storage->global_set("season", 3.0).ok());
    ASSERT_TRUE(s.storage->define_achievement({7, "first", "First steps"}).ok());
    ASSERT_TRUE(s.storage->define_statistic({9, "blocks", "Blocks placed"}).ok());
    ASSERT_TRUE(s.storage->define_highscore_list({1, "Gems"}).ok());
    {
        Client a(s);
        a.login_password("TL_alice", kPassword);
        ASSERT_EQ(a.login_answer(), 1);
        a.store_write(wire::msg_ini_player_value, "status>gems", wire::CompactValue::of(12));
        a.messages();
    }
    Client a(s);
    a.login_password("TL_alice", kPassword);
    ASSERT_FALSE(a.link.writes.empty());
    {
        Bytes first = a.link.writes.front();
        const auto in_first_write = server_test::take_frames(first);
        EXPECT_TRUE(std::any_of(in_first_write.begin(), in_first_write.end(),
                                [](const Frame& f) { return f.id == wire::msg_login; }))
            << "the push and the result leave in one write";
    }
    const auto got = a.messages();
    std::vector<uint8_t> ids;
    for (const auto& f : got) ids.push_back(f.id);
    const std::vector<uint8_t> expected = {24, 131, 49, 35, 56, 25, 14, 12, 6, 40, 54, 42, 44, 2};
    ASSERT_EQ(ids, expected);
    wire::Reader id(got[0].payload);
    EXPECT_GT(id.player_id(), 0);
    wire::Reader name(got[1].payload);
    EXPECT_EQ(name.string(), "TL_alice");
    EXPECT_EQ(got[2].payload, Bytes{0}) << "rights are sent, 0 included";
    wire::Reader limits(got[3].payload);
    (void)limits.s32();
    (void)limits.s32();
    EXPECT_EQ(limits.u32(), 2u) << "the second login of the account";
    EXPECT_EQ(a.entry(got[6], wire::var_kind_ini_game).name, "system>motd");
    const auto gems = a.entry(got[7], wire::var_kind_ini_player);
    EXPECT_EQ(gems.name, "status>gems");
    EXPECT_EQ(gems.value, wire::CompactValue::of(12));
    EXPECT_EQ(a.entry(got[8], wire::var_kind_global).value, wire::CompactValue::of(3));
    EXPECT_EQ(got.back().payload, Bytes{1});
}

TEST(Login, SecondConnectionGetsFiveAndAnotherLoginOnTheSameGetsSix) {
    Server s;
    make_account(s, "TL_alice");
    Client a(s), b(s);
    a.login_password("TL_alice", kPassword);
    ASSERT_EQ(a.login_answer(), 1);
    b.login_password("TL_alice", kPassword);
    EXPECT_EQ(b.login_answer(), 105);
    a.login_password("TL_alice", kPassword);
    EXPECT_EQ(a.login_answer(), 106);
    // After a logout the account is free again, on either connection.
    a.logout();
    b.login_password("TL_alice", kPassword);
    EXPECT_EQ(b.login_answer(), 1);
}

TEST(Login, GuestsGetIdsNeverReusedAndNoGuestNameTwice) {
    Server s;
    Client a(s), b(s), c(s);
    a.login_guest("TL_visitor");
    ASSERT_EQ(a.login_answer(), 1);
    b.login_guest("TL_visitor");
    EXPECT_EQ(b.login_answer(), 105);
    c.login_guest("TL_other");
    auto got = c.messages();
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const Frame& f) { return f.id == wire::msg_self_guest; }));
    EXPECT_NE(a.conn->player_id, c.conn->player_id);
}

TEST(Login, FailedPasswordsLockTheAccountForTenMinutes) {
    Server s;
    make_account(s, "TL_alice");
    Client c(s);
    for (int i = 0; i < 5; ++i) {
        c.login_password("TL_alice", "wrongpass");
        EXPECT_EQ(c.login_answer(), 103);
    }
    c.login_password("TL_alice", kPassword);
    EXPECT_EQ(c.login_answer(), 103) << "locked out even with the right password";
    s.now += 601;
    c.login_password("TL_alice", kPassword);
    EXPECT_EQ(c.login_answer(), 1);
}

TEST(HasAccount, AnswersExactNamesAndIsRateLimited) {
    Server s;
    make_account(s, "TL_alice");
    Client c(s);
    auto ask = [&](const std::string& name) {
        wire::Writer w;
        w.string(name);
        c.send(wire::msg_has_account, w);
        std::optional<int> answer;
        for (const auto& f : c.messages()) {
            wire::Reader r(f.payload);
            EXPECT_EQ(r.string(), name);
            answer = r.s32();
        }
        return answer;
    };
    EXPECT_EQ(ask("TL_alice"), 1);
    EXPECT_EQ(ask("tl_alice"), 0);
    EXPECT_EQ(ask("TL_bob"), 0);
    int answered = 3;
    for (int i = 0; i < 100; ++i) answered += ask("TL_x" + std::to_string(i)).has_value() ? 1 : 0;
    EXPECT_LT(answered, 50) << "a flood of questions is not all answered";
    s.now += 10;
    EXPECT_TRUE(ask("TL_alice").has_value()) << "answers again after a while";
}

struct Two {
    Server s;
    Client a{s}, b{s};
    explicit Two(server::Settings settings = {}) : s(std::move(settings)) {}
    void login_both() {
        make_account(s, "TL_alice");
        make_account(s, "TL_bobby");
        a.login_password("TL_alice", kPassword);
        b.login_password("TL_bobby", kPassword);
        ASSERT_EQ(a.login_answer(), 1);
        ASSERT_EQ(b.login_answer(), 1);
    }
};

server::Settings with_moderator() {
    server::Settings settings;
    settings.rights = {{"tl_alice", 1}};
    return settings;
}

TEST(Stores, GameStoreWritesReachOthersNeverTheWriter) {
    Two t;
    t.login_both();
    t.b.store_write(wire::msg_ini_game_value, "planet>owner", wire::CompactValue::of(std::string("bob")));
    EXPECT_TRUE(t.b.messages().empty()) << "no echo";
    auto got = t.a.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, wire::msg_ini_game_value);
    EXPECT_EQ(t.a.entry(got[0], wire::var_kind_ini_game).value, wire::CompactValue::of(std::string("bob")));
    t.b.store_delete(wire::msg_ini_game_delete, "planet>owner");
    got = t.a.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, wire::msg_ini_game_delete);
    auto stored = t.s.storage->store_get(0, "planet>owner");
    ASSERT_TRUE(stored.ok());
    EXPECT_FALSE(stored.value().has_value());
}

TEST(Stores, PlayerStoreIsPrivateAndKeepsItsKind) {
    Two t;
    t.login_both();
    t.b.store_write(wire::msg_ini_player_value, "status>level", wire::CompactValue::of(std::string("5")));
    t.b.store_write(wire::msg_ini_player_value, "status>gems", wire::CompactValue::of(250));
    EXPECT_TRUE(t.a.messages().empty());
    EXPECT_TRUE(t.b.messages().empty());
    auto level = t.s.storage->store_get(t.b.conn->player_id, "status>level");
    ASSERT_TRUE(level.ok() && level.value());
    EXPECT_EQ(*level.value(), server::StoreValue(std::string("5")));
    auto gems = t.s.storage->store_get(t.b.conn->player_id, "status>gems");
    EXPECT_EQ(*gems.value(), server::StoreValue(250.0));
}

TEST(Stores, RestrictedSectionsNeedRightsAndTheWriterIsCorrected) {
    Two t(with_moderator());
    t.login_both();
    t.a.store_write(wire::msg_ini_game_value, "system>version", wire::CompactValue::of(69));
    EXPECT_EQ(t.b.messages().size(), 1u) << "a moderator's write goes through";
    struct Case {
        const char* what;
        std::string key;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"system by a player", "system>version", false},
        {"Locked by a player", "Locked>earth", false},
        {"someone else's ban record", "qk5m3tzv9pbxn4c>tl_alice", false},
        {"own ban record", "qk5m3tzv9pbxn4c>tl_bobby", true},
        {"own ban record without the prefix", "qk5m3tzv9pbxn4c>bobby", true},
        {"an open section", "planet>earth", true},
    };
    for (const auto& c : cases) {
        t.b.store_write(wire::msg_ini_game_value, c.key, wire::CompactValue::of(1));
        const auto to_writer = t.b.messages();
        const auto to_other = t.a.messages();
        if (c.allowed) {
            EXPECT_TRUE(to_writer.empty()) << c.what;
            EXPECT_EQ(to_other.size(), 1u) << c.what;
            continue;
        }
        EXPECT_TRUE(to_other.empty()) << c.what;
        ASSERT_EQ(to_writer.size(), 1u) << c.what << ": the writer's mirror is put right";
        auto stored = t.s.storage->store_get(0, c.key);
        if (stored.value()) {
            EXPECT_EQ(to_writer[0].id, wire::msg_ini_game_value) << c.what;
            EXPECT_EQ(t.b.entry(to_writer[0], wire::var_kind_ini_game).value, wire::CompactValue::of(69)) << c.what;
        } else {
            EXPECT_EQ(to_writer[0].id, wire::msg_ini_game_delete) << c.what;
        }
    }
    t.b.store_delete(wire::msg_ini_game_delete, "system>version");
    ASSERT_EQ(t.b.messages().size(), 1u) << "a refused delete pushes the value back";
    EXPECT_TRUE(t.s.storage->store_get(0, "system>version").value().has_value());
}

TEST(Stores, WritesOverTheLimitAreRefusedAndCorrected) {
    server::Settings settings;
    settings.player_store_limit = 20;
    Two t(settings);
    t.login_both();
    t.b.store_write(wire::msg_ini_player_value, "a>1234567890", wire::CompactValue::of(1));
    EXPECT_TRUE(t.b.messages().empty());
    t.b.store_write(wire::msg_ini_player_value, "b>1234567890", wire::CompactValue::of(2));
    const auto got = t.b.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, wire::msg_ini_player_delete) << "the refused key never was: the mirror drops it";
}

TEST(Stores, NothingBeforeLogin) {
    Server s;
    Client c(s);
    c.store_write(wire::msg_ini_game_value, "planet>x", wire::CompactValue::of(1));
    EXPECT_FALSE(s.storage->store_get(0, "planet>x").value().has_value());
}

TEST(Globals, RelayedToOthersAndPushedAtLogin) {
    Two t;
    t.login_both();
    wire::Writer w;
    wire::write_variable_inline(w, "weather", wire::CompactValue::of(std::string("rain")));
    t.a.send(wire::msg_global_variable, w);
    EXPECT_TRUE(t.a.messages().empty());
    auto got = t.b.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(t.b.entry(got[0], wire::var_kind_global).name, "weather");
    Client c(t.s);
    c.login_guest("TL_late");
    bool pushed = false;
    for (const auto& f : c.messages())
        if (f.id == wire::msg_global_variable)
            pushed = c.entry(f, wire::var_kind_global).value == wire::CompactValue::of(std::string("rain"));
    EXPECT_TRUE(pushed);
}

TEST(Admin, ModeratorBanKicksLogsOutAndLoginsGetSevenUntilTheBanEnds) {
    Two t(with_moderator());
    t.login_both();
    const int64_t bob = t.b.conn->player_id;
    wire::Writer w;
    t.a.write_player(w, bob);
    w.string("griefing");
    w.s32(3600);
    t.a.send(wire::msg_ban, w);
    const auto got = t.b.messages();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().id, wire::msg_disconnect);
    wire::Reader r(got.back().payload);
    EXPECT_EQ(r.u8(), server::kick_status_banned);
    EXPECT_EQ(r.string(), "griefing");
    EXPECT_TRUE(t.b.conn->is_closed());
    EXPECT_EQ(t.s.hub->find_player(bob), nullptr);

    Client again(t.s);
    again.login_password("TL_bobby", kPassword);
    EXPECT_EQ(again.login_answer(), 107);
    t.s.now += 3601;
    again.login_password("TL_bobby", kPassword);
    EXPECT_EQ(again.login_answer(), 1);
}

TEST(Admin, PlayersWithoutRightsCannotKickBanOrUnban) {
    Two t(with_moderator());
    t.login_both();
    const int64_t alice = t.a.conn->player_id;
    wire::Writer ban;
    t.b.write_player(ban, alice);
    ban.string("no");
    ban.s32(3600);
    t.b.send(wire::msg_ban, ban);
    wire::Writer kick;
    t.b.write_player(kick, alice);
    kick.string("no");
    t.b.send(wire::msg_kick, kick);
    EXPECT_TRUE(t.a.conn->is_open());
    EXPECT_FALSE(t.s.storage->active_ban(alice).value().has_value());

    ASSERT_TRUE(t.s.storage->ban_account_for(alice, 100, "test").ok());
    wire::Writer unban;
    unban.string("TL_alice");
    t.b.send(wire::msg_unban, unban);
    EXPECT_TRUE(t.s.storage->active_ban(alice).value().has_value()) << "a player cannot unban";
    t.a.send(wire::msg_unban, unban);
    EXPECT_FALSE(t.s.storage->active_ban(alice).value().has_value()) << "a moderator can";
}

TEST(Admin, AnyoneMayBanThemselves) {
    Two t;
    t.login_both();
    const int64_t bob = t.b.conn->player_id;
    wire::Writer w;
    t.b.write_player(w, bob);
    w.string("tampering");
    w.s32(60);
    t.b.send(wire::msg_ban, w);
    EXPECT_TRUE(t.b.conn->is_closed());
    EXPECT_TRUE(t.s.storage->active_ban(bob).value().has_value());
}

TEST(Social, FriendRequestsAndOnlineNotices) {
    Two t;
    t.login_both();
    wire::Writer w;
    w.string("TL_bobby");
    t.a.send(wire::msg_friend_request, w);
    auto got = t.a.messages();
    std::vector<uint8_t> ids;
    for (const auto& f : got) ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<uint8_t>{58, 46, 47}));
    EXPECT_EQ(got[0].payload, Bytes{1});
    t.a.send(wire::msg_friend_request, w);
    EXPECT_EQ(t.a.messages().at(0).payload, Bytes{2}) << "already friends";

    t.b.logout();
    got = t.a.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, wire::msg_friend_offline);
    t.b.login_password("TL_bobby", kPassword);
    ASSERT_EQ(t.b.login_answer(), 1);
    got = t.a.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, wire::msg_friend_online);
}

TEST(Social, HighscoresAreRepushedBestFirst) {
    Two t;
    ASSERT_TRUE(t.s.storage->define_highscore_list({3, "Depth"}).ok());
    t.login_both();
    auto score = [](Client& c, double v, uint8_t replace) {
        wire::Writer w;
        w.s32(3);
        w.f64(v);
        w.u8(replace);
        c.send(wire::msg_highscore_entry, w);
    };
    score(t.a, 10, 0);
    score(t.b, 30, 0);
    t.a.messages();
    t.b.messages();
    score(t.a, 20, 1);
    const auto got = t.b.messages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, wire::msg_highscore_clear);
    wire::Reader first(got[1].payload);
    EXPECT_EQ(first.u32(), 3u);
    EXPECT_EQ(first.string(), "TL_bobby");
    EXPECT_EQ(first.f64(), 30);
    wire::Reader second(got[2].payload);
    (void)second.u32();
    EXPECT_EQ(second.string(), "TL_alice");
    EXPECT_EQ(second.f64(), 20) << "replace dropped the earlier 10";
}

TEST(Teams, ScoresGoToTheSessionTheSenderIncluded) {
    Two t;
    t.login_both();
    Client c(t.s);
    c.login_guest("TL_outsider");
    ASSERT_EQ(c.login_answer(), 1);
    for (Client* m : {&t.a, &t.b}) {
        wire::Writer create;
        create.u8(1);
        create.string("earth");
        m->send(wire::msg_session, create);
    }
    wire::Writer w;
    w.u8(1);
    w.f32(12.5f);
    t.a.send(wire::msg_team_score, w);
    for (Client* m : {&t.a, &t.b}) {
        const auto got = m->messages();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, wire::msg_team_score);
        wire::Reader r(got[0].payload);
        EXPECT_EQ(r.u8(), 1);
        EXPECT_EQ(r.f32(), 12.5f);
    }
    EXPECT_TRUE(c.messages().empty()) << "another session hears nothing";
}

TEST(Settings, AccountsAndRightsSectionsAreRead) {
    server::Settings s;
    const auto problems = server::parse_settings(
        "[accounts]\nsalt1 = YWJj\nsalt2 = xyz\nhash_memory_kib = 64\nhash_passes = 3\nhash_iterations = 1000\nrestricted_sections = system, Locked\n"
        "[rights]\nTL_Mod = 2\n",
        s);
    EXPECT_TRUE(problems.empty());
    std::string problem;
    const auto o = server::storage_options_from(s, problem);
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(o.salts.first, "abc");
    EXPECT_EQ(o.salts.second, "xyz");
    EXPECT_EQ(o.hash_cost.memory_kib, 64u);
    EXPECT_EQ(o.hash_cost.passes, 3u);
    EXPECT_EQ(server::account_rights(s, "tl_mod"), 2);
    EXPECT_EQ(server::account_rights(s, "TL_other"), 0);
    EXPECT_EQ(server::store_policy_from(s).restricted_sections, (std::vector<std::string>{"system", "Locked"}));
    server::Settings social;
    EXPECT_TRUE(server::parse_settings("[achievements]\n1 = first: First steps\n[statistics]\n2 = blocks: Blocks\n"
                                       "[highscores]\n3 = Gems\n",
                                       social)
                    .empty());
    Server with(social);
    EXPECT_EQ(server::define_social_lists(social, *with.storage), "");
    EXPECT_EQ(with.storage->achievement_definitions().value().at(0).short_name, "first");
    EXPECT_EQ(with.storage->statistic_definitions().value().at(0).text, "Blocks");
    EXPECT_EQ(with.storage->highscore_lists().value().at(0).title, "Gems");
    server::Settings bad_definition;
    EXPECT_FALSE(server::parse_settings("[achievements]\n1 = no colon\n", bad_definition).empty());
    server::Settings bad;
    (void)server::parse_settings("[accounts]\nsalt1 = not base64!\n", bad);
    server::storage_options_from(bad, problem);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(server::decode_base64(wire::default_login_salt1_base64).value().size(), 67u);
}

} // namespace
