// server/remote_log.cpp
// The remote-log listener (see remote_log.h).
#include "server/remote_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "server/log.h"

namespace server {

using asio::ip::tcp;

namespace {

constexpr size_t kMaxHead = 8 * 1024;      // request line and headers
constexpr size_t kMaxBody = 16 * 1024;     // one log line's form
// Counts from start() and is not extended by arriving data, so it covers the whole exchange: head,
// body and answer.
constexpr auto kDeadline = std::chrono::seconds(5);

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: '+' is a space and "%41" is 4 * 16 + 1 = 65, 'A'. A broken escape makes
// the whole value fail instead of passing through as text.
std::optional<std::string> form_decode(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '+') {
            out += ' ';
        } else if (v[i] == '%') {
            // Two digits must follow the sign: for "%4", 0 + 2 >= 2 fails, while "%41" has size 3
            // and passes.
            if (i + 2 >= v.size()) return std::nullopt;
            const int hi = hex_value(v[i + 1]), lo = hex_value(v[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Tabs part the fields of a log line and a newline ends it, so neither may appear raw in a value.
// The backslash is doubled to keep the escapes unambiguous; bytes from 0x80 up pass unchanged, so
// UTF-8 text stays readable.
void escape_into(std::string& out, std::string_view v) {
    for (const char ch : v) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            // Room for the backslash, the x, two digits and the terminator.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<RemoteLogEntry> parse_remote_log_body(std::string_view body) {
    static constexpr std::array<std::string_view, 4> kFields = {"game", "name", "user", "data"};
    RemoteLogEntry e;
    // Must stay in the order of kFields, since both are indexed by f.
    std::array<std::string*, 4> slots = {&e.game, &e.name, &e.user, &e.data};
    size_t pos = 0;
    for (size_t f = 0; f < kFields.size(); ++f) {
        // The four fields have to come in this order with nothing between them. In
        // "game=a&name=b&user=c&data=d" the first end is 6, the pair is "game=a" and the next
        // search starts at 7.
        const size_t end = f + 1 < kFields.size() ? body.find('&', pos) : body.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view pair = body.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        // Splits at the first '=', so a value may hold further ones.
        if (eq == std::string_view::npos || pair.substr(0, eq) != kFields[f]) return std::nullopt;
        // The last value runs to the end: a raw "&" there would be a fifth field.
        if (f + 1 == kFields.size() && pair.find('&') != std::string_view::npos) return std::nullopt;
        auto value = form_decode(pair.substr(eq + 1));
        if (!value) return std::nullopt;
        *slots[f] = std::move(*value);
        pos = end + 1;
    }
    return e;
}

std::string remote_log_line(const RemoteLogEntry& e, std::time_t when) {
    std::tm tm{};
    ::gmtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string line = stamp;
    // One record is five columns: UTC time, then game, name, user and data. An empty value keeps
    // its tab, so the columns do not shift.
    for (const std::string* v : {&e.game, &e.name, &e.user, &e.data}) {
        line += '\t';
        escape_into(line, *v);
    }
    line += '\n';
    return line;
}

// One request: reads the head, then the body its Content-Length names, answers, closes.
class RemoteLogConnection : public std::enable_shared_from_this<RemoteLogConnection> {
public:
    RemoteLogConnection(RemoteLogListener& owner, uint64_t id, tcp::socket socket)
        : owner_(owner), id_(id), socket_(std::move(socket)), timer_(socket_.get_executor()) {}

    // Apart from the constructor because shared_from_this needs the shared_ptr to exist already.
    // From here the pending handlers hold the connection alive; the listener has just a weak
    // reference.
    void start() {
        auto self = shared_from_this();
        timer_.expires_after(kDeadline);
        timer_.async_wait([self](const asio::error_code& ec) {
            // Cancelling the timer in close() also runs this handler, with an error set; without
            // one the deadline has really passed.
            if (!ec) self->close();
        });
        read_more();
    }

    void close() {
        // The timer, a read error, a finished answer and the listener's stop() can all lead here,
        // and the first one does the work.
        if (closed_) return;
        closed_ = true;
        asio::error_code ignored;
        timer_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        owner_.open_.erase(id_);
    }

private:
    void read_more() {
        if (closed_) return;
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buf_), [self](const asio::error_code& ec, size_t n) {
            if (ec || self->closed_) return self->close();
            self->in_.append(self->buf_.data(), n);
            self->progress();
        });
    }

    void progress() {
        // 0 stands for a head not yet read; it cannot be a real position, as the blank line alone
        // puts the body at 4 or later.
        if (body_at_ == 0) {
            const size_t head_end = in_.find("\r\n\r\n");
            if (head_end == std::string::npos) {
                if (in_.size() > kMaxHead) return answer(431, "Request Header Fields Too Large");
                return read_more();
            }
            // The end of the head can arrive in the same read that takes it past the limit, so the
            // size is checked here too.
            if (head_end > kMaxHead) return answer(431, "Request Header Fields Too Large");
            // The view points into in_, which the next read may reallocate; read_head keeps just
            // the length and the expect flag from it.
            if (!read_head(std::string_view(in_).substr(0, head_end))) return;
            body_at_ = head_end + 4;
            if (expect_continue_) {
                // curl waits for this before sending a larger body.
                auto self = shared_from_this();
                // Static because async_write does not copy the bytes, and they must last until the
                // write is done.
                static const std::string cont = "HTTP/1.1 100 Continue\r\n\r\n";
                asio::async_write(socket_, asio::buffer(cont), [self](const asio::error_code& ec, size_t) {
                    if (ec) return self->close();
                    self->progress();
                });
                // The write's handler cannot run before this function returns, so the flag is
                // cleared in time. When progress() comes back, body_at_ is set and the head is not
                // read again.
                expect_continue_ = false;
                return;
            }
        }
        // Bytes past the named length are ignored.
        if (in_.size() - body_at_ < length_) return read_more();
        auto entry = parse_remote_log_body(std::string_view(in_).substr(body_at_, length_));
        if (!entry) return answer(400, "Bad Request");
        // Appended before answering, so a 200 means the line was written.
        if (!owner_.append(*entry)) return answer(500, "Internal Server Error");
        answer(200, "OK");
    }

    // False once an error answer is on its way.
    bool read_head(std::string_view head) {
        const size_t line_end = head.find("\r\n");
        const std::string_view request = head.substr(0, line_end);
        // First and last space: in "POST /logs/log.php HTTP/1.1" they are at 4 and 18, which
        // leaves the 13 characters of the target. With a single space both are the same and the
        // request is refused.
        const size_t sp1 = request.find(' '), sp2 = request.rfind(' ');
        if (sp1 == std::string_view::npos || sp2 == sp1) return answer(400, "Bad Request"), false;
        const std::string_view method = request.substr(0, sp1), target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        // Compared whole, so a target with a query string gets 404. The path goes before the
        // method: a GET elsewhere is 404, not 405.
        if (target != "/logs/log.php") return answer(404, "Not Found"), false;
        if (method != "POST") return answer(405, "Method Not Allowed"), false;
        bool has_length = false;
        size_t pos = line_end == std::string_view::npos ? head.size() : line_end + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            // The head was cut before its blank line, so the last header has no line end of its
            // own.
            if (end == std::string_view::npos) end = head.size();
            const std::string_view line = head.substr(pos, end - pos);
            pos = end + 2;
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string name = lower(line.substr(0, colon));
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            if (name == "content-length") {
                // A second length is refused rather than choosing between them. At most six
                // digits, and nothing else, means stoul below cannot throw.
                if (has_length || value.empty() || value.size() > 6 ||
                    !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    return answer(400, "Bad Request"), false;
                has_length = true;
                length_ = std::stoul(std::string(value));
            } else if (name == "transfer-encoding") {
                // Chunked bodies are not read; the sender has to name a length.
                return answer(411, "Length Required"), false;
            } else if (name == "expect" && lower(value) == "100-continue") {
                expect_continue_ = true;
            }
        }
        if (!has_length) return answer(411, "Length Required"), false;
        if (length_ > kMaxBody) return answer(413, "Content Too Large"), false;
        return true;
    }

    void answer(int status, const char* reason) {
        if (closed_) return;
        // Kept in a member because the bytes must outlive this call until the write completes.
        out_ = "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        auto self = shared_from_this();
        asio::async_write(socket_, asio::buffer(out_), [self](const asio::error_code&, size_t) { self->close(); });
    }

    RemoteLogListener& owner_;
    uint64_t id_;
    tcp::socket socket_;
    asio::steady_timer timer_;
    std::array<char, 4096> buf_{};
    std::string in_, out_;
    size_t body_at_ = 0;   // where the body starts, once the head is read
    size_t length_ = 0;
    bool expect_continue_ = false;
    bool closed_ = false;
};

RemoteLogListener::RemoteLogListener(asio::io_context& io, std::string file_path)
    : file_path_(std::move(file_path)), acceptor_(io) {}

RemoteLogListener::~RemoteLogListener() { stop(); }

bool RemoteLogListener::listen(int port, std::string& error) {
    asio::error_code ec;
    const tcp::endpoint ep(asio::ip::address_v4::loopback(), static_cast<uint16_t>(port));
    acceptor_.open(ep.protocol(), ec);
    // Each step runs only if the ones before succeeded, so ec still holds the first failure when
    // it is reported.
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(ep, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "remote log: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    // Asked back from the socket because port 0 lets the system choose one.
    port_ = acceptor_.local_endpoint().port();
    accept_next();
    return true;
}

void RemoteLogListener::stop() {
    if (stopped_) return;
    stopped_ = true;
    asio::error_code ignored;
    acceptor_.close(ignored);
    // close() erases from open_, so the map is moved out first and the loop walks a copy that no
    // call changes.
    auto open = std::move(open_);
    for (auto& [id, weak] : open)
        if (auto c = weak.lock()) c->close();
}

void RemoteLogListener::accept_next() {
    acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
        if (stopped_) return;
        if (!ec) {
            auto c = std::make_shared<RemoteLogConnection>(*this, next_id_, std::move(socket));
            // The key is the id the connection was just given, and close() erases by it; the
            // increment must come after both uses.
            open_[next_id_++] = c;
            c->start();
        } else if (ec == asio::error::operation_aborted) {
            return;
        } else {
            log_warning("remote log: accept failed: " + ec.message());
        }
        accept_next();
    });
}

bool RemoteLogListener::append(const RemoteLogEntry& e) {
    // Opened per line (O_APPEND, one write) so an operator may move the file away at any time.
    const std::string line = remote_log_line(e, std::time(nullptr));
    // The mode applies when the file is created here; an existing file keeps its own.
    const int fd = ::open(file_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        log_warning("remote log: cannot open " + file_path_);
        return false;
    }
    // Anything short of the whole line counts as failed, and the client gets a 500.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok) log_warning("remote log: cannot write " + file_path_);
    return ok;
}

} // namespace server
