// service/orb_p2p.h
// Sending peer messages: a message id, a target and up to 255 values, relayed by the
// service. Target 0 is every player of the own session (the sender included), -1
// every player online (the sender included), any other value one player's id.
// Receiving is the dispatcher's (message 22) and the driver's (the p2p callback).
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace service {

inline constexpr int64_t p2p_target_session = 0;
inline constexpr int64_t p2p_target_everyone = -1;

// XRelay_verify, then the values into slots 0..n-1 and XRelay_p2p_send.
void orb_p2p_send(Orb& o, int message_id, int64_t target, const std::vector<rt::Value>& values = {});
void XRelay_p2p_set_real(Orb& o, int slot, double value);
void XRelay_p2p_set_string(Orb& o, int slot, const std::string& value);
// Writes message 22 from the first __p2p_argument_count slots, then sets the count to 0
// (the slot values stay).
void XRelay_p2p_send(Orb& o, int message_id, int64_t target);

} // namespace service
