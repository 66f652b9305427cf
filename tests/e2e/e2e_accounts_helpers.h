// Account steps of the end-to-end stories, through the client's own operations:
// register, log in (optionally reading the stores inside the login callback), log out.
#pragma once

#include "../support/e2e_client.h"
#include "../support/e2e_server.h"
#include "service/orb_accounts.h"
#include "service/orb_logout.h"

#include <functional>
#include <string>

namespace e2e_accounts {

using e2e_support::Client;
using e2e_support::Server;

// Cheap hashing keeps the stories fast; one moderator account.
inline const char* kConfig =
    "[accounts]\nhash_memory_kib = 8\nhash_passes = 1\n[rights]\nTL_moderator = 1\n[log]\nlevel = debug\n";

using e2e_support::kNoAnswer;

inline int register_account(Client& c, const std::string& name, const std::string& password,
                            const std::string& email = "") {
    int result = kNoAnswer;
    const auto s = c.script("on_register", [&](const service::ScriptCall& call) { result = call.args.at(0).to_number(); });
    service::orb_register(c.o(), name, password, password, email.empty() ? name + "@example.org" : email, s);
    c.run_until([&] { return result != kNoAnswer; });
    return result;
}

// The login code handed to the callback (0 for success); inside runs in the callback.
inline int login(Client& c, const std::string& name, const std::string& password,
                 std::function<void()> inside = {}) {
    int result = kNoAnswer;
    const auto s = c.script("on_login", [&](const service::ScriptCall& call) {
        result = call.args.at(0).to_number();
        if (inside) inside();
    });
    service::orb_login_set_username(c.o(), name);
    service::orb_login_set_password(c.o(), password);
    service::orb_login_execute(c.o(), s);
    c.run_until([&] { return result != kNoAnswer; });
    return result;
}

inline int make_and_login(Client& c, const std::string& name, const std::string& password) {
    const int reg = register_account(c, name, password);
    if (reg != 1 && reg != 4) return -2000 - reg;
    return login(c, name, password);
}

} // namespace e2e_accounts
