// server/hub.cpp
// Connection registry, player index, sync windows, pings and the greeting.
#include "server/hub.h"

#include <chrono>

#include "server/connection.h"
#include "server/log.h"
#include "wire/message_ids.h"

namespace server {

namespace {

// A connection has this long to send its connection request.
constexpr int64_t kRequestTimeoutMs = 10'000;

int64_t system_seconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t steady_milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Hub::Hub(Settings settings, Storage* storage)
    : clock_seconds(system_seconds), steady_ms(steady_milliseconds), settings_(std::move(settings)), storage_(storage) {}

Hub::~Hub() = default;

uint64_t Hub::add(Connection& c) {
    // Ids count up from 1 and are not handed out again, so an id kept after its connection ended
    // finds nothing instead of a newer connection.
    const uint64_t id = next_id_++;
    connections_[id] = &c;
    return id;
}

void Hub::remove(Connection& c) {
    auto it = connections_.find(c.id());
    // A second call finds no entry and stops here, which keeps the hooks from running twice.
    if (it == connections_.end() || it->second != &c) return;
    connections_.erase(it);
    // The hooks see c without a sync window and no longer in connections_, but its player is
    // unbound after them, so find_player can still answer c inside a hook.
    release_sync_window(c);
    for (const auto& hook : on_closed) hook(c);
    unbind_player(c);
}

Connection* Hub::find(uint64_t id) const {
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second;
}

void Hub::for_each(const std::function<void(Connection&)>& f) {
    // f may erase from connections_, which would break a live iteration. The ids are looked up
    // again, so a connection closed by an earlier call is skipped.
    std::vector<uint64_t> ids;
    ids.reserve(connections_.size());
    for (const auto& [id, c] : connections_) ids.push_back(id);
    for (uint64_t id : ids)
        if (Connection* c = find(id)) f(*c);
}

void Hub::bind_player(Connection& c, int64_t player_id) {
    unbind_player(c);
    c.player_id = player_id;
    players_[player_id] = &c;
}

void Hub::unbind_player(Connection& c) {
    if (c.player_id == 0) return;
    auto it = players_.find(c.player_id);
    // When a newer connection has bound the same player, the entry points there, and the end of
    // the older one must leave it alone.
    if (it != players_.end() && it->second == &c) players_.erase(it);
}

Connection* Hub::find_player(int64_t player_id) const {
    auto it = players_.find(player_id);
    return it == players_.end() ? nullptr : it->second;
}

uint16_t Hub::allocate_sync_window(Connection& c) {
    release_sync_window(c);
    int best = next_window_;
    // Starts at next_window_ and wraps; the strict comparison gives a tie to the window earlier in
    // turn. With next_window_ 64, window 64 in use and window 0 free, k = 1 gives 65 % 65 = 0,
    // which ends the search.
    for (int k = 0; k < kSyncWindows; ++k) {
        const int w = (next_window_ + k) % kSyncWindows;
        if (window_users_[w] < window_users_[best]) best = w;
        if (window_users_[best] == 0) break;
    }
    ++window_users_[best];
    next_window_ = (best + 1) % kSyncWindows;
    c.sync_window = best;
    return static_cast<uint16_t>(best * kSyncWindowSize);
}

int Hub::pick_sync_window(const Connection& c, const std::vector<Connection*>& others,
                          const std::function<bool(int)>& avoid) const {
    std::array<bool, kSyncWindows> held{};
    for (const Connection* o : others)
        if (o != &c && o->sync_window >= 0 && o->sync_window < kSyncWindows) held[o->sync_window] = true;
    const int own = c.sync_window;
    if (own >= 0 && own < kSyncWindows && !held[own] && !avoid(own)) return own;
    int best = -1;
    bool best_avoided = true;
    for (int k = 0; k < kSyncWindows; ++k) {
        const int w = (next_window_ + k) % kSyncWindows;
        if (held[w]) continue;
        const bool avoided = avoid(w);
        // An avoided window loses to a spared one whatever their use: an avoided window with no
        // users gives way to a spared one with three. The user count decides between two of the
        // same kind.
        if (best < 0 || (best_avoided && !avoided) ||
            (avoided == best_avoided && window_users_[w] < window_users_[best])) {
            best = w;
            best_avoided = avoided;
        }
    }
    return best;
}

void Hub::give_sync_window(Connection& c, int w) {
    if (w < 0 || w >= kSyncWindows) return;
    // A window c already has is not counted again, but the message still goes out; greet relies on
    // this.
    if (w != c.sync_window) {
        release_sync_window(c);
        ++window_users_[w];
        c.sync_window = w;
    }
    const uint16_t start = static_cast<uint16_t>(w * kSyncWindowSize);
    wire::Writer window;
    window.u16(start);
    window.u16(static_cast<uint16_t>(start + kSyncWindowSize - 1));
    c.send(wire::msg_sync_window, window);
}

void Hub::release_sync_window(Connection& c) {
    if (c.sync_window < 0 || c.sync_window >= kSyncWindows) return;
    if (window_users_[c.sync_window] > 0) --window_users_[c.sync_window];
    // -1 makes a second release return early, so one connection is not subtracted twice.
    c.sync_window = -1;
}

void Hub::tick() {
    const int64_t now = steady_ms();
    for_each([&](Connection& c) {
        if (c.state() == Connection::State::awaiting_request) {
            if (now - c.created_ms() > kRequestTimeoutMs) c.drop("no connection request");
            return;
        }
        // A client trickling a frame byte by byte would hold its connection and buffer.
        if (c.partial_since_ms() >= 0 && now - c.partial_since_ms() > settings_.frame_timeout_ms) {
            c.drop("a frame did not arrive whole within " + std::to_string(settings_.frame_timeout_ms) + " ms");
            return;
        }
        if (c.ping_due(now, settings_.ping_interval_ms)) c.send_ping(now);
    });
}

void Hub::greet(Connection& c) {
    c.send_empty(wire::msg_connect);

    wire::Writer time;
    time.s32(static_cast<int32_t>(clock_seconds()));
    c.send(wire::msg_time, time);

    // allocate_sync_window answers a start number while give_sync_window takes an index: 3000 /
    // 1000 = 3. The window is c's by then, so this call just sends the message.
    give_sync_window(c, allocate_sync_window(c) / kSyncWindowSize);

    wire::Writer limits;
    limits.s32(settings_.game_store_limit);
    limits.s32(settings_.player_store_limit);
    limits.u32(0);   // login count: none yet on this connection
    c.send(wire::msg_limits, limits);
}

} // namespace server
