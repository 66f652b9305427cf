// tests/server_faults/fault_clients.h
// Raw clients of the real server for the storage-fault tests: block writes each followed
// by a read of the same block. The server serves a connection's next request only once
// its write holds, so the read's answer is the write's acknowledgement (and shows what
// the server holds); a write that did not hold ends the connection instead.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/server_hostile/hostile_client.h"
#include "tests/support/e2e_server.h"

namespace faults {

using hostile::Bytes;
using hostile::Client;
using namespace std::chrono_literals;

// Bytes that differ from block to block.
inline Bytes pattern(int block, size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((block * 131 + static_cast<int>(i) * 7 + i / 251) & 0xff);
    return b;
}

inline void send_write(Client& c, int block, const Bytes& bytes) {
    wire::Writer w;
    w.s32(block);
    w.s32(0);
    w.s32(static_cast<int32_t>(bytes.size()));
    w.bytes(bytes);
    c.send(wire::msg_bdb_write, w);
}

inline void send_open(Client& c, int block, bool lock = false) {
    wire::Writer w;
    w.s32(block);
    c.send(lock ? wire::msg_bdb_lock : wire::msg_bdb_open, w);
}

// The content of the first 75 for block that arrived after `from`; nullopt when none did.
inline std::optional<Bytes> content_after(const Client& c, int block, size_t from) {
    for (size_t i = from; i < c.seen.size(); ++i) {
        const auto& f = c.seen[i];
        if (f.id != wire::msg_bdb_open || f.payload.size() < 8) continue;
        wire::Reader r(f.payload);
        if (r.s32() != block) continue;
        const int32_t n = r.s32();
        if (n < 0) return Bytes();
        const auto bytes = r.bytes(static_cast<size_t>(n));
        if (!r.ok()) return std::nullopt;
        return Bytes(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

// Waits for the 75 of block after `from` (or the connection's end).
inline std::optional<Bytes> await_content(Client& c, int block, size_t from, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!c.closed() && std::chrono::steady_clock::now() < until) {
        if (auto got = content_after(c, block, from)) return got;
        c.wait_for(wire::msg_bdb_open, 200ms, static_cast<long>(c.seen.size()));
    }
    return content_after(c, block, from);
}

// A write and the read behind it: the read's answer, or nullopt when the connection ended.
inline std::optional<Bytes> write_then_read(Client& c, int block, const Bytes& bytes, std::chrono::milliseconds limit) {
    const size_t from = c.seen.size();
    send_write(c, block, bytes);
    send_open(c, block);
    return await_content(c, block, from, limit);
}

// Guests logged in on connections of their own, one per write (a connection whose write
// did not hold ends).
inline std::vector<std::unique_ptr<Client>> writers(int port, int n) {
    std::vector<std::unique_ptr<Client>> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_unique<Client>(port));
        EXPECT_TRUE(out.back()->login_guest("Writer" + std::to_string(i)));
    }
    return out;
}

// The server dies by SIGKILL and starts again on the same data; then every write it
// acknowledged is read back, one by one.
inline void expect_acknowledged_survive(e2e_support::Server& server, const std::map<int, Bytes>& acknowledged) {
    server.kill();
    ASSERT_TRUE(server.start()) << "the server starts again on the same data:\n" << server.log_text();
    Client reader(server.port());
    ASSERT_TRUE(reader.login_guest("Reader"));
    for (const auto& [block, bytes] : acknowledged) {
        const size_t from = reader.seen.size();
        send_open(reader, block);
        const auto got = await_content(reader, block, from, 10s);
        ASSERT_TRUE(got.has_value()) << "block " << block << " could not be read after the restart";
        EXPECT_EQ(*got, bytes) << "block " << block << " was acknowledged, but holds other bytes after the restart";
    }
}

} // namespace faults
