// wire/player_cache.h
// The player-id cache: one byte stands for a 64-bit player id, one cache per direction.
//
//   definition (msg_player_cache, id 140): u8 index, u32 low half, u32 high half
//   framed by a sender as the 11 bytes 14 8C idx lo lo lo lo hi hi hi hi
//
// Indexes 2-255 are handed out; 0 and 1 are never defined. The sending side maps ids
// to indexes and reuses the least recently used index when all are taken; it must
// write the definition frame before the frame that uses the index. The receiving side
// stores what the definitions say; an index read before its definition is a fault of
// the sender.
//
// Example: defining id 5 at index 2 is 14 8C 02 05 00 00 00 00 00 00 00.
#pragma once

#include <array>
#include <cstdint>
#include "wire/buffer.h"
#include "wire/id_index_table.h"
#include "wire/lru_indexes.h"

namespace wire {

constexpr int kFirstCacheIndex = 2;
constexpr int kLastCacheIndex = 255;

class PlayerIdEncodeCache {
public:
    struct Use {
        uint8_t index = 0;
        bool define = false;   // the caller must send the definition before using the index
    };
    // The index for id, taken over from the least recently used one when id has none.
    Use use(int64_t id);
    // use(), writing the definition frame to send_buffer when needed and the index to body.
    void write(Writer& body, Writer& send_buffer, int64_t id);
    void clear();

private:
    IdIndexTable index_of_;
    std::array<int64_t, 256> id_at_{};
    std::array<bool, 256> used_{};
    LruIndexes lru_;
};

// Writes the 11-byte definition frame.
void write_player_cache_definition(Writer& out, uint8_t index, int64_t id);

class PlayerIdDecodeTable {
public:
    void define(uint8_t index, int64_t id) { id_[index] = id; defined_[index] = true; }
    bool defined(uint8_t index) const { return defined_[index]; }
    int64_t id(uint8_t index) const { return id_[index]; }
    // Reads one index; an undefined index fails the reader and answers 0. Inline: most
    // messages start with one.
    int64_t read(Reader& in) const {
        const uint8_t index = in.u8();
        if (!in.ok()) return 0;
        if (!defined_[index]) {
            in.fail();
            return 0;
        }
        return id_[index];
    }
    // Reads a definition payload (after the id byte) and stores it; false when malformed
    // or the index is 0 or 1.
    bool read_definition(Reader& in);
    void clear() { id_.fill(0); defined_.fill(false); }

private:
    std::array<int64_t, 256> id_{};
    std::array<bool, 256> defined_{};
};

} // namespace wire
