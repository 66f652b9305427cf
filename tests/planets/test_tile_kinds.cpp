// The tile-kind table: its lookups, its counts, its agreement with the item catalogue,
// and the kind data of the kinds that have some.
#include "game/items/item_catalogue.h"
#include "game/items/item_catalogue_data.h"
#include "game/planets/tile_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using game::Layer;
using game::TilePrefix;

// The test goes key to kind, then number to kind, then kind to number. The second check compares
// pointers, so both lookups have to return the same table entry, not two entries with equal
// contents.
TEST(TileKinds, EveryPlaceableCatalogueKeyHasTheKindOfItsNumber) {
    int placeable = 0;
    for (const auto& row : game::item_data::item_rows()) {
        // A row with tile 0 has no tile number, so it is left out of the count below as well.
        if (row.tile == 0) continue;
        ++placeable;
        const game::TileKind* k = game::tile_kind_by_name(row.key);
        // This has to be an assert: tile_number(*k) below dereferences the result.
        ASSERT_NE(k, nullptr) << row.key;
        EXPECT_EQ(game::tile_kind_by_number(row.tile), k) << row.key;
        EXPECT_EQ(game::tile_number(*k), row.tile) << row.key;
    }
    // The fixed count keeps the loop from passing on an empty or shortened catalogue. Adding or
    // removing a placeable item means changing it.
    EXPECT_EQ(placeable, 119);
    // The two kinds that are no item: the bedrock under a new planet's spawn and the Wood-block stack.
    std::set<std::string> without;
    // The other direction: a kind numbered 0 cannot be reached from the loop above, so the exact
    // names are pinned. A new kind whose number was forgotten would turn up in this set.
    for (const auto& k : game::tile_kinds())
        if (game::tile_number(k) == 0) without.emplace(k.name);
    EXPECT_EQ(without, (std::set<std::string>{"obj_block_br", "obj_wall_qrdd"}));
    EXPECT_EQ(game::tile_kinds().size(), game::tile_kind_count);
}

// Number 0 is what tile_number gives for kinds without a number, so looking it up must yield null
// and not one of those kinds. The others are gaps between numbers and values beyond either end.
TEST(TileKinds, NumbersOfNoKind) {
    for (int n : {0, 89, 92, 203, 204, 208, 213, -1, 100000}) EXPECT_EQ(game::tile_kind_by_number(n), nullptr) << n;
    // Name lookup is case-sensitive: obj_block_qw exists, its upper-case spelling does not.
    EXPECT_EQ(game::tile_kind_by_name("obj_block_QW"), nullptr);
    EXPECT_EQ(game::tile_kind_by_name("break_tool"), nullptr);
    EXPECT_EQ(game::tile_kind_by_name(""), nullptr);
}

// A code means something only together with its layer: "pr" is obj_block_pr in the block layer and
// obj_wall_pr in the wall layer. The layer cannot be told from the kind's name either, since the
// block layer's "c0" is obj_wall_c0 and the wall layer's "de" is obj_block_de.
TEST(TileKinds, CodeLookupAsTheRowReaderTakesIt) {
    struct Row {
        Layer row;
        const char* code;
        const char* kind; // "" for an empty cell
    };
    const Row rows[] = {
        {Layer::block, "qw", "obj_block_qw"},  {Layer::block, "c0", "obj_wall_c0"},
        {Layer::wall, "q0", "obj_wall_q0"},    {Layer::wall, "de", "obj_block_de"},
        {Layer::wall, "qr", "obj_block_qr"},   {Layer::wall, "da", "obj_block_da"},
        {Layer::wall, "wx", "obj_block_wx"},   {Layer::block, "pr", "obj_block_pr"},
        {Layer::wall, "pr", "obj_wall_pr"},    {Layer::block, "pb", "obj_block_pb"},
        {Layer::wall, "pb", "obj_wall_pb"},    {Layer::block, "pvp", "obj_block_pvp"},
        {Layer::wall, "qwd", "obj_wall_qwd"},  {Layer::wall, "mud", "obj_wall_mud"},
        {Layer::wall, "qud", "obj_wall_qud"},  {Layer::block, "br", "obj_block_br"},
        {Layer::block, "bs", "obj_block_bs"},  {Layer::block, "me", "obj_block_me"},
        {Layer::block, "??", ""},              {Layer::block, "00", ""},
        {Layer::wall, "??", ""},               {Layer::wall, "00", ""},
        {Layer::block, "q0", ""},              {Layer::wall, "qw", ""},
        {Layer::block, "de", ""},              {Layer::wall, "c0", ""},
        {Layer::block, "qwd", ""},             {Layer::wall, "pvp", ""},
        {Layer::block, "", ""},                {Layer::block, "q", ""},
        {Layer::block, "QW", ""},              {Layer::block, "qw ", ""},
        {Layer::none, "qw", ""},               {Layer::wall, "qrd", ""},
    };
    for (const auto& r : rows) {
        // A null result is turned into an empty string below, so found and empty cells share one
        // comparison.
        const game::TileKind* k = game::tile_kind_by_code(r.row, r.code);
        EXPECT_EQ(k ? std::string(k->name) : std::string(), r.kind) << r.code << " layer " << int(r.row);
    }
}

// Every text of two and three characters over the code alphabet: the block reader takes
// exactly its 91 codes, the wall reader its 22, three block kinds and five stacks.
TEST(TileKinds, ReadersAcceptExactlyTheirCodes) {
    const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyz?";
    std::set<std::string> block, wall;
    auto probe = [&](const std::string& code) {
        if (game::tile_kind_by_code(Layer::block, code)) block.insert(code);
        if (game::tile_kind_by_code(Layer::wall, code)) wall.insert(code);
    };
    for (char a : alphabet)
        for (char b : alphabet) {
            probe(std::string{a, b});
            for (char c : alphabet) probe(std::string{a, b, c});
        }
    EXPECT_EQ(block.size(), 91u);
    EXPECT_EQ(wall.size(), 30u);
    std::set<std::string> block_writer(game::row_writer_codes(Layer::block).begin(),
                                       game::row_writer_codes(Layer::block).end());
    // Set equality works both ways: each code the block reader takes can be written, and each one
    // written can be read.
    EXPECT_EQ(block, block_writer);
    EXPECT_EQ(game::row_writer_codes(Layer::wall).size(), 22u);
    // For walls only one direction holds, because the reader takes 30 codes and the writer has 22.
    for (auto c : game::row_writer_codes(Layer::wall)) EXPECT_TRUE(wall.count(std::string(c))) << c;
    // No code of a layer is a prefix of another code of that layer.
    for (const auto* set : {&block, &wall})
        for (const auto& a : *set)
            for (const auto& b : *set)
                if (a != b) {
                    // Codes of two and three characters share a row without a separator, so a
                    // short code that began a longer one would make the split ambiguous. As the
                    // wall layer takes "qwd", it must refuse "qw".
                    EXPECT_FALSE(b.starts_with(a)) << a << " " << b;
                }
}

TEST(TileKinds, KindData) {
    struct Row {
        const char* name;
        // Layer and prefix are independent: obj_wall_c0 lies in the block layer with the wall
        // prefix, obj_wall_a0 in the wall layer with the block prefix.
        Layer layer;
        TilePrefix prefix;
        int gems;
        // Weights for zero, one and two rewards, in that order. {2, 6, 2} adds up to 10: two draws
        // in ten give nothing, six give one and two give two. {0, 1, 0} is a fixed single reward.
        game::RewardOdds odds;
        bool breakable, item_back, cover_checked;
    };
    using P = TilePrefix;
    const Row rows[] = {
        // Kinds with data of their own.
        {"obj_block_qw", Layer::block, P::block, 2, {0, 1, 0}, true, true, false},
        {"obj_block_qx", Layer::block, P::block, 15, {3, 2, 0}, true, true, false},
        {"obj_block_rb", Layer::block, P::block, 5, {2, 22, 3}, true, true, false},
        {"obj_block_ld", Layer::block, P::block, 2, {2, 6, 2}, true, true, false},
        {"obj_block_qz", Layer::block, P::deco, 1, {0, 3, 7}, true, true, false},
        {"obj_block_qk", Layer::block, P::deco, 0, {0, 1, 0}, true, false, false},
        {"obj_block_qq", Layer::block, P::deco, 0, {0, 1, 0}, true, true, false},
        {"obj_block_sl", Layer::block, P::block, 0, {0, 1, 0}, true, false, false},
        {"obj_wall_c0", Layer::block, P::wall, 4, {2, 3, 0}, true, false, true},
        {"obj_wall_a0", Layer::wall, P::block, 0, {0, 1, 0}, true, true, false},
        {"obj_wall_f0", Layer::wall, P::deco, 0, {0, 1, 0}, true, true, false},
        {"obj_wall_q0", Layer::wall, P::wall, 2, {0, 1, 0}, true, true, true},
        {"obj_wall_p0", Layer::wall, P::wall, 3, {1, 4, 0}, true, true, true},
        {"obj_block_wx", Layer::block, P::block, 0, {1, 7, 0}, true, false, false},
        {"obj_block_sw", Layer::block, P::seed, 0, {0, 1, 0}, true, false, false},
        {"obj_block_00", Layer::block, P::none, 0, {0, 0, 0}, false, false, false},
        {"obj_block_bs", Layer::block, P::none, 0, {0, 0, 0}, false, false, false},
        {"obj_wall_qwd", Layer::wall, P::wall, 0, {0, 0, 0}, false, false, false},
        // Kinds without data take their row's default.
        {"obj_block_qe", Layer::block, P::block, 0, {0, 1, 0}, true, true, false},
        {"obj_block_qc", Layer::block, P::block, 0, {0, 1, 0}, true, true, false},
        {"obj_wall_w0", Layer::wall, P::wall, 0, {0, 1, 0}, true, true, true},
        {"obj_block_de", Layer::wall, P::wall, 0, {0, 1, 0}, true, true, true},
        {"obj_wall_pr", Layer::wall, P::wall, 0, {0, 1, 0}, true, true, true},
    };
    for (const auto& r : rows) {
        const game::TileKind* k = game::tile_kind_by_name(r.name);
        ASSERT_NE(k, nullptr) << r.name;
        EXPECT_EQ(k->layer, r.layer) << r.name;
        EXPECT_EQ(k->prefix, r.prefix) << r.name;
        EXPECT_EQ(k->gem_max, r.gems) << r.name;
        EXPECT_EQ(k->rewards, r.odds) << r.name;
        EXPECT_EQ(k->breakable, r.breakable) << r.name;
        EXPECT_EQ(k->item_back, r.item_back) << r.name;
        EXPECT_EQ(k->cover_checked, r.cover_checked) << r.name;
    }
    // These two flags have no column in Row, so each is checked on a kind that sets it.
    EXPECT_TRUE(game::tile_kind_by_name("obj_block_sd")->ripe_only);
    EXPECT_TRUE(game::tile_kind_by_name("obj_block_wo")->centred);
}

TEST(TileKinds, TableWideRules) {
    // The reference matters: the read-back check below compares &k with the table's own entry, and
    // a copy would have another address.
    for (const auto& k : game::tile_kinds()) {
        // Odds of a breakable kind draw from at least one chance; gems stay in 0..15.
        if (k.breakable) {
            // The reward draw runs from 0 to the total minus 1, so a total of 0 would leave no
            // value to draw.
            EXPECT_GT(k.rewards.total(), 0) << k.name;
        }
        EXPECT_LE(k.gem_max, 15) << k.name;
        // Only the kinds that have no tile code lack a prefix.
        if (k.prefix == TilePrefix::none) {
            EXPECT_TRUE(k.name == "obj_block_00" || k.name == "obj_block_bs" || k.name == "obj_drop_qr") << k.name;
        }
        // A kind that the writer stores reads back as itself in its own layer.
        if (game::row_writer_rank(k.layer, k) >= 0) {
            EXPECT_EQ(game::tile_kind_by_code(k.layer, k.code), &k) << k.name;
        }
        // This holds in both directions: a kind with code "mud" needs a nonzero load_dx, while one
        // with "qw", "qwd" or "pvp" must have 0. A new three-character code therefore needs either
        // an offset or a place among the exceptions here.
        EXPECT_EQ(k.load_dx != 0, k.code.size() == 3 && k.code != "qwd" && k.code != "pvp") << k.name;
    }
}

} // namespace
