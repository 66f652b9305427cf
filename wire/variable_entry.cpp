// wire/variable_entry.cpp
// Variable entries and the variable-name caches (format in variable_entry.h).
#include "wire/variable_entry.h"

#include "wire/message_ids.h"

namespace wire {

// Trades repeated variable names for one-byte indexes. On the sending side, write_variable picks
// the value's type, asks the encode cache about that name and type, and writes either an inline
// entry or an index, with a definition in send_buffer when the index is new. On the receiving
// side, read_definition fills the table that read_variable_view looks indexes up in. The two sides
// share no state, so a definition has to be processed before an entry that uses its index.
std::string VariableNameEncodeCache::key(std::string_view name, uint8_t type) {
    std::string k(name);
    k.push_back('\0');   // names never hold NUL on this side; it keeps name and type apart
    k.push_back(static_cast<char>(type));
    return k;
}

VariableNameEncodeCache::Use VariableNameEncodeCache::use(std::string_view name, uint8_t type) {
    if (name.size() > kMaxCachedNameLength) return {};
    std::string k = key(name, type);
    if (auto it = index_of_.find(k); it != index_of_.end()) {
        lru_.touch(it->second);
        return {true, false, it->second};
    }
    // The first sighting leaves the LRU order alone, so a name sent once never evicts a cached
    // one.
    if (seen_once_.count(k) == 0) {
        seen_once_.insert(std::move(k));
        return {};
    }
    const uint8_t index = lru_.oldest();
    lru_.touch(index);
    // A key holds at least its NUL and type byte, so an empty string marks a slot not yet used.
    // Without the erase, the evicted key would still find this index and its values would be read
    // under the new name.
    if (!key_at_[index].empty()) index_of_.erase(key_at_[index]);
    key_at_[index] = k;
    index_of_[std::move(k)] = index;
    return {true, true, index};
}

void VariableNameEncodeCache::clear() {
    index_of_.clear();
    for (auto& k : key_at_) k.clear();
    seen_once_.clear();
    lru_.reset();
}

void VariableNameDecodeTable::define(uint8_t index, std::string_view name, uint8_t type) {
    if (index < 2) return;
    name_[index].assign(name);   // a redefinition reuses the slot's storage
    type_[index] = type;
    defined_[index] = true;
}

bool VariableNameDecodeTable::read_definition(Reader& in) {
    const uint8_t index = in.u8();
    const std::string_view name = in.text();
    const uint8_t type = in.u8();
    // Checked before storing, so a truncated definition leaves the table unchanged.
    if (!in.ok() || index < 2) return false;
    define(index, name, type);
    return true;
}

void VariableNameDecodeTable::clear() {
    for (auto& n : name_) n.clear();
    type_.fill(0);
    defined_.fill(false);
    type_[0] = ct_text16;
    type_[1] = ct_f64;
    defined_[0] = defined_[1] = true;
}

void write_name_cache_definition(Writer& out, VarKind kind, uint8_t index, std::string_view name, uint8_t type) {
    // At 122 bytes the size byte is (5 + 122) * 2 = 254; at 123 it would be 256 and wrap to 0.
    if (name.size() > kMaxCachedNameLength) name = name.substr(0, kMaxCachedNameLength);
    out.u8(static_cast<uint8_t>((5 + name.size()) * 2));
    out.u8(static_cast<uint8_t>(int{msg_name_cache} + int{kind}));
    out.u8(index);
    out.string(name);
    out.u8(type);
}

void write_variable_inline(Writer& body, std::string_view name, const CompactValue& value) {
    body.u8(value.is_text ? 0 : 1);
    body.string(name);
    if (value.is_text) body.string(value.text);
    else body.f64(value.number);
}

void write_variable(Writer& body, Writer& send_buffer, VariableNameEncodeCache& cache, VarKind kind,
                    std::string_view name, const CompactValue& value, double precision) {
    const uint8_t type = best_type(value, precision);
    const auto u = cache.use(name, type);
    if (!u.cached) {
        write_variable_inline(body, name, value);
        return;
    }
    // The type goes into the definition because the body carries just the index and the untyped
    // value.
    if (u.define) write_name_cache_definition(send_buffer, kind, u.index, name, type);
    body.u8(u.index);
    write_compact_data(body, value, type);
}

VariableView read_variable_view(Reader& in, const VariableNameDecodeTable& table) {
    VariableView e;
    const uint8_t index = in.u8();
    if (!in.ok()) return e;
    if (index == 0) {
        e.name = in.text();
        e.value = CompactView::of(in.text());
    } else if (index == 1) {
        e.name = in.text();
        e.value = CompactView::of(in.f64());
    } else if (!table.defined(index)) {
        in.fail();
    } else {
        e.name = table.name(index);
        e.value = read_compact_data_view(in, table.type(index));
    }
    return e;
}

VariableEntry read_variable(Reader& in, const VariableNameDecodeTable& table) {
    const VariableView v = read_variable_view(in, table);
    VariableEntry e;
    e.name = v.name;
    // Copies the text out of the reader's bytes, so the entry can outlive them.
    e.value = v.value.owned();
    return e;
}

} // namespace wire
