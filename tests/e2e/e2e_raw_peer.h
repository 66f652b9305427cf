// tests/e2e/e2e_raw_peer.h
// A hostile peer for the end-to-end stories: a bare service client (no game around it)
// that logs in as a guest, writes whatever frames a test makes it write, and keeps nothing
// of the peer messages it hears, so a flood it sends costs the test no memory of its own.
#pragma once

#include "../support/e2e_client.h"
#include "service/orb_accounts.h"
#include "service/orb_actions.h"

#include <string>

namespace e2e_raw {

struct RawPeer {
    e2e_support::Client client;
    explicit RawPeer(int port) : client(port) {
        service::orb_script_set_p2p(client.o(), client.script("ignore", [](const service::ScriptCall&) {}));
    }
    service::Orb& o() { return client.o(); }
    int64_t id() { return o().__player_id; }
    // A name-only (guest) login; true when it succeeded.
    bool login(const std::string& name) {
        int result = e2e_support::kNoAnswer;
        const auto s = client.script("on_login", [&](const service::ScriptCall& c) { result = c.args.at(0).to_number(); });
        service::orb_login_set_username(o(), name);
        service::orb_login_execute(o(), s);
        client.run_until([&] { return result != e2e_support::kNoAnswer; });
        return result == 0 && o().__loggedin == 1;
    }
};

} // namespace e2e_raw
