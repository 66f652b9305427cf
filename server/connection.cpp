// server/connection.cpp
// Framing, the connection request, dispatch by message id, output and ending of one
// connection (see connection.h).
#include "server/connection.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include <asio.hpp>

#include "server/hub.h"
#include "server/log.h"
#include "wire/message_ids.h"

namespace server {

namespace {

// The connection request: u16 size 50, id 1, then f64 protocol version, u8 1, f64 game
// id, four f64 handshake constants (49 bytes).
constexpr size_t kRequestPayload = 49;
constexpr uint32_t kRequestCap = 256;
// The receive buffer a connection keeps between reads.
constexpr size_t kKeptInput = 4 * 1024;
// The most room a new output buffer is made with before its first frame.
constexpr size_t kFirstOutputRoom = 4 * 1024;

std::string describe(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

Connection::Connection(Hub& hub, std::string address, Link* link)
    : hub_(hub), id_(0), address_(std::move(address)), link_(link) {
    id_ = hub_.add(*this);
    created_ms_ = hub_.steady_ms();
}

Connection::~Connection() {
    // The transport may be half destroyed already: nothing may reach it from the hooks.
    link_ = nullptr;
    state_ = State::closed;
    hub_.remove(*this);
}

void Connection::receive(std::span<const uint8_t> bytes) {
    if (state_ == State::closed || bytes.empty()) return;
    in_.insert(in_.end(), bytes.begin(), bytes.end());
    if (held() && in_.size() > 4 * static_cast<size_t>(hub_.settings().frame_cap)) {
        drop("input backlog while a request runs");
        return;
    }
    parse();
}

void Connection::resume() {
    if (holds_ == 0) return;
    if (--holds_ == 0 && state_ != State::closed) parse();
}

std::function<void(std::function<void()>)> Connection::poster() {
    asio::io_context* io = hub_.io;
    if (io == nullptr) return {};
    return [io](std::function<void()> f) { asio::post(*io, std::move(f)); };
}

void Connection::parse() {
    size_t pos = 0;
    while (state_ != State::closed && (!held() || draining_) && pos < in_.size()) {
        const std::span<const uint8_t> rest(in_.data() + pos, in_.size() - pos);
        wire::FrameView f;
        const auto status = state_ == State::awaiting_request ? wire::peek_special_frame(rest, kRequestCap, f)
                                                              : wire::peek_frame(rest, hub_.settings().frame_cap, f);
        if (status == wire::FrameStatus::incomplete) break;
        if (status == wire::FrameStatus::bad) {
            if (state_ == State::awaiting_request) refuse("Connection refused: malformed connection request.");
            else drop("bad frame size");
            break;
        }
        pos += f.total;
        if (state_ == State::awaiting_request) accept_request(f);
        else dispatch(f);
    }
    if (state_ == State::closed) {
        in_.clear();
        in_.shrink_to_fit();
        return;
    }
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(pos));
    // A large frame's room is not kept once it is served.
    if (in_.empty() && in_.capacity() > kKeptInput) std::vector<uint8_t>().swap(in_);
    // A frame part-way in is timed from its first byte: a tail left after whole frames
    // began in this read; a tail left with nothing taken keeps its earlier start.
    if (in_.empty() || held()) partial_since_ms_ = -1;
    else if (pos > 0 || partial_since_ms_ < 0) partial_since_ms_ = hub_.steady_ms();
}

void Connection::accept_request(const wire::FrameView& f) {
    if (f.id != wire::msg_connect || f.payload.size() != kRequestPayload) {
        refuse("Connection refused: the first message must be a connection request.");
        return;
    }
    const auto& s = hub_.settings();
    wire::Reader r(f.payload);
    const double version = r.f64();
    const uint8_t one = r.u8();
    const double game_id = r.f64();
    std::array<double, 4> constants{};
    for (auto& c : constants) c = r.f64();
    if (!r.ok() || one != 1) {
        refuse("Connection refused: malformed connection request.");
        return;
    }
    if (version != s.protocol_version) {
        refuse("Connection refused: protocol version " + describe(version) + " is not supported (this server speaks " +
               describe(s.protocol_version) + ").");
        return;
    }
    if (game_id != s.game_id || constants != s.handshake) {
        refuse("Connection refused: this server does not host that game.");
        return;
    }
    state_ = State::open;
    log_debug("connection " + std::to_string(id_) + " from " + address_ + " accepted");
    hub_.greet(*this);
    for (const auto& hook : hub_.on_accepted) {
        if (state_ != State::open) break;
        hook(*this);
    }
}

void Connection::dispatch(const wire::FrameView& f) {
    const Handler h = hub_.handler(f.id);
    if (h == nullptr) {
        log_debug("connection " + std::to_string(id_) + ": skipped message " + std::to_string(f.id) + " of " +
                  std::to_string(f.payload.size()) + " bytes");
        return;
    }
    wire::Reader r(f.payload);
    h(hub_, *this, r);
    if (!r.ok() && state_ != State::closed) drop("bad message " + std::to_string(f.id));
}

void Connection::send(uint8_t id, std::span<const uint8_t> body) {
    if (state_ == State::closed) return;
    // The output was handed over: room like the last one's is made at once rather than
    // grown again frame by frame.
    if (out_.capacity() == 0) out_.reserve(std::clamp<size_t>(last_output_, 64, kFirstOutputRoom));
    wire::write_frame(out_, id, body);
    const size_t limit = hub_.settings().max_output_bytes;
    if (out_.size() > limit || (link_ != nullptr && link_->unsent_over(limit - out_.size()))) {
        // A client that does not read its messages must not hold the server's memory.
        out_.clear();
        drop("output backlog");
        return;
    }
    if (link_ != nullptr && !corked_) link_->output_ready();
}

void Connection::uncork() {
    corked_ = false;
    if (link_ != nullptr && has_output()) link_->output_ready();
}

void Connection::write_player(wire::Writer& body, int64_t player_id) {
    send_players_.write(body, out_, player_id);
}

void Connection::write_variable(wire::Writer& body, wire::VarKind kind, std::string_view name,
                                const wire::CompactValue& value, double precision) {
    auto& cache = send_vars_[kind];
    if (!cache) cache = std::make_unique<wire::VariableNameEncodeCache>();
    wire::write_variable(body, out_, *cache, kind, name, value, precision);
}

wire::VariableNameDecodeTable& Connection::variable_table(wire::VarKind kind) {
    auto& table = recv_vars_[kind];
    if (!table) table = std::make_unique<wire::VariableNameDecodeTable>();
    return *table;
}

void Connection::send_ping(int64_t now_ms) {
    if (state_ != State::open) return;
    wire::Writer body;
    if (rtt_ms_ < 768) {
        body.u8(static_cast<uint8_t>(std::min<int64_t>(rtt_ms_ / 3, 255)));
        send(wire::msg_ping, body);
    } else {
        body.u8(static_cast<uint8_t>(std::min<int64_t>((rtt_ms_ - 768) / 3, 255)));
        send(wire::msg_ping_high, body);
    }
    // Only the oldest unanswered ping is timed, so a late reply never looks fast.
    if (ping_sent_ms_ < 0) ping_sent_ms_ = now_ms;
    last_ping_ms_ = now_ms;
}

void Connection::ping_reply(int64_t now_ms) {
    if (ping_sent_ms_ < 0) return;   // a reply nobody asked for
    rtt_ms_ = std::max<int64_t>(0, now_ms - ping_sent_ms_);
    ping_sent_ms_ = -1;
}

void Connection::drop(std::string_view reason) { end(reason, true); }

void Connection::refuse(std::string_view text) {
    if (state_ == State::closed) return;
    wire::Writer body;
    body.string(text);
    send(wire::msg_fatal, body);
    end(text, true);
}

void Connection::close(std::string_view why) { end(why, false); }

void Connection::transport_closed(std::string_view why) {
    if (state_ == State::closed) return;
    link_ = nullptr;   // nothing more can be sent
    end(why, false);
}

void Connection::input_ended(std::string_view why) {
    if (state_ == State::closed) return;
    draining_ = true;
    parse();
    transport_closed(why);
}

void Connection::end(std::string_view why, bool fault) {
    if (state_ == State::closed) return;
    state_ = State::closed;
    const std::string line = "connection " + std::to_string(id_) + " (" + address_ + ") closed: " + std::string(why);
    if (fault) log_info(line);
    else log_debug(line);
    hub_.remove(*this);
    if (link_ != nullptr) link_->close_requested();
}

} // namespace server
