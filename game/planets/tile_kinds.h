// game/planets/tile_kinds.h
// The one table of tile kinds: for every kind its object name (also its item key), the
// cell code that stores it in a planet row, the row layer it is stored in, the group
// prefix of its tile code, its gem maximum, its break-reward odds and a few flags.
// Lookups go by cell code (as the row reader reads it), by object name and by tile
// number (through the item catalogue, which owns the numbers). Pure data, no state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// The row of a planet record that stores a kind. `none` for the one kind that no row
// holds and that names neither layer (`obj_drop_qr`).
enum class Layer : uint8_t { block, wall, none };

// Group prefix of a tile code; `none` for the kinds that have no tile code.
enum class TilePrefix : uint8_t { none, block, deco, wall, seed };

// "block_", "deco_", "wall_", "seed_", or "" for `none`.
std::string_view tile_prefix_text(TilePrefix p);

// The odds of 0, 1 and 2 break rewards of one completed break: one uniform draw per
// break among zero + one + two equal chances. A fixed count has a single non-zero weight.
struct RewardOdds {
    uint8_t zero = 0;
    uint8_t one = 1;
    uint8_t two = 0;
    constexpr int total() const { return zero + one + two; }
    constexpr bool operator==(const RewardOdds&) const = default;
};

struct TileKind {
    std::string_view name;      // object name and item key, as `obj_block_qw`
    std::string_view code;      // cell code in its layer's rows; "" when never stored
    Layer layer = Layer::block;
    TilePrefix prefix = TilePrefix::block;
    uint8_t gem_max = 0;        // most gem pick-ups left when destroyed (0 to 15)
    RewardOdds rewards{};
    bool breakable = true;      // has break and edit handling at all
    bool item_back = true;      // one break reward gives one of the kind back
    bool ripe_only = false;     // seeds: one reward when ripe, none before
    bool cover_checked = false; // neither broken nor edited while a block or deco tile covers it
    bool centred = false;       // stands at its cell's centre (the buzzsaw), so its code does too
    int8_t load_dx = 0;         // the row reader puts it this many pixels right of its cell

    // Builders for the table, so that each row states only where it differs.
    constexpr TileKind with_prefix(TilePrefix p) const { auto k = *this; k.prefix = p; return k; }
    constexpr TileKind gems(uint8_t g) const { auto k = *this; k.gem_max = g; return k; }
    constexpr TileKind odds(uint8_t z, uint8_t o, uint8_t t) const { auto k = *this; k.rewards = {z, o, t}; return k; }
    constexpr TileKind no_item() const { auto k = *this; k.item_back = false; return k; }
    constexpr TileKind covered(bool c) const { auto k = *this; k.cover_checked = c; return k; }
    constexpr TileKind unbreakable() const {
        auto k = *this;
        k.breakable = false;
        k.item_back = false;
        k.rewards = {0, 0, 0};
        return k;
    }
};

// Every tile kind, in tile-number order (kinds without a number where their code sits).
std::span<const TileKind> tile_kinds();
inline constexpr size_t tile_kind_count = 121;

// The kind of an object name (exact match), or null.
const TileKind* tile_kind_by_name(std::string_view name);
// The kind that the catalogue gives a tile number, or null for a number of no kind.
const TileKind* tile_kind_by_number(int tile);
// The catalogue's tile number of a kind; 0 for kinds that are no item (bedrock under the
// spawn block, the Wood-block stack).
int tile_number(const TileKind& kind);

// The kind that a cell code stands for in a row of `row` layer, as the row reader takes it:
// the layer's own codes, and in wall rows also "qr", "da", "wx" (block kinds) and the five
// item-stack codes. Null for "??", "00" and every other text.
const TileKind* tile_kind_by_code(Layer row, std::string_view code);

// The codes that the row writer stores, in the order that decides which of two kinds of
// one cell is kept (the earlier one).
std::span<const std::string_view> row_writer_codes(Layer row);
// The place of a kind in its layer's writer order, or -1 when the writer never stores it.
int row_writer_rank(Layer row, const TileKind& kind);

} // namespace game
