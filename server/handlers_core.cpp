// server/handlers_core.cpp
// Handlers of connection upkeep:
//   100          ping reply (empty): ends the round trip being timed
//   133-138      variable-name definition: u8 index, string name, u8 type -> the
//                receive table of kind id - 133
//   140          player-id definition: u8 index, u32 low, u32 high
//   65           version report: f64 game version -> 66, or 65 when the settings
//                announce an update
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "wire/message_ids.h"

namespace server {

namespace {

void on_ping_reply(Hub& hub, Connection& c, wire::Reader&) { c.ping_reply(hub.steady_ms()); }

template <int Kind>
void on_name_cache(Hub&, Connection& c, wire::Reader& r) {
    if (!c.variable_table(static_cast<wire::VarKind>(Kind)).read_definition(r)) r.fail();
}

void on_player_cache(Hub&, Connection& c, wire::Reader& r) {
    if (!c.player_table().read_definition(r)) r.fail();
}

void on_version(Hub& hub, Connection& c, wire::Reader& r) {
    (void)r.f64();   // the game's own version number; the answer does not depend on it
    if (!r.ok()) return;
    c.send_empty(hub.settings().update_available ? wire::msg_update_available : wire::msg_update_none);
}

} // namespace

void register_core_handlers(Hub& hub) {
    hub.set_handler(wire::msg_ping, on_ping_reply);
    hub.set_handler(wire::msg_name_cache + 0, on_name_cache<0>);
    hub.set_handler(wire::msg_name_cache + 1, on_name_cache<1>);
    hub.set_handler(wire::msg_name_cache + 2, on_name_cache<2>);
    hub.set_handler(wire::msg_name_cache + 3, on_name_cache<3>);
    hub.set_handler(wire::msg_name_cache + 4, on_name_cache<4>);
    hub.set_handler(wire::msg_name_cache + 5, on_name_cache<5>);
    hub.set_handler(wire::msg_player_cache, on_player_cache);
    hub.set_handler(wire::msg_version, on_version);
}

} // namespace server
