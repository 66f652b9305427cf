// server/handlers.cpp
// The list of handler families; a new family adds its register call here.
#include "server/handlers.h"
#include "server/hub.h"

namespace server {

void register_all_handlers(Hub& hub) {
    register_core_handlers(hub);
    register_accounts_handlers(hub);
    register_stores_handlers(hub);
    register_globals_handlers(hub);
    register_social_handlers(hub);
    register_admin_handlers(hub);
    register_sessions_handlers(hub);
    register_p2p_handlers(hub);
    register_blocks_handlers(hub);
    register_relay_handlers(hub);
}

} // namespace server
