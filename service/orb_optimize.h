// service/orb_optimize.h
// Tuning of what the client publishes and how it smooths what it receives: the
// interpolation period, the smoothing mode, the prediction skip, the speed polyfill,
// the sprite variables, and two requests whose meaning is the service's (143, 144).
#pragma once

#include "service/orb_state.h"

#include <string>

namespace service {

// 0 -> 33333.33 us, 1 -> 66666.67, 2 -> 50000, 3 -> 200000, 4 -> 1000000; others keep it.
void orb_optimize_set_sendspeed(Orb& o, int k);
void orb_optimize_set_spc(Orb& o, int mode);
void orb_optimize_set_max_skip(Orb& o, int n);
void orb_optimize_enable_speed_polyfill(Orb& o, int on);
void orb_optimize_variables(Orb& o, const rt::Value& sprite, const rt::Value& image_index);
void orb_optimize_set_sending_policy(Orb& o, int32_t a, int b);
// Answers the request number (1 to 2147483647).
int32_t orb_optimize_request_data_update(Orb& o, int32_t a, int32_t b, const std::string& text);

} // namespace service
