// wire/player_cache.cpp
// Player-id cache, both sides (format in player_cache.h).
#include "wire/player_cache.h"

#include "wire/message_ids.h"

namespace wire {

// A known id only becomes the most recent. A new id takes the oldest index, which is touched at
// once so that the next miss picks another one.
PlayerIdEncodeCache::Use PlayerIdEncodeCache::use(int64_t id) {
    if (const uint8_t known = index_of_.find(id); known != 0) {
        lru_.touch(known);
        return {known, false};
    }
    const uint8_t index = lru_.oldest();
    lru_.touch(index);
    // The previous owner must leave the map first, or its id would still find an index that now
    // stands for someone else. used_ tells a free index from one held by id 0.
    if (used_[index]) index_of_.erase(id_at_[index]);
    used_[index] = true;
    id_at_[index] = id;
    index_of_.insert(id, index);
    return {index, true};
}

void PlayerIdEncodeCache::write(Writer& body, Writer& send_buffer, int64_t id) {
    const Use u = use(id);
    if (u.define) write_player_cache_definition(send_buffer, u.index, id);
    body.u8(u.index);
}

void PlayerIdEncodeCache::clear() {
    index_of_.clear();
    id_at_.fill(0);
    used_.fill(false);
    lru_.reset();
}

void write_player_cache_definition(Writer& out, uint8_t index, int64_t id) {
    out.u8(10 * 2);   // size 10: the id byte and nine payload bytes
    out.u8(msg_player_cache);
    out.u8(index);
    out.player_id(id);
}

bool PlayerIdDecodeTable::read_definition(Reader& in) {
    const uint8_t index = in.u8();
    const int64_t id = in.player_id();
    // Both fields are read before this test, so a short payload leaves the table unchanged.
    if (!in.ok() || index < kFirstCacheIndex) return false;
    define(index, id);
    return true;
}

} // namespace wire
