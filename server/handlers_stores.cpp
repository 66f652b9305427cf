// server/handlers_stores.cpp
// Handlers of the two persisted stores (key = "section>key" as the client joined it):
//   14  game-store write: variable entry of kind 3    -> 14 to every other logged-in client
//   18  game-store delete: string key                 -> 18 to every other logged-in client
//   12  player-store write: variable entry of kind 2  (private: no push)
//   17  player-store delete: string key
// Only logged-in accounts write; guests have no persisted player store. A write that the
// policy refuses (restricted sections need rights > 0, except the own ban record; the name
// registry `player_username` takes only the writer's own id and name) or that
// the storage refuses (limits, bad input, a full or failing disk, a database locked past
// write_wait_ms) is dropped, and the writer's mirror is put right by pushing the stored
// value (or its absence) back; the log line names the reason. Entries of the creator
// sections (the planet index, a planet's lock owner) are created once and then changed or
// deleted only by their creator or a moderator: who created one is kept under the
// creator-record section, which no client writes or sees, and the rule is checked on the
// storage worker with the write itself, so two creations racing cannot both take. Writes commit on the
// storage worker with the writer held, so each is durable (or refused and corrected)
// before the connection's next request is served, and the others are told of a
// game-store change only once it is durable. When not even the stored value can be read
// back, the writer's connection ends rather than go on with a mirror the server does not
// hold.
#include <cmath>
#include <optional>

#include "server/account_settings.h"
#include "server/accounts.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/storage.h"
#include "server/storage_worker.h"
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

void to_others(Hub& hub, uint64_t writer, const StoreKind& k, std::string_view key, const std::optional<StoreValue>& v) {
    hub.for_each([&](Connection& other) {
        if (other.id() != writer && other.logged_in && other.is_open()) send_value(other, k, key, v);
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

// What the worker found: the write's result and, when it did not take, the stored value
// the writer's mirror is corrected to.
template <class R>
struct Outcome {
    DbResult<R> done;
    DbResult<std::optional<StoreValue>> stored;
    bool not_creator = false;   // refused by the creator rule; nothing was written
};

// Who may change an entry of a creator section: the writer, as the worker sees it.
struct Author {
    bool guarded = false;       // the key lies in a creator section
    PlayerId player_id = 0;
    int rights = 0;
};

Author author_of(Hub& hub, const Connection& c, PlayerId owner, const std::string& key) {
    return {owner == 0 && in_creator_section(policy(hub), key), c.player_id, c.rights};
}

// The creator rule, read on the worker: whether the author may change key, and whether the
// entry is new (its creator is then to be recorded).
DbResult<bool> creator_allows(Storage& s, const Author& a, const std::string& key, bool& created) {
    created = false;
    auto entry = s.store_get(0, key);
    if (!entry) return entry.error();
    auto record = s.store_get(0, creator_record_key(key));
    if (!record) return record.error();
    const bool exists = entry.value().has_value();
    std::optional<int64_t> creator;
    if (record.value() && record.value()->is_number()) creator = static_cast<int64_t>(record.value()->number());
    created = !exists;
    return store_creator_allowed(exists, creator ? &*creator : nullptr, a.player_id, a.rights);
}

template <class R>
Outcome<R> with_stored(Storage& s, PlayerId owner, const std::string& key, DbResult<R> done, bool took) {
    if (took) return {std::move(done), std::optional<StoreValue>()};
    return {std::move(done), s.store_get(owner, key)};
}

// A refusal by the creator rule (or a fault reading it): nothing written, the stored value
// to put the writer's mirror right with.
template <class R>
Outcome<R> refused_by_rule(Storage& s, const std::string& key, const DbResult<bool>& rule) {
    Outcome<R> out = with_stored(s, 0, key, rule ? DbResult<R>(R{}) : DbResult<R>(rule.error()), false);
    out.not_creator = rule.ok();
    return out;
}

void log_not_creator(const char* what, const std::string& key, uint64_t id, const std::string& writer) {
    log_debug(std::string("game-store ") + what + " of " + key + " by connection " + std::to_string(id) + " (" +
              writer + ") refused: only its creator or a moderator may change it");
}

std::string refusal_reason(const DbResult<StoreWriteStatus>& w, std::int32_t limit) {
    if (!w) return std::string(db_fault_text(w.error().fault)) + " (" + w.error().message + ")";
    if (w.value() == StoreWriteStatus::over_limit)
        return "the store would pass its limit of " + std::to_string(limit) + " characters of keys";
    return "the key or the value is not acceptable (empty, too long or not UTF-8)";
}

// After a refusal: the writer's mirror takes the stored value back, or, when that cannot
// be read either, the writer's connection ends.
void correct_with(Connection* conn, const StoreKind& k, const std::string& key,
                  const DbResult<std::optional<StoreValue>>& stored) {
    if (conn == nullptr) return;
    if (stored) return send_value(*conn, k, key, stored.value());
    log_warning("store read of " + key + " to correct connection " + std::to_string(conn->id()) + ": " +
                db_fault_text(stored.error().fault) + " (" + stored.error().message + ")");
    conn->drop("its store write of " + key + " was not stored and the stored value cannot be read back");
}

const char* store_name(PlayerId owner) { return owner == 0 ? "game-store" : "player-store"; }

void apply_write(Hub& hub, Connection& c, const StoreKind& k, PlayerId owner, const std::string& key,
                 const StoreValue& value) {
    write_through(
        hub, c,
        [owner, key, value, a = author_of(hub, c, owner, key)](Storage& s) {
            bool created = false;
            if (a.guarded) {
                const DbResult<bool> rule = creator_allows(s, a, key, created);
                if (!rule || !rule.value()) return refused_by_rule<StoreWriteStatus>(s, key, rule);
            }
            auto w = s.store_set(owner, key, value);
            const bool took = w && w.value() == StoreWriteStatus::written;
            // Player ids stay far below 2^53: the number keeps them exactly. An entry whose
            // creator could not be kept is left to moderators.
            if (took && created) {
                auto noted = s.store_set(0, creator_record_key(key), StoreValue(static_cast<double>(a.player_id)));
                if (!noted || noted.value() != StoreWriteStatus::written)
                    log_warning("game-store: the creator of " + key + " could not be kept");
            }
            return with_stored(s, owner, key, std::move(w), took);
        },
        [k, owner, key, value, id = c.id(), writer = c.name](Hub& h, Connection* conn, const Outcome<StoreWriteStatus>& out) {
            if (out.not_creator) {
                log_not_creator("write", key, id, writer);
                return correct_with(conn, k, key, out.stored);
            }
            if (out.done && out.done.value() == StoreWriteStatus::written) {
                if (owner == 0) to_others(h, id, k, key, value);
                return;
            }
            const std::string line = std::string(store_name(owner)) + " write of " + key + " by connection " +
                                     std::to_string(id) + " (" + writer + ") refused: " +
                                     refusal_reason(out.done, h.storage()->store_limit(owner));
            if (out.done) log_info(line);
            else log_warning(line);
            correct_with(conn, k, key, out.stored);
        });
}

void apply_erase(Hub& hub, Connection& c, const StoreKind& k, PlayerId owner, const std::string& key) {
    write_through(
        hub, c,
        [owner, key, a = author_of(hub, c, owner, key)](Storage& s) {
            if (a.guarded) {
                bool created = false;
                const DbResult<bool> rule = creator_allows(s, a, key, created);
                if (!rule || !rule.value()) return refused_by_rule<bool>(s, key, rule);
            }
            auto e = s.store_erase(owner, key);
            const bool took = e.ok();
            if (took && a.guarded) (void)s.store_erase(0, creator_record_key(key));
            return with_stored(s, owner, key, std::move(e), took);
        },
        [k, owner, key, id = c.id(), writer = c.name](Hub& h, Connection* conn, const Outcome<bool>& out) {
            if (out.not_creator) {
                log_not_creator("delete", key, id, writer);
                return correct_with(conn, k, key, out.stored);
            }
            if (out.done) {
                if (owner == 0 && out.done.value()) to_others(h, id, k, key, std::nullopt);
                return;
            }
            log_warning(std::string(store_name(owner)) + " delete of " + key + " by connection " + std::to_string(id) +
                        " (" + writer + ") refused: " + db_fault_text(out.done.error().fault) + " (" +
                        out.done.error().message + ")");
            correct_with(conn, k, key, out.stored);
        });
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
    apply_write(hub, c, game_store, 0, e.name, to_store_value(e.value));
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
    apply_erase(hub, c, game_store, 0, key);
}

void on_player_value(Hub& hub, Connection& c, wire::Reader& r) {
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_ini_player));
    if (!r.ok() || !may_write(hub, c, "player-store write") || c.guest) return;
    apply_write(hub, c, player_store, c.player_id, e.name, to_store_value(e.value));
}

void on_player_delete(Hub& hub, Connection& c, wire::Reader& r) {
    const std::string key = r.string();
    if (!r.ok() || !may_write(hub, c, "player-store delete") || c.guest) return;
    apply_erase(hub, c, player_store, c.player_id, key);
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
