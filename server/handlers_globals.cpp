// server/handlers_globals.cpp
// Handler of global variables:
//   6  variable entry of kind 1 -> kept (latest value per name, persisted) and relayed
//      to every other logged-in client, never echoed; all of them are pushed at login
// Only logged-in clients set globals; the storage bounds their number and sizes.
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

namespace {

constexpr double kGlobalPrecision = 0.01;

void send_global(Connection& c, std::string_view name, const StoreValue& v) {
    wire::Writer w;
    c.write_variable(w, wire::var_kind_global, name, to_compact(v), kGlobalPrecision);
    c.send(wire::msg_global_variable, w);
}

void on_global(Hub& hub, Connection& c, wire::Reader& r) {
    wire::VariableEntry e = wire::read_variable(r, c.variable_table(wire::var_kind_global));
    if (!r.ok() || hub.storage() == nullptr || !c.logged_in) return;
    const StoreValue value = to_store_value(e.value);
    // Relayed once durable; the sender is held until then.
    write_through(
        hub, c, [name = e.name, value](Storage& s) { return s.global_set(name, value); },
        [name = e.name, value, id = c.id()](Hub& h, Connection*, const DbResult<StoreWriteStatus>& written) {
            if (!written) {
                log_warning("global " + name + " from connection " + std::to_string(id) + " not stored: " +
                            db_fault_text(written.error().fault) + " (" + written.error().message + ")");
                return;
            }
            if (written.value() != StoreWriteStatus::written) {
                log_debug("global " + name + " from connection " + std::to_string(id) + " refused");
                return;
            }
            h.for_each([&](Connection& other) {
                if (other.id() != id && other.logged_in && other.is_open()) send_global(other, name, value);
            });
        });
}

} // namespace

void push_globals(Hub& hub, Connection& c) {
    if (hub.storage() == nullptr) return;
    auto all = hub.storage()->global_list();
    if (!all) {
        log_warning("global list: " + all.error().message);
        return;
    }
    for (const auto& e : all.value()) send_global(c, e.key, e.value);
}

void register_globals_handlers(Hub& hub) { hub.set_handler(wire::msg_global_variable, on_global); }

} // namespace server
