// server/log.cpp
// Log lines on standard error, prefixed by their level.
#include "server/log.h"

#include <cstdio>

namespace server {

namespace {
LogLevel g_level = LogLevel::info;
}

void set_log_level(LogLevel level) { g_level = level; }
bool log_enabled(LogLevel level) { return static_cast<int>(level) >= static_cast<int>(g_level); }

void log_line(LogLevel level, std::string_view text) {
    if (!log_enabled(level)) return;
    static constexpr const char* names[] = {"debug", "info", "warning"};
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}

} // namespace server
