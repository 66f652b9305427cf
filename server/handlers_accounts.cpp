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
// What a login or registration writes (failed-login counts, the account, the login
// count, a guest's id) commits on the storage worker (storage_worker.h). Meanwhile the
// connection is held: its next requests wait unserved, so nothing of that client
// overtakes its login or registration. Each result is posted back to the event loop,
// which finishes the request and serves what waited. Without an event loop (a hub
// driven directly) both run inline.
//
// A storage failure is answered as such, with a warning naming it: a login with code 4
// ("try again later"), a registration with status 2, which the game shows as
// "unexpected error" (it sends one password twice, so 2 never means a typing slip
// there); no status of the registration reply says "not stored".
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
#include "server/storage_worker.h"
#include "wire/message_ids.h"

namespace server {

namespace {

constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxDigestBytes = 128;
constexpr size_t kMaxFieldBytes = 1024;
// A registration the server could not store (see the top of this file).
constexpr RegistrationStatus kRegistrationNotStored = RegistrationStatus::passwords_differ;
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

void storage_failure(const std::string& what, const DbError& e) {
    log_warning(what + ": " + db_fault_text(e.fault) + " (" + e.message + ")");
}

// Whether c may log in as id and name now; if not, it is answered.
bool may_log_in(Hub& hub, Connection& c, PlayerId id, const std::string& name) {
    if (c.logged_in) {
        send_login_code(c, LoginCode::already_logged_in);
        return false;
    }
    if (hub.find_player(id) != nullptr || name_in_use(hub, c, name)) {
        send_login_code(c, LoginCode::logged_in_elsewhere);
        return false;
    }
    return true;
}

// Logs c in as player id with name, and sends the whole login push in the contract's
// order, ending with the result.
void complete_login(Hub& hub, Connection& c, PlayerId id, const std::string& name, bool guest, uint32_t login_count) {
    if (!may_log_in(hub, c, id, name)) return;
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

// A password login after its digests were checked: what it writes commits, then c is
// logged in (the account's login count is one more).
void finish_login(Hub& hub, Connection& c, PlayerId id, bool match, std::shared_ptr<std::optional<SlowHash>> fresh) {
    struct Finished {
        DbResult<LoginOutcome> outcome;
        std::optional<Account> account;
        DbResult<uint32_t> count = DbError{"not counted"};
    };
    write_through(
        hub, c,
        [id, match, fresh, address = c.address()](Storage& s) {
            Finished f{s.finish_password_login(id, match, address), std::nullopt};
            if (!f.outcome || f.outcome.value().code != LoginCode::success) return f;
            if (*fresh) {
                if (auto replaced = s.replace_password_hash(id, **fresh); !replaced)
                    log_warning("login: keeping the old password hash: " + replaced.error().message);
            }
            auto account = s.account_by_id(id);
            if (!account) {
                f.outcome = account.error();
                return f;
            }
            f.account = account.value();
            if (f.account) f.count = s.record_login(id);
            return f;
        },
        [id](Hub& h, Connection* conn, const Finished& f) {
            if (conn == nullptr) return;
            if (!f.outcome) {
                storage_failure("login of player " + std::to_string(id), f.outcome.error());
                return send_login_code(*conn, LoginCode::server_full);
            }
            if (f.outcome.value().code != LoginCode::success) return send_login_code(*conn, f.outcome.value().code);
            if (!f.account) return send_login_code(*conn, LoginCode::no_account);
            if (!f.count) {
                storage_failure("login of " + f.account->name, f.count.error());
                return send_login_code(*conn, LoginCode::server_full);
            }
            complete_login(h, *conn, id, f.account->name, false, f.count.value());
        });
}

void guest_login(Hub& hub, Connection& c, const std::string& name) {
    write_through(
        hub, c, [](Storage& s) { return s.allocate_player_id(); },
        [name](Hub& h, Connection* conn, const DbResult<PlayerId>& id) {
            if (conn == nullptr) return;
            if (!id) {
                storage_failure("guest login of " + name, id.error());
                return send_login_code(*conn, LoginCode::server_full);
            }
            complete_login(h, *conn, id.value(), name, true, 0);
        });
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
            storage_failure("guest login of " + name, guest.error());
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
        return guest_login(hub, c, name);
    }

    if (digests.first.size() > kMaxDigestBytes || digests.second.size() > kMaxDigestBytes)
        return send_login_code(c, LoginCode::wrong_password);
    auto secret = std::make_shared<std::string>(login_secret(digests));
    const HashCost cost = st->options().hash_cost;
    // Looking the account up notes a failure for an unknown name: a write.
    write_through(
        hub, c, [name, address = c.address()](Storage& s) { return s.begin_password_login(name, address); },
        [secret, cost, name](Hub& h, Connection* conn, DbResult<Storage::PasswordLoginStart> start) {
            if (conn == nullptr) return;
            if (!start) {
                storage_failure("login of " + name, start.error());
                return send_login_code(*conn, LoginCode::server_full);
            }
            if (start.value().answer) return send_login_code(*conn, start.value().answer->code);
            const PlayerId id = start.value().id;
            auto stored = std::make_shared<SlowHash>(std::move(start.value().stored));
            // A matching old record (PBKDF2, or Argon2id of another cost) is made again at
            // the current cost in the same job, while the secret is at hand.
            auto fresh = std::make_shared<std::optional<SlowHash>>();
            const bool queued = run_off_loop(
                h, *conn,
                [stored, secret, fresh, cost] {
                    if (!verify_slow_hash(*secret, *stored)) return false;
                    if (needs_rehash(*stored, cost)) *fresh = make_slow_hash(*secret, cost);
                    return true;
                },
                [&h, id, fresh](Connection& again, bool match) { finish_login(h, again, id, match, fresh); });
            // Throttled: the same answer as a full server, "try again later".
            if (!queued) send_login_code(*conn, LoginCode::server_full);
        });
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
    if (st == nullptr) return send_register_status(c, kRegistrationNotStored);
    if (req.name.size() > kMaxFieldBytes || req.email.size() > kMaxFieldBytes)
        return send_register_status(c, RegistrationStatus::bad_characters);
    auto check = st->check_registration(req);
    if (!check) {
        storage_failure("registration of " + req.name, check.error());
        return send_register_status(c, kRegistrationNotStored);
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
                log_warning("registration of " + kept->name + ": password hashing failed");
                return send_register_status(conn, kRegistrationNotStored);
            }
            write_through(
                hub, conn, [kept, hash](Storage& s) { return s.create_account(*kept, **hash); },
                [kept](Hub&, Connection* again, const DbResult<RegistrationOutcome>& created) {
                    if (!created) {
                        storage_failure("registration of " + kept->name + " not stored", created.error());
                        if (again != nullptr) send_register_status(*again, kRegistrationNotStored);
                        return;
                    }
                    if (created.value().status == RegistrationStatus::success)
                        log_info("registered " + kept->name + " (id " + std::to_string(created.value().id) + ")");
                    if (again != nullptr) send_register_status(*again, created.value().status);
                });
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
