// server/hub.h
// Everything the connections share: settings, the database, the clocks, the table of
// request handlers by message id, all connections (by connection id and by player),
// the sync windows, and the hooks that later families attach to connection events.
//
// Single-threaded: the hub and every connection live on one event loop; the storage
// worker (storage_worker.h) hands its results back to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/settings.h"
#include "wire/buffer.h"

namespace asio {
class io_context;
}

namespace server {

class Connection;
class Hub;
class Storage;
struct AccountFamily;
struct BlocksState;
struct RelayState;
struct SessionsState;
struct SocialFamily;
struct StoreWritePolicy;
struct TeamScores;
class StorageWorker;

// A handler family's state, owned by the hub; made with make_family_state where T is complete.
template <class T>
using FamilyState = std::unique_ptr<T, void (*)(T*)>;

template <class T, class... Args>
FamilyState<T> make_family_state(Args&&... args) {
    return FamilyState<T>(new T(std::forward<Args>(args)...), [](T* p) { delete p; });
}

// A request handler: reads the payload of one frame with r. A handler reads every field
// it needs; the dispatcher drops the connection when r is no longer ok afterwards, so a
// handler that finds a payload unacceptable calls r.fail() (or c.drop) and returns.
using Handler = void (*)(Hub& hub, Connection& c, wire::Reader& r);

// The number of distinct sync windows of 1000 numbers that 16-bit sync numbers allow.
constexpr int kSyncWindows = 65;
constexpr int kSyncWindowSize = 1000;

class Hub {
public:
    explicit Hub(Settings settings, Storage* storage = nullptr);
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }
    // The database; null in tests and fuzzing that run without one.
    Storage* storage() { return storage_; }

    // Service time in seconds (message 56) and a steady millisecond clock (pings).
    // Both are replaceable for tests.
    std::function<int64_t()> clock_seconds;
    std::function<int64_t()> steady_ms;

    // The event loop the hub runs on, set by the transport that owns it (TcpServer); null
    // when connections are driven directly (tests, fuzzing). Families that compute off
    // the loop post their results back through it and run inline without it.
    asio::io_context* io = nullptr;

    // ---- handlers -----------------------------------------------------------------------------
    void set_handler(uint8_t id, Handler h) { handlers_[id] = h; }
    Handler handler(uint8_t id) const { return handlers_[id]; }

    // ---- connections --------------------------------------------------------------------------
    uint64_t add(Connection& c);       // answers the new connection id
    void remove(Connection& c);        // runs on_close hooks once; safe to call twice
    Connection* find(uint64_t id) const;
    size_t connection_count() const { return connections_.size(); }
    // Calls f for each connection; f may close connections (it iterates a snapshot).
    void for_each(const std::function<void(Connection&)>& f);

    // Players by id (the account handlers bind a connection at login).
    void bind_player(Connection& c, int64_t player_id);
    void unbind_player(Connection& c);
    Connection* find_player(int64_t player_id) const;

    // Gives c a sync window distinct from every other open connection's while fewer
    // than kSyncWindows are open (beyond that, one of the least shared windows);
    // answers its start. A connection's earlier window is released first. Windows are
    // handed out in turn, so a window just released is the last to be given again.
    // Only the members of one session must hold distinct windows (syncs are relayed
    // within a session): the sessions family gives a joiner a window of its own there
    // (pick_sync_window), so this first window is only a starting point.
    uint16_t allocate_sync_window(Connection& c);
    void release_sync_window(Connection& c);
    // The window for c among others that must not share one (the members of a session):
    // c's own when no other holds it and avoid(w) is false, else a window held by none of
    // them, one that avoid() spares first, the least used first; -1 when every window is
    // held by one of them.
    int pick_sync_window(const Connection& c, const std::vector<Connection*>& others,
                         const std::function<bool(int)>& avoid) const;
    // Gives c window w (as picked) and tells its client (message 25).
    void give_sync_window(Connection& c, int w);

    // Called by the owner's timer many times a ping interval (tick_interval_ms): pings each
    // open connection whose ping is due, and ends connections that never sent their request
    // or whose frame part-way in is older than the frame time-out. Pings so leave a few at a
    // time instead of to every client in one turn, which held up everything else in it.
    void tick();
    int tick_interval_ms() const { return std::max(10, settings_.ping_interval_ms / 20); }

    // The first answers to an accepted connection: 1, 56, 25, 35.
    void greet(Connection& c);

    // Hooks for the families built on top: a connection accepted (after greet), and a
    // connection ended (TCP close, read error, bad frame or shutdown; it counts as a
    // logout for everyone else). c is still readable inside the hook.
    std::vector<std::function<void(Connection&)>> on_accepted;
    std::vector<std::function<void(Connection&)>> on_closed;
    // A player logged in on c (after the login result was sent), and a logged-in player
    // left: logout message, kick, ban or the end of its connection (then before the
    // other families' closed hooks see it). c.player_id is still set in on_logout.
    std::vector<std::function<void(Connection&)>> on_login;
    std::vector<std::function<void(Connection&)>> on_logout;

    // What each handler family keeps beside the hub (worker threads, per-connection
    // tables): one member per family, made by the family at its first use and gone with
    // the hub. The types are complete only in their family's file, which also gives the
    // deleter (make_family_state).
    FamilyState<AccountFamily> accounts{nullptr, nullptr};
    FamilyState<SessionsState> sessions{nullptr, nullptr};
    FamilyState<RelayState> relay{nullptr, nullptr};
    FamilyState<BlocksState> blocks{nullptr, nullptr};
    FamilyState<SocialFamily> social{nullptr, nullptr};
    FamilyState<TeamScores> teams{nullptr, nullptr};
    FamilyState<StoreWritePolicy> store_policy{nullptr, nullptr};
    // The thread every write commits on (storage_worker.h); last, so that it finishes its
    // queue while the families are still there.
    FamilyState<StorageWorker> writes{nullptr, nullptr};

private:
    Settings settings_;
    Storage* storage_;
    std::array<Handler, 256> handlers_{};
    uint64_t next_id_ = 1;
    std::unordered_map<uint64_t, Connection*> connections_;
    std::unordered_map<int64_t, Connection*> players_;
    std::array<int, kSyncWindows> window_users_{};   // open connections per window
    int next_window_ = 0;                            // where the search for a window starts
};

// Fills every handler of the families built so far (handlers.cpp).
void register_all_handlers(Hub& hub);

} // namespace server
