// Fuzz target: random frames from a connection that is accepted and, when the input
// asks, logged in to an account, against a real database, so the account, store,
// global, social and admin handlers see hostile payloads past their first checks.
//
// Input layout: byte 0 chooses the mode: bit 0 logs the connection in first (password
// form, the right digests), bits 1-7 set the chunk size (1 to 128 bytes). The rest is
// the stream. A bystander, logged in to another account, must stay logged in and served.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/account_settings.h"
#include "server/connection.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/password_hash.h"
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

struct World {
    World() {
        server::set_log_level(server::LogLevel::warning);
        settings.hash_memory_kib = server::cheapest_hash_cost.memory_kib;
        settings.hash_passes = server::cheapest_hash_cost.passes;
        db.emplace("fuzz-accounts", settings, false);
        if (!db->storage) std::abort();
        storage = db->storage.get();
        for (const char* name : {"TL_fuzzer", "TL_bystander"}) {
            server::RegistrationRequest r{name, "password1", "password1", std::string(name) + "@example.org", "127.0.0.1"};
            (void)storage->register_account(r);
        }
        (void)storage->define_highscore_list({1, "Best"});
        (void)storage->define_achievement({1, "a", "An achievement"});
        (void)storage->define_statistic({1, "s", "A statistic"});
    }
    std::vector<uint8_t> login(const std::string& name) const {
        const auto d = server::login_digests("password1", name, db->salts);
        wire::Writer w;
        w.u8(1);
        w.string(name);
        w.string(d.first);
        w.u8(9);
        w.string(d.second);
        return framed(wire::msg_login, w);
    }

    server::Settings settings;
    std::optional<test_support::ScratchStorage> db;
    server::Storage* storage = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    server::Hub hub(world.settings, world.storage);
    fuzz_server::prepare_hub(hub, [] { return int64_t{5'000}; });

    const std::vector<uint8_t> request = connection_request();
    server::Connection bystander(hub, "127.0.0.2", nullptr);
    bystander.receive(request);
    bystander.receive(world.login("TL_bystander"));
    if (!bystander.logged_in) std::abort();

    server::Connection c(hub, "127.0.0.1", nullptr);
    fuzz_server::feed_hostile_stream(c, bystander, request, [] { return world.login("TL_fuzzer"); }, data, size);
    // The fuzzed connection has no rights: the bystander is neither kicked nor banned.
    if (!bystander.is_open() || !bystander.logged_in) std::abort();
    if (world.storage->active_ban(bystander.player_id).value().has_value()) std::abort();
    return 0;
}
