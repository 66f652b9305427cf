// Helpers shared by the server tests: the connection request, cutting a byte stream
// into frames, reading frames from a socket with a time limit, and a Link that records
// what a connection asks of its transport.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "server/connection.h"
#include "tests/support/wire_frames.h"
#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace server_test {

struct Frame {
    uint8_t id = 0;
    std::vector<uint8_t> payload;
};

using test_support::connection_request;

inline std::vector<uint8_t> frame(uint8_t id, std::vector<uint8_t> payload = {}) {
    wire::Writer out;
    wire::write_frame(out, id, payload);
    return out.take();
}

// Cuts whole frames off the front of bytes (what is left stays).
inline std::vector<Frame> take_frames(std::vector<uint8_t>& bytes) {
    std::vector<Frame> frames;
    size_t pos = 0;
    for (;;) {
        wire::FrameView f;
        const std::span<const uint8_t> rest(bytes.data() + pos, bytes.size() - pos);
        if (wire::peek_frame(rest, 1u << 21, f) != wire::FrameStatus::complete) break;
        frames.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
        pos += f.total;
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
    return frames;
}

// Reads a blocking socket into got (cut frames wait in pending) until until(got) holds,
// the peer closes or limit passes; true when the peer closed.
template <typename Pred>
bool read_frames_until(int fd, std::vector<uint8_t>& pending, std::vector<Frame>& got, Pred until,
                       std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!until(got) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        uint8_t buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return true;
        pending.insert(pending.end(), buf, buf + n);
        for (auto& f : take_frames(pending)) got.push_back(std::move(f));
    }
    return false;
}

inline std::vector<uint8_t> ids_of(const std::vector<Frame>& frames) {
    std::vector<uint8_t> ids;
    for (const auto& f : frames) ids.push_back(f.id);
    return ids;
}

class RecordingLink : public server::Link {
public:
    void output_ready() override { ++wakes; }
    void close_requested() override { ++closes; }
    int wakes = 0;
    int closes = 0;
};

} // namespace server_test
