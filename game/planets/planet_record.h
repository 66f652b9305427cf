// game/planets/planet_record.h
// The planet record kept in a planet's data block, and the row codec.
//
// Record: 69 strings from byte 0 of the block, each an unsigned 16-bit little-endian byte
// count and then the bytes (no terminator, no padding):
//   0        owner's player id as decimal text, "" when nobody owns the planet
//   1 to 4   reserved, written "", read and ignored
//   5 to 36  block rows 0 to 31 (row r at y = 32r)
//   37 to 68 wall rows 0 to 31
// Bytes behind the end of the record are stale content of an older, longer record and
// are never read. A record written from a room takes 6282 bytes plus the owner's bytes
// plus one per three-letter cell code; a template takes 5178.
//
// Row: 48 cell codes, cell 0 (x = 0) first, with nothing between them. Codes are two
// letters except "pvp" in block rows and the item-stack codes in wall rows. Writers put
// "??" in an empty cell (templates "00"); any text that is no code of the row's layer
// reads as an empty cell, and a short row leaves its last cells empty.
#pragma once

#include "game/planets/tile_kinds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr int planet_columns = 48;
inline constexpr int planet_rows = 32;
inline constexpr int cell_size = 32; // pixels
inline constexpr int record_string_count = 69;
inline constexpr int record_reserved_count = 4;

// Planet slots: the data-block numbers that hold planets.
inline constexpr int planet_slot_max = 4095;

// A block whose content is shorter than this holds no planet (an empty planet): its local
// size, which counts one spare byte once the content has arrived, is then below 32.
inline constexpr size_t planet_content_min = 31;
inline constexpr bool planet_content_is_empty(size_t content_bytes) { return content_bytes < planet_content_min; }
inline constexpr bool planet_local_size_is_empty(int64_t local_size) { return local_size < 32; }

// The slot a store entry names: a decimal whole number from 0 to 4095, nothing else (no
// sign, no fraction, no spaces). Nothing for a missing or malformed entry, so a world
// with such a slot neither loads nor saves.
std::optional<int> parse_planet_slot(std::string_view text);
// The same for a number value: a whole number in range.
std::optional<int> planet_slot_from_number(double value);

struct PlanetRecord {
    std::string owner;
    std::array<std::string, planet_rows> block_rows;
    std::array<std::string, planet_rows> wall_rows;
    bool operator==(const PlanetRecord&) const = default;
};

// The record's bytes. A string longer than 65535 bytes is cut to fit its count, as the
// block's string write does.
std::vector<uint8_t> encode_planet_record(const PlanetRecord& record);

enum class RecordStatus : uint8_t {
    ok,           // all 69 strings were read
    empty_planet, // content shorter than 31 bytes: no tiles, no owner
    truncated,    // a count or the bytes of a string pass the end of the content
};
struct RecordRead {
    RecordStatus status = RecordStatus::empty_planet;
    // For `truncated`: the strings that were read whole; the rest stay "". Callers that
    // must not build half a planet check the status first.
    PlanetRecord record;
};
RecordRead decode_planet_record(std::span<const uint8_t> content);

// The kind in each of the 48 cells of one row, null for an empty cell.
using RowKinds = std::array<const TileKind*, planet_columns>;

// Row reader: at each cell a three-letter code of the layer if one matches, else a
// two-letter one (two characters are consumed whether or not they match).
RowKinds decode_row(Layer row, std::string_view text);
// Row writer: the code of each cell's kind, "??" for an empty cell and for a kind that
// the layer's writer never stores (bedrock, the item stacks other than Dirt).
std::string encode_row(Layer row, const RowKinds& cells);
// Of several kinds standing in one cell of a layer, the one the writer stores: the
// earliest in its writer order; null when it stores none of them.
const TileKind* row_writer_pick(Layer row, std::span<const TileKind* const> present);

// The pixel x at which the reader creates a kind read in cell `cell` (the cell's left
// edge, or 64 pixels further left for the item stacks that are read but never written).
inline int loaded_tile_x(int cell, const TileKind& kind) { return cell * cell_size + kind.load_dx; }

// Both layers of a whole planet, as the row codec sees them.
struct PlanetLayers {
    std::array<RowKinds, planet_rows> blocks{};
    std::array<RowKinds, planet_rows> walls{};
    bool operator==(const PlanetLayers&) const = default;
};
PlanetRecord record_from_layers(std::string owner, const PlanetLayers& layers);
PlanetLayers layers_from_record(const PlanetRecord& record);

// The records written when a planet, a moon or a mars planet is created.
enum class PlanetTemplate : uint8_t { planet, moon, mars };
PlanetRecord planet_template(PlanetTemplate kind);

} // namespace game
