// wire/variable_entry.h
// Variable entries (one named value) and the variable-name caches, one per kind and
// per direction.
//
//   kinds: 0 var_kind_self (msg 3), 1 var_kind_global (6), 2 var_kind_ini_player (12),
//          3 var_kind_ini_game (14), 4 var_kind_sync (8, 26-30), 5 var_kind_instance (61)
//
//   variable entry = u8 index, then
//     index 0   : string name, string value          (inline text; type 125)
//     index 1   : string name, f64 value             (inline number; type 127)
//     index 2+  : the value in the cached type, without a type byte; a small-integer
//                 type is the value itself, so nothing follows the index
//
//   definition (msg_name_cache, id 133 + kind): u8 index, string name, u8 type byte
//   a sender frames it in the one-byte size form: size byte (5 + name length) * 2,
//   so only names of at most 122 bytes are cached; longer names always go inline.
//
// Sending side: the key is name + type, so one name has one entry per type (and a
// small integer one per value). A key goes inline the first time, is defined and
// cached on its second use, and costs only its index from then on. When all 254
// indexes are taken the least recently used one is reused; the key that lost it
// stays in the seen-once set, so it is defined again at its next use.
//
// Receiving side: index 0 has type 125, index 1 type 127, the others what the
// definitions said. An index read before its definition is a fault of the sender.
//
// Example: the first send of the own variable "room" = 10 is the frame
// 20 03 01 04 00 'r' 'o' 'o' 'm' 00 00 00 00 00 00 24 40.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "wire/buffer.h"
#include "wire/compact_value.h"
#include "wire/lru_indexes.h"

namespace wire {

enum VarKind : uint8_t {
    var_kind_self = 0,
    var_kind_global = 1,
    var_kind_ini_player = 2,
    var_kind_ini_game = 3,
    var_kind_sync = 4,
    var_kind_instance = 5,
};
constexpr int kVarKinds = 6;
constexpr size_t kMaxCachedNameLength = 122;

struct VariableEntry {
    std::string name;
    CompactValue value;
};

// One kind's sending-side cache.
class VariableNameEncodeCache {
public:
    struct Use {
        bool cached = false;   // false: write the entry inline
        bool define = false;   // true: send the definition before using the index
        uint8_t index = 0;
    };
    Use use(std::string_view name, uint8_t type);
    void clear();

private:
    static std::string key(std::string_view name, uint8_t type);

    std::unordered_map<std::string, uint8_t> index_of_;
    std::array<std::string, 256> key_at_;
    std::unordered_set<std::string> seen_once_;
    LruIndexes lru_;
};

// One kind's receiving-side table.
class VariableNameDecodeTable {
public:
    VariableNameDecodeTable() { clear(); }
    void define(uint8_t index, std::string_view name, uint8_t type);
    bool defined(uint8_t index) const { return defined_[index]; }
    const std::string& name(uint8_t index) const { return name_[index]; }
    uint8_t type(uint8_t index) const { return type_[index]; }
    // Reads a definition payload (after the id byte) and stores it; false when malformed
    // or the index is 0 or 1.
    bool read_definition(Reader& in);
    void clear();

private:
    std::array<std::string, 256> name_;
    std::array<uint8_t, 256> type_{};
    std::array<bool, 256> defined_{};
};

// All six kinds of one direction.
using VariableNameEncodeCaches = std::array<VariableNameEncodeCache, kVarKinds>;
using VariableNameDecodeTables = std::array<VariableNameDecodeTable, kVarKinds>;

// Writes one entry to body; a definition frame (id 133 + kind) goes to send_buffer
// first when the cache asks for one.
void write_variable(Writer& body, Writer& send_buffer, VariableNameEncodeCache& cache, VarKind kind,
                    std::string_view name, const CompactValue& value, double precision);
// Writes one entry inline (index 0 or 1), using no cache: what a sender without a
// cache of its own (the server relaying a store) writes.
void write_variable_inline(Writer& body, std::string_view name, const CompactValue& value);
// Writes the definition frame in the one-byte size form.
void write_name_cache_definition(Writer& out, VarKind kind, uint8_t index, std::string_view name, uint8_t type);

// Reads one entry. An undefined index fails the reader.
VariableEntry read_variable(Reader& in, const VariableNameDecodeTable& table);

// An entry read in place: the name views the reader's bytes or the table, the value's
// text the reader's bytes; it holds while both stay as they are.
struct VariableView {
    std::string_view name;
    CompactView value;
};
VariableView read_variable_view(Reader& in, const VariableNameDecodeTable& table);

} // namespace wire
