// The client's account, store, global, social and team operations against a scripted
// socket: what each operation sends, what it changes locally, its guards and texts.
#include "../service/orb_fixture.h"
#include "service/orb_accounts.h"
#include "service/orb_admin.h"
#include "service/orb_globals.h"
#include "service/orb_logout.h"
#include "service/orb_social.h"
#include "service/orb_stores.h"
#include "service/xrelay_dispatch.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <gtest/gtest.h>

namespace {

using orbtest::OrbFixture;

// One frame taken from the sent bytes. The payload is a copy because take() clears the socket's
// buffer before it returns, which would leave a view dangling.
struct Sent {
    uint8_t id;
    std::vector<uint8_t> payload;
};

// A configured client whose connection stands.
struct Connected : OrbFixture {
    Connected() {
        configure();
        receive(orbtest::frame(wire::msg_connect));
        // Configuring queues frames of its own. Taking them here and dropping the result lets each
        // test's first take() show just what the test caused.
        take();
    }
    // Frames sent since the last call (the send buffer is flushed first); cache
    // definitions are left out.
    std::vector<Sent> take() {
        service::XRelay_flush(*orb);
        std::vector<Sent> out;
        size_t pos = 0;
        auto& bytes = sockets->sent;
        for (;;) {
            wire::FrameView f;
            // The span points into the socket's buffer, so it is rebuilt in each round from the
            // current position and must not be used after the clear below.
            const std::span<const uint8_t> rest(bytes.data() + pos, bytes.size() - pos);
            // This is the loop's only exit. It is reached when the remaining bytes, possibly none,
            // no longer start with a complete frame.
            if (wire::peek_frame(rest, 1u << 21, f) != wire::FrameStatus::complete) break;
            if (!wire::is_name_cache(f.id) && f.id != wire::msg_player_cache && f.id != wire::msg_version)
                out.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
            // The position moves by the whole frame, header included, and does so for the frames
            // left out above as well. Otherwise the loop would read the same definition forever.
            pos += f.total;
        }
        // Clearing the buffer is what makes the next call start at its own first frame, since the
        // position always begins at 0.
        bytes.clear();
        return out;
    }
    service::Orb& o() { return *orb; }
};

// The order of sending is kept, so comparing the result with a list checks the sequence as well as
// the kinds of messages.
std::vector<uint8_t> ids(const std::vector<Sent>& s) {
    std::vector<uint8_t> out;
    for (const auto& m : s) out.push_back(m.id);
    return out;
}

TEST(ClientStores, AWriteSendsOnlyANewOrChangedValue) {
    struct Case {
        const char* what;
        std::vector<rt::Value> values;
        size_t messages;
    };
    // Comparison covers type and exact text. 5.0 followed by "5" sends twice because a number
    // differs from a text, and "A" followed by "a" sends twice because case counts. The single
    // zero must still go out: a key that was never written does not count as holding 0.
    const std::vector<Case> cases = {
        {"the same number twice", {5.0, 5.0}, 1},
        {"a number, then the same as text", {5.0, "5"}, 2},
        {"texts differing in case", {"A", "a"}, 2},
        {"zero", {0.0}, 1},
    };
    for (bool game : {true, false}) {
        for (const auto& c : cases) {
            Connected f;
            for (const auto& v : c.values) {
                if (game) service::orb_ini_game_write(f.o(), "s", "k", v);
                else service::orb_ini_player_write(f.o(), "s", "k", v);
            }
            const auto sent = f.take();
            EXPECT_EQ(sent.size(), c.messages) << c.what << (game ? " (game)" : " (player)");
            for (const auto& m : sent) EXPECT_EQ(m.id, game ? wire::msg_ini_game_value : wire::msg_ini_player_value);
            const auto& mirror = game ? f.o().__ini_game : f.o().__ini_player;
            // Section and key are joined with ">" to form the mirror's key, so "s" and "k" are
            // found under "s>k". The mirror holds the last value right after the write, with no
            // answer from the service needed.
            EXPECT_EQ(mirror.at("s>k"), c.values.back()) << c.what;
        }
    }
}

TEST(ClientStores, ReadsExistenceDeletesAndSizes) {
    Connected f;
    auto& o = f.o();
    EXPECT_EQ(service::orb_ini_game_read(o, "a", "b"), rt::Value("")) << "a missing key reads as empty text";
    EXPECT_EQ(service::orb_ini_game_exists(o, "a", "b"), 0);
    // The value goes straight into the mirror, with no write call. Existence depends on the key
    // being present, so a stored 0 still counts as existing.
    o.__ini_game["a>b"] = 0.0;
    EXPECT_EQ(service::orb_ini_game_read(o, "a", "b"), rt::Value(0.0));
    EXPECT_EQ(service::orb_ini_game_exists(o, "a", "b"), 1);
    o.__ini_game["bdb_planet_index>5"] = "earth";
    EXPECT_EQ(service::orb_ini_game_exists(o, "bdb_planet_index", 5.0), 1) << "a number key is joined as its text";
    service::orb_ini_player_delete(o, "never", "there");
    EXPECT_EQ(ids(f.take()), (std::vector<uint8_t>{wire::msg_ini_player_delete})) << "a delete always goes out";

    o.__show_errors = 1;
    // The key is the number 3.0. A write refuses it and sends nothing, whereas the existence check
    // above accepted 5.0 and joined it as "5".
    service::orb_ini_player_write(o, "status", 3.0, 1.0);
    EXPECT_TRUE(f.take().empty()) << "a number key is a type error";
    ASSERT_FALSE(f.errors().empty());
    EXPECT_EQ(f.errors().back(), "GameINI: section & key should be string, but found one or more reals.");

    o.__ini_player.clear();
    o.__ini_player["abc"] = 1.0;
    o.__ini_player["status>gems"] = "many";
    EXPECT_EQ(service::orb_ini_player_size(o), 14);
}

TEST(ClientStores, GameStoreNeedsTheConnectionPlayerStoreDoesNot) {
    Connected f;
    auto& o = f.o();
    o.__ini_game["s>k"] = "kept";
    o.__ini_player["s>k"] = "mine";
    o.__show_errors = 0;
    // The flag is cleared by hand, so the test meets a disconnected client without going through a
    // failed send. Reports were switched off just before, since this test looks at values and not
    // at texts.
    o.__socket_connected = 0;
    EXPECT_EQ(service::orb_ini_game_read(o, "s", "k"), rt::Value(0.0)) << "disconnected: 0 even for a held key";
    EXPECT_EQ(service::orb_ini_player_read(o, "s", "k"), rt::Value("mine"));
    service::orb_ini_game_write(o, "s", "k", "changed");
    EXPECT_EQ(o.__ini_game.at("s>k"), rt::Value("kept"));
    service::orb_ini_player_write(o, "s", "k", "changed");
    EXPECT_EQ(o.__ini_player.at("s>k"), rt::Value("changed")) << "the player store works offline";
    service::XRelay_logout(o);
    EXPECT_TRUE(o.__ini_player.empty());
    // The connection is still down here. The existence check answers from the mirror all the same,
    // unlike orb_ini_game_read, which gave 0 for this very key.
    EXPECT_EQ(service::orb_ini_game_exists(o, "s", "k"), 1) << "the game mirror stays";
}

// Two values count as equal when their text forms match. 1.001 and 1.003 have the same text, so
// the second set queues nothing, yet 1.003 is stored. A reader of the local value can therefore
// see a change that was not queued for sending.
TEST(ClientGlobals, ChangesAreComparedByTheirTextForms) {
    struct Case {
        const char* what;
        rt::Value first, second;
        size_t queued_after_second;
    };
    const std::vector<Case> cases = {
        {"1.001 to 1.003", 1.001, 1.003, 1},
        {"1 to 2", 1.0, 2.0, 2},
        {"text 5 to number 5", "5", 5.0, 1},
        {"text to other text", "a", "b", 2},
    };
    for (const auto& c : cases) {
        Connected f;
        service::orb_global_set(f.o(), "g", c.first);
        service::orb_global_set(f.o(), "g", c.second);
        // The queue gains an entry for each change and not for each name: setting "g" to 1 and
        // then to 2 leaves two entries.
        EXPECT_EQ(f.o().__global_changed.size(), c.queued_after_second) << c.what;
        EXPECT_EQ(service::orb_global_get(f.o(), "g"), c.second) << c.what << ": the new value is stored";
    }
    Connected f;
    auto& o = f.o();
    // A global that was never set behaves as the number 0: it reads as 0, counts as real, and
    // gives an empty text through the string getter.
    EXPECT_EQ(service::orb_global_get(o, "none"), rt::Value(0.0));
    EXPECT_EQ(service::orb_global_get_string(o, "none"), "");
    EXPECT_EQ(service::orb_global_isreal(o, "none"), 1);
    service::orb_global_set(o, "t", "x");
    EXPECT_EQ(service::orb_global_isreal(o, "t"), 0);
    // Logout drops the stored globals and also the changes still waiting to be sent, so they
    // cannot go out under a later login.
    service::XRelay_logout(o);
    EXPECT_EQ(service::orb_global_exists(o, "t"), 0);
    EXPECT_TRUE(o.__global_changed.empty());
}

// The login request's payload as sent.
struct LoginRequest {
    // 255 is none of the forms 0, 1 and 2 used by the login request, so a record that was never
    // filled cannot pass for a name-only login.
    uint8_t form = 255;
    std::string name, first, token, second;
    uint8_t length = 0;
};
// The first byte selects the layout after the name. Form 0 adds nothing, form 1 adds a digest, the
// password's length and a second digest, and form 2 adds the token. The strings are copied into
// the result, so callers may pass a frame from a temporary list.
LoginRequest parse_login(const Sent& s) {
    wire::Reader r(s.payload);
    LoginRequest l;
    l.form = r.u8();
    l.name = r.string();
    if (l.form == 1) {
        l.first = r.string();
        l.length = r.u8();
        l.second = r.string();
    } else if (l.form == 2) {
        l.token = r.string();
    }
    // Requiring the end of the payload catches surplus fields as well as missing ones.
    EXPECT_TRUE(r.ok() && r.at_end());
    return l;
}

TEST(ClientLogin, RequestFormsAndDigests) {
    Connected f;
    auto& o = f.o();
    service::orb_login_set_username(o, "TL_alice");
    service::orb_login_set_password(o, "secret");
    service::orb_login_set_token(o, "tok");
    // The last argument is the script to call with the result. It has to be a number; the text
    // case is covered by a separate test below.
    service::orb_login_execute(o, -1.0);
    auto sent = f.take();
    ASSERT_EQ(sent.size(), 1u);
    auto req = parse_login(sent[0]);
    EXPECT_EQ(req.form, 2) << "a token wins over a password";
    EXPECT_EQ(req.token, "tok");
    EXPECT_EQ(o.__name, "TL_alice");
    // Executing a login uses up all three credentials, while the name lives on in __name. The next
    // execute therefore has nothing left to send but an empty name.
    EXPECT_TRUE(o.__login_password.empty() && o.__login_token.empty() && o.__login_username.empty());

    service::orb_login_execute(o, -1.0);
    req = parse_login(f.take().at(0));
    EXPECT_EQ(req.form, 0) << "spent credentials leave a name-only login";
    EXPECT_EQ(req.name, "");

    struct Case {
        std::string password;
        uint8_t length;
    };
    // "pässwörd" has 8 characters but takes 10 bytes in UTF-8, as ä and ö need two bytes each. A
    // length taken from the byte count would give 10 and fail.
    for (const Case& c : {Case{"secret", 6}, Case{"pässwörd", 8}}) {
        // Name and password are set again in each round because the previous execute cleared them.
        service::orb_login_set_username(o, "TL_alice");
        service::orb_login_set_password(o, c.password);
        service::orb_login_execute(o, -1.0);
        req = parse_login(f.take().at(0));
        EXPECT_EQ(req.form, 1);
        EXPECT_EQ(req.length, c.length) << "characters, not bytes";
        EXPECT_EQ(req.first.size(), 128u);
        // The two salts are used differently. The first is decoded from Base64 and follows the
        // password directly; the second is used as written, with the user name between password
        // and salt. SHA-512 gives 64 bytes, hence 128 hex digits.
        EXPECT_EQ(req.first, rt::sha512_hex(c.password + rt::base64_decode(o.config.login_salt1_base64)));
        EXPECT_EQ(req.second, rt::sha512_hex(c.password + "TL_alice" + o.config.login_salt2))
            << "over the UTF-8 bytes";
    }
    EXPECT_EQ(rt::base64_decode(o.config.login_salt1_base64).size(), 67u);
    EXPECT_EQ(o.config.login_salt2.size(), 161u);
    // The expected digests above come from the rt helper. This line ties orb_sha512 to a fixed
    // value instead, the first eight bytes of the well-known SHA-512 result for "abc".
    EXPECT_EQ(service::orb_sha512("abc").substr(0, 16), "ddaf35a193617aba");
}

TEST(ClientLogin, AScriptGivenAsTextIsReportedAndNothingGoesOut) {
    Connected f;
    f.o().__show_errors = 1;
    service::orb_login_execute(f.o(), "on_login");
    service::orb_register(f.o(), "a", "b", "b", "c", "on_register");
    EXPECT_TRUE(f.take().empty());
    // The refused call must leave the login state alone, and this field shows that it returned
    // before changing it.
    EXPECT_EQ(f.o().__hide_login, 0);
    ASSERT_EQ(f.errors().size(), 2u);
    EXPECT_EQ(f.errors()[1], "server_register: Got a string as register script, but it should be a real.");
}

TEST(ClientLogin, ResultTexts) {
    Connected f;
    // The address is part of the text for code 8, so it has to be set before the texts are
    // compared.
    f.o().config.website = "http://example.org";
    const std::vector<std::pair<double, std::string>> login = {
        {0, "Server is not responding to login request. Please try again."},
        {1, "A password is required when logging in to an account!"},
        {2, "You can't login with a password when the account doesn't exists. Please register first!"},
        {3, "Wrong password!"},
        {4, "Server full: there's too many people playing!"},
        {5, "You can't login twice with the same name!"},
        {6, "You're already logged in! (Please contact the developer)"},
        {7, "You have been banned from this game! (contact admin/developer for more info)"},
        {8, "You've been banned from Orbline (For more info, see http://example.org)"},
        {9, "Unknown errorcode 9"},
        {10, "Unknown errorcode 10"},
        {11, "Username contains invalid characters"},
        {12, "The username has already been used in the highscores"},
        {13, "Could not connect to server"},
    };
    // The known codes have a gap: 9 and 10 give the unknown text although 11 to 13 have texts of
    // their own. A simple upper limit on the code would not be enough.
    for (const auto& [code, text] : login) EXPECT_EQ(service::orb_login_error_tostring(f.o(), code), text) << code;
    const std::vector<std::pair<double, std::string>> reg = {
        {1, "Registration succesful"},
        {2, "The passwords aren't the same"},
        {3, "E-Mail is not valid"},
        {4, "Username has already been taken"},
        {5, "E-Mail has already been taken"},
        {6, "Username needs to be at least 4 characters"},
        {7, "Password needs to be at least 6 characters"},
        {8, "Username contains invalid characters"},
        {9, "You cannot register more than 5 accounts on the same IP-address"},
        {-2, "Unknown errorcode -2"},
    };
    for (const auto& [code, text] : reg) EXPECT_EQ(service::orb_register_error_tostring(f.o(), code), text) << code;
    // -2 is the value before any registration result has arrived, and it has no text of its own in
    // the table above.
    EXPECT_EQ(service::orb_register_errorcode(f.o()), -2);
}

// An empty name is answered with 0 at once and sends nothing. Other names give -1 until an answer
// arrives, and asking again sends no second request. "TL_a" and "tl_a" are separate entries, so
// the three lookups with a name produce two messages.
TEST(ClientLogin, HasAccountAsksOnceAndNamesAreCaseSensitive) {
    Connected f;
    auto& o = f.o();
    EXPECT_EQ(service::orb_login_player_has_account(o, ""), 0);
    EXPECT_EQ(service::orb_login_player_has_account(o, "TL_a"), -1);
    EXPECT_EQ(service::orb_login_player_has_account(o, "TL_a"), -1);
    EXPECT_EQ(service::orb_login_player_has_account(o, "tl_a"), -1);
    EXPECT_EQ(ids(f.take()), (std::vector<uint8_t>{wire::msg_has_account, wire::msg_has_account}));
    service::XRelay_logout(o);
    EXPECT_EQ(o.__login_accounts.size(), 2u) << "the cache outlives a logout";
}

TEST(ClientLogin, WhatTheServiceToldOfTheOwnPlayerIsForgottenAtLogout) {
    // Own id (24, a 64-bit id) and rights (49) as the service sends them at login.
    struct Row {
        int64_t id;
        uint8_t rights;
    };
    // The second id is 1,099,511,627,779, which does not fit into 32 bits; cut to its low half it
    // would become 3. The rights run from none through 1 to 255, the largest value of the byte.
    for (const Row& r : {Row{7, 0}, Row{(int64_t{1} << 40) + 3, 1}, Row{65533, 255}}) {
        Connected f;
        auto& o = f.o();
        wire::Writer id, rights;
        id.player_id(r.id);
        rights.u8(r.rights);
        auto bytes = orbtest::frame(wire::msg_player_id, id);
        orbtest::append(bytes, orbtest::frame(wire::msg_self_rights, rights));
        // Both frames arrive as one block of bytes, and a single step has to process the two of
        // them.
        f.receive(bytes);
        service::XRelay_step(o, 0);
        // These checks stop the test if the values never arrived. Without them the zeros expected
        // after logout could simply be the starting values.
        ASSERT_EQ(o.__player_id, r.id);
        ASSERT_EQ(o.__self_admininfo, r.rights);
        service::XRelay_logout(o);
        EXPECT_EQ(o.__player_id, 0) << r.id;
        EXPECT_EQ(o.__self_admininfo, 0) << r.id << ": no rights outlive the login they came with";
        EXPECT_EQ(o.__loggedin, 0) << r.id;
    }
}

TEST(ClientLogin, NameAndMailChecks) {
    // An empty name passes this check, so callers that need a name must test for that themselves.
    // A space or a letter outside ASCII is refused.
    const std::vector<std::pair<std::string, int>> names = {{"", 1}, {"TL_a9", 1}, {"a b", 0}, {"ä", 0}};
    for (const auto& [n, ok] : names) EXPECT_EQ(service::XRelay_validate_name(n), ok) << n;
    // A dot has to come after the @: "a.b@c" has its dot only in front and fails. The part before
    // the @ may be empty, as "@b.c" shows.
    const std::vector<std::pair<std::string, int>> mails = {
        {"a@b.c", 1}, {"@b.c", 1}, {"a.b@c", 0}, {"abc", 0}};
    for (const auto& [m, ok] : mails) EXPECT_EQ(service::XRelay_validate_mail(m), ok) << m;
}

TEST(ClientLogin, ConfigurationFromTheSettingsFile) {
    service::OrbConfig config;
    rt::IniFile ini;
    ASSERT_TRUE(ini.parse("[service]\nsalt1=YWJj\nsalt2=xyz\ngame_id=7\nconstant1=11.5\nconstant2=-2\n"
                          "constant4=1e6\nwebsite=https://planets.example\n"));
    service::orb_config_read(config, ini);
    EXPECT_EQ(config.login_salt1_base64, "YWJj");
    EXPECT_EQ(config.login_salt2, "xyz");
    EXPECT_EQ(config.game_id, 7);
    // The keys count from 1 and the array from 0, so constant4 fills the last place. constant3 is
    // absent from the text, which leaves the third place at 0. Exponent notation such as 1e6 is
    // understood.
    EXPECT_EQ(config.handshake, (std::array<double, 4>{11.5, -2, 0, 1e6})) << "a missing constant keeps its default";
    EXPECT_EQ(config.website, "https://planets.example");
    service::OrbConfig untouched;
    service::orb_config_read(untouched, rt::IniFile());
    EXPECT_EQ(untouched.login_salt2, service::OrbConfig().login_salt2) << "missing keys keep their defaults";
}

TEST(ClientTeams, JoinClampsAndAutoJoinWeighsScoreAndPlayers) {
    Connected f;
    auto& o = f.o();
    o.__set = 1;
    struct Case {
        double join, max;
        int team;
    };
    // With a maximum of 2, joining -3 ends in team 0 and joining 7 ends in team 2. Team 0 is thus
    // a value that a direct join can give.
    for (const Case& c : {Case{-3, 2, 0}, Case{7, 2, 2}, Case{1, 2, 1}}) {
        service::orb_team_set_max(o, c.max);
        service::orb_team_join(o, c.join);
        EXPECT_EQ(service::orb_team_get_current(o), c.team);
    }
    // A maximum below 1 is raised to 1, so there is always at least one team to join.
    service::orb_team_set_max(o, 0);
    EXPECT_EQ(o.__maxteam, 1);
    service::orb_team_set_max(o, 2);
    // The team is published as a variable of the player, and the auto-join and the player lookup
    // below work from these records.
    auto add_player = [&](int64_t id, double team) {
        o.__player.add(id).publish("team", team);
    };
    add_player(11, 1);
    add_player(12, 1);
    add_player(21, 2);
    add_player(22, 2);
    o.__team_score[1] = 30;   // weight 30/3 + 200 = 210
    o.__team_score[2] = 0;    // weight 200
    // Both teams have two players, so the score decides: 210 against 200 sends the player to the
    // lighter team 2.
    service::orb_team_auto_join(o);
    EXPECT_EQ(o.__team, 2);
    o.__team_score[1] = 0;
    service::orb_team_auto_join(o);
    EXPECT_EQ(o.__team, 1) << "equal weights: the lowest team";
    EXPECT_EQ(service::orb_team_player_get(o, 2, 5), 2) << "fewer than n: the count";
    // Positions count from 0, so 1 means the second player of team 2, who is 22. The call above
    // asked for position 5 and got the count instead, so a caller must check its position against
    // the number of players.
    EXPECT_EQ(service::orb_team_player_get(o, 2, 1), 22);
    // The joins above may have queued frames. Emptying them here keeps the score checks to their
    // own messages.
    f.take();
    service::orb_team_score_add(o, 1, "x");
    EXPECT_TRUE(f.take().empty());
    service::orb_team_score_add(o, 1.0, 5.0);
    EXPECT_EQ(ids(f.take()), (std::vector<uint8_t>{wire::msg_team_score}));
    EXPECT_EQ(o.__team_score[1], 0) << "only the service's push changes the score";
}

TEST(ClientSocial, QueriesAndTheMessagesOfOwnChanges) {
    Connected f;
    auto& o = f.o();
    o.__highscore[4].title = "Gems";
    // The two names differ only in case, so each lookup shows whether it folds case. The own score
    // compares lower-cased entries with the unchanged own name: "tl_alice" matches the first entry
    // and gives 10, while "TL_Alice" matches neither.
    o.__highscore[4].names = {"TL_Alice", "tl_alice"};
    o.__highscore[4].scores = {10, 20};
    o.__highscore_ids = {4};
    o.__name = "tl_alice";
    EXPECT_EQ(service::orb_highscore_self_score(o, 4), 10) << "entry names are lower-cased, the own name is not";
    o.__name = "TL_Alice";
    EXPECT_EQ(service::orb_highscore_self_score(o, 4), 0);
    EXPECT_EQ(service::orb_highscore_score(o, 9, 0), rt::Value("")) << "undefined list: empty text";
    EXPECT_EQ(service::orb_highscore_count(o, 9), 0);
    // Position 1 and not 0 shows that this search compares names exactly, without the lower-casing
    // used for the own score.
    EXPECT_EQ(service::orb_highscore_find_pos(o, 4, "tl_alice"), 1);
    EXPECT_EQ(service::orb_highscore_find_pos(o, 4, "nobody"), -1);
    EXPECT_EQ(service::orb_friend_isonline(o, 77), 0);

    service::orb_highscore_add(o, 9, 5);
    EXPECT_TRUE(f.take().empty()) << "an undefined list sends nothing";
    EXPECT_FALSE(f.errors().empty());
    EXPECT_EQ(f.errors().back(), "Highscore list does not exist.");
    service::orb_highscore_replace(o, 4, 5);
    auto sent = f.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.back(), 1) << "replace flag";

    // Unlike an undefined highscore list, an undefined achievement or statistic still sends its
    // message, with an empty payload and without the values it was given.
    service::orb_achievement_reach(o, "undefined");
    service::orb_statistic_set(o, "undefined", 3.0);
    sent = f.take();
    ASSERT_EQ(ids(sent), (std::vector<uint8_t>{wire::msg_achievement_reached, wire::msg_statistic_value}));
    EXPECT_TRUE(sent[0].payload.empty());
    EXPECT_TRUE(sent[1].payload.empty());
    o.__stat["blocks"] = {{"id", 9.0}, {"text", "Blocks"}, {"value", 1.0}};
    service::orb_statistic_set(o, "blocks", "many");
    EXPECT_TRUE(f.take().at(0).payload.empty()) << "a text value sends an empty payload";
    // The refused text left the local value at 1. A number is stored locally at once, as the next
    // set shows.
    EXPECT_EQ(service::orb_statistic_get(o, "blocks"), 1);
    service::orb_statistic_set(o, "blocks", 4.0);
    EXPECT_EQ(f.take().at(0).payload.size(), 12u);
    EXPECT_EQ(service::orb_statistic_get(o, "blocks"), 4);
}

TEST(ClientAdmin, RequestsCarryThePlayerReferenceAndAClampedDuration) {
    Connected f;
    // 1e12 is far beyond what the signed 32-bit duration field holds, so it must arrive as
    // 2,147,483,647 and not wrapped around.
    service::orb_admin_ban(f.o(), 5, "r", 1e12);
    service::orb_admin_kick(f.o(), 5, "r");
    service::orb_admin_unban(f.o(), "TL_x");
    const auto sent = f.take();
    ASSERT_EQ(ids(sent), (std::vector<uint8_t>{wire::msg_ban, wire::msg_kick, wire::msg_unban}));
    // The fields are read in the order they were written: player reference, reason, duration. The
    // definition that ties the one-byte index to player 5 is a frame of its own, and take() has
    // already left it out.
    wire::Reader r(sent[0].payload);
    (void)r.u8();   // the player's cache index
    EXPECT_EQ(r.string(), "r");
    EXPECT_EQ(r.s32(), INT32_MAX);
}

} // namespace

namespace {

TEST(ClientSocial, ADefinitionRepeatedKeepsItsFirstRecord) {
    Connected f;
    // Builds one definition message with the number first, then the description, then the short
    // name. The frames collect at the socket until the step below handles all four in order.
    auto def = [&](uint8_t id, uint32_t number, const std::string& text, const std::string& short_name) {
        wire::Writer w;
        w.u32(number);
        w.string(text);
        w.string(short_name);
        f.receive(orbtest::frame(id, w));
    };
    def(wire::msg_achievement_def, 1, "First", "a");
    def(wire::msg_achievement_def, 2, "Second", "a");
    def(wire::msg_statistic_def, 3, "First", "s");
    def(wire::msg_statistic_def, 4, "Second", "s");
    f.step();
    EXPECT_EQ(service::orb_achievement_count(f.o()), 1);
    // The map from numbers must ignore the repeat too. Otherwise number 2 would have an entry
    // although the record kept under "a" belongs to number 1.
    EXPECT_EQ(f.o().__achievement_idmap.size(), 1u);
    EXPECT_EQ(service::orb_achievement_description(f.o(), "a"), "First");
    EXPECT_EQ(service::orb_statistic_description(f.o(), "s"), "First");
    EXPECT_EQ(f.o().__stat_idmap.size(), 1u);
}

} // namespace

TEST(ClientSocial, FriendRecordsCarryTheirUserIdAndTheRequestResultIsKept) {
    Connected f;
    auto& o = f.o();
    EXPECT_EQ(o._friend_request_result, -1) << "none yet";
    wire::Writer friend_body;
    // 4000000001 is above the signed 32-bit maximum of 2,147,483,647, so a signed field would turn
    // it negative. A double holds it exactly, while a float would round it to 4000000000.
    friend_body.u32(4000000001u);
    friend_body.string("TL_Bea");
    wire::Writer result_body;
    result_body.u8(3);
    std::vector<uint8_t> bytes = orbtest::frame(wire::msg_friend, friend_body);
    orbtest::append(bytes, orbtest::frame(wire::msg_friend_request, result_body));
    f.receive(bytes);
    f.step();
    ASSERT_EQ(o.__friend.size(), 1u);
    // The friend is looked up by the user id itself, and at() throws if the record was filed under
    // another key.
    const service::OrbRecord& rec = o.__friend.at(4000000001u);
    EXPECT_EQ(rec.at("user_id").to_number(), 4000000001.0) << "the whole u32, not cut";
    EXPECT_EQ(rec.at("name").to_string(), "TL_Bea");
    EXPECT_EQ(o._friend_request_result, 3);
}
