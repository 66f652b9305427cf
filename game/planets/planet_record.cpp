// game/planets/planet_record.cpp
// Encoding and decoding of the planet record, the row codec and the creation templates.
#include "game/planets/planet_record.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The largest length that the two count bytes in front of a string can hold.
constexpr size_t string_max = 0xFFFF;

// The count is taken after the cut, so it matches the bytes that follow it. The low byte goes
// first: a string of 300 bytes starts with 0x2C, 0x01.
void put_string(std::vector<uint8_t>& out, std::string_view s) {
    const size_t n = std::min(s.size(), string_max);
    out.push_back(static_cast<uint8_t>(n & 0xFF));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads strings one after another; the first overrun sticks and every later read gives "".
struct StringReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool ok = true;

    // `pos` moves only after a whole string was read and so never passes the end, which keeps the
    // unsigned subtraction from wrapping. On a failure it stays where it is and `ok` stays false.
    std::string next() {
        if (!ok || bytes.size() - pos < 2) {
            ok = false;
            return {};
        }
        const size_t n = bytes[pos] | static_cast<size_t>(bytes[pos + 1]) << 8;
        // Compares the count with what is left behind the two count bytes. A count of 0 passes
        // even at the very end and gives "".
        if (bytes.size() - pos - 2 < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes.data() + pos + 2), n);
        pos += 2 + n;
        return s;
    }
};

std::string repeat(std::string_view code, int times) {
    std::string s;
    s.reserve(code.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) s += code;
    return s;
}

// A full template row: `fill` in every cell but cell 25, which holds `centre`.
std::string template_row(std::string_view fill, std::string_view centre) {
    std::string s;
    for (int c = 0; c < planet_columns; ++c) s += c == 25 ? centre : fill;
    return s;
}

} // namespace

// Four digits at most keep `v` far from overflow. Leading zeros are accepted, so "0007" is slot 7,
// while "4096" passes the digit loop and is refused by the range test.
std::optional<int> parse_planet_slot(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    if (v > planet_slot_max) return std::nullopt;
    return v;
}

std::optional<int> planet_slot_from_number(double value) {
    // The range is settled before the cast, since converting a NaN or an out-of-range double to
    // int is undefined. A fraction such as 3.5 differs from its floor and is refused.
    if (!std::isfinite(value) || value < 0 || value > planet_slot_max || value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<uint8_t> encode_planet_record(const PlanetRecord& record) {
    std::vector<uint8_t> out;
    // Two count bytes for each string plus the text itself. This only sizes the buffer.
    size_t size = 2 * record_string_count + record.owner.size();
    for (const auto& r : record.block_rows) size += r.size();
    for (const auto& r : record.wall_rows) size += r.size();
    out.reserve(size);
    // The strings carry no names or tags, so their order is the format. decode_planet_record must
    // read them in this same order.
    put_string(out, record.owner);
    for (int i = 0; i < record_reserved_count; ++i) put_string(out, "");
    for (const auto& r : record.block_rows) put_string(out, r);
    for (const auto& r : record.wall_rows) put_string(out, r);
    return out;
}

RecordRead decode_planet_record(std::span<const uint8_t> content) {
    RecordRead result;
    // The result still has its default status here, empty_planet, with an empty owner and empty
    // rows.
    if (planet_content_is_empty(content.size())) return result;
    StringReader in{content};
    result.record.owner = in.next();
    for (int i = 0; i < record_reserved_count; ++i) (void)in.next();
    for (auto& r : result.record.block_rows) r = in.next();
    for (auto& r : result.record.wall_rows) r = in.next();
    // One check at the end is enough, because the reader keeps its first failure and gives "" from
    // there on.
    result.status = in.ok ? RecordStatus::ok : RecordStatus::truncated;
    return result;
}

// Codes have no separator, so a cell's place in the text depends on the codes before it. In the
// block row "00pvpqw", cell 0 takes two characters and is empty, cell 1 takes "pvp" and cell 2
// takes "qw".
RowKinds decode_row(Layer row, std::string_view text) {
    RowKinds cells{};
    size_t p = 0;
    for (int c = 0; c < planet_columns && p < text.size(); ++c) {
        if (text.size() - p >= 3) {
            // Only the layer's three-letter codes are tried here, so a two-letter code
            // followed by any character never matches as three.
            const TileKind* k3 = tile_kind_by_code(row, text.substr(p, 3));
            if (k3) {
                cells[static_cast<size_t>(c)] = k3;
                p += 3;
                continue;
            }
        }
        // A single character left at the end is looked up alone. `p` then ends one past the text,
        // and the loop condition stops before `text.size() - p` could wrap.
        cells[static_cast<size_t>(c)] = tile_kind_by_code(row, text.substr(p, std::min<size_t>(2, text.size() - p)));
        p += 2;
    }
    return cells;
}

std::string encode_row(Layer row, const RowKinds& cells) {
    std::string s;
    s.reserve(2 * planet_columns + 8);
    for (const TileKind* k : cells) {
        // The null test must come before the rank lookup, which dereferences the kind. The filler
        // keeps later cells in their columns; a kind replaced by it reads back as an empty cell.
        if (k && row_writer_rank(row, *k) >= 0)
            s += k->code;
        else
            s += "??";
    }
    return s;
}

const TileKind* row_writer_pick(Layer row, std::span<const TileKind* const> present) {
    const TileKind* best = nullptr;
    int best_rank = -1;
    for (const TileKind* k : present) {
        if (!k) continue;
        const int r = row_writer_rank(row, *k);
        // A lower rank is earlier in the writer order. Ranks 5, -1 and 2 pick the kind with 2, and
        // of equal ranks the first one stays.
        if (r >= 0 && (best_rank < 0 || r < best_rank)) {
            best = k;
            best_rank = r;
        }
    }
    return best;
}

PlanetRecord record_from_layers(std::string owner, const PlanetLayers& layers) {
    PlanetRecord rec;
    rec.owner = std::move(owner);
    for (int r = 0; r < planet_rows; ++r) {
        rec.block_rows[static_cast<size_t>(r)] = encode_row(Layer::block, layers.blocks[static_cast<size_t>(r)]);
        rec.wall_rows[static_cast<size_t>(r)] = encode_row(Layer::wall, layers.walls[static_cast<size_t>(r)]);
    }
    return rec;
}

// Takes the rows as they are and knows nothing of the read status: the "" rows of a truncated
// record become rows of empty cells.
PlanetLayers layers_from_record(const PlanetRecord& record) {
    PlanetLayers layers;
    for (int r = 0; r < planet_rows; ++r) {
        layers.blocks[static_cast<size_t>(r)] = decode_row(Layer::block, record.block_rows[static_cast<size_t>(r)]);
        layers.walls[static_cast<size_t>(r)] = decode_row(Layer::wall, record.wall_rows[static_cast<size_t>(r)]);
    }
    return layers;
}

PlanetRecord planet_template(PlanetTemplate kind) {
    struct Codes {
        std::string_view soil_top, soil, row30, row31, row31_centre, wall_top, wall, wall_bottom;
    };
    static constexpr Codes planet{"qw", "qw", "wp", "qe", "qe", "e0", "q0", "w0"};
    static constexpr Codes moon{"me", "mq", "mw", "mw", "bs", "o0", "o0", "o0"};
    static constexpr Codes mars{"mv", "ma", "mu", "mu", "mb", "m0", "m0", "m0"};
    // Any kind other than moon and mars gets the planet codes.
    const Codes& t = kind == PlanetTemplate::moon ? moon : kind == PlanetTemplate::mars ? mars : planet;

    PlanetRecord rec;
    auto& b = rec.block_rows;
    for (int r = 0; r <= 21; ++r) b[static_cast<size_t>(r)] = repeat("00", planet_columns);
    // Cell 25 of this row is the one cell above the soil that is not empty, at x = 800.
    b[22] = template_row("00", "qq");
    // The new planet's bedrock holds up the spawn block; moons and mars planets have none.
    b[23] = kind == PlanetTemplate::planet ? template_row("qw", "br") : repeat(t.soil_top, planet_columns);
    for (int r = 24; r <= 29; ++r) b[static_cast<size_t>(r)] = repeat(t.soil, planet_columns);
    b[30] = repeat(t.row30, planet_columns);
    // The moon and mars codes put a different tile in cell 25 of the bottom row. For the planet
    // both codes are the same, so its bottom row is uniform.
    b[31] = template_row(t.row31, t.row31_centre);

    auto& w = rec.wall_rows;
    // The upper wall rows are half length: their cells past 24 read as empty.
    for (int r = 0; r <= 22; ++r) w[static_cast<size_t>(r)] = repeat("00", planet_columns / 2);
    w[23] = repeat(t.wall_top, planet_columns);
    for (int r = 24; r <= 30; ++r) w[static_cast<size_t>(r)] = repeat(t.wall, planet_columns);
    w[31] = repeat(t.wall_bottom, planet_columns);
    return rec;
}

} // namespace game
