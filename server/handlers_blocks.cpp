// server/handlers_blocks.cpp
// Handlers of data blocks, numbered 0-4095 and kept in the database:
//   75  open: s32 block -> 75 s32 block, s32 length, length bytes (0 for a block never
//       written; -1 and no bytes when the block cannot be given)
//   76  open with a lock: s32 block -> 76 s32 block, u8 1, then 75 as above, once the
//       lock is this connection's; while another holds it the request waits
//   77  write-back: s32 block, s32 first, s32 count, count bytes -> the span is written
//       (a gap zero-filled, never shortened) and the writer's lock released;
//       s32 block, s32 -1 -> only the release
//
// A write is committed on the storage worker (storage_worker.h) while its connection is
// held, so it is durable before the next request of that connection is served, and the
// event loop serves everyone else meanwhile; the writer's lock goes once the write is
// committed, and does not time out while the commit waits. A write whose commit fails
// (a full or failing disk, a database locked past write_wait_ms) ends its connection
// with a warning that names the fault: the protocol has no answer to a write-back, and
// serving the writer's next request would tell it the write held. Numbers,
// offsets and counts out of range are refused (logged, nothing written) and the
// connection goes on; a count that runs past the frame is a bad frame. While a lock is
// held by one connection a write-back from any other connection is refused.
//
// What the blocks may grow is bounded: all blocks together hold at most
// block_store_limit bytes, and one account and one address may add at most
// block_growth_per_minute bytes a minute (a bucket refilled continuously). A write past
// either is refused as one out of range is.
//
// Locks live here, not in the database: a restarted server starts with every block
// free. Each held lock has a timer on the hub's event loop when there is one; every
// lock is released when its holder's connection ends, so no timer outlives the loop.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio.hpp>

#include "server/blocks.h"
#include "server/connection.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/storage.h"
#include "server/storage_worker.h"
#include "wire/message_ids.h"

namespace server {

namespace {

} // namespace

// What the family keeps beside the hub (Hub::blocks).
struct BlockLock {
    uint64_t holder = 0;           // connection id; 0 while free
    int64_t granted_ms = 0;        // on the hub's steady clock
    uint64_t grant = 0;            // counts grants, so a late timer knows its own
    std::deque<uint64_t> waiting;  // connection ids, first come first served
    std::unique_ptr<asio::steady_timer> timer;
    bool committing = false;       // the holder's write-back commits: the lock waits for it
};

struct GrowthBucket {
    double bytes = 0;      // what may still be added now
    int64_t last_ms = -1;  // last refill, on the hub's steady clock
};

struct BlocksState {
    std::map<int, BlockLock> locks;   // only blocks with a holder or waiters
    uint64_t grants = 0;
    // The length of every block once every accepted write is committed; loaded at the
    // first write.
    std::vector<int64_t> sizes;
    int64_t total = 0;
    std::unordered_map<std::string, GrowthBucket> growth;   // "a" + address, "p" + player id
};

namespace {

BlocksState& state(Hub& hub) {
    if (!hub.blocks) hub.blocks = make_family_state<BlocksState>();
    return *hub.blocks;
}

bool valid_block(int32_t block) { return block >= 0 && block < block_count; }

std::string who(const Connection& c) { return "connection " + std::to_string(c.id()) + " (" + c.name + ")"; }

void send_content(Hub& hub, Connection& c, int32_t block) {
    wire::Writer w;
    w.s32(block);
    Storage* st = hub.storage();
    if (st == nullptr || !valid_block(block)) {
        w.s32(-1);
        c.send(wire::msg_bdb_open, w);
        return;
    }
    auto data = st->block_read(block);
    if (!data) {
        log_warning("block " + std::to_string(block) + ": " + data.error().message);
        w.s32(-1);
        c.send(wire::msg_bdb_open, w);
        return;
    }
    const auto& bytes = data.value();
    w.data().reserve(bytes.size() + 8);
    w.s32(static_cast<int32_t>(bytes.size()));
    w.bytes(bytes);
    c.send(wire::msg_bdb_open, w);
}

void send_lock_state(Connection& c, int32_t block, bool held) {
    wire::Writer w;
    w.s32(block);
    w.u8(held ? 1 : 0);
    c.send(wire::msg_bdb_lock, w);
}

void arm_timer(Hub& hub, int block, BlockLock& lock);

// Gives the lock to the first waiter still logged in, or leaves it free (and forgets
// the entry when nobody waits).
void grant_next(Hub& hub, int block) {
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    if (it == s.locks.end()) return;
    BlockLock& lock = it->second;
    while (lock.holder == 0 && !lock.waiting.empty()) {
        const uint64_t next = lock.waiting.front();
        lock.waiting.pop_front();
        Connection* c = hub.find(next);
        if (c == nullptr || !c->is_open() || !c->logged_in) continue;
        lock.holder = next;
        lock.granted_ms = hub.steady_ms();
        lock.grant = ++s.grants;
        arm_timer(hub, block, lock);
        send_lock_state(*c, block, true);
        send_content(hub, *c, block);
        return;
    }
    if (lock.holder == 0 && lock.waiting.empty()) s.locks.erase(it);
}

void release(Hub& hub, int block, uint64_t holder) {
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    if (it == s.locks.end() || it->second.holder != holder) return;
    it->second.holder = 0;
    it->second.committing = false;
    it->second.timer.reset();
    grant_next(hub, block);
}

void expire(Hub& hub, int block, uint64_t grant) {
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    if (it == s.locks.end() || it->second.holder == 0 || it->second.grant != grant || it->second.committing) return;
    const uint64_t holder = it->second.holder;
    if (Connection* c = hub.find(holder)) {
        log_info("block " + std::to_string(block) + ": the lock of " + who(*c) + " timed out");
        send_lock_state(*c, block, false);
    }
    release(hub, block, holder);
}

void arm_timer(Hub& hub, int block, BlockLock& lock) {
    lock.timer.reset();
    if (hub.io == nullptr) return;
    lock.timer = std::make_unique<asio::steady_timer>(*hub.io);
    lock.timer->expires_after(std::chrono::milliseconds(hub.settings().block_lock_timeout_ms));
    const uint64_t grant = lock.grant;
    Hub* h = &hub;
    lock.timer->async_wait([h, block, grant](const asio::error_code& ec) {
        if (ec) return;   // cancelled: the lock went earlier
        expire(*h, block, grant);
    });
}

// Everything c holds or waits for goes, as at its disconnect.
void forget_connection(Hub& hub, Connection& c) {
    BlocksState& s = state(hub);
    std::vector<int> held;
    for (auto& [block, lock] : s.locks) {
        std::erase(lock.waiting, c.id());
        if (lock.holder == c.id()) held.push_back(block);
    }
    for (int block : held) release(hub, block, c.id());
    std::erase_if(s.locks, [](const auto& kv) { return kv.second.holder == 0 && kv.second.waiting.empty(); });
}

// Whether the write of count bytes at first may grow block; if so it is counted against
// the bounds at once (writes are committed in the order accepted).
bool may_grow(Hub& hub, const Connection& c, int block, int64_t first, int64_t count) {
    BlocksState& s = state(hub);
    if (s.sizes.empty()) {
        auto sizes = hub.storage()->block_sizes();
        if (!sizes) {
            // Unknown sizes bound nothing: the write is not taken, and its writer is not
            // served on as if it were (see commit).
            log_warning("block " + std::to_string(block) + " written by " + who(c) + ": not stored, " +
                        db_fault_text(sizes.error().fault) + " (" + sizes.error().message + ")");
            return false;
        }
        s.sizes = std::move(sizes).value();
        s.total = 0;
        for (int64_t n : s.sizes) s.total += n;
    }
    int64_t& size = s.sizes[static_cast<size_t>(block)];
    const int64_t growth = count > 0 ? std::max<int64_t>(0, first + count - size) : 0;
    if (growth == 0) return true;
    const Settings& cfg = hub.settings();
    if (s.total + growth > cfg.block_store_limit) {
        log_warning("block " + std::to_string(block) + " written by " + who(c) +
                    ": refused, the blocks would hold more than their limit of " + std::to_string(cfg.block_store_limit) +
                    " bytes (block_store_limit)");
        return false;
    }
    const int64_t now = hub.steady_ms();
    const double per_ms = static_cast<double>(cfg.block_growth_per_minute) / 60'000.0;
    std::vector<GrowthBucket*> buckets;
    for (const std::string& key : {"a" + c.address(), c.guest ? std::string() : "p" + std::to_string(c.player_id)}) {
        if (key.empty()) continue;
        if (s.growth.size() > 65536) std::erase_if(s.growth, [&](const auto& kv) { return kv.second.last_ms + 60'000 < now; });
        GrowthBucket& b = s.growth[key];
        b.bytes = b.last_ms < 0 ? static_cast<double>(cfg.block_growth_per_minute)
                                : std::min(static_cast<double>(cfg.block_growth_per_minute),
                                           b.bytes + static_cast<double>(now - b.last_ms) * per_ms);
        b.last_ms = now;
        if (b.bytes < static_cast<double>(growth)) {
            log_info("block " + std::to_string(block) + " written by " + who(c) + ": refused, it would add " +
                     std::to_string(growth) + " bytes, past " + std::to_string(cfg.block_growth_per_minute) +
                     " a minute");
            return false;
        }
        buckets.push_back(&b);
    }
    for (GrowthBucket* b : buckets) b->bytes -= static_cast<double>(growth);
    size += growth;
    s.total += growth;
    return true;
}

// Commits the write with c held until it is durable; then, when release_lock, gives up
// c's lock. A failed commit ends c (see the top of this file).
void commit(Hub& hub, Connection& c, int block, int64_t first, std::span<const uint8_t> bytes, bool release_lock) {
    if (release_lock) state(hub).locks[block].committing = true;
    const uint64_t id = c.id();
    write_through(
        hub, c,
        [block, first, data = std::vector<uint8_t>(bytes.begin(), bytes.end())](Storage& st) {
            return st.block_write(block, first, data);
        },
        [block, release_lock, id, writer = who(c)](Hub& h, Connection* conn, const DbStatus& written) {
            if (!written) {
                state(h).sizes.clear();   // counted again from what the database holds
                log_warning("block " + std::to_string(block) + " written by " + writer + ": not stored, " +
                            db_fault_text(written.error().fault) + " (" + written.error().message + ")");
                if (conn != nullptr)
                    conn->drop("block " + std::to_string(block) + " not stored (" + db_fault_text(written.error().fault) +
                               "), so nothing after it is served as if it held");
            }
            if (release_lock) release(h, block, id);
        });
}

void on_open(Hub& hub, Connection& c, wire::Reader& r) {
    const int32_t block = r.s32();
    if (!r.ok() || !c.logged_in) return;
    expire_block_locks(hub);
    if (!valid_block(block)) log_info("block " + std::to_string(block) + " asked for by " + who(c) + ": refused");
    send_content(hub, c, block);
}

void on_open_locked(Hub& hub, Connection& c, wire::Reader& r) {
    const int32_t block = r.s32();
    if (!r.ok() || !c.logged_in) return;
    expire_block_locks(hub);
    if (!valid_block(block)) {
        log_info("block " + std::to_string(block) + " asked for with a lock by " + who(c) + ": refused");
        send_lock_state(c, block, false);
        send_content(hub, c, block);
        return;
    }
    BlocksState& s = state(hub);
    BlockLock& lock = s.locks[block];
    if (lock.holder == c.id()) {
        // Asked again by its holder: the lock stays as it was granted (its time-out
        // does not start over), the content comes again.
        send_lock_state(c, block, true);
        send_content(hub, c, block);
        return;
    }
    if (lock.holder == 0) {
        lock.waiting.push_back(c.id());
        grant_next(hub, block);
        return;
    }
    if (std::find(lock.waiting.begin(), lock.waiting.end(), c.id()) == lock.waiting.end())
        lock.waiting.push_back(c.id());
}

void on_write(Hub& hub, Connection& c, wire::Reader& r) {
    const int32_t block = r.s32();
    const int32_t first = r.s32();
    int32_t count = 0;
    std::span<const uint8_t> bytes;
    if (first != -1) {
        count = r.s32();
        if (r.ok() && count < 0) {
            r.fail();
            return;
        }
        bytes = r.bytes(static_cast<size_t>(count));
    }
    if (!r.ok() || !c.logged_in) return;
    expire_block_locks(hub);
    if (!valid_block(block)) {
        log_info("block " + std::to_string(block) + " written by " + who(c) + ": refused");
        return;
    }
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    const uint64_t holder = it == s.locks.end() ? 0 : it->second.holder;
    if (first == -1) {
        if (holder == c.id()) release(hub, block, c.id());
        else if (it != s.locks.end()) std::erase(it->second.waiting, c.id());
        return;
    }
    if (holder != 0 && holder != c.id()) {
        log_info("block " + std::to_string(block) + " written by " + who(c) + " while another holds its lock: refused");
        return;
    }
    if (first < 0 || first > max_block_bytes || count > max_block_bytes - first) {
        log_info("block " + std::to_string(block) + " span " + std::to_string(first) + "+" + std::to_string(count) +
                 " from " + who(c) + ": refused");
    } else if (hub.storage() != nullptr && may_grow(hub, c, block, first, count)) {
        return commit(hub, c, block, first, bytes, holder == c.id());
    } else if (hub.storage() != nullptr && s.sizes.empty()) {
        return c.drop("block " + std::to_string(block) + " not stored (the block sizes could not be read)");
    }
    if (holder == c.id()) release(hub, block, c.id());
}

} // namespace

uint64_t block_lock_holder(Hub& hub, int block) {
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    return it == s.locks.end() ? 0 : it->second.holder;
}

size_t block_lock_waiting(Hub& hub, int block) {
    BlocksState& s = state(hub);
    auto it = s.locks.find(block);
    return it == s.locks.end() ? 0 : it->second.waiting.size();
}

void expire_block_locks(Hub& hub) {
    BlocksState& s = state(hub);
    const int64_t now = hub.steady_ms();
    const int64_t limit = hub.settings().block_lock_timeout_ms;
    std::vector<std::pair<int, uint64_t>> due;
    for (const auto& [block, lock] : s.locks)
        if (lock.holder != 0 && !lock.committing && now - lock.granted_ms >= limit) due.emplace_back(block, lock.grant);
    for (const auto& [block, grant] : due) expire(hub, block, grant);
}

void register_blocks_handlers(Hub& hub) {
    (void)state(hub);
    hub.set_handler(wire::msg_bdb_open, on_open);
    hub.set_handler(wire::msg_bdb_lock, on_open_locked);
    hub.set_handler(wire::msg_bdb_write, on_write);
    hub.on_logout.push_back([&hub](Connection& c) { forget_connection(hub, c); });
    hub.on_closed.push_back([&hub](Connection& c) { forget_connection(hub, c); });
}

} // namespace server
