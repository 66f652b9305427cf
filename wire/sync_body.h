// wire/sync_body.h
// The body of an instance-sync message (ids 8, 26-30), after the sync number where
// the message carries one.
//
//   flags   u8: bits 7-6 x form, bits 5-4 y form or joint form, bit 3 wide object
//           index, bit 2 wide speed and direction, bits 1-0 variable count
//           (3: a count byte follows)
//   object  s32 when bit 3 is set, else u8
//   position, bits 7-6: 0 u8 x; 1 u8 x / 2; 2 u16 x; 3 joint, form in bits 5-4
//             bits 5-4, not joint: 0 u8 y; 1 u8 y / 2; 2 u16 y; 3 s32 y
//             joint forms: 0 nothing, x = y = 0; 1 one u16 that is both x and y;
//                          2 three bytes, 24-bit big-endian, low 12 bits x, high 12 y;
//                          3 s32 x, s32 y
//   speed and direction: bit 2 clear: one byte, high four bits r(direction / 22.5),
//           low four bits r(speed + 8); bit 2 set: three bytes, 24-bit big-endian,
//           low 12 bits r(direction * 11), high 12 bits r((speed + 25.6) * 80)
//   count   u8 when bits 1-0 are 3
//   then that many variable entries of kind var_kind_sync
//
// Examples: x = y = 300 -> joint 1 (one u16 300); 1001, 2001 -> joint 2; 400, 20 ->
// u8 200 (x / 2), u8 20; 600, 20 -> u16 x, u8 y; x = -5 -> joint 3. An object index
// of 300 sets bit 3 (s32); four variables set bits 1-0 to 3 and add the count byte 4.
//
// The encoder writes a negative object index wide too, so it survives the trip.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wire/buffer.h"
#include "wire/position.h"
#include "wire/variable_entry.h"

namespace wire {

// A sync message carries at most this many variables (13 pending plus one spare).
constexpr size_t kMaxSyncVariables = 255;

struct SyncVariable {
    std::string name;
    CompactValue value;
    double precision = 0.01;
};

struct SyncBody {
    int32_t object_index = 0;
    Position4 pos;
    std::vector<VariableEntry> variables;
};

// Writes the body; variable definitions (id 137) go to send_buffer when the cache asks.
void write_sync_body(Writer& body, Writer& send_buffer, VariableNameEncodeCache& sync_cache, int32_t object_index,
                     const Position4& pos, std::span<const SyncVariable> variables);
// Reads a body; a malformed one fails the reader.
SyncBody read_sync_body(Reader& in, const VariableNameDecodeTable& sync_table);

// A body read in place (see VariableView), into storage kept from one message to the next.
struct SyncBodyView {
    int32_t object_index = 0;
    Position4 pos;
    std::vector<VariableView> variables;
};
void read_sync_body(Reader& in, const VariableNameDecodeTable& sync_table, SyncBodyView& out);

} // namespace wire
