// The real server when a client or the machine runs it out of something: descriptors
// (a child with a lowered RLIMIT_NOFILE), patience (a frame trickled byte by byte) and
// the privacy of its files on a fresh data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "hostile_client.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;

// The version query (65) is answered by every open connection: a cheap "still served?".
bool still_served(Client& c) {
    wire::Writer w;
    w.f64(1.0);
    const size_t from = c.seen.size();
    c.send(wire::msg_version, w);
    return c.wait_for(wire::msg_update_none, 10s, static_cast<long>(from)) >= 0;
}

TEST(HostileResources, OutOfDescriptorsTheServerBacksOffAndServesItsClients) {
    e2e_support::Server server("[timing]\nping_interval_ms=200\n", 64);
    ASSERT_GT(server.port(), 0);
    Client anchor(server.port());
    ASSERT_TRUE(anchor.login_guest("Anchor"));

    // Far more connections than descriptors are left.
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 120; ++i) flood.push_back(std::make_unique<Client>(server.port(), false));
    anchor.drain(1500ms);

    EXPECT_TRUE(still_served(anchor));
    int turned_away = 0;
    for (auto& c : flood) turned_away += c->wait_closed(20ms) ? 1 : 0;
    EXPECT_GT(turned_away, 0) << "connections past the limit wait in the backlog instead of being closed";
    const std::string log = server.log_text();
    EXPECT_LE(log_lines_with(log, "Too many open files") + log_lines_with(log, "turned away"), 2)
        << "the accept loop spins and floods the log";

    // Once descriptors are free again, new clients are accepted.
    flood.clear();
    anchor.drain(500ms);
    Client later(server.port());
    EXPECT_GE(later.window_start(), 0) << "no greeting after the flood went";
    EXPECT_TRUE(still_served(anchor));
}

TEST(HostileResources, AFrameTrickledByteByByteEndsItsConnection) {
    e2e_support::Server server("[timing]\nping_interval_ms=100\nframe_timeout_ms=1000\n");
    ASSERT_GT(server.port(), 0);
    Client slow(server.port()), honest(server.port());
    ASSERT_TRUE(slow.login_guest("Slow"));
    ASSERT_TRUE(honest.login_guest("Honest"));

    // A chat line whose frame never completes: one byte every 200 ms.
    wire::Writer chat;
    chat.u32(0);
    chat.string(std::string(200, 'x'));
    const Bytes frame = test_support::framed(wire::msg_chat, chat);
    bool closed = false;
    for (size_t i = 0; i < frame.size() - 1 && !closed; ++i) {
        slow.send(Bytes{frame[i]});
        closed = slow.wait_closed(200ms);
        if (i * 200 > 6000) break;
    }
    EXPECT_TRUE(closed) << "a frame started after login may take for ever";
    EXPECT_NE(server.log_text().find("did not arrive whole"), std::string::npos);

    // A frame that arrives in parts within the time is served.
    const Bytes version = [] {
        wire::Writer w;
        w.f64(1.0);
        return test_support::framed(wire::msg_version, w);
    }();
    honest.send(Bytes(version.begin(), version.begin() + 3));
    honest.drain(400ms);
    honest.send(Bytes(version.begin() + 3, version.end()));
    EXPECT_GE(honest.wait_for(wire::msg_update_none, 10s), 0);
    EXPECT_FALSE(honest.closed());
}

// The data folder is 0700 and every database file 0600, once the server has written.
void expect_owners_only(e2e_support::Server& server) {
    ASSERT_GT(server.port(), 0);
    {
        // A write, so that the -wal and -shm files exist.
        Client c(server.port());
        ASSERT_TRUE(c.login_guest("Writer"));
        wire::Writer w;
        w.u8(1);
        w.string("plain>key");
        w.f64(4);
        c.send(wire::msg_ini_game_value, w);
        c.drain(300ms);
    }
    namespace fs = std::filesystem;
    auto mode = [](const fs::path& p) {
        struct stat st{};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(server.data_dir()), 0700);
    int files = 0;
    for (const auto& e : fs::directory_iterator(server.data_dir())) {
        ++files;
        EXPECT_EQ(mode(e.path()), 0600) << e.path();
    }
    EXPECT_GE(files, 3) << "planets.db, -wal and -shm";
}

TEST(HostileResources, AFreshDataFolderAndEveryDatabaseFileAreTheOwnersOnly) {
    e2e_support::Server server;
    expect_owners_only(server);
}

TEST(HostileResources, AnOpenDataFolderAndItsOldDatabaseAreMadeTheOwnersOnly) {
    char tmpl[] = "/tmp/planets-open-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path folder = tmpl;
    {
        e2e_support::Server first("", folder);
        ASSERT_GT(first.port(), 0);
    }
    // As an operator's own folder usually is, with a database copied in.
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder / "planets.db").c_str(), 0644);
    {
        e2e_support::Server server("", folder);
        expect_owners_only(server);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
