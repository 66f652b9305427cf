// server/handlers_stores.cpp
// Handlers of the two persisted stores (key = "section>key" as the client joined it):
//   14  game-store write: variable entry of kind 3    -> 14 to every other logged-in client
//   18  game-store delete: string key                 -> 18 to every other logged-in client
//   12  player-store write: variable entry of kind 2  (private: no push)
//   17  player-store delete: string key
// Only logged-in accounts write; guests have no persisted player store. A write that the
// policy refuses (restricted sections need rights > 0, except the own ban record; the name
// registry `player_username` takes only the writer's own id and name) or that
// the storage refuses (limits, bad input) is dropped, and the writer's mirror is put
// right by pushing the stored value (or its absence) back. Entries of the creator sections
// (the planet index, a planet's lock owner) are created once and then changed or deleted
// only by their creator or a moderator; who created one is kept under the creator-record
// section, which no client writes or sees. Every write commits before
// the handler returns, so before the connection's next request is served.
#include <cmath>
#include <optional>

#include "server/account_settings.h"
#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/storage.h"
#include "wire/message_ids.h"
#include "wire/variable_entry.h"

namespace server {

// Stores and globals carry numbers at the clients' precision.
constexpr double kStorePrecision = 0.01;

StoreValue to_store_value(const wire::CompactValue& v) {
    return v.is_text ? StoreValue(v.text) : StoreValue(v.number);
}

wire::CompactValue to_compact(const StoreValue& v) {
    return v.is_text() ? wire::CompactValue::of(v.text()) : wire::CompactValue::of(v.number());
}

namespace {

// A value as the text it stands for; whole numbers as plain digits (a name of digits may travel as one).
std::string value_text(const wire::CompactValue& v) {
    if (v.is_text) return v.text;
    if (v.number == std::floor(v.number) && std::abs(v.number) < 1e15) return std::to_string(static_cast<int64_t>(v.number));
    return {};
}

struct StoreKind {
    wire::VarKind kind;
    uint8_t value_msg;
    uint8_t delete_msg;
};
constexpr StoreKind game_store{wire::var_kind_ini_game, wire::msg_ini_game_value, wire::msg_ini_game_delete};
constexpr StoreKind player_store{wire::var_kind_ini_player, wire::msg_ini_player_value, wire::msg_ini_player_delete};

const StoreWritePolicy& policy(Hub& hub) {
    if (!hub.store_policy) hub.store_policy = make_family_state<StoreWritePolicy>(store_policy_from(hub.settings()));
    return *hub.store_policy;
}

void send_value(Connection& c, const StoreKind& k, std::string_view key, const std::optional<StoreValue>& v) {
    wire::Writer w;
    if (v) {
        c.write_variable(w, k.kind, key, to_compact(*v), kStorePrecision);
        c.send(k.value_msg, w);
    } else {
        w.string(key);
        c.send(k.delete_msg, w);
    }
}

// Pushes the stored value of key back to the writer after a refusal.
void correct(Hub& hub, Connection& c, const StoreKind& k, PlayerId owner, std::string_view key) {
    auto stored = hub.storage()->store_get(owner, key);
    if (!stored) {
        log_warning("store read: " + stored.error().message);
        return;
    }
    send_value(c, k, key, stored.value());
}

void to_others(Hub& hub, Connection& writer, const StoreKind& k, std::string_view key,
               const std::optional<StoreValue>& v) {
    hub.for_each([&](Connection& other) {
        if (&other != &writer && other.logged_in && other.is_open()) send_value(other, k, key, v);
    });
}

bool may_write(Hub& hub, Connection& c, const char* what) {
    if (hub.storage() == nullptr) return false;
    if (!c.logged_in) {
        log_debug("connection " + std::to_string(c.id()) + ": " + what + " before login ignored");
        return false;
    }
    return true;
}

bool apply_write(Hub& hub, Connection& c, const StoreKind& k, PlayerId owner, const std::string& key,
                 const StoreValue& value) {
    auto written = hub.storage()->store_set(owner, key, value);
    if (!written || written.value() != StoreWriteStatus::written) {
        log_debug("connection " + std::to_string(c.id()) + ": store write of " + key + " refused" +
                  (written ? (written.value() == StoreWriteStatus::over_limit ? " (over the limit)" : " (bad input)")
                           : ": " + written.error().message));
        correct(hub, c, k, owner, key);
        return false;
    }
    if (owner == 0) to_others(hub, c, k, key, value);
    return true;
}

// The creator rule for a game-store key: nullopt when the key lies outside the creator
// sections, else whether c may apply op, with `created` set when the entry is new.
std::optional<bool> creator_allows(Hub& hub, Connection& c, const std::string& key, bool& created) {
    created = false;
    if (!in_creator_section(policy(hub), key)) return std::nullopt;
    auto entry = hub.storage()->store_get(0, key);
    auto record = hub.storage()->store_get(0, creator_record_key(key));
    if (!entry || !record) {
        log_warning("store read: " + (!entry ? entry.error().message : record.error().message));
        return false;
    }
    const bool exists = entry.value().has_value();
    std::optional<int64_t> creator;
    if (record.value() && record.value()->is_number()) creator = static_cast<int64_t>(record.value()->number());
    created = !exists;
    return store_creator_allowed(exists, creator ? &*creator : nullptr, c.player_id, c.rights);
}

void creator_refused(Hub& hub, Connection& c, const std::string& key, const char* what) {
    log_debug(std::string("game-store ") + what + " of " + key + " by " + c.name + " refused: not its creator");
    correct(hub, c, game_store, 0, key);
}

void on_game_value(Hub& hub, Connection& c, wire::Reader& r) {
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_ini_game));
    if (!r.ok() || !may_write(hub, c, "game-store write")) return;
    if (!store_write_allowed(policy(hub), e.name, StoreOp::write, c.rights, c.name)) {
        log_debug("game-store write of " + e.name + " by " + c.name + " refused: restricted section");
        return correct(hub, c, game_store, 0, e.name);
    }
    if (!username_entry_allowed(policy(hub), e.name, StoreOp::write, c.player_id, c.name, value_text(e.value))) {
        log_debug("game-store write of " + e.name + " by " + c.name + " refused: not the own name entry");
        return correct(hub, c, game_store, 0, e.name);
    }
    bool created = false;
    const std::optional<bool> guarded = creator_allows(hub, c, e.name, created);
    if (guarded && !*guarded) return creator_refused(hub, c, e.name, "write");
    if (!apply_write(hub, c, game_store, 0, e.name, to_store_value(e.value)) || !guarded || !created) return;
    // Player ids stay far below 2^53: the number keeps them exactly.
    auto noted = hub.storage()->store_set(0, creator_record_key(e.name), StoreValue(static_cast<double>(c.player_id)));
    if (!noted || noted.value() != StoreWriteStatus::written)
        log_warning("game-store: the creator of " + e.name + " could not be kept; only moderators may change it");
}

void on_game_delete(Hub& hub, Connection& c, wire::Reader& r) {
    const std::string key = r.string();
    if (!r.ok() || !may_write(hub, c, "game-store delete")) return;
    if (!store_write_allowed(policy(hub), key, StoreOp::erase, c.rights, c.name)) {
        log_debug("game-store delete of " + key + " by " + c.name + " refused: restricted section");
        return correct(hub, c, game_store, 0, key);
    }
    if (!username_entry_allowed(policy(hub), key, StoreOp::erase, c.player_id, c.name, {})) {
        log_debug("game-store delete of " + key + " by " + c.name + " refused: not the own name entry");
        return correct(hub, c, game_store, 0, key);
    }
    bool created = false;
    const std::optional<bool> guarded = creator_allows(hub, c, key, created);
    if (guarded && !*guarded) return creator_refused(hub, c, key, "delete");
    auto erased = hub.storage()->store_erase(0, key);
    if (!erased) {
        log_warning("game-store delete: " + erased.error().message);
        return correct(hub, c, game_store, 0, key);
    }
    if (guarded) (void)hub.storage()->store_erase(0, creator_record_key(key));
    if (erased.value()) to_others(hub, c, game_store, key, std::nullopt);
}

void on_player_value(Hub& hub, Connection& c, wire::Reader& r) {
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_ini_player));
    if (!r.ok() || !may_write(hub, c, "player-store write") || c.guest) return;
    apply_write(hub, c, player_store, c.player_id, e.name, to_store_value(e.value));
}

void on_player_delete(Hub& hub, Connection& c, wire::Reader& r) {
    const std::string key = r.string();
    if (!r.ok() || !may_write(hub, c, "player-store delete") || c.guest) return;
    auto erased = hub.storage()->store_erase(c.player_id, key);
    if (!erased) {
        log_warning("player-store delete: " + erased.error().message);
        correct(hub, c, player_store, c.player_id, key);
    }
}

void push_store(Hub& hub, Connection& c, const StoreKind& k, PlayerId owner) {
    if (hub.storage() == nullptr) return;
    auto all = hub.storage()->store_list(owner);
    if (!all) {
        log_warning("store list: " + all.error().message);
        return;
    }
    for (const auto& e : all.value())
        if (owner != 0 || !is_creator_record(e.key)) send_value(c, k, e.key, e.value);
}

} // namespace

void push_game_store(Hub& hub, Connection& c) { push_store(hub, c, game_store, 0); }
void push_player_store(Hub& hub, Connection& c) { push_store(hub, c, player_store, c.player_id); }

void register_stores_handlers(Hub& hub) {
    (void)policy(hub);
    hub.set_handler(wire::msg_ini_game_value, on_game_value);
    hub.set_handler(wire::msg_ini_game_delete, on_game_delete);
    hub.set_handler(wire::msg_ini_player_value, on_player_value);
    hub.set_handler(wire::msg_ini_player_delete, on_player_delete);
}

} // namespace server
