// tests/service_sessions/sent_frames.h
// Reads back what a client put into its send buffer: frames by id with their
// payloads, player-id definitions (140) applied so references read as ids.
#pragma once

#include "../service/orb_fixture.h"
#include "service/orb_state.h"
#include "wire/frame.h"
#include "wire/message_ids.h"
#include "wire/player_cache.h"

#include <vector>

namespace orbtest {

struct SentFrame {
    uint8_t id = 0;
    std::vector<uint8_t> payload;
};

// Takes every frame out of the send buffer (it is emptied).
inline std::vector<SentFrame> take_sent(service::Orb& o, wire::PlayerIdDecodeTable* players = nullptr) {
    std::vector<SentFrame> out;
    auto& sb = o.__send_buffer;
    size_t pos = 0;
    while (pos < sb.pos) {
        wire::FrameView f;
        const std::span<const uint8_t> rest(sb.data() + pos, sb.pos - pos);
        if (wire::peek_frame(rest, 1u << 21, f) != wire::FrameStatus::complete) break;
        pos += f.total;
        if (f.id == wire::msg_player_cache) {
            if (players) {
                wire::Reader r(f.payload);
                players->read_definition(r);
            }
            continue;
        }
        out.push_back({f.id, std::vector<uint8_t>(f.payload.begin(), f.payload.end())});
    }
    sb.rewind();
    return out;
}

inline std::vector<uint8_t> bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

} // namespace orbtest
