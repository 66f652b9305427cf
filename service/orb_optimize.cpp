// service/orb_optimize.cpp
// Tuning operations (see orb_optimize.h).
#include "service/orb_optimize.h"

#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

#include <random>

namespace service {

// Stores tuning values that the send phase and the smoothing read later, and sends two requests at
// once. Each request follows the framing order: prepare, write the fields into the shared buffer,
// send.
void orb_optimize_set_sendspeed(Orb& o, int k) {
    static constexpr double periods[] = {33333.333333333336, 66666.66666666667, 50000, 200000, 1000000};
    if (k >= 0 && k < 5) o.__timer_threshold = periods[k];
}

void orb_optimize_set_spc(Orb& o, int mode) { o.__spc = mode; }
// Copied into __current_skip after a sent position, so a new limit applies from the next send; 0
// stops skipping.
void orb_optimize_set_max_skip(Orb& o, int n) { o.__max_skip = n; }
void orb_optimize_enable_speed_polyfill(Orb& o, int on) { o.__enable_speed_polyfill = on ? 1 : 0; }

void orb_optimize_variables(Orb& o, const rt::Value& sprite, const rt::Value& image_index) {
    // Both kinds are checked before either field is stored, so a text in one leaves both
    // unchanged.
    if (!sprite.is_number() || !image_index.is_number()) {
        XRelay_error(o, "server_optimize_variables: Expected all arguments to be reals, but found one or more strings.");
        return;
    }
    o.__sync_sprite = static_cast<int>(sprite.number());
    o.__sync_imageindex = static_cast<int>(image_index.number());
}

void orb_optimize_set_sending_policy(Orb& o, int32_t a, int b) {
    XRelay_preparesend(o);
    o._b.s32(a);
    // Only the low eight bits travel: 256 is sent as 0.
    o._b.u8(static_cast<uint8_t>(b));
    XRelay_send(o, wire::msg_sending_policy);
}

int32_t orb_optimize_request_data_update(Orb& o, int32_t a, int32_t b, const std::string& text) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    // Drawn at random without a check against earlier numbers, so a repeat is possible.
    const int32_t number = std::uniform_int_distribution<int32_t>(1, 2147483647)(rng);
    XRelay_preparesend(o);
    o._b.s32(number);
    o._b.s32(a);
    o._b.s32(b);
    o._b.string(text);
    XRelay_send(o, wire::msg_data_update);
    return number;
}

} // namespace service
