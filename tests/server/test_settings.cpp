// The server's ini settings: every key read, and malformed input reported, not guessed.
#include <gtest/gtest.h>

#include "server/settings.h"

namespace {

TEST(Settings, DefaultsMatchTheClient) {
    const server::Settings s;
    EXPECT_EQ(s.address, "127.0.0.1");
    EXPECT_EQ(s.port, 25500);
    EXPECT_EQ(s.protocol_version, 2.01);
    EXPECT_EQ(s.ping_interval_ms, 2000);
    EXPECT_EQ(s.frame_cap, 65536u);
}

TEST(Settings, ReadsEveryKey) {
    server::Settings s;
    const auto problems = server::parse_settings(
        "; comment\n"
        "[network]\naddress = 127.0.0.2\nport=0\ndata=/tmp/x\n"
        "[handshake]\ngame_id=12.5\nprotocol_version=2.02\nconstant1=1\nconstant2=2\nconstant3=3\nconstant4=-4.25\n"
        "[timing]\r\nping_interval_ms=150\r\n"
        "[limits]\nframe_cap=1000\nmax_output_bytes=8192\ngame_store_limit=10\nplayer_store_limit=20\n"
        "[version]\nupdate_available=1\n"
        "[log]\nlevel=debug\nremote_port=0\nremote_file=/tmp/x/r.log\n",
        s);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.address, "127.0.0.2");
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.data_dir, "/tmp/x");
    EXPECT_EQ(s.game_id, 12.5);
    EXPECT_EQ(s.protocol_version, 2.02);
    EXPECT_EQ(s.handshake, (std::array<double, 4>{1, 2, 3, -4.25}));
    EXPECT_EQ(s.ping_interval_ms, 150);
    EXPECT_EQ(s.frame_cap, 1000u);
    EXPECT_EQ(s.max_output_bytes, 8192u);
    EXPECT_EQ(s.game_store_limit, 10);
    EXPECT_EQ(s.player_store_limit, 20);
    EXPECT_TRUE(s.update_available);
    EXPECT_EQ(s.log_level, "debug");
    EXPECT_EQ(s.remote_log_port, 0);
    EXPECT_EQ(s.remote_log_file, "/tmp/x/r.log");
}

TEST(Settings, ProblemsAreReportedAndDefaultsKept) {
    struct Row { const char* text; };
    const Row rows[] = {
        {"[network]\nport=70000\n"},
        {"[network]\nport=12x\n"},
        {"[network]\nport\n"},
        {"[timing]\nping_interval_ms=0\n"},
        {"[limits]\nframe_cap=99999999\n"},
        {"[handshake]\nconstant5=1\n"},
        {"[handshake]\ngame_id=abc\n"},
        {"[nowhere]\nkey=1\n"},
        {"[network\n"},
        {"[log]\nlevel=loud\n"},
        {"[log]\nremote_port=-2\n"},
    };
    for (const auto& row : rows) {
        server::Settings s;
        const auto problems = server::parse_settings(row.text, s);
        EXPECT_EQ(problems.size(), 1u) << row.text;
        EXPECT_EQ(s.port, 25500) << row.text;
        EXPECT_EQ(s.ping_interval_ms, 2000) << row.text;
        EXPECT_EQ(s.frame_cap, 65536u) << row.text;
    }
    server::Settings s;
    EXPECT_EQ(server::load_settings("/nonexistent/planets-server.ini", s).size(), 1u);
}

} // namespace
