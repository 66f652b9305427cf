// tests/server_sessions/hub_fixture.h
// A hub with every handler family and a fresh database, and test clients that are
// Connections driven directly: bytes in through receive(), frames out of take_output(),
// with the player-id definitions (140) applied so references read back as ids. A
// manual steady clock lets the lock time-out pass without waiting.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../server/server_test_util.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/storage.h"
#include "wire/buffer.h"
#include "wire/compact_value.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"

namespace sess_test {

using server_test::Frame;

class TestClient {
public:
    TestClient(server::Hub& hub, std::string address = "127.0.0.1") : conn(hub, std::move(address), &link) {
        conn.receive(server_test::connection_request());
        drain();
    }

    void send(uint8_t id, const wire::Writer& body = wire::Writer()) {
        conn.receive(server_test::frame(id, std::vector<uint8_t>(body.data().begin(), body.data().end())));
    }
    void send_raw(const std::vector<uint8_t>& bytes) { conn.receive(bytes); }

    // Frames that arrived since the last call, with 140 applied and kept out of the list.
    std::vector<Frame> drain() {
        auto bytes = conn.take_output();
        in_.insert(in_.end(), bytes.begin(), bytes.end());
        std::vector<Frame> out;
        for (auto& f : server_test::take_frames(in_)) {
            if (f.id == wire::msg_player_cache) {
                wire::Reader r(f.payload);
                EXPECT_TRUE(players.read_definition(r));
                continue;
            }
            if (f.id == wire::msg_ping) continue;
            out.push_back(f);
        }
        return out;
    }
    // Frames of one id among those that arrived since the last drain.
    std::vector<Frame> take(uint8_t id) {
        std::vector<Frame> out;
        for (auto& f : drain())
            if (f.id == id) out.push_back(std::move(f));
        return out;
    }

    // Name-only (guest) login; answers the player id, 0 when it failed.
    int64_t login(const std::string& name) {
        wire::Writer w;
        w.u8(0);
        w.string(name);
        send(wire::msg_login, w);
        int64_t id = 0;
        bool ok = false;
        for (auto& f : drain()) {
            wire::Reader r(f.payload);
            if (f.id == wire::msg_player_id) id = r.player_id();
            if (f.id == wire::msg_login && r.u8() == 1) ok = true;
        }
        player_id = ok ? id : 0;
        return player_id;
    }

    // A player reference as this client writes it: the definition first when new.
    void write_player(wire::Writer& body, int64_t id) {
        wire::Writer defs;
        cache_.write(body, defs, id);
        if (!defs.empty()) send_raw(defs.data());
    }
    int64_t read_player(wire::Reader& r) { return players.read(r); }

    void create_session(uint8_t type, const std::string& tag) {
        wire::Writer w;
        w.u8(type);
        w.string(tag);
        send(wire::msg_session, w);
    }
    void join_session(uint16_t id) {
        wire::Writer w;
        w.u16(id);
        send(wire::msg_session_join, w);
    }
    // The session id of the last 92 among frames, if any.
    static std::optional<uint16_t> session_answer(const std::vector<Frame>& frames) {
        std::optional<uint16_t> id;
        for (const auto& f : frames)
            if (f.id == wire::msg_session) {
                wire::Reader r(f.payload);
                id = r.u16();
            }
        return id;
    }

    server_test::RecordingLink link;
    server::Connection conn;
    wire::PlayerIdDecodeTable players;
    int64_t player_id = 0;

private:
    std::vector<uint8_t> in_;
    wire::PlayerIdEncodeCache cache_;
};

struct ListedSession {
    uint32_t id = 0;
    int type = 0;
    int players = 0;
    std::string tag;
    bool operator==(const ListedSession&) const = default;
};

inline std::vector<ListedSession> parse_list(const Frame& f) {
    wire::Reader r(f.payload);
    std::vector<ListedSession> out;
    const int n = r.u8();
    for (int i = 0; i < n; ++i) {
        ListedSession s;
        s.id = r.u32();
        s.type = r.u8();
        s.players = r.u8();
        s.tag = r.string();
        out.push_back(s);
    }
    EXPECT_TRUE(r.ok() && r.at_end());
    return out;
}

// The last list among frames (empty when none came).
inline std::optional<std::vector<ListedSession>> last_list(const std::vector<Frame>& frames) {
    std::optional<std::vector<ListedSession>> out;
    for (const auto& f : frames)
        if (f.id == wire::msg_session_list) out = parse_list(f);
    return out;
}

struct PresenceEvent {
    int type = 0;
    int64_t player = 0;
    std::string name;
    bool operator==(const PresenceEvent&) const = default;
};

inline std::vector<PresenceEvent> presences(TestClient& c, const std::vector<Frame>& frames) {
    std::vector<PresenceEvent> out;
    for (const auto& f : frames) {
        if (f.id != wire::msg_player_presence) continue;
        wire::Reader r(f.payload);
        PresenceEvent e;
        e.type = r.u8();
        e.player = c.read_player(r);
        if (e.type == 0 || e.type == 2) e.name = r.string();
        EXPECT_TRUE(r.ok() && r.at_end());
        out.push_back(e);
    }
    return out;
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("planets-sess-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        open_storage();
        make_hub();
    }
    void TearDown() override {
        clients_.clear();
        hub_.reset();
        storage_.reset();
        std::filesystem::remove_all(folder_);
    }
    void open_storage() {
        server::StorageOptions o;
        o.hash_cost = server::cheapest_hash_cost;
        o.full_sync = false;
        auto opened = server::Storage::open(folder_, std::move(o));
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        storage_ = std::move(opened).value();
    }
    void make_hub() {
        server::Settings s;
        hub_ = std::make_unique<server::Hub>(s, storage_.get());
        hub_->steady_ms = [this] { return now_ms_; };
        server::register_all_handlers(*hub_);
    }
    TestClient& client() {
        clients_.push_back(std::make_unique<TestClient>(*hub_));
        return *clients_.back();
    }
    TestClient& player(const std::string& name) {
        TestClient& c = client();
        EXPECT_GT(c.login(name), 0) << name;
        return c;
    }

    // A logged-in player without the login exchange (no database work, no login hooks),
    // for tests that need hundreds of them.
    TestClient& quick_player(const std::string& name, int64_t id) {
        TestClient& c = client();
        hub_->bind_player(c.conn, id);
        c.conn.logged_in = true;
        c.conn.name = name;
        c.player_id = id;
        return c;
    }

    std::filesystem::path folder_;
    std::unique_ptr<server::Storage> storage_;
    std::unique_ptr<server::Hub> hub_;
    std::vector<std::unique_ptr<TestClient>> clients_;
    int64_t now_ms_ = 1'000'000;
};

} // namespace sess_test
