// server/connection.h
// One client connection's protocol state, independent of the socket: the receive
// buffer and its framing, the special first frame, the per-connection receive tables
// (six variable kinds and the player-id cache), the send-side caches that give this
// client its player references, ping bookkeeping and the pending output.
//
// A transport (the Asio socket in tcp_server.cpp, or a test) feeds received bytes to
// receive(), takes pending bytes with take_output() when told through its Link, and
// reports a closed socket with transport_closed(). Everything here runs on the hub's one
// event loop thread; the socket's own work may run elsewhere (tcp_server.h).
//
// Input is bounded: a size field above the frame cap is a bad frame before its bytes
// arrive, so the receive buffer never holds more than one capped frame plus one read.
// A bad frame ends this connection only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/peer_budget.h"
#include "wire/buffer.h"
#include "wire/compact_value.h"
#include "wire/frame.h"
#include "wire/player_cache.h"
#include "wire/variable_entry.h"

namespace server {

class Hub;

// What a connection asks of its transport.
class Link {
public:
    virtual ~Link() = default;
    // Bytes are waiting in take_output().
    virtual void output_ready() = 0;
    // The connection ended: send what is pending, then close the socket.
    virtual void close_requested() = 0;
    // Whether the bytes already taken with take_output() and not yet written by the socket
    // are more than room: they count against the output limit with those still waiting.
    virtual bool unsent_over(size_t /*room*/) { return false; }
};

class Connection {
public:
    enum class State {
        awaiting_request,   // no connection request yet
        open,               // accepted; ordinary frames
        closed,             // ended; input is ignored, pending output may still leave
    };

    // Registers with the hub at once; link may be null (output then just accumulates).
    Connection(Hub& hub, std::string address, Link* link);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    uint64_t id() const { return id_; }
    const std::string& address() const { return address_; }
    State state() const { return state_; }
    bool is_open() const { return state_ == State::open; }
    bool is_closed() const { return state_ == State::closed; }
    Hub& hub() { return hub_; }

    // ---- transport side -------------------------------------------------------------------
    void receive(std::span<const uint8_t> bytes);
    // The socket closed or failed; counts as the end of the connection.
    void transport_closed(std::string_view why);
    // No more input will come (the client closed its side, or reading failed): the frames
    // that came before are served at once, also behind a held request (no answer can reach
    // the client any more, and their writes queue behind the held one, in order), then the
    // connection ends.
    void input_ended(std::string_view why);
    bool has_output() const { return !out_.empty(); }
    std::vector<uint8_t> take_output() {
        last_output_ = out_.size();
        return out_.take();
    }
    // Milliseconds on the hub's steady clock when the connection was made.
    int64_t created_ms() const { return created_ms_; }
    // When the first byte of the frame still arriving came (hub's steady clock); -1 while no
    // frame is part-way in. Frames waiting unserved while held do not count.
    int64_t partial_since_ms() const { return partial_since_ms_; }

    // ---- sending ----------------------------------------------------------------------------
    // Frames body under id into the output. Ignored once closed.
    void send(uint8_t id, std::span<const uint8_t> body);
    void send(uint8_t id, const wire::Writer& body) { send(id, body.span()); }
    void send_empty(uint8_t id) { send(id, std::span<const uint8_t>()); }
    // Writes this client's cache index for player into body, first putting the
    // definition (140) into the output when the client does not know it yet.
    void write_player(wire::Writer& body, int64_t player_id);
    // Writes a variable entry of kind into body with this client's name cache; a
    // definition (133 + kind) goes into the output first when needed.
    void write_variable(wire::Writer& body, wire::VarKind kind, std::string_view name, const wire::CompactValue& value,
                        double precision);

    // ---- pausing ------------------------------------------------------------------------------
    // While held, received frames wait unserved (a request that runs off the loop, like
    // the slow password hash or a commit, finishes before the next request of this client
    // is served). Holds nest: each hold() is ended by one resume(), and the last resume()
    // serves what waited. Input that piles up past a few frames while held ends the
    // connection.
    void hold() { ++holds_; }
    void resume();
    bool held() const { return holds_ > 0; }
    // How work off the loop (a password hash, a commit) hands its result back to this
    // connection: a post to the hub's event loop; empty when the hub has none.
    std::function<void(std::function<void()>)> poster();

    // While corked, sent frames gather without waking the transport; uncork() hands them
    // over together, so a burst (the login push) leaves in one write.
    void cork() { corked_ = true; }
    void uncork();

    // ---- ending -------------------------------------------------------------------------------
    // A fault of the client (bad frame, broken rule): log and end the connection.
    void drop(std::string_view reason);
    // Sends 254 with text, then ends the connection.
    void refuse(std::string_view text);
    // Ends the connection quietly (shutdown).
    void close(std::string_view why);

    // ---- what handlers read -------------------------------------------------------------------
    // Made at a kind's first use: a client that only moves never needs the name tables.
    wire::VariableNameDecodeTable& variable_table(wire::VarKind kind);
    wire::PlayerIdDecodeTable& player_table() { return recv_players_; }

    // Pings: the hub calls send_ping on its timer; a reply (empty 100) ends the round trip.
    // The next is due one interval after the last (the first, one after the connection was
    // made), so each connection keeps its own phase.
    void send_ping(int64_t now_ms);
    bool ping_due(int64_t now_ms, int64_t interval_ms) const {
        return now_ms - (last_ping_ms_ < 0 ? created_ms_ : last_ping_ms_) >= interval_ms;
    }
    void ping_reply(int64_t now_ms);
    int64_t last_round_trip_ms() const { return rtt_ms_; }

    // Who this connection is once logged in (set by the account handlers).
    int64_t player_id = 0;
    bool logged_in = false;
    std::string name;
    int rights = 0;
    bool guest = false;   // logged in by name alone: no account, no persisted data

    // The sync window this connection was given (message 25); -1 before any.
    int sync_window = -1;

    // What this connection may still relay as peer messages (handlers_p2p.cpp).
    PeerBudget peer_budget;

private:
    void parse();
    void accept_request(const wire::FrameView& f);
    void dispatch(const wire::FrameView& f);
    void end(std::string_view why, bool fault);

    Hub& hub_;
    uint64_t id_;
    std::string address_;
    Link* link_;
    State state_ = State::awaiting_request;
    int64_t created_ms_ = 0;
    int64_t partial_since_ms_ = -1;

    std::vector<uint8_t> in_;
    wire::Writer out_;
    size_t last_output_ = 0;   // what the last take_output() took: the next output's first room

    // About 8 KiB each, so made when a kind is first used.
    std::array<std::unique_ptr<wire::VariableNameDecodeTable>, wire::kVarKinds> recv_vars_;
    std::array<std::unique_ptr<wire::VariableNameEncodeCache>, wire::kVarKinds> send_vars_;
    wire::PlayerIdDecodeTable recv_players_;
    wire::PlayerIdEncodeCache send_players_;

    int holds_ = 0;
    bool draining_ = false;   // input has ended: what arrived is served regardless of holds
    bool corked_ = false;
    int64_t ping_sent_ms_ = -1;   // -1: no ping outstanding
    int64_t last_ping_ms_ = -1;   // -1: none sent yet
    int64_t rtt_ms_ = 0;
};

} // namespace server
