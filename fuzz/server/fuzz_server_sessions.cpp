// Fuzz target: random frames from a connection (logged in as a guest when the input
// asks) against the session, peer-message and data-block handlers, with a real
// database. A bystander sits in session MOON1 holding the lock of block 7: whatever
// the fuzzed connection sends, the bystander stays logged in, in its session, holding
// its lock, and block 7 keeps its bytes.
//
// Input layout: byte 0 chooses the mode: bit 0 logs the connection in first, bits 1-7
// set the chunk size (1 to 128 bytes). The rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/account_settings.h"
#include "server/blocks.h"
#include "server/connection.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/sessions.h"
#include "server/storage.h"
#include "tests/support/scratch_storage.h"
#include "tests/support/wire_frames.h"
#include "fuzz/server/hostile_stream.h"
#include "wire/buffer.h"
#include "wire/frame.h"
#include "wire/message_ids.h"

namespace {

using test_support::connection_request;
using test_support::framed;
using test_support::guest_login;

const std::vector<uint8_t> kPlanet = {'p', 'l', 'a', 'n', 'e', 't'};

struct World {
    World() {
        server::set_log_level(server::LogLevel::warning);
        db.emplace("fuzz-sessions", settings, false);
        if (!db->storage) std::abort();
        storage = db->storage.get();
        (void)storage->block_write(7, 0, kPlanet);
    }
    server::Settings settings;
    std::optional<test_support::ScratchStorage> db;
    server::Storage* storage = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    server::Hub hub(world.settings, world.storage);
    fuzz_server::prepare_hub(hub, [] { return int64_t{5'000}; });   // no lock times out

    const std::vector<uint8_t> request = connection_request();
    server::Connection bystander(hub, "127.0.0.2", nullptr);
    bystander.receive(request);
    bystander.receive(guest_login("TL_bystander"));
    wire::Writer create;
    create.u8(1);
    create.string("MOON1");
    bystander.receive(framed(wire::msg_session, create));
    wire::Writer lock;
    lock.s32(7);
    bystander.receive(framed(wire::msg_bdb_lock, lock));
    const uint16_t moon = server::current_session(hub, bystander);
    if (!bystander.logged_in || moon == 0 || server::block_lock_holder(hub, 7) != bystander.id()) std::abort();

    server::Connection c(hub, "127.0.0.1", nullptr);
    fuzz_server::feed_hostile_stream(c, bystander, request, [] { return guest_login("TL_fuzzer"); }, data, size);
    if (!bystander.is_open() || !bystander.logged_in) std::abort();
    if (server::current_session(hub, bystander) != moon) std::abort();
    if (server::block_lock_holder(hub, 7) != bystander.id()) std::abort();
    if (world.storage->block_read(7).value() != kPlanet) std::abort();
    return 0;
}
