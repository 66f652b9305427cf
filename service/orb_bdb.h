// service/orb_bdb.h
// Binary data blocks: numbered byte strings kept by the service, opened with or
// without a lock, read and written here as little-endian typed values, and closed by
// sending back the one span that writes changed.
//
// Block records live in Orb::__bdb_cache and are never removed. After content of n
// bytes arrives the buffer holds n + 1 bytes (one spare), so a value that ends exactly
// at the end of the content is read, and one that would pass it reads 0.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <cstdint>
#include <span>
#include <string>

namespace service {

// Value types of the typed operations.
enum BdbType : int {
    bdb_u8 = 301,
    bdb_u16 = 302,
    bdb_u32 = 303,
    bdb_s8 = 304,
    bdb_s16 = 305,
    bdb_s32 = 306,
    bdb_string = 307,   // u16 byte length, then the UTF-8 bytes
    bdb_f32 = 308,
    bdb_f64 = 309,
};

// The byte width of a number type (0 for bdb_string); -1 for a number outside the
// table, after the fatal error.
int XOrb_bdb_translate_type(Orb& o, int type);

// The record of an opened block. A block that is not opened shows the non-fatal
// "Binary Data Block: Trying to access a closed block." (whatever the error switch
// says) and answers the record as it is, or null when the block was never opened.
OrbBlock* xOrb_bdb_get(Orb& o, int32_t block);

void orb_bdb_open(Orb& o, int32_t block, bool lock, const rt::Value& script);
void xOrb_bdb_open(Orb& o, int32_t block, bool lock, ScriptRef script);

rt::Value orb_bdb_read(Orb& o, int32_t block, int type);
void orb_bdb_write(Orb& o, int32_t block, int type, const rt::Value& value);
double orb_bdb_read_real(Orb& o, int32_t block, int type);
std::string orb_bdb_read_string(Orb& o, int32_t block);
void orb_bdb_write_real(Orb& o, int32_t block, int type, double value);
void orb_bdb_write_string(Orb& o, int32_t block, const std::string& text);
std::string orb_bdb_read_hex(Orb& o, int32_t block, int count);
void orb_bdb_write_hex(Orb& o, int32_t block, const std::string& text);
void orb_bdb_seek(Orb& o, int32_t block, int64_t position);
int64_t orb_bdb_tell(Orb& o, int32_t block);
int64_t orb_bdb_size(Orb& o, int32_t block);
void orb_bdb_close(Orb& o, int32_t block);

// Applies the content (75) and lock state (76) messages; called by the dispatcher.
void XOrb_bdb_received(Orb& o, int32_t block, int32_t length, std::span<const uint8_t> bytes);
void XOrb_bdb_lock_received(Orb& o, int32_t block, uint8_t state);

} // namespace service
