// server/remote_log.h
// The remote-log endpoint: a small HTTP/1.1 listener, on loopback only, that takes the
// game's log posts (POST /logs/log.php, a form with the fields game, name, user, data in
// that order) and appends each as one line to a file an operator (or a test) can read.
// One request per connection, answered 200 when the line was stored and 4xx otherwise;
// a client that stalls is dropped after a few seconds. Runs on the caller's io_context.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <asio.hpp>

namespace server {

struct RemoteLogEntry {
    std::string game, name, user, data;
};

// Decodes a form body; nothing unless it is exactly the four fields, in order, well encoded.
std::optional<RemoteLogEntry> parse_remote_log_body(std::string_view body);
// The file's line: UTC time, then the four fields separated by tabs. Backslash, tab, CR, LF
// and other control bytes in a value are escaped, so a value never forges a line or a field.
std::string remote_log_line(const RemoteLogEntry& e, std::time_t when);

class RemoteLogConnection;

class RemoteLogListener {
public:
    RemoteLogListener(asio::io_context& io, std::string file_path);
    ~RemoteLogListener();
    RemoteLogListener(const RemoteLogListener&) = delete;
    RemoteLogListener& operator=(const RemoteLogListener&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port). False with a reason on failure.
    bool listen(int port, std::string& error);
    uint16_t port() const { return port_; }
    const std::string& file_path() const { return file_path_; }
    // Stops accepting and closes the open connections.
    void stop();

private:
    friend class RemoteLogConnection;
    void accept_next();
    // Appends one line; false when the file cannot be written.
    bool append(const RemoteLogEntry& e);

    std::string file_path_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    bool stopped_ = false;
    uint64_t next_id_ = 1;
    std::unordered_map<uint64_t, std::weak_ptr<RemoteLogConnection>> open_;
};

} // namespace server
