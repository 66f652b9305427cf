// End to end, the slash commands between whole games on one planet with the real
// server: adaline owns the planet, beatrix and cidney play on it without access, and
// moderator has the service's rights. Each command works for the player with the right,
// is refused for the player without it, and the same message forged by cidney's client
// (sent straight to the planet, past the command's own check) changes nothing anywhere.
#include "e2e_chat_player.h"
#include "game/items/item_catalogue.h"
#include "game/players/core/obj_server.h"
#include "game/players/chat/on_command.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using e2e_chat::GamePlayer;
using e2e_chat::Server;

struct Planet {
    Server server{e2e_chat::kConfig};
    GamePlayer a{server.port(), "adaline"}, b{server.port(), "beatrix"}, c{server.port(), "cidney"},
        m{server.port(), "moderator"};
    std::vector<GamePlayer*> all{&a, &b, &c, &m};
    std::map<GamePlayer*, std::vector<int64_t>> friends;

    bool ready() {
        for (GamePlayer* p : all)
            if (!p->log_in() || !p->enter("CHATLAND")) return false;
        if (!run([&] {
                for (GamePlayer* p : all)
                    if (p->o().__player.size() != all.size() - 1) return false;
                return true;
            }))
            return false;
        // Every entry line has arrived, so the lines a test looks for are the newest.
        if (!run([&] {
                for (GamePlayer* p : all)
                    for (GamePlayer* q : all)
                        if (!p->has_line("`2" + q->name + "`1 has entered the planet!")) return false;
                return true;
            }))
            return false;
        for (GamePlayer* p : all) {
            p->world()->planet_owner = std::to_string(a.id());
            p->ctx->social.hooks.friend_add = [this, p](int64_t id) { friends[p].push_back(id); };
        }
        return m.o().__self_admininfo > 0;
    }
    bool run(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            for (GamePlayer* p : all) p->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void frames(int n) {
        run([] { return false; }, n);
    }
    // A line that `from` sends after what it sent before: once `to` shows it, everything
    // sent earlier by `from` has been handled by `to`.
    bool after(GamePlayer& from, GamePlayer& to, int64_t target = service::p2p_target_session) {
        const std::string marker = "marker " + std::to_string(++markers_);
        service::orb_p2p_send(from.o(), 3, target, {rt::Value(marker)});
        return run([&] { return to.has_line(marker); });
    }
    // A peer message written straight to the wire by cidney's client.
    void forge(int kind, int64_t target, std::vector<rt::Value> values) {
        service::orb_p2p_send(c.o(), kind, target, values);
    }
    int markers_ = 0;
};

TEST(E2ECommands, PrivateMessageIsAcknowledgedAndAnOfflineAddresseeGetsTheNotice) {
    Planet w;
    ASSERT_TRUE(w.ready());
    w.a.type("/pm beatrix see you at the lake");
    ASSERT_TRUE(w.run([&] { return w.b.has_line("`9**`1Private message from `2adaline`9**`1: see you at the lake"); }));
    ASSERT_TRUE(w.run([&] { return w.a.has_line("Private message has been successfully sent to `2beatrix`1!"); }));
    EXPECT_TRUE(w.a.has_line("Sending message to `2beatrix`1..."));
    w.frames(80);
    EXPECT_FALSE(w.a.has_line("`1Sorry, `2beatrix`1 is offline and did not receive your private message."));

    // Nobody answers for a name that is not online: the notice comes 60 frames later.
    const int64_t sent_at = w.a.game.frame_count();
    w.a.type("/pm nobodyhere hello?");
    const std::string offline = "`1Sorry, `2nobodyhere`1 is offline and did not receive your private message.";
    ASSERT_TRUE(w.run([&] { return w.a.has_line(offline); }));
    EXPECT_GE(w.a.game.frame_count() - sent_at, 60);
    EXPECT_LE(w.a.game.frame_count() - sent_at, 70);

    // A moderator who receives one answers with the moderators' note as well.
    w.a.type("/pm MODERATOR my planet was taken");
    ASSERT_TRUE(w.run([&] { return w.a.has_line("`4Please note that moderators can't give back stolen items or planets."); }));
    // A forged acknowledgement for no message of ours shows nothing.
    w.forge(7, w.b.id(), {rt::Value("cidney")});
    ASSERT_TRUE(w.after(w.c, w.b));
    EXPECT_FALSE(w.b.has_line("Private message has been successfully sent to `2cidney`1!"));
}

TEST(E2ECommands, PullAndKickNeedAccessAndAreRefusedFromOthers) {
    Planet w;
    ASSERT_TRUE(w.ready());
    // No pull tile on the planet: the owner's pull sends nothing.
    w.a.type("/pull beatrix");
    EXPECT_EQ(w.a.lines().front(), "`3/pull beatrix");
    w.a.game.instance_create(64, 64, w.a.game.kinds.find("obj_block_qi"));
    w.a.type("/pull beatrix");
    EXPECT_EQ(w.a.lines().front(), "Pulling player `2beatrix`1...");
    ASSERT_TRUE(w.run([&] { return w.b.noted("You've been pulled by `2adaline`1."); }));
    // Beatrix was sent where adaline stood when she typed it.
    const auto pulls = std::count_if(w.b.seen.begin(), w.b.seen.end(), [](const auto& s) { return s.kind == 8; });
    ASSERT_EQ(pulls, 1);
    const auto& pull = *std::find_if(w.b.seen.begin(), w.b.seen.end(), [](const auto& s) { return s.kind == 8; });
    EXPECT_EQ(pull.sender, w.a.id());
    ASSERT_EQ(pull.values.size(), 4u);
    EXPECT_EQ(pull.target_x, pull.values[2].to_number());
    EXPECT_EQ(pull.target_y, pull.values[3].to_number());
    EXPECT_NEAR(pull.values[2].to_number(), w.a.player()->x, 64) << "adaline's x, give or take her move since";
    ASSERT_TRUE(w.run([&] { return w.a.has_line("Pulled `2beatrix`1 to your position!"); }));

    // Without access: the command refuses, and the forged message is ignored by beatrix.
    w.c.type("/pull beatrix");
    EXPECT_EQ(w.c.lines().front(), "Sorry, only players with access can use this command!");
    w.c.type("/kick beatrix");
    EXPECT_EQ(w.c.lines().front(), "Sorry, only players with access can use this command!");
    const size_t notes = w.b.notes.size();
    w.forge(8, service::p2p_target_session, {rt::Value("adaline"), rt::Value("beatrix"), 32.0, 32.0});
    w.forge(22, service::p2p_target_session, {rt::Value("adaline"), rt::Value("beatrix")});
    ASSERT_TRUE(w.after(w.c, w.b));
    EXPECT_EQ(w.b.notes.size(), notes) << "neither pulled nor kicked";
    EXPECT_EQ(w.b.game.room(), w.b.ctx->rm_play);

    // The owner's kick: beatrix leaves the planet for the menu, and says so.
    w.a.type("/kick beatrix");
    ASSERT_TRUE(w.run([&] { return w.b.game.room() == w.b.ctx->rm_menu; }));
    EXPECT_TRUE(w.b.noted("You've been kicked out of the planet by `2adaline`1."));
    ASSERT_TRUE(w.run([&] { return w.a.has_line("Kicked `2beatrix`1 out of the planet!"); }));
    ASSERT_TRUE(w.run([&] { return w.c.has_line("`2beatrix `1has left the planet!"); }));
    for (GamePlayer* p : {&w.a, &w.c, &w.m}) EXPECT_EQ(p->game.room(), p->ctx->rm_play) << p->name;
}

TEST(E2ECommands, WarnOnlineAndRestartAreTheModeratorsAlone) {
    Planet w;
    ASSERT_TRUE(w.ready());
    w.c.type("/warn beatrix you are warned");
    EXPECT_EQ(w.c.lines().front(), std::string(game::unknown_command_text()));
    w.forge(21, service::p2p_target_everyone, {rt::Value("beatrix"), rt::Value("forged warning")});
    w.forge(9, service::p2p_target_everyone, {});
    w.forge(23, service::p2p_target_everyone, {});
    ASSERT_TRUE(w.after(w.c, w.b, service::p2p_target_everyone));
    ASSERT_TRUE(w.after(w.c, w.c, service::p2p_target_everyone));
    EXPECT_FALSE(w.b.noted("forged warning"));
    EXPECT_FALSE(w.b.noted("Server is down"));
    w.frames(10);
    for (GamePlayer* p : w.all) EXPECT_EQ(p->game.room(), p->ctx->rm_play) << p->name;
    for (const auto& line : w.c.lines()) EXPECT_EQ(line.find("Found player"), std::string::npos) << line;

    w.m.type("/warn beatrix please stop griefing");
    EXPECT_EQ(w.m.lines().front(), "Sending warning to `2beatrix`1...");
    ASSERT_TRUE(w.run([&] { return w.b.noted("please stop griefing"); }));
    EXPECT_FALSE(w.a.noted("please stop griefing"));

    w.a.type("/online");
    EXPECT_EQ(w.a.lines().front(), "`3/online") << "used, silent, nothing sent";
    w.m.type("/online");
    for (const char* name : {"adaline", "beatrix", "cidney", "moderator"}) {
        const std::string found = "Found player `2" + std::string(name) + " `1in planet `2CHATLAND`1.";
        ASSERT_TRUE(w.run([&] { return w.m.has_line(found); })) << name;
    }

    w.m.type("/restart");
    ASSERT_TRUE(w.run([&] {
        for (GamePlayer* p : w.all)
            if (p->game.room() != p->ctx->rm_login) return false;
        return true;
    }));
    for (GamePlayer* p : w.all) EXPECT_TRUE(p->noted("Server is down")) << p->name;
    EXPECT_EQ(service::orb_info_isconnected(w.b.o()), 1) << "going to the login room keeps the connection";
}

TEST(E2ECommands, FriendRequestAndAcceptanceMakeBothFriends) {
    Planet w;
    ASSERT_TRUE(w.ready());
    w.a.type("/friend beatrix");
    EXPECT_EQ(w.a.lines().front(), "Sending friend request to `2beatrix`1...");
    const std::string asked = "`2adaline `1wants to be your friend, use `6/friend adaline `1to accept the request!";
    ASSERT_TRUE(w.run([&] { return w.b.has_line(asked); }));
    ASSERT_TRUE(w.run([&] { return w.a.has_line("Friend request sent to `2beatrix`1!"); }));
    EXPECT_EQ(w.b.ctx->globals.friend_, "adaline");

    // cidney pretends to accept, and pretends to confirm: adaline asked cidney nothing.
    w.forge(16, service::p2p_target_session, {rt::Value("adaline"), rt::Value("beatrix")});
    w.forge(17, w.a.id(), {rt::Value("beatrix")});
    ASSERT_TRUE(w.after(w.c, w.a));
    EXPECT_TRUE(w.friends[&w.a].empty());

    w.b.type("/friend Adaline");   // names in any letter case
    ASSERT_TRUE(w.run([&] { return w.friends[&w.a].size() == 1 && w.friends[&w.b].size() == 1; }));
    EXPECT_EQ(w.friends[&w.a][0], w.b.id());
    EXPECT_EQ(w.friends[&w.b][0], w.a.id());
    EXPECT_TRUE(w.a.has_line("You are now friends with `2beatrix`1!"));
    ASSERT_TRUE(w.run([&] { return w.b.has_line("You are now friends with `2adaline`1!"); }));
    EXPECT_EQ(w.b.ctx->globals.friend_, "");
    w.frames(20);
    EXPECT_TRUE(w.friends[&w.c].empty());
    EXPECT_TRUE(w.friends[&w.m].empty());
}

TEST(E2ECommands, AccessIsGivenByTheOwnerAndCountsOnEveryClient) {
    Planet w;
    ASSERT_TRUE(w.ready());
    const double block = game::block_index("obj_block_qw");
    const int tiles_at_c = w.c.tiles();
    w.c.type("/access beatrix");
    EXPECT_EQ(w.c.lines().front(), "Use something like `6/access Player `1to give someone temporary build access!");
    w.forge(20, service::p2p_target_session, {rt::Value("beatrix")});
    ASSERT_TRUE(w.after(w.c, w.b));
    EXPECT_EQ(w.b.world()->admin, 0);
    // Before the grant, beatrix's placements count nowhere.
    service::orb_p2p_send(w.b.o(), 1, service::p2p_target_session, {rt::Value("64"), rt::Value("96"), block});
    ASSERT_TRUE(w.after(w.b, w.c));
    EXPECT_EQ(w.c.tiles(), tiles_at_c);

    w.a.type("/access beatrix");
    ASSERT_TRUE(w.run([&] { return w.b.world()->admin == 1; }));
    EXPECT_TRUE(w.b.has_line("You received temporary access to the lock!"));
    ASSERT_TRUE(w.run([&] { return w.a.has_line("`1Gave `2beatrix`1's temporary access to the lock."); }));
    service::orb_p2p_send(w.b.o(), 1, service::p2p_target_session, {rt::Value("64"), rt::Value("96"), block});
    ASSERT_TRUE(w.run([&] { return w.c.tiles() == tiles_at_c + 1; })) << "cidney's client saw the grant";
    EXPECT_TRUE(w.run([&] { return w.a.tiles() == w.c.tiles(); })) << "and so did the owner's";

    w.a.type("/access beatrix");
    ASSERT_TRUE(w.run([&] { return w.b.world()->admin == 0; }));
    EXPECT_TRUE(w.b.has_line("Your access to the lock was removed!"));
}

TEST(E2ECommands, BanAndReportWriteTheGameStore) {
    Planet w;
    ASSERT_TRUE(w.ready());
    // A second report replaces the first; every other client's copy of the store shows it.
    w.a.type("/reportbug the door is stuck");
    w.a.type("/reportbug x");
    EXPECT_EQ(w.a.lines().front(), "`5 You have reported the following bug, `4/reportbug x");
    ASSERT_TRUE(w.run([&] {
        return service::orb_ini_game_read(w.b.o(), rt::Value("Reports"), rt::Value("adaline")).to_string() == "/reportbug x";
    }));

    // Without rights, /ban is no command; the moderator's bans for days and tells everyone.
    w.c.type("/ban beatrix 3");
    EXPECT_EQ(w.c.lines().front(), std::string(game::unknown_command_text()));
    const double now = service::orb_time(w.m.o());
    w.m.type("/ban cidney 2");
    const std::string told = "Player `2cidney`1 was `4banned `1for `2" + std::string("2") + " `1days for breaking the game rules!";
    ASSERT_TRUE(w.run([&] { return w.a.has_line(told) && w.b.has_line(told); }));
    ASSERT_TRUE(w.run([&] {
        return service::orb_ini_game_exists(w.a.o(), rt::Value("qk5m3tzv9pbxn4c"), rt::Value("cidney")) == 1;
    }));
    const double until = service::orb_ini_game_read(w.a.o(), rt::Value("qk5m3tzv9pbxn4c"), rt::Value("cidney")).to_number();
    EXPECT_NEAR(until, now + 2 * 86400, 60);
    // The service's own ban (for the days, in seconds) takes cidney off the planet.
    ASSERT_TRUE(w.run([&] { return !w.a.o().__player.contains(w.c.id()); })) << "cidney was kicked";
    EXPECT_FALSE(service::orb_ini_game_exists(w.a.o(), rt::Value("qk5m3tzv9pbxn4c"), rt::Value("beatrix")));
}

} // namespace
