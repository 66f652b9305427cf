// tests/support/wire_frames.h
// Raw client frames shared by tests, fuzz targets and benchmarks: the connection
// request (every field settable, so tests can spoil one), a framed message from a
// body, and the guest login. Header-only; include as "tests/support/wire_frames.h".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace test_support {

// The special frame a client opens with; the defaults are what the server accepts.
inline std::vector<uint8_t> connection_request(double version = 2.01, uint8_t one = 1, double game_id = 0,
                                               std::array<double, 4> constants = {0, 0, 0, 0}) {
    wire::Writer body;
    body.f64(version);
    body.u8(one);
    body.f64(game_id);
    for (double c : constants) body.f64(c);
    wire::Writer out;
    wire::write_special_frame(out, wire::msg_connect, body.span());
    return out.take();
}

// One ordinary frame of message id around the body written so far.
inline std::vector<uint8_t> framed(uint8_t id, const wire::Writer& body) {
    wire::Writer out;
    wire::write_frame(out, id, body.span());
    return out.take();
}

// A guest login (no password) under name.
inline std::vector<uint8_t> guest_login(const std::string& name) {
    wire::Writer w;
    w.u8(0);
    w.string(name);
    return framed(wire::msg_login, w);
}

} // namespace test_support
