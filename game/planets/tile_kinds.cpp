// game/planets/tile_kinds.cpp
// The tile-kind table and its lookups. A kind given no data of its own takes the default
// of its row: the prefix of its layer, one reward that gives the item back, no gems, and
// a cover check for wall-row kinds. Consistency of codes, layers and writer orders is
// checked while compiling.
#include "game/planets/tile_kinds.h"

#include "game/items/item_catalogue.h"

#include <algorithm>
#include <functional>

namespace game {
namespace {

using P = TilePrefix;

constexpr TileKind block(std::string_view name, std::string_view code) {
    return TileKind{.name = name, .code = code, .layer = Layer::block, .prefix = P::block};
}
constexpr TileKind wall(std::string_view name, std::string_view code) {
    return TileKind{.name = name, .code = code, .layer = Layer::wall, .prefix = P::wall, .cover_checked = true};
}
// An item stack on the ground: no break or edit handling, no gems, no rewards.
constexpr TileKind stack(std::string_view name, std::string_view code, int8_t dx) {
    auto k = wall(name, code).covered(false).unbreakable();
    k.load_dx = dx;
    return k;
}
constexpr TileKind seed(std::string_view name, std::string_view code) {
    auto k = block(name, code).with_prefix(P::seed);
    k.ripe_only = true;
    return k;
}

constexpr std::array<TileKind, tile_kind_count> kinds = {{
    block("obj_block_00", "").with_prefix(P::none).unbreakable(), // bedrock: "00" is an empty cell
    block("obj_block_qq", "qq").with_prefix(P::deco),              // spawn block
    block("obj_block_br", "br").with_prefix(P::deco).no_item(),    // bedrock under the spawn block
    block("obj_block_qw", "qw").gems(2),
    block("obj_block_db", "db").gems(2),
    wall("obj_wall_dc", "dc"),
    wall("obj_wall_dd", "dd"),
    wall("obj_block_de", "de"), // a block name, stored in wall rows
    block("obj_block_df", "df"),
    block("obj_block_dg", "dg"),
    block("obj_block_wz", "wz").gems(2), // display block
    block("obj_block_pvp", "pvp"),
    block("obj_block_wf", "wf").gems(1),
    block("obj_block_ic", "ic"),
    block("obj_block_mu", "mu"),
    block("obj_block_ma", "ma"),
    block("obj_block_mv", "mv"),
    block("obj_block_mq", "mq"),
    block("obj_block_me", "me"),
    block("obj_block_qe", "qe"),
    block("obj_block_mw", "mw").gems(1), // moon rock
    block("obj_block_mg", "mg").gems(1), // golden moon rock
    block("obj_block_qr", "qr").gems(2),
    block("obj_block_sg", "sg"),
    block("obj_block_bg", "bg"),
    block("obj_block_bs", "bs").with_prefix(P::none).unbreakable(), // space background: only its presence counts
    block("obj_block_mb", "mb"),
    block("obj_block_qt", "qt").gems(2).odds(2, 8, 0),
    block("obj_block_ca", "ca"),
    block("obj_block_cb", "cb"),
    block("obj_block_cc", "cc"),
    block("obj_block_cd", "cd"),
    block("obj_block_ce", "ce"),
    block("obj_block_cf", "cf"),
    block("obj_block_cg", "cg"),
    block("obj_block_ch", "ch"),
    block("obj_block_ci", "ci"),
    block("obj_block_ck", "ck"),
    block("obj_block_cj", "cj"),
    block("obj_block_cl", "cl"),
    block("obj_block_qy", "qy").gems(2).odds(3, 7, 0),
    block("obj_block_qu", "qu"),
    wall("obj_wall_a0", "a0").with_prefix(P::block).covered(false), // ATM
    block("obj_block_qi", "qi"),
    block("obj_block_qo", "qo"),
    block("obj_block_wj", "wj").gems(4).odds(3, 10, 0),
    block("obj_block_qp", "qp"),
    block("obj_block_ld", "ld").gems(2).odds(2, 6, 2),
    block("obj_block_sb", "sb").gems(2).odds(1, 6, 3),
    block("obj_block_qa", "qa").gems(3).odds(0, 3, 12),
    block("obj_block_qs", "qs").gems(3).odds(4, 10, 0),
    block("obj_block_qd", "qd").gems(3).odds(3, 10, 0),
    block("obj_block_qf", "qf").gems(3).odds(3, 9, 0),
    block("obj_block_qg", "qg").gems(3).odds(4, 9, 0),
    block("obj_block_wl", "wl").gems(5).odds(1, 22, 0),
    block("obj_block_rb", "rb").gems(5).odds(2, 22, 3),
    block("obj_block_bc", "bc"),
    block("obj_block_qh", "qh").gems(3).odds(3, 8, 0),
    block("obj_block_li", "li"),
    block("obj_block_qj", "qj"),           // land lock
    block("obj_block_sl", "sl").no_item(), // small flag
    block("obj_block_qk", "qk").with_prefix(P::deco).no_item(), // sign: its reward deletes the text instead
    block("obj_block_ql", "ql").gems(3).odds(2, 3, 0),          // dice
    block("obj_block_qz", "qz").with_prefix(P::deco).gems(1).odds(0, 3, 7),
    block("obj_block_qx", "qx").gems(15).odds(3, 2, 0), // gold: each reward gives two back
    block("obj_block_qc", "qc"),
    block("obj_block_qv", "qv").with_prefix(P::deco).odds(2, 3, 0),
    block("obj_block_qb", "qb").with_prefix(P::deco).odds(0, 2, 3),
    block("obj_block_qn", "qn"),
    block("obj_block_qm", "qm"),
    block("obj_block_wq", "wq"),
    block("obj_block_ww", "ww"),
    block("obj_block_ss", "ss").with_prefix(P::deco),
    block("obj_block_pu", "pu"),
    block("obj_block_gs", "gs"),
    block("obj_block_we", "we"),
    block("obj_block_sm", "sm"),
    block("obj_block_ns", "ns"),
    block("obj_block_wh", "wh"),
    block("obj_block_gb", "gb"),
    block("obj_block_wr", "wr"),
    block("obj_block_wt", "wt").odds(1, 7, 0),           // platform
    block("obj_block_cp", "cp"),
    block("obj_block_da", "da").odds(1, 7, 0),           // vine
    block("obj_block_wx", "wx").odds(1, 7, 0).no_item(), // ladder
    block("obj_block_wy", "wy").with_prefix(P::deco).odds(2, 3, 0), // checkpoint
    block("obj_block_pb", "pb").with_prefix(P::deco).odds(2, 3, 0), // blue door
    block("obj_block_pr", "pr").with_prefix(P::deco).odds(2, 3, 0), // red door
    block("obj_block_wu", "wu").with_prefix(P::deco).odds(2, 3, 0), // race start
    block("obj_block_wi", "wi").with_prefix(P::deco).odds(2, 3, 0), // race end
    [] { auto k = block("obj_block_wo", "wo").odds(2, 3, 0); k.centred = true; return k; }(), // buzzsaw
    block("obj_block_wp", "wp"), // lava
    wall("obj_wall_q0", "q0").gems(2),
    wall("obj_wall_f0", "f0").with_prefix(P::deco).covered(false), // portal
    wall("obj_wall_ge", "ge").with_prefix(P::deco).covered(false), // gingerbread entrance
    wall("obj_wall_w0", "w0"),
    wall("obj_wall_m0", "m0").no_item(),
    wall("obj_wall_cw", "cw"),
    wall("obj_wall_e0", "e0"),
    wall("obj_wall_r0", "r0").gems(2).odds(1, 4, 0),
    wall("obj_wall_t0", "t0"),
    wall("obj_wall_gt", "gt"),
    wall("obj_wall_p0", "p0").gems(3).odds(1, 4, 0),
    wall("obj_wall_y0", "y0"),
    wall("obj_wall_pr", "pr"), // gravestones share "pr" and "pb" with the team doors of block rows
    wall("obj_wall_pb", "pb"),
    wall("obj_wall_u0", "u0"),
    wall("obj_wall_i0", "i0"),
    wall("obj_wall_o0", "o0"),
    [] { auto k = wall("obj_wall_c0", "c0").gems(4).odds(2, 3, 0).no_item(); k.layer = Layer::block; return k; }(), // chest
    seed("obj_block_sd", "sd"), // its reward is the harvest
    seed("obj_block_sw", "sw").no_item(),
    seed("obj_block_sr", "sr").no_item(),
    stack("obj_wall_mud", "mud", -64),
    stack("obj_wall_qwd", "qwd", 0),
    stack("obj_wall_qed", "qed", -64),
    stack("obj_wall_qtd", "qtd", -64),
    stack("obj_wall_qyd", "qyd", -64),
    stack("obj_wall_qud", "qud", -64),
    stack("obj_wall_qrdd", "", 0), // the Wood-block stack is never stored
    // Named after neither layer and stored in no row; it has no tile code.
    [] { auto k = block("obj_drop_qr", "").with_prefix(P::none).unbreakable(); k.layer = Layer::none; return k; }(),
}};

// Writer orders: the codes each row writer stores, earliest kept first.
constexpr std::array<std::string_view, 91> block_writer = {
    "qq", "ic", "wh", "ns", "li", "gb", "bc", "br", "pu", "ss", "qw", "gs", "qe", "qr", "qt", "qy",
    "qu", "qi", "qo", "qp", "qa", "qs", "qd", "qf", "qg", "qh", "qj", "qk", "ql", "qz", "qx", "qc",
    "qv", "qb", "qn", "qm", "mq", "mw", "wz", "wq", "ww", "we", "wr", "wt", "wy", "wu", "wi", "wo",
    "wp", "wl", "wf", "wj", "mg", "ma", "mv", "mu", "pvp", "pr", "pb", "sd", "sw", "sr", "da", "db",
    "df", "dg", "wx", "sl", "c0", "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cj", "sg",
    "ck", "cl", "sb", "ld", "rb", "cp", "sm", "bg", "bs", "mb", "me"};
constexpr std::array<std::string_view, 22> wall_writer = {
    "ge", "q0", "gt", "w0", "e0", "r0", "t0", "y0", "u0", "i0", "o0",
    "p0", "f0", "m0", "pr", "pb", "qwd", "a0", "dc", "dd", "de", "cw"};
// Codes the wall reader takes beyond the writer's: block kinds the writer puts in block
// rows, and the item stacks that no writer stores.
constexpr std::array<std::string_view, 8> wall_reader_extra = {"qr", "da", "wx", "mud", "qed", "qtd", "qyd", "qud"};

constexpr const TileKind* find_stored(Layer layer, std::string_view code) {
    for (const auto& k : kinds)
        if (k.layer == layer && k.code == code) return &k;
    return nullptr;
}

constexpr bool writer_codes_resolve() {
    for (auto c : block_writer)
        if (!find_stored(Layer::block, c)) return false;
    for (auto c : wall_writer)
        if (!find_stored(Layer::wall, c)) return false;
    for (auto c : wall_reader_extra)
        if (!find_stored(Layer::wall, c) && !find_stored(Layer::block, c)) return false;
    return true;
}
static_assert(writer_codes_resolve(), "every writer and reader code names a kind of the table");

constexpr bool names_unique() {
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j)
            if (kinds[i].name == kinds[j].name) return false;
    return true;
}
static_assert(names_unique());

// Every kind that has a code is stored by its layer's writer, except the five stacks.
constexpr int stored_count(Layer layer) {
    int n = 0;
    for (const auto& k : kinds)
        if (k.layer == layer && !k.code.empty()) ++n;
    return n;
}
static_assert(stored_count(Layer::block) == 91);
static_assert(stored_count(Layer::wall) == 22 + 5);

// Two-letter codes use only digits and lower-case letters, so 36 × 36 slots index them.
constexpr int digit36(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    return -1;
}
constexpr int slot2(std::string_view code) {
    if (code.size() != 2) return -1;
    const int a = digit36(code[0]), b = digit36(code[1]);
    return a < 0 || b < 0 ? -1 : a * 36 + b;
}

// Kind index of each two-letter code per layer as the reader takes it, -1 for none.
constexpr auto build_two_letter(Layer row) {
    std::array<int16_t, 36 * 36> t{};
    for (auto& v : t) v = -1;
    auto add = [&](std::string_view c, Layer layer) {
        const int s = slot2(c);
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].layer == layer && kinds[i].code == c && s >= 0) t[static_cast<size_t>(s)] = static_cast<int16_t>(i);
    };
    for (const auto& k : kinds)
        if (k.layer == row && k.code.size() == 2) add(k.code, row);
    if (row == Layer::wall)
        for (auto c : wall_reader_extra)
            if (c.size() == 2) add(c, Layer::block);
    return t;
}
constexpr auto block_two = build_two_letter(Layer::block);
constexpr auto wall_two = build_two_letter(Layer::wall);

// Three-letter codes per layer (the reader tries these before two letters at every cell).
constexpr std::array<std::string_view, 1> block_three = {"pvp"};
constexpr std::array<std::string_view, 6> wall_three = {"qwd", "mud", "qed", "qtd", "qyd", "qud"};

constexpr bool three_letter_lists_complete() {
    for (const auto& k : kinds) {
        if (k.code.size() != 3) continue;
        const auto& list = k.layer == Layer::block ? std::span<const std::string_view>(block_three)
                                                   : std::span<const std::string_view>(wall_three);
        if (std::find(list.begin(), list.end(), k.code) == list.end()) return false;
    }
    return true;
}
static_assert(three_letter_lists_complete());

// The writer rank of every kind by its place in `kinds`, -1 when its layer never writes it.
constexpr auto build_ranks() {
    std::array<int16_t, tile_kind_count> ranks{};
    for (size_t i = 0; i < kinds.size(); ++i) {
        ranks[i] = -1;
        const auto& k = kinds[i];
        if (k.code.empty() || k.layer == Layer::none) continue;
        const auto order = k.layer == Layer::block ? std::span<const std::string_view>(block_writer)
                                                   : std::span<const std::string_view>(wall_writer);
        for (size_t r = 0; r < order.size(); ++r)
            if (order[r] == k.code) ranks[i] = static_cast<int16_t>(r);
    }
    return ranks;
}
constexpr auto writer_ranks = build_ranks();

} // namespace

std::string_view tile_prefix_text(TilePrefix p) {
    switch (p) {
    case TilePrefix::block: return "block_";
    case TilePrefix::deco: return "deco_";
    case TilePrefix::wall: return "wall_";
    case TilePrefix::seed: return "seed_";
    case TilePrefix::none: break;
    }
    return "";
}

std::span<const TileKind> tile_kinds() { return kinds; }

const TileKind* tile_kind_by_name(std::string_view name) {
    for (const auto& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

const TileKind* tile_kind_by_number(int tile) {
    if (tile < block_index_min || tile > block_index_max) return nullptr;
    const std::string_view key = block_index_key(tile);
    return key.empty() ? nullptr : tile_kind_by_name(key);
}

int tile_number(const TileKind& kind) { return block_index(kind.name); }

const TileKind* tile_kind_by_code(Layer row, std::string_view code) {
    if (row == Layer::none) return nullptr;
    if (code.size() == 2) {
        const int s = slot2(code);
        if (s < 0) return nullptr;
        const auto& t = row == Layer::block ? block_two : wall_two;
        const int i = t[static_cast<size_t>(s)];
        return i < 0 ? nullptr : &kinds[static_cast<size_t>(i)];
    }
    if (code.size() == 3) {
        const auto list = row == Layer::block ? std::span<const std::string_view>(block_three)
                                              : std::span<const std::string_view>(wall_three);
        if (std::find(list.begin(), list.end(), code) == list.end()) return nullptr;
        return find_stored(row, code);
    }
    return nullptr;
}

std::span<const std::string_view> row_writer_codes(Layer row) {
    if (row == Layer::block) return block_writer;
    if (row == Layer::wall) return wall_writer;
    return {};
}

int row_writer_rank(Layer row, const TileKind& kind) {
    if (kind.layer != row || kind.code.empty()) return -1;
    const TileKind* base = kinds.data();
    if (std::less_equal<>{}(base, &kind) && std::less<>{}(&kind, base + kinds.size()))
        return writer_ranks[static_cast<size_t>(&kind - base)];
    // A copy of a table row: find its code in the writer order.
    const auto order = row_writer_codes(row);
    const auto it = std::find(order.begin(), order.end(), kind.code);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

} // namespace game
