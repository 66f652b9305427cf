// tests/service_sync/sync_test_support.h
// Reading what a client queued to send (its send buffer, frame by frame) and writing
// what the service would send it (player references with their cache definitions).
#pragma once

#include "service/orb_state.h"
#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"

#include <cstdint>
#include <vector>

namespace synctest {

struct Sent {
    uint8_t id = 0;
    std::vector<uint8_t> payload;
};

// The frames in the send buffer, cache definitions left out, then the buffer emptied.
inline std::vector<Sent> sent(service::Orb& o, bool keep = false) {
    std::vector<Sent> out;
    std::span<const uint8_t> rest(o.__send_buffer.data(), o.__send_buffer.pos);
    wire::FrameView f;
    while (!rest.empty() && wire::peek_frame(rest, 1u << 21, f) == wire::FrameStatus::complete) {
        if (!wire::is_name_cache(f.id) && f.id != wire::msg_player_cache)
            out.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
        rest = rest.subspan(f.total);
    }
    if (!keep) o.__send_buffer.rewind();
    return out;
}

// Only the frames of one id.
inline std::vector<Sent> sent_of(service::Orb& o, uint8_t id) {
    std::vector<Sent> all = sent(o), out;
    for (auto& s : all)
        if (s.id == id) out.push_back(std::move(s));
    return out;
}

// Bytes of service frames, with a player cache like the service's.
struct ServiceStream {
    wire::PlayerIdEncodeCache players;
    wire::Writer out;
    // Writes the player reference of id into body (its definition into the stream).
    void player(wire::Writer& body, int64_t id) { players.write(body, out, id); }
    void frame(uint8_t id, const wire::Writer& body) { wire::write_frame(out, id, body.span()); }
    std::vector<uint8_t> take() { return out.take(); }
};

} // namespace synctest
