// Fuzz target: a random byte stream fed to one server connection's receive path, with
// no socket, in chunks whose sizes the input chooses (so frames arrive cut anywhere).
//
// Input layout: byte 0 chooses the mode: bit 0 set puts a valid connection request in
// front, so the fuzzer reaches the ordinary frames at once; bits 1-7 set the chunk size
// (1 to 128 bytes). Every few chunks the hub's timer runs (pings, request time-out).
// A second connection stays open throughout and must still be served at the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "server/connection.h"
#include "server/hub.h"
#include "server/log.h"
#include "tests/support/wire_frames.h"
#include "fuzz/server/hostile_stream.h"
#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

using test_support::connection_request;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Connections ending on bad input are the common case here, not news.
    server::set_log_level(server::LogLevel::warning);
    int64_t now_ms = 0;
    server::Hub hub(server::Settings{});
    fuzz_server::prepare_hub(hub, [&now_ms] { return now_ms; });

    const std::vector<uint8_t> request = connection_request();
    server::Connection bystander(hub, "127.0.0.2", nullptr);
    bystander.receive(request);
    server::Connection c(hub, "127.0.0.1", nullptr);

    const uint8_t mode = size > 0 ? data[0] : 0;
    std::vector<uint8_t> stream;
    if (mode & 1) stream = request;
    if (size > 1) stream.insert(stream.end(), data + 1, data + size);
    const size_t chunk = static_cast<size_t>(mode >> 1) + 1;

    size_t chunks = 0;
    for (size_t pos = 0; pos < stream.size(); pos += chunk) {
        const size_t n = std::min(chunk, stream.size() - pos);
        c.receive(std::span<const uint8_t>(stream.data() + pos, n));
        (void)c.take_output();
        if (++chunks % 8 == 0) {
            now_ms += 1000;
            hub.tick();
        }
    }

    // Whatever the stream did, the other connection is untouched and still answers.
    if (!bystander.is_open()) std::abort();
    (void)bystander.take_output();
    wire::Writer version;
    version.f64(1);
    wire::Writer frame;
    wire::write_frame(frame, wire::msg_version, version.span());
    bystander.receive(frame.span());
    if (!bystander.has_output()) std::abort();
    return 0;
}
