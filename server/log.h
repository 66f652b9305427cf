// server/log.h
// The server's log: one line per event on standard error, debug lines only when enabled.
#pragma once

#include <string_view>

namespace server {

enum class LogLevel { debug, info, warning };

void set_log_level(LogLevel level);
bool log_enabled(LogLevel level);
void log_line(LogLevel level, std::string_view text);

inline void log_debug(std::string_view text) { if (log_enabled(LogLevel::debug)) log_line(LogLevel::debug, text); }
inline void log_info(std::string_view text) { log_line(LogLevel::info, text); }
inline void log_warning(std::string_view text) { log_line(LogLevel::warning, text); }

} // namespace server
