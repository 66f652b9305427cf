// service/orb_p2p.cpp
// Peer messages out (see orb_p2p.h):
//   22  player reference target, u8 message id, u8 count, then count compact values,
//       each with its type byte, at a precision of 0.00001
// The target goes through the player-id cache like any player id (-1 is the id with
// all 64 bits set), so its definition (140) may go out first.
#include "service/orb_p2p.h"

#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/compact_value.h"
#include "wire/message_ids.h"

#include <algorithm>

namespace service {

namespace {

// The count travels in one byte.
constexpr int kMaxValues = 255;

void set_slot(Orb& o, int slot, rt::Value v) {
    if (slot < 0 || slot >= kMaxValues) {
        XRelay_error(o, "XRelay_p2p_set: a peer message carries at most 255 values (slot " + std::to_string(slot) +
                            ")");
        return;
    }
    const auto at = static_cast<size_t>(slot);
    if (at >= o.__p2p_argument.size()) o.__p2p_argument.resize(at + 1, rt::Value(0.0));
    o.__p2p_argument[at] = std::move(v);
    o.__p2p_argument_count = std::max(o.__p2p_argument_count, slot + 1);
}

} // namespace

void XRelay_p2p_set_real(Orb& o, int slot, double value) { set_slot(o, slot, rt::Value(value)); }

void XRelay_p2p_set_string(Orb& o, int slot, const std::string& value) { set_slot(o, slot, rt::Value(value)); }

void orb_p2p_send(Orb& o, int message_id, int64_t target, const std::vector<rt::Value>& values) {
    XRelay_verify(o);
    for (size_t i = 0; i < values.size(); ++i) {
        const int slot = static_cast<int>(std::min<size_t>(i, kMaxValues));
        if (values[i].is_string()) XRelay_p2p_set_string(o, slot, values[i].text());
        else XRelay_p2p_set_real(o, slot, values[i].number());
    }
    XRelay_p2p_send(o, message_id, target);
}

void XRelay_p2p_send(Orb& o, int message_id, int64_t target) {
    XRelay_preparesend(o);
    XOrb_cache_player_write(o, o._b, target);
    const int count = std::clamp(o.__p2p_argument_count, 0, static_cast<int>(o.__p2p_argument.size()));
    o._b.u8(static_cast<uint8_t>(message_id));
    o._b.u8(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i)
        XOrb_ve_writeValue(o._b, o.__p2p_argument[static_cast<size_t>(i)], wire::kPeerPrecision, -1);
    o.__p2p_argument_count = 0;
    XRelay_send(o, wire::msg_p2p);
}

} // namespace service
