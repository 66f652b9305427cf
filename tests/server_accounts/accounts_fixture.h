// A server hub with a real database in a fresh folder, a clock the test moves, and raw
// wire clients: each speaks the protocol with hand-built frames and decodes what the
// server sends (following its name and player-id cache definitions).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../server/server_test_util.h"
#include "server/account_settings.h"
#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/password_hash.h"
#include "server/storage.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"
#include "wire/variable_entry.h"

namespace accounts_test {

using Bytes = std::vector<uint8_t>;
using server_test::Frame;

struct Server {
    explicit Server(server::Settings s = {}, std::filesystem::path folder = {}) : settings(std::move(s)) {
        static int counter = 0;
        own_folder = folder.empty();
        dir = own_folder ? std::filesystem::temp_directory_path() /
                               ("planets-accounts-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))
                         : folder;
        if (own_folder) std::filesystem::remove_all(dir);
        settings.hash_memory_kib = server::cheapest_hash_cost.memory_kib;   // behaviour, not cost
        settings.hash_passes = server::cheapest_hash_cost.passes;
        open();
    }
    ~Server() {
        hub.reset();
        storage.reset();
        if (own_folder) std::filesystem::remove_all(dir);
    }
    void open() {
        std::string problem;
        server::StorageOptions o = server::storage_options_from(settings, problem);
        EXPECT_TRUE(problem.empty()) << problem;
        o.full_sync = false;
        o.clock = [this] { return now; };
        auto opened = server::Storage::open(dir, std::move(o));
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        storage = std::move(opened).value();
        hub = std::make_unique<server::Hub>(settings, storage.get());
        hub->clock_seconds = [this] { return now; };
        hub->steady_ms = [this] { return now * 1000; };
        server::register_all_handlers(*hub);
    }
    server::LoginSalts salts() const {
        std::string problem;
        return server::storage_options_from(settings, problem).salts;
    }

    server::Settings settings;
    std::filesystem::path dir;
    bool own_folder = true;
    int64_t now = 1'700'000'000;
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Hub> hub;
};

// A transport that, like the socket's, takes all pending output at each wake: one
// entry per write to the network.
struct WriteLink : server::Link {
    void output_ready() override {
        if (conn) writes.push_back(conn->take_output());
    }
    void close_requested() override {}
    server::Connection* conn = nullptr;
    std::vector<Bytes> writes;
};

// One client connection, spoken to with raw frames.
struct Client {
    explicit Client(Server& s, std::string address = "127.0.0.1") : server(s) {
        conn = std::make_unique<server::Connection>(*s.hub, std::move(address), &link);
        link.conn = conn.get();
        conn->receive(server_test::connection_request());
        frames();   // the greeting
    }

    void send(uint8_t id, const wire::Writer& body) { conn->receive(server_test::frame(id, body.data())); }

    // Every frame received since the last call; cache definitions are applied and kept.
    std::vector<Frame> frames() {
        for (const Bytes& w : link.writes) pending.insert(pending.end(), w.begin(), w.end());
        link.writes.clear();
        Bytes out = conn->take_output();
        pending.insert(pending.end(), out.begin(), out.end());
        auto got = server_test::take_frames(pending);
        for (const auto& f : got) {
            wire::Reader r(f.payload);
            if (wire::is_name_cache(f.id)) vars[f.id - wire::msg_name_cache].read_definition(r);
            if (f.id == wire::msg_player_cache) players.read_definition(r);
        }
        return got;
    }
    // Frames of these families only: definitions, pings and what the session family
    // pushes (session list, presence) left out.
    std::vector<Frame> messages() {
        std::vector<Frame> out;
        for (auto& f : frames()) {
            const bool other_family = f.id == wire::msg_session_list || f.id == wire::msg_session ||
                                      f.id == wire::msg_player_presence || f.id == wire::msg_player_variable ||
                                      f.id == wire::msg_player_4d_full;
            if (!wire::is_name_cache(f.id) && f.id != wire::msg_player_cache && f.id != wire::msg_ping && !other_family)
                out.push_back(f);
        }
        return out;
    }
    wire::VariableEntry entry(const Frame& f, wire::VarKind kind) {
        wire::Reader r(f.payload);
        auto e = wire::read_variable(r, vars[kind]);
        EXPECT_TRUE(r.ok());
        return e;
    }

    void login_password(const std::string& name, const std::string& password) {
        const auto d = server::login_digests(password, name, server.salts());
        wire::Writer w;
        w.u8(1);
        w.string(name);
        w.string(d.first);
        w.u8(static_cast<uint8_t>(password.size()));
        w.string(d.second);
        send(wire::msg_login, w);
    }
    void login_guest(const std::string& name) {
        wire::Writer w;
        w.u8(0);
        w.string(name);
        send(wire::msg_login, w);
    }
    void register_account(const std::string& name, const std::string& password, const std::string& again,
                          const std::string& email) {
        wire::Writer w;
        w.string(name);
        w.string(password);
        w.string(again);
        w.string(email);
        send(wire::msg_register, w);
    }
    void logout() { send(wire::msg_disconnect, wire::Writer()); }

    // The status of the last login answer: 1 success, else the failure code + 100.
    std::optional<int> login_answer() {
        std::optional<int> answer;
        for (const auto& f : messages()) {
            if (f.id != wire::msg_login) continue;
            wire::Reader r(f.payload);
            const uint8_t status = r.u8();
            answer = status == 1 ? 1 : 100 + r.u8();
        }
        return answer;
    }
    std::optional<int> register_answer() {
        std::optional<int> answer;
        for (const auto& f : messages())
            if (f.id == wire::msg_register) answer = f.payload.at(0);
        return answer;
    }

    // Writes a store value with an inline entry (no cache).
    void store_write(uint8_t id, const std::string& key, const wire::CompactValue& v) {
        wire::Writer w;
        wire::write_variable_inline(w, key, v);
        send(id, w);
    }
    void store_delete(uint8_t id, const std::string& key) {
        wire::Writer w;
        w.string(key);
        send(id, w);
    }
    // A player reference: defines index 2 for the id first.
    void write_player(wire::Writer& body, int64_t id) {
        wire::Writer def;
        def.u8(2);
        def.player_id(id);
        send(wire::msg_player_cache, def);
        body.u8(2);
    }

    Server& server;
    WriteLink link;
    std::unique_ptr<server::Connection> conn;
    Bytes pending;
    wire::VariableNameDecodeTables vars;
    wire::PlayerIdDecodeTable players;
};

} // namespace accounts_test
