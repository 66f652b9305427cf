// Tile codes: the text for a kind at a cell, and reading codes back from peers.
#include "game/planets/tile_code.h"

#include <gtest/gtest.h>

namespace {
using game::TilePrefix;

// The prefix comes from the tile kind's entry and not from its name: obj_wall_a0 gives block_ and
// obj_wall_f0 gives deco_. The numbers are the cell's corner in room pixels, except for
// obj_block_wo, whose code stands half a cell further on, 64 + 16 = 80 and 736 + 16 = 752. Two
// kinds have no code and give an empty string.
TEST(TileCode, ForAKindAtACell) {
    struct Row {
        const char* kind;
        int x, y;
        const char* code;
    };
    const Row rows[] = {
        {"obj_block_qw", 64, 736, "block_x64y736"}, {"obj_block_qk", 64, 736, "deco_x64y736"},
        {"obj_wall_q0", 0, 0, "wall_x0y0"},         {"obj_block_sd", 1504, 992, "seed_x1504y992"},
        {"obj_wall_c0", 320, 640, "wall_x320y640"}, {"obj_wall_a0", 32, 32, "block_x32y32"},
        {"obj_wall_f0", 96, 64, "deco_x96y64"},     {"obj_block_wo", 64, 736, "block_x80y752"},
        {"obj_block_00", 64, 736, ""},              {"obj_block_bs", 800, 992, ""},
        {"obj_wall_qed", -64, 736, "wall_x-64y736"},
    };
    for (const auto& r : rows) {
        const game::TileKind* k = game::tile_kind_by_name(r.kind);
        ASSERT_NE(k, nullptr) << r.kind;
        EXPECT_EQ(game::tile_code_at_cell(*k, r.x, r.y), r.code) << r.kind;
    }
}

// A cell has a single accepted spelling, so codes can be compared as text. Leading zeros, a plus
// sign, minus zero, spaces and trailing characters are refused, and so are capitals. Seven digits
// pass (9999999) and eight do not (12345678).
TEST(TileCode, ParseTakesOnlyTheWrittenForm) {
    struct Row {
        const char* text;
        bool ok;
        TilePrefix prefix;
        int x, y;
    };
    const Row rows[] = {
        {"block_x64y736", true, TilePrefix::block, 64, 736},
        {"deco_x0y0", true, TilePrefix::deco, 0, 0},
        {"wall_x-64y736", true, TilePrefix::wall, -64, 736},
        {"seed_x1504y992", true, TilePrefix::seed, 1504, 992},
        {"block_x9999999y1", true, TilePrefix::block, 9999999, 1},
        {"", false, {}, 0, 0},
        {"block_", false, {}, 0, 0},
        {"block_x", false, {}, 0, 0},
        {"block_x64", false, {}, 0, 0},
        {"block_x64y", false, {}, 0, 0},
        {"block_x064y736", false, {}, 0, 0},
        {"block_x+64y736", false, {}, 0, 0},
        {"block_x-0y736", false, {}, 0, 0},
        {"block_x-y736", false, {}, 0, 0},
        {"block_x64y736z", false, {}, 0, 0},
        {"block_x64 y736", false, {}, 0, 0},
        {"block_y1x1", false, {}, 0, 0},
        {"blocks_x1y1", false, {}, 0, 0},
        {"BLOCK_x1y1", false, {}, 0, 0},
        {"x1y1", false, {}, 0, 0},
        {"block_x12345678y1", false, {}, 0, 0},
        {"block_x1y99999999999999999999", false, {}, 0, 0},
        {"block_x1.5y1", false, {}, 0, 0},
    };
    for (const auto& r : rows) {
        const auto p = game::parse_tile_code(r.text);
        ASSERT_EQ(p.has_value(), r.ok) << r.text;
        // Refused rows end here, since their prefix and numbers are only fillers.
        if (!p) continue;
        EXPECT_EQ(*p, (game::ParsedTileCode{r.prefix, r.x, r.y})) << r.text;
        // Writing the parsed code again must give the same text, which ties the parser to the
        // writer.
        EXPECT_EQ(game::tile_code(p->prefix, p->x, p->y), r.text);
    }
}

} // namespace
