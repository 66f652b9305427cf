// server/handlers_accounts.cpp
// Handlers of the account family:
//   2    login: u8 form, string name, then form 1: string first digest, u8 password
//        length, string second digest; form 2: string token; form 0: nothing more (guest)
//        -> on success 24, 131, 49, (50), 35, 56, 25, both stores, globals, social lists,
//           then 2 with status 1; on failure 2 with status 0 and the code
//   52   registration: strings name, password, password again, e-mail -> 52 u8 status
//   23   has-account: string name -> 23 string name, s32 1 or 0 (rate-limited)
//   255  logout (empty): the player leaves; the connection stays
//
// The slow password hash (Argon2id, tens of ms at the default cost) runs on worker
// threads shared fairly by client addresses (hash_queue.h); past the queue's bounds a
// request is answered at once as throttled (login code 4, registration status 9).
// Meanwhile the connection is held: its next requests wait unserved, so nothing of that
// client overtakes its login or registration. The result is posted back to the event
// loop, which finishes the request and serves what waited. Without an event loop (a hub
// driven directly) the hash runs inline.
#include <asio.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "server/account_settings.h"
#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hash_queue.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/storage.h"
#include "wire/message_ids.h"

namespace server {

namespace {

constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxDigestBytes = 128;
constexpr size_t kMaxFieldBytes = 1024;
// Has-account answers: a burst of this many, then one more per second.
constexpr double kHasAccountBurst = 30;
constexpr double kHasAccountPerSecond = 1;

} // namespace

// What the family keeps beside the hub (Hub::accounts).
struct HasAccountBucket {
    double tokens = kHasAccountBurst;
    int64_t last_ms = 0;
};

struct AccountFamily {
    HashQueue hashes{default_hash_threads(), HashQueue::Limits{}};
    std::unordered_map<uint64_t, HasAccountBucket> has_account;   // by connection id
    // Logged-in names, lowered, to their connection ids: a login checks its name in one
    // look-up however many are online.
    std::unordered_map<std::string, uint64_t> online_names;
};

namespace {

AccountFamily& family(Hub& hub) {
    if (!hub.accounts) hub.accounts = make_family_state<AccountFamily>();
    return *hub.accounts;
}

// Runs work() off the loop with c held, then done(c, result) on the loop if c is still
// there, then serves c's waiting requests. False, with nothing run, when the hash queue
// is full for c's address or for everyone: the caller answers as throttled.
bool run_off_loop(Hub& hub, Connection& c, std::function<bool()> work,
                  std::function<void(Connection&, bool)> done) {
    if (hub.io == nullptr) {
        const bool result = work();
        done(c, result);
        return true;
    }
    asio::io_context* io = hub.io;
    Hub* h = &hub;
    const uint64_t id = c.id();
    // The guard keeps the loop running until the result has been handled.
    auto guard = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(io->get_executor());
    const bool queued =
        family(hub).hashes.submit(c.address(), [io, h, id, guard, work = std::move(work), done = std::move(done)]() mutable {
            const bool result = work();
            asio::post(*io, [h, id, result, guard, done = std::move(done)] {
                if (Connection* conn = h->find(id)) {
                    done(*conn, result);
                    if (Connection* again = h->find(id)) again->resume();
                }
                guard->reset();
            });
        });
    if (!queued) {
        log_debug("connection " + std::to_string(c.id()) + " (" + c.address() + "): password hash queue full, throttled");
        return false;
    }
    c.hold();
    return true;
}

void send_login_code(Connection& c, LoginCode code) {
    wire::Writer w;
    w.u8(0);
    w.u8(static_cast<uint8_t>(code));
    c.send(wire::msg_login, w);
}

void send_register_status(Connection& c, RegistrationStatus status) {
    wire::Writer w;
    w.u8(static_cast<uint8_t>(status));
    c.send(wire::msg_register, w);
}

bool name_in_use(Hub& hub, const Connection& self, std::string_view name) {
    const std::string lowered = ascii_lower(name);
    auto& names = family(hub).online_names;
    auto it = names.find(lowered);
    if (it == names.end()) return false;
    const Connection* other = hub.find(it->second);
    return other != nullptr && other != &self && other->logged_in && ascii_lower(other->name) == lowered;
}

// Logs c in as player id with name, and sends the whole login push in the contract's
// order, ending with the result.
void complete_login(Hub& hub, Connection& c, PlayerId id, const std::string& name, bool guest) {
    Storage* st = hub.storage();
    if (c.logged_in) return send_login_code(c, LoginCode::already_logged_in);
    if (hub.find_player(id) != nullptr || name_in_use(hub, c, name))
        return send_login_code(c, LoginCode::logged_in_elsewhere);
    uint32_t login_count = 0;
    if (!guest) {
        auto counted = st->record_login(id);
        if (!counted) {
            log_warning("login of " + name + ": " + counted.error().message);
            return send_login_code(c, LoginCode::server_full);
        }
        login_count = counted.value();
    }
    hub.bind_player(c, id);
    c.logged_in = true;
    c.name = name;
    family(hub).online_names[ascii_lower(name)] = c.id();
    c.guest = guest;
    c.rights = guest ? 0 : account_rights(hub.settings(), name);

    // The whole push and the result leave in one write.
    c.cork();
    wire::Writer w;
    w.player_id(id);
    c.send(wire::msg_player_id, w);
    w.clear();
    w.string(name);
    c.send(wire::msg_self_name, w);
    w.clear();
    w.u8(static_cast<uint8_t>(std::clamp(c.rights, 0, 255)));
    c.send(wire::msg_self_rights, w);
    if (guest) c.send_empty(wire::msg_self_guest);
    w.clear();
    w.s32(hub.settings().game_store_limit);
    w.s32(hub.settings().player_store_limit);
    w.u32(login_count);
    c.send(wire::msg_limits, w);
    w.clear();
    w.s32(static_cast<int32_t>(hub.clock_seconds()));
    c.send(wire::msg_time, w);
    hub.give_sync_window(c, hub.allocate_sync_window(c) / kSyncWindowSize);
    push_game_store(hub, c);
    push_player_store(hub, c);
    push_globals(hub, c);
    push_social(hub, c);
    w.clear();
    w.u8(1);
    c.send(wire::msg_login, w);
    c.uncork();
    log_info("login: " + name + " (id " + std::to_string(id) + (guest ? ", guest" : "") + ") on connection " +
             std::to_string(c.id()));
    for (const auto& hook : hub.on_login) {
        if (!c.logged_in) break;
        hook(c);
    }
}

void on_login(Hub& hub, Connection& c, wire::Reader& r) {
    const uint8_t form = r.u8();
    std::string name = r.string();
    LoginDigests digests;
    if (form == 1) {
        digests.first = r.string();
        (void)r.u8();   // the password's length: the digests already cover the password
        digests.second = r.string();
    } else if (form == 2) {
        (void)r.string();   // a token: this service issues none
    } else if (form != 0) {
        r.fail();
    }
    if (!r.ok()) return;
    Storage* st = hub.storage();
    if (c.logged_in) return send_login_code(c, LoginCode::already_logged_in);
    if (st == nullptr) return send_login_code(c, LoginCode::server_full);
    if (name.empty() || name.size() > kMaxNameBytes || !valid_utf8(name))
        return send_login_code(c, LoginCode::no_account);
    if (form == 2) return send_login_code(c, LoginCode::wrong_password);

    if (form == 0) {
        auto guest = st->check_guest_login(name);
        if (!guest) {
            log_warning("guest login: " + guest.error().message);
            return send_login_code(c, LoginCode::server_full);
        }
        if (guest.value().code != LoginCode::success) return send_login_code(c, guest.value().code);
        // Guest names follow the account-name rule (code 11: invalid characters).
        if (!valid_name_characters(name)) {
            wire::Writer w;
            w.u8(0);
            w.u8(11);
            return c.send(wire::msg_login, w);
        }
        if (name_in_use(hub, c, name)) return send_login_code(c, LoginCode::logged_in_elsewhere);
        auto id = st->allocate_player_id();
        if (!id) return send_login_code(c, LoginCode::server_full);
        return complete_login(hub, c, id.value(), name, true);
    }

    if (digests.first.size() > kMaxDigestBytes || digests.second.size() > kMaxDigestBytes)
        return send_login_code(c, LoginCode::wrong_password);
    auto start = st->begin_password_login(name, c.address());
    if (!start) {
        log_warning("login: " + start.error().message);
        return send_login_code(c, LoginCode::server_full);
    }
    if (start.value().answer) return send_login_code(c, start.value().answer->code);
    const PlayerId id = start.value().id;
    auto stored = std::make_shared<SlowHash>(std::move(start.value().stored));
    auto secret = std::make_shared<std::string>(login_secret(digests));
    // A matching old record (PBKDF2, or Argon2id of another cost) is made again at the
    // current cost in the same job, while the secret is at hand.
    auto fresh = std::make_shared<std::optional<SlowHash>>();
    const HashCost cost = st->options().hash_cost;
    const bool queued = run_off_loop(
        hub, c,
        [stored, secret, fresh, cost] {
            if (!verify_slow_hash(*secret, *stored)) return false;
            if (needs_rehash(*stored, cost)) *fresh = make_slow_hash(*secret, cost);
            return true;
        },
        [&hub, id, fresh](Connection& conn, bool match) {
            Storage* s = hub.storage();
            auto outcome = s->finish_password_login(id, match, conn.address());
            if (!outcome) {
                log_warning("login: " + outcome.error().message);
                return send_login_code(conn, LoginCode::server_full);
            }
            if (outcome.value().code != LoginCode::success) return send_login_code(conn, outcome.value().code);
            if (*fresh) {
                if (auto replaced = s->replace_password_hash(id, **fresh); !replaced)
                    log_warning("login: keeping the old password hash: " + replaced.error().message);
            }
            auto account = s->account_by_id(id);
            if (!account || !account.value()) return send_login_code(conn, LoginCode::no_account);
            complete_login(hub, conn, id, account.value()->name, false);
        });
    // Throttled: the same answer as a full server, "try again later".
    if (!queued) send_login_code(c, LoginCode::server_full);
}

void on_register(Hub& hub, Connection& c, wire::Reader& r) {
    RegistrationRequest req;
    req.name = r.string();
    req.password = r.string();
    req.password_again = r.string();
    req.email = r.string();
    if (!r.ok()) return;
    req.address = c.address();
    Storage* st = hub.storage();
    if (st == nullptr) return send_register_status(c, RegistrationStatus::bad_characters);
    if (req.name.size() > kMaxFieldBytes || req.email.size() > kMaxFieldBytes)
        return send_register_status(c, RegistrationStatus::bad_characters);
    auto check = st->check_registration(req);
    if (!check) {
        log_warning("registration: " + check.error().message);
        return send_register_status(c, RegistrationStatus::bad_characters);
    }
    if (check.value() != RegistrationStatus::success) return send_register_status(c, check.value());
    auto secret = std::make_shared<std::string>(st->registration_secret(req));
    auto hash = std::make_shared<std::optional<SlowHash>>();
    const HashCost cost = st->options().hash_cost;
    // create_account checks the request again (the name may be taken meanwhile); the
    // request lives only until then and is never logged.
    auto kept = std::make_shared<RegistrationRequest>(std::move(req));
    const bool queued = run_off_loop(
        hub, c,
        [secret, hash, cost] {
            *hash = make_slow_hash(*secret, cost);
            return hash->has_value();
        },
        [&hub, kept, hash](Connection& conn, bool made) {
            if (!made) {
                log_warning("registration: password hashing failed");
                return send_register_status(conn, RegistrationStatus::bad_characters);
            }
            auto created = hub.storage()->create_account(*kept, **hash);
            if (!created) {
                log_warning("registration: " + created.error().message);
                return send_register_status(conn, RegistrationStatus::bad_characters);
            }
            if (created.value().status == RegistrationStatus::success)
                log_info("registered " + kept->name + " (id " + std::to_string(created.value().id) + ")");
            send_register_status(conn, created.value().status);
        });
    // Throttled: registration has no "busy" status; "too many accounts from this address"
    // is the nearest the client can show.
    if (!queued) send_register_status(c, RegistrationStatus::too_many_accounts);
}

void on_has_account(Hub& hub, Connection& c, wire::Reader& r) {
    std::string name = r.string();
    if (!r.ok()) return;
    auto& bucket = family(hub).has_account[c.id()];
    const int64_t now = hub.steady_ms();
    if (bucket.last_ms != 0)
        bucket.tokens = std::min(kHasAccountBurst,
                                 bucket.tokens + static_cast<double>(now - bucket.last_ms) / 1000.0 * kHasAccountPerSecond);
    bucket.last_ms = now;
    if (bucket.tokens < 1) {
        log_debug("connection " + std::to_string(c.id()) + ": has-account query over the rate, not answered");
        return;
    }
    bucket.tokens -= 1;
    Storage* st = hub.storage();
    bool exists = false;
    if (st != nullptr && name.size() <= kMaxNameBytes) {
        auto found = st->account_exists(name);
        exists = found && found.value();
    }
    wire::Writer w;
    w.string(name);
    w.s32(exists ? 1 : 0);
    c.send(wire::msg_has_account, w);
}

void on_logout(Hub& hub, Connection& c, wire::Reader&) { log_out(hub, c); }

} // namespace

void log_out(Hub& hub, Connection& c) {
    if (!c.logged_in) return;
    for (const auto& hook : hub.on_logout) hook(c);
    log_info("logout: " + c.name + " on connection " + std::to_string(c.id()));
    hub.unbind_player(c);
    auto& names = family(hub).online_names;
    if (auto it = names.find(ascii_lower(c.name)); it != names.end() && it->second == c.id()) names.erase(it);
    c.logged_in = false;
    c.player_id = 0;
    c.name.clear();
    c.rights = 0;
    c.guest = false;
}

void kick(Hub& hub, Connection& c, uint8_t status, std::string_view reason) {
    wire::Writer w;
    w.u8(status);
    w.string(reason);
    c.send(wire::msg_disconnect, w);
    log_out(hub, c);
    c.close("kicked");
}

void register_accounts_handlers(Hub& hub) {
    (void)family(hub);
    hub.set_handler(wire::msg_login, on_login);
    hub.set_handler(wire::msg_register, on_register);
    hub.set_handler(wire::msg_has_account, on_has_account);
    hub.set_handler(wire::msg_disconnect, on_logout);
    hub.on_closed.push_back([&hub](Connection& c) {
        log_out(hub, c);
        family(hub).has_account.erase(c.id());
    });
}

} // namespace server
