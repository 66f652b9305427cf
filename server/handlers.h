// server/handlers.h
// Registration of request handlers, one function per family, each in its own
// handlers_<family>.cpp. register_all_handlers (handlers.cpp) calls them all.
#pragma once

namespace server {

class Hub;

// Connection upkeep: ping replies, cache definitions, version report.
void register_core_handlers(Hub& hub);

} // namespace server
