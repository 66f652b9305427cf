// The command table: every prefix in its order, with and without the rights it asks for.
// Each row types a command and reads the history: the echo "`3" + command, then what the
// command added (nothing for the commands that are used and silent).
#include "chat_fixture.h"

#include "game/players/chat/on_command.h"

namespace {

using chat_test::ChatGame;

// Types chat commands into a headless game and compares the chat history and the changed state
// with what each command should give. The table test checks replies, with a new game for each row;
// the second test keeps one game, so its steps build on each other; the third loads name lists
// from the settings and checks whom they protect and what they unlock. Commands enter through
// game::chat_send, and their effects are read back at once, without running a frame.
const std::string help_line = "`1Available commands are `6/kick`1, `6/access`1, `6/trade`1, `6/friend`1, `6/pull`1, "
                              "`6/pm`1, `6/gm`1, `6/help`1, `6/leave`1.";
const std::string unknown = std::string(game::unknown_command_text());
// A marker for the expect column that is compared only with that column, not with a chat line.
const std::string silent = "<silent>";   // the echo stays the newest line

// One typed command with the rights of the player typing it. The two flags are separate: moderator
// sets the session's admin info, access sets the right to build on this planet.
struct Row {
    const char* text;
    bool moderator;
    bool access;
    std::string expect;   // the newest line after the echo, or silent
};

// Commands are matched by prefix, so "/helpme" answers like "/help" and "/gmx" like "/gm". Where
// rights are missing the reply differs by command: "/tag" acts as an unknown command, "/pull bob"
// is refused with a reason, and "/lock" stays silent.
TEST(Commands, EveryPrefixWithAndWithoutRights) {
    const Row rows[] = {
        {"/help", false, false, help_line},
        {"/helpme", false, false, help_line},
        {"/gmx", false, false, "Use something like `6/gm Please come to my planet! `1to send a message to everyone in all planets!"},
        {"/gm", true, false, "Use something like `6/gm Please come to my planet! `1to send a message to everyone in all planets!"},
        {"/friends", false, false, "Use something like `6/friend Player `1to add someone as friend!"},
        {"/friend", false, false, "Use something like `6/friend Player `1to add someone as friend!"},
        {"/pm", false, false, unknown},
        {"/pm", true, false, "Use something like `6/pm Player Hi, how are you? `1to send a private message to someone!"},
        {"/pm bob hi there", false, false, "Sending message to `2bob`1..."},
        {"/access bob", false, false, "Use something like `6/access Player `1to give someone temporary build access!"},
        {"/access", true, false, "Use something like `6/access Player `1to give someone temporary build access!"},
        {"/access bob", false, true, silent},
        {"/access bob", true, false, silent},
        {"/tag", false, false, unknown},
        {"/tag", true, false, "You've disabled your tag, do /tag again to enable"},
        {"/inv", false, false, unknown},
        {"/inv", true, false, "Invisibility mod was `2enabled`1."},
        {"/broadcast hello", false, false, unknown},
        {"/broadcast hello", true, false, silent},
        {"/name Someone", false, false, unknown},
        {"/name Someone", true, false, "`1Your username was changed to `2Someone `1successfully."},
        {"/warn bob stop it", false, false, unknown},
        {"/warn bob stop it", true, false, "Sending warning to `2bob`1..."},
        {"/modset", false, false, unknown},
        {"/modset", true, false, silent},
        {"/noclip", false, false, unknown},
        {"/noclip", true, false, silent},
        {"/restart", false, false, unknown},
        {"/restart", true, false, silent},
        {"/give pickaxe", false, false, unknown},
        {"/give pickaxe", true, false, unknown},   // a moderator, but on neither list
        {"/ban bob 3", false, false, unknown},
        {"/ban bob 3", true, false, silent},
        {"/ban bob", true, false, "Use something like `6/ban Player 3 `1to ban a player for 3 days!"},
        {"/banplanet", false, false, unknown},
        {"/banplanet", true, false, unknown},      // not on the moderators' list
        {"/lock", false, false, silent},
        {"/lock", true, false, "This planet has been locked"},
        {"/unlock", false, false, silent},
        {"/unlock", true, false, "This planet has been unlocked"},
        {"/online", false, false, silent},
        {"/online", true, false, silent},
        {"/pull bob", false, false, "Sorry, only players with access can use this command!"},
        {"/pull bob", false, true, silent},         // no obj_block_qi on the planet
        {"/pull", false, false, "Use something like `6/pull Player `1to pull a player that is in this planet!"},
        {"/kick bob", false, false, "Sorry, only players with access can use this command!"},
        {"/kick", false, false, "Use something like `6/kick Player `1to kick someone out of this planet!"},
        {"/trade bob", false, false, silent},
        {"/trade", false, false, "Use something like `6/trade Player `1to start trading with another player!"},
        {"/friend bob", false, false, "Sending friend request to `2bob`1..."},
        {"/reportbug it broke", false, false, "`5 You have reported the following bug, `4/reportbug it broke"},
        {"/reportbug", false, false, unknown},
        {"/leave", false, false, "Leaving planet..."},
        {"/Help", false, false, unknown},          // prefixes are case-sensitive
        {"/nothing", false, false, unknown},
    };
    for (const Row& r : rows) {
        // A new game for each row keeps toggles apart: after one "/inv" a second would report
        // "disabled" instead of "enabled".
        ChatGame g;
        g.moderator(r.moderator);
        // The fixture starts with access 1, so a row without access has to set it back to 0.
        g.ctx->globals.access = r.access ? 1 : 0;
        game::chat_send(*g.ctx, rt::Value(r.text));
        // The rows contain no '#' and no colour codes, which the echo would drop, so the echo is
        // the typed text behind "`3": "/help" becomes "`3/help".
        const std::string echo = "`3" + std::string(r.text);
        if (r.expect == silent) {
            EXPECT_EQ(g.newest(0), echo) << r.text << (r.moderator ? " (moderator)" : "");
        } else {
            // Finding the echo at index 1 also proves that the command added exactly one line; a
            // second line would have pushed it to index 2.
            EXPECT_EQ(g.newest(1), echo) << r.text;
            EXPECT_EQ(g.newest(0), r.expect) << r.text << (r.moderator ? " (moderator)" : "");
        }
    }
}

// One game serves the whole test and the order counts, since "/tag" and "/inv" switch between two
// states and the later steps start from what the earlier ones left.
TEST(Commands, StateTheCommandsChange) {
    ChatGame g;
    g.moderator(true);
    game::chat_send(*g.ctx, rt::Value("/tag"));
    EXPECT_EQ(g.ctx->globals.tag, "disable");
    game::chat_send(*g.ctx, rt::Value("/tag"));
    EXPECT_EQ(g.ctx->globals.tag, "reenable");
    EXPECT_EQ(g.newest(), "You've Enabled your tag, do /tag again to disable");
    game::chat_send(*g.ctx, rt::Value("/noclip"));
    EXPECT_EQ(g.ctx->globals.noclip, 1);
    game::chat_send(*g.ctx, rt::Value("/inv"));
    EXPECT_EQ(g.ctx->globals.invis, 1);
    // The invisibility is kept twice, in the globals and as a variable of the player instance, and
    // the two must agree.
    EXPECT_EQ(g.player()->get("invisible").to_number(), 1);
    game::chat_send(*g.ctx, rt::Value("/inv"));
    EXPECT_EQ(g.newest(), "Invisibility mod was `4disabled`1.");
    // "/name " takes at most 15 characters.
    game::chat_send(*g.ctx, rt::Value("/name ABCDEFGHIJKLMNOPQRST"));
    // Twenty letters are typed and the first 15, A to O, are kept. The session's name and the
    // player's username are cut alike.
    EXPECT_EQ(g.ctx->orb.__name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(g.player()->get("username").to_string(), "ABCDEFGHIJKLMNO");

    // /pm remembers the addressee and arms the offline notice.
    game::chat_send(*g.ctx, rt::Value("/pm bob hi"));
    // The typed name is kept in the receiver, and alarm 1 counts 60 frames from here; no frame
    // runs in this test, so it still reads 60.
    EXPECT_EQ(g.server()->receiver, "bob");
    EXPECT_EQ(g.server()->alarm[1], 60);

    // /friend: a new request, then the acceptance of the request that waits.
    g.ctx->globals.friend_ = "bob";
    // The waiting name is "bob" and the command says "BoB", so the match ignores letter case.
    game::chat_send(*g.ctx, rt::Value("/friend BoB"));
    EXPECT_EQ(g.ctx->globals.friend_, "") << "the acceptance clears the waiting name";
    EXPECT_EQ(g.newest(), "`3/friend BoB") << "an acceptance adds no line";
    // The same command now takes the other path, because the acceptance has emptied the waiting
    // name.
    game::chat_send(*g.ctx, rt::Value("/friend bob"));
    EXPECT_EQ(g.newest(), "Sending friend request to `2bob`1...") << "typed again, a new request";
}

// The sender has moderator rights throughout the refusals, so it is the listed name that blocks
// the command: "/ban bob 3" passes in the table above. The lists are written with mixed case and a
// space after the comma, and both must be tolerated.
TEST(Commands, PrivilegedNamesAreProtectedInAnyLetterCase) {
    ChatGame g("[game]\nprivileged_moderators = Boss, chief\nprivileged_owners = Owner\n");
    g.moderator(true);
    for (const char* text : {"/ban boss 3", "/ban BOSS 3", "/ban Chief 1", "/ban owner 2"}) {
        game::chat_send(*g.ctx, rt::Value(text));
        EXPECT_EQ(g.newest(), unknown) << text;
    }
    // Taking a listed name is refused as well, since the lists grant commands by username.
    for (const char* text : {"/name BOSS", "/name owner"}) {
        game::chat_send(*g.ctx, rt::Value(text));
        EXPECT_EQ(g.newest(), unknown) << text;
    }
    EXPECT_EQ(g.ctx->orb.__name, "me");

    // The lists unlock /give and /banplanet for the names on them.
    std::vector<std::pair<std::string, double>> given;
    g.ctx->social.hooks.inventory_add = [&](const std::string& key, double n) { given.emplace_back(key, n); };
    // Set directly on the instance, because "/name CHIEF" would be refused. The list has "chief",
    // so this lookup ignores case too.
    g.player()->set("username", rt::Value("CHIEF"));
    game::chat_send(*g.ctx, rt::Value("/give pickaxe"));
    ASSERT_EQ(given.size(), 1u);
    // The command names no amount; the hook receives 100.
    EXPECT_EQ(given[0], (std::pair<std::string, double>{"pickaxe", 100}));
    int left = 0;
    g.ctx->social.hooks.planet_leave = [&] { ++left; };
    game::chat_send(*g.ctx, rt::Value("/banplanet"));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(g.notes.back(), "Planet was banned");
    // Rights are taken away before the second "/banplanet", so only the entry in the owners' list
    // can let it through.
    g.moderator(false);
    g.player()->set("username", rt::Value("owner"));
    game::chat_send(*g.ctx, rt::Value("/banplanet"));
    EXPECT_EQ(left, 2) << "an owner on the list needs no rights";
}

} // namespace
