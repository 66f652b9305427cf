// fuzz/server/hostile_stream.h
// What the server fuzz targets share: a hub with the real handlers and a stopped wall
// clock, and the feeding of one fuzz input to a connection in chunks the input chooses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"

namespace fuzz_server {

// Registers every handler; the wall clock stands at one second, the steady clock is
// whatever steady_ms says.
inline void prepare_hub(server::Hub& hub, std::function<int64_t()> steady_ms) {
    hub.clock_seconds = [] { return int64_t{1'700'000'000}; };
    hub.steady_ms = std::move(steady_ms);
    server::register_all_handlers(hub);
}

// Input layout: byte 0 chooses the mode: bit 0 sends login() first, bits 1-7 set the
// chunk size (1 to 128 bytes); the rest is the stream, fed to c after request. Both
// connections' output is drained after every chunk.
template <typename Login>
void feed_hostile_stream(server::Connection& c, server::Connection& bystander, const std::vector<uint8_t>& request,
                         Login login, const uint8_t* data, size_t size) {
    c.receive(request);
    const uint8_t mode = size > 0 ? data[0] : 0;
    if (mode & 1) c.receive(login());
    const size_t chunk = static_cast<size_t>(mode >> 1) + 1;
    for (size_t pos = 1; pos < size; pos += chunk) {
        c.receive(std::span<const uint8_t>(data + pos, std::min(chunk, size - pos)));
        (void)c.take_output();
        (void)bystander.take_output();
    }
}

} // namespace fuzz_server
