// End to end, the login screen a new player sees: the real server on loopback, the whole
// game headless, driven by scripted mouse and keyboard input.
//   - A new player registers, stays on the login screen, logs in, gets the first-login
//     defaults and reaches rm_menu; the next start logs in with the same name.
//   - A wrong password, a taken name and a connection that is down each show their text.
//   - The version, maintenance and ban gates each stop a login; the player gets in once
//     they are lifted, and a moderator passes the maintenance gate.
#include "../support/e2e_client.h"
#include "../support/e2e_server.h"
#include "../support/scratch_dir.h"
#include "e2e_login_player.h"
#include "game/players/login/login_results.h"
#include "service/orb_accounts.h"
#include "service/orb_logout.h"
#include "service/orb_stores.h"
#include "service/orb_time.h"

#include <gtest/gtest.h>

#include <filesystem>

using e2e_login::Player;

namespace {

const char* kConfig = "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n[rights]\nTL_moderator = 1\n";

struct SaveDir : test_support::ScratchDir {
    SaveDir() : ScratchDir("e2e-login") {}
    std::string save_ini() const { return e2e_support::Server::read_file(path + "/save.ini"); }
};

// A moderator's client that sets the operators' entries of the game store.
struct Operator {
    e2e_support::Client c;
    // The moderator of the settings, or any other account of the name (registered here).
    explicit Operator(int port, const std::string& account = "TL_moderator") : c(port) {
        int reg = -1000, login = -1000;
        const auto r = c.script("on_register", [&](const service::ScriptCall& call) { reg = call.args.at(0).to_number(); });
        service::orb_register(c.o(), account, "modpass1", "modpass1", account.substr(3) + "@planets.example", r);
        c.run_until([&] { return reg != -1000; });
        const auto l = c.script("on_login", [&](const service::ScriptCall& call) { login = call.args.at(0).to_number(); });
        service::orb_login_set_username(c.o(), account);
        service::orb_login_set_password(c.o(), "modpass1");
        service::orb_login_execute(c.o(), l);
        c.run_until([&] { return login != -1000; });
        ok = login == 0 && (account != "TL_moderator" || c.o().__self_admininfo > 0);
        if (!ok) ADD_FAILURE() << "moderator: registration " << reg << ", login " << login << ", rights " << c.o().__self_admininfo;
    }
    // Writes or deletes a game-store entry and waits until the server has applied it.
    void write(const char* section, const std::string& key, const rt::Value& v) {
        service::orb_ini_game_write(c.o(), section, key, v);
        sync();
    }
    void erase(const char* section, const std::string& key) {
        service::orb_ini_game_delete(c.o(), section, key);
        sync();
    }
    // The server answers one connection's requests in order: the answer to a has-account
    // question sent after the write means the write was applied.
    void sync() {
        const std::string probe = "TL_probe" + std::to_string(++probes);
        service::orb_login_player_has_account(c.o(), probe);
        ASSERT_TRUE(c.run_until([&] { return service::orb_login_player_has_account(c.o(), probe) != -1; }));
    }
    bool ok = false;
    int probes = 0;
};

TEST(E2ELogin, ANewPlayerRegistersLogsInGetsTheDefaultsAndComesBackUnderTheSameName) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0) << "the server did not start";
    SaveDir save;
    int64_t id = 0;
    {
        Player p(server.port(), save.path);
        ASSERT_TRUE(p.at_login_screen());
        EXPECT_EQ(p.ctx->globals.version, 69) << "the login form's version";
        p.type_into("obj_textbox_username", "Nova");
        p.type_into("obj_textbox_password", "stardust9");
        p.tick_no_account();
        p.type_into("obj_textbox_email", "nova@planets.example");
        p.saw_loading = false;
        p.press_continue();
        EXPECT_TRUE(p.saw_loading) << "the spinner turns while the registration is on its way";
        ASSERT_TRUE(p.shows("`1Your account `2Nova`1 was created successfully!"));
        EXPECT_EQ(p.loading(), 0);
        p.frame();
        EXPECT_EQ(p.game.room(), p.ctx->rm_login) << "a registration keeps the player on the login screen";

        // Continue again, now without the box: the login.
        p.tick_no_account();
        p.press_continue();
        ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_menu; }));
        EXPECT_EQ(p.notification(), game::text_logged_in);
        EXPECT_EQ(service::orb_info_isloggedin(p.orb()), 1);
        EXPECT_EQ(p.orb().__name, "Nova") << "the own name without TL_";
        id = p.orb().__player_id;
        ASSERT_GT(id, 0);
        EXPECT_EQ(service::orb_ini_game_read(p.orb(), "player_username", std::to_string(id)), rt::Value("Nova"));
        // The first-login defaults, in the player's store.
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "inventory_item", "1"), rt::Value("break_tool"));
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "inventory_item", "2"), rt::Value("editing_tool"));
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "inventory_item_count", "1").to_number(), 1);
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "inventory_item_count", "2").to_number(), 1);
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "status", "level").to_number(), 1);
        EXPECT_EQ(service::orb_ini_player_read(p.orb(), "status", "gems").to_number(), 0);
        EXPECT_EQ(service::orb_ini_player_exists(p.orb(), "safe_status", "level"), 1);
        for (int i = 0; i < 40; ++i) p.frame();   // the boxes' save timers run out
    }
    const std::string ini = save.save_ini();
    EXPECT_NE(ini.find("Nova"), std::string::npos) << ini;
    EXPECT_NE(ini.find("nova@planets.example"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("stardust9"), std::string::npos) << "save.ini never holds the password:\n" << ini;
    EXPECT_EQ(ini.find("password"), std::string::npos) << ini;

    // The second start: the name comes back from save.ini, the password is typed again.
    Player again(server.port(), save.path);
    ASSERT_TRUE(again.at_login_screen());
    EXPECT_EQ(again.box_text("obj_textbox_username"), "Nova");
    EXPECT_EQ(again.box_text("obj_textbox_password"), "");
    again.type_into("obj_textbox_password", "stardust9");
    again.press_continue();
    ASSERT_TRUE(again.run_until([&] { return again.game.room() == again.ctx->rm_menu; }));
    EXPECT_EQ(again.orb().__player_id, id);
    EXPECT_EQ(again.orb().__name, "Nova");
    // The stored defaults came back from the server and were not written twice.
    EXPECT_EQ(service::orb_ini_player_read(again.orb(), "status", "level").to_number(), 1);
    EXPECT_EQ(service::orb_ini_player_exists(again.orb(), "inventory_item", "3"), 0);
}

// Another account, with rights or without, writes the player's name-registry entry or deletes
// it: the server refuses each (and puts the writer's copy right), and the player's next login
// comes in under the own name.
TEST(E2ELogin, AnotherAccountCannotChangeThePlayersRegisteredName) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    SaveDir save, fresh;   // the second start types the name again into empty boxes
    int64_t id = 0;
    auto log_in = [&](Player& p, bool register_first) {
        ASSERT_TRUE(p.at_login_screen());
        p.type_into("obj_textbox_username", "Nova");
        p.type_into("obj_textbox_password", "stardust9");
        if (register_first) {
            p.tick_no_account();
            p.type_into("obj_textbox_email", "nova@planets.example");
            p.press_continue();
            ASSERT_TRUE(p.shows("`1Your account `2Nova`1 was created successfully!"));
            p.tick_no_account();
        }
        p.press_continue();
        ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_menu; }));
    };
    {
        Player p(server.port(), save.path);
        log_in(p, true);
        id = p.orb().__player_id;
        ASSERT_EQ(p.orb().__name, "Nova");
        for (int i = 0; i < 40; ++i) p.frame();   // the registry entry goes out
    }
    ASSERT_GT(id, 0);
    const std::string entry = std::to_string(id);
    Operator mallory(server.port(), "TL_mallory"), moderator(server.port());
    ASSERT_TRUE(mallory.ok && moderator.ok);
    // Both see the entry the server holds.
    for (Operator* o : {&mallory, &moderator})
        ASSERT_TRUE(o->c.run_until([&] {
            return service::orb_ini_game_read(o->c.o(), "player_username", entry) == rt::Value("Nova");
        })) << "Nova's entry is on the server";
    mallory.write("player_username", entry, rt::Value("Mallory"));
    EXPECT_EQ(service::orb_ini_game_read(mallory.c.o(), "player_username", entry), rt::Value("Nova"))
        << "the refused write's copy is put right";
    mallory.erase("player_username", entry);
    EXPECT_EQ(service::orb_ini_game_read(mallory.c.o(), "player_username", entry), rt::Value("Nova"));
    moderator.write("player_username", entry, rt::Value("Mallory"));
    EXPECT_EQ(service::orb_ini_game_read(moderator.c.o(), "player_username", entry), rt::Value("Nova"));
    // The own entry is the account's own to write.
    const std::string own = std::to_string(mallory.c.o().__player_id);
    mallory.write("player_username", own, rt::Value("mallory"));
    EXPECT_EQ(service::orb_ini_game_read(mallory.c.o(), "player_username", own), rt::Value("mallory"));

    Player again(server.port(), fresh.path);
    log_in(again, false);
    EXPECT_EQ(again.orb().__player_id, id);
    EXPECT_EQ(again.orb().__name, "Nova");
    EXPECT_EQ(service::orb_ini_game_read(again.orb(), "player_username", entry), rt::Value("Nova"));
}

TEST(E2ELogin, AWrongPasswordATakenNameAndADownConnectionEachShowTheirText) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    SaveDir save_a, save_b;
    {
        Player first(server.port(), save_a.path);
        ASSERT_TRUE(first.at_login_screen());
        ASSERT_TRUE(e2e_login::register_and_log_in(first, "Vega", "lyra-star", "Vega@planets.example"));
    }
    Player p(server.port(), save_b.path);
    ASSERT_TRUE(p.at_login_screen());
    p.type_into("obj_textbox_username", "Vega");
    p.type_into("obj_textbox_password", "not-hers");
    p.press_continue();
    ASSERT_TRUE(p.shows("`4Oops`1, the password you entered is wrong!"));
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
    EXPECT_EQ(p.box_text("obj_textbox_username"), "Vega") << "the typed texts are kept";

    p.tick_no_account();
    p.type_into("obj_textbox_email", "other@planets.example");
    p.press_continue();
    ASSERT_TRUE(p.shows("`4Oops`1, someone has already taken this username!"));
    EXPECT_EQ(p.loading(), 0);

    // The service goes away: the game notices, restarts, and a login finds no connection.
    server.kill();
    ASSERT_TRUE(p.run_until([&] { return p.asked("Connection lost!"); }));
    ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_login; }, 100));
    p.frame();
    EXPECT_EQ(p.box_text("obj_textbox_username"), "Vega") << "read back from save.ini after the restart";
    p.type_into("obj_textbox_password", "lyra-star");
    p.press_continue();
    ASSERT_TRUE(p.shows("`4Oops`1, no internet connection, try again later!", 300))
        << "shown: " << p.notification() << ", loading " << p.loading();
    EXPECT_EQ(p.loading(), 0);
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
}

TEST(E2ELogin, TheVersionMaintenanceAndBanGatesStopALoginUntilTheyAreLifted) {
    e2e_support::Server server(kConfig);
    ASSERT_GT(server.port(), 0);
    Operator op(server.port());
    ASSERT_TRUE(op.ok) << "the moderator logs in";
    SaveDir save, save_mod;
    Player p(server.port(), save.path);
    ASSERT_TRUE(p.at_login_screen());
    p.type_into("obj_textbox_username", "Orion");
    p.type_into("obj_textbox_password", "belt-three");
    p.tick_no_account();
    p.type_into("obj_textbox_email", "orion@planets.example");
    p.press_continue();
    ASSERT_TRUE(p.shows(game::register_success_text("Orion")));
    p.tick_no_account();

    // The version gate: the operators ask for a newer game than 69.
    op.write("system", "version", 70);
    p.press_continue();
    ASSERT_TRUE(p.shows(std::string(game::text_update_required)));
    p.frame();
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
    EXPECT_EQ(p.orb().__loggedin, 0) << "the client logged out, so a retry logs in afresh";
    op.erase("system", "version");

    // The maintenance gate: the player is stopped, a moderator passes.
    op.write("system", "maintenance", 1);
    p.press_continue();
    ASSERT_TRUE(p.shows(std::string(game::text_maintenance)));
    p.frame();
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
    EXPECT_EQ(p.orb().__loggedin, 0);
    {
        Player mod(server.port(), save_mod.path);
        ASSERT_TRUE(mod.at_login_screen());
        mod.type_into("obj_textbox_username", "moderator");
        mod.type_into("obj_textbox_password", "modpass1");
        // The operator's client holds the account; it steps aside for the game.
        service::orb_logout(op.c.o());
        for (int i = 0; i < 10; ++i) op.c.frame();
        mod.press_continue();
        ASSERT_TRUE(mod.run_until([&] { return mod.game.room() == mod.ctx->rm_menu; }));
        EXPECT_GT(mod.orb().__self_admininfo, 0);
        // The moderator lifts the maintenance from the game itself.
        service::orb_ini_game_delete(mod.orb(), "system", "maintenance");
        service::orb_login_player_has_account(mod.orb(), "TL_probe");   // answered once the delete is applied
        ASSERT_TRUE(mod.run_until([&] { return service::orb_login_player_has_account(mod.orb(), "TL_probe") != -1; }));
    }

    // The ban gate: a ban record of the lower-case name that ends in an hour.
    Operator op2(server.port());
    ASSERT_TRUE(op2.ok);
    const double now = service::orb_time(op2.c.o());
    op2.write("qk5m3tzv9pbxn4c", "orion", now + 3600);
    p.press_continue();
    ASSERT_TRUE(p.run_until([&] { return p.asked("You are banned"); }));
    p.frame(); p.frame();
    EXPECT_EQ(p.notification().rfind("Your account is banned for `2", 0), 0u) << p.notification();
    EXPECT_EQ(p.game.room(), p.ctx->rm_login);
    EXPECT_EQ(p.orb().__loggedin, 0);

    // The ban has ended: the next Continue gets in. The password is typed again, as the
    // login room starts afresh after a ban.
    op2.write("qk5m3tzv9pbxn4c", "orion", now - 10);
    if (p.box_text("obj_textbox_password").empty()) p.type_into("obj_textbox_password", "belt-three");
    p.press_continue();
    ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_menu; }));
    EXPECT_EQ(p.orb().__name, "Orion");
    EXPECT_EQ(p.notification(), game::text_logged_in);
}

} // namespace
