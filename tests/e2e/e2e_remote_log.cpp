// End to end, the remote log: the real server with its log listener on, a whole headless
// game that logged in with a password, and the game's chat and purchase lines arriving in
// the server's remote log with their four fields in order, the password nowhere in it;
// then lines typed into the chat panel of a planet, which the panel posts itself.
#include "../support/e2e_server.h"
#include "../support/scratch_dir.h"
#include "e2e_chat_player.h"
#include "e2e_login_player.h"
#include "game/players/login/login_results.h"
#include "game/players/core/rlog.h"
#include "runtime/services.h"

#include <gtest/gtest.h>

#include <filesystem>

using e2e_login::Player;

namespace {

using e2e_support::split;

TEST(E2eRemoteLog, ChatAndPurchaseLinesReachTheServersLogWithoutThePassword) {
    e2e_support::Server server("[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n[log]\nremote_port = 0\n");
    ASSERT_GT(server.port(), 0) << server.log_text();
    const int log_port = server.remote_log_port();
    ASSERT_GT(log_port, 0) << server.log_text();

    test_support::ScratchDir save("e2e-rlog");
    Player p(server.port(), save.path);
    p.ctx->settings.log_endpoint_host = "http://127.0.0.1:" + std::to_string(log_port);
    ASSERT_TRUE(p.at_login_screen());
    const std::string password = "Secret&pw=9";
    p.type_into("obj_textbox_username", "RL_pilot");
    p.type_into("obj_textbox_password", password);
    p.tick_no_account();
    p.type_into("obj_textbox_email", "RL_pilot@planets.example");
    p.press_continue();
    ASSERT_TRUE(p.shows(game::register_success_text("RL_pilot")));
    p.tick_no_account();
    p.press_continue();
    ASSERT_TRUE(p.run_until([&] { return p.game.room() == p.ctx->rm_menu; }));

    game::rlog_log(*p.ctx, "ChatLogs", "RL_pilot", "hello\tthere & all");
    game::rlog_log(*p.ctx, "Lock Purchase", "RL_pilot", "bought 1 lock for 50 gems");
    auto* http = dynamic_cast<rt::CurlHttp*>(p.game.platform().http.get());
    ASSERT_NE(http, nullptr);
    http->wait_idle();
    p.frame();

    const std::string text = e2e_support::Server::read_file(server.data_dir() / "remote.log");
    const auto lines = split(text, '\n');
    ASSERT_EQ(lines.size(), 2u) << text;
    const std::string game_id = rt::format_number(p.ctx->orb.config.game_id);
    const std::vector<std::vector<std::string>> want = {
        {game_id, "ChatLogs", "RL_pilot", "hello\\tthere & all"},
        {game_id, "Lock Purchase", "RL_pilot", "bought 1 lock for 50 gems"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        auto fields = split(lines[i], '\t');
        ASSERT_EQ(fields.size(), 5u) << lines[i];   // the time, then the four fields
        fields.erase(fields.begin());
        EXPECT_EQ(fields, want[i]);
    }
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(text.find("Secret"), std::string::npos);
}

// The four fields of each line of the server's remote log (the time dropped).
std::vector<std::vector<std::string>> log_lines(const e2e_support::Server& server) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : split(e2e_support::Server::read_file(server.data_dir() / "remote.log"), '\n')) {
        auto fields = split(line, '\t');
        if (!fields.empty()) fields.erase(fields.begin());
        out.push_back(std::move(fields));
    }
    return out;
}

TEST(E2eRemoteLog, LinesTypedIntoTheChatReachTheLogAsTypedAndCommandsToo) {
    e2e_support::Server server(std::string(e2e_chat::kConfig) + "[log]\nremote_port = 0\n");
    ASSERT_GT(server.port(), 0) << server.log_text();
    const int log_port = server.remote_log_port();
    ASSERT_GT(log_port, 0) << server.log_text();
    const std::string settings = "[game]\nlog_endpoint_host = http://127.0.0.1:" + std::to_string(log_port) + "\n";
    e2e_chat::GamePlayer a(server.port(), "chatlogger", false, settings), b(server.port(), "listener");
    for (e2e_chat::GamePlayer* p : {&a, &b}) ASSERT_TRUE(p->log_in()) << p->name;
    for (e2e_chat::GamePlayer* p : {&a, &b}) ASSERT_TRUE(p->enter("LOGLAND")) << p->name;
    EXPECT_EQ(a.ctx->settings.log_endpoint_host, "http://127.0.0.1:" + std::to_string(log_port)) << "from settings.ini";

    // A line with the form's own separators, then a command: both typed and both logged.
    a.type("fish & chips = 2 for you");
    const std::string shown = "`9<`1chatlogger`9>`1 fish & chips = 2 for you";
    ASSERT_TRUE(e2e_chat::run_all({&a, &b}, [&] { return b.has_line(shown); }));
    a.type("/online");
    auto* http = dynamic_cast<rt::CurlHttp*>(a.game.platform().http.get());
    ASSERT_NE(http, nullptr);
    ASSERT_TRUE(e2e_chat::run_all({&a, &b}, [&] {
        http->wait_idle();
        return log_lines(server).size() >= 2;
    }));
    const std::string game_id = rt::format_number(a.ctx->orb.config.game_id);
    const std::vector<std::vector<std::string>> want = {
        {game_id, "ChatLogs", "chatlogger", "fish & chips = 2 for you"},
        {game_id, "ChatLogs", "chatlogger", "/online"},
    };
    EXPECT_EQ(log_lines(server), want);
    // The listener's own game typed nothing, and the account's password is nowhere.
    const std::string text = e2e_support::Server::read_file(server.data_dir() / "remote.log");
    EXPECT_EQ(text.find("listener"), std::string::npos);
    EXPECT_EQ(text.find("secret12"), std::string::npos);
}

} // namespace
