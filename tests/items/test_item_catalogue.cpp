// Item catalogue: the counts every client relies on, the fallbacks of the lookups, the
// reverse lookup from tile number to key, body slots of wearables and icon knowledge.
#include "game/items/item_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using game::BodySlot;

// The four tallies add up to the whole catalogue: 111 + 8 + 97 + 0 = 216 rows. The tiled ones, 111
// + 8 = 119, split again by prefix into 91 + 27 + 1. Since 90 to 212 holds 123 numbers and four
// are unused, those 119 fill the range and no tile number lies outside it. A new row changes
// several of these figures at once.
TEST(ItemCatalogue, CountsOfKeysTitlesAndTileNumbers) {
    const auto rows = game::item_data::item_rows();
    EXPECT_EQ(rows.size(), 216u);
    int titled_tiled = 0, untitled_tiled = 0, titled_untiled = 0, untitled_untiled = 0;
    int block_keys = 0, wall_keys = 0, other_tile_keys = 0;
    std::set<std::string_view> keys;
    std::set<int> tiles;
    for (const auto& r : rows) {
        // insert reports false in second when the key is already there, so a repeated key is named
        // on the spot.
        EXPECT_TRUE(keys.insert(r.key).second) << "duplicate key " << r.key;
        const bool titled = !r.title.empty();
        // 0 means the item has no tile. Many rows share it, so it must stay out of the duplicate
        // check.
        if (r.tile != 0) {
            EXPECT_TRUE(tiles.insert(r.tile).second) << "duplicate tile number " << r.tile;
            (titled ? titled_tiled : untitled_tiled)++;
            if (r.key.starts_with("obj_block_")) ++block_keys;
            else if (r.key.starts_with("obj_wall_")) ++wall_keys;
            else ++other_tile_keys;
        } else {
            (titled ? titled_untiled : untitled_untiled)++;
        }
    }
    EXPECT_EQ(titled_tiled, 111);
    EXPECT_EQ(untitled_tiled, 8);
    EXPECT_EQ(titled_untiled, 97);
    EXPECT_EQ(untitled_untiled, 0);
    EXPECT_EQ(tiles.size(), 119u);
    EXPECT_EQ(block_keys, 91);
    EXPECT_EQ(wall_keys, 27);
    EXPECT_EQ(other_tile_keys, 1);   // obj_drop_qr
    // Every number from 90 to 212 has a key except the four unused ones.
    for (int t = 90; t <= 212; ++t) {
        const bool unused = t == 92 || t == 203 || t == 204 || t == 208;
        // Comparing the two conditions catches both directions: a number that lost its key and an
        // unused one that gained a key.
        EXPECT_EQ(tiles.count(t) == 0, unused) << t;
    }
}

TEST(ItemCatalogue, TheEightUntitledTileKeysShowTheirKey) {
    const std::set<std::string> expected = {"obj_block_dg", "obj_wall_mud", "obj_wall_qwd", "obj_wall_qed",
                                            "obj_wall_qtd", "obj_wall_qyd", "obj_wall_qud", "obj_drop_qr"};
    std::set<std::string> untitled;
    for (const auto& r : game::item_data::item_rows())
        if (r.title.empty()) untitled.insert(std::string(r.key));
    // Compares whole sets, so a key that gains a title fails here just as a new untitled one does.
    EXPECT_EQ(untitled, expected);
    for (const auto& k : expected) EXPECT_EQ(game::item_name(k), k);
}

// The match is exact: another case or a trailing blank misses, and a miss returns the key
// unchanged. Titles are not unique, as two keys are both "Cloud Block", and crystal_shoes carries
// the title "Police Shoes" while police_shoes has none. So a title can't serve to find an item.
TEST(ItemCatalogue, ItemNameLookups) {
    const struct { std::string key, title; } cases[] = {
        {"obj_block_qw", "Dirt block"},       {"obj_block_pr", "Red Door"},
        {"santashoes", "Santa Shoes"},        {"crystal_shoes", "Police Shoes"},
        {"police_shoes", "police_shoes"},     {"", ""},
        {"OBJ_BLOCK_QW", "OBJ_BLOCK_QW"},     {"obj_block_wj", "Cloud Block"},
        {"obj_wall_wj", "Cloud Block"},       {"obj_block_dg", "obj_block_dg"},
        {"banditmask", "Bandit's Mask"},      {"obj_block_cf", "light Blue Pixel"},
        {"fairy_wings", "Fairy Win"},         {"yellow_wings", "Fairy Wings"},
        {"break_tool", "Breaking tool"},      {"obj_block_qw ", "obj_block_qw "},
        {"obj_wall_c0", "Chest"},             {"obj_block_00", "Bedrock block"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::item_name(c.key), c.title) << "key '" << c.key << "'";
    // A number is looked up by its text; "5" is no key, so it comes back as is.
    EXPECT_EQ(game::item_name(rt::Value(5)), "5");
    EXPECT_EQ(game::item_name(rt::Value("obj_block_qe")), "Stone block");
}

// 0 is the answer for every miss, be it an unknown key or an item without a tile. Title and tile
// are independent: obj_block_dg has no title but tile 99, obj_wall_wj has a title but no tile.
TEST(ItemCatalogue, BlockIndexLookups) {
    const struct { std::string key; int tile; } cases[] = {
        {"obj_block_00", 90}, {"obj_block_qq", 91},  {"obj_block_qw", 93}, {"obj_block_wj", 135},
        {"obj_wall_wj", 0},   {"obj_block_dg", 99},  {"OBJ_BLOCK_QW", 0},  {"pickaxe", 0},
        {"", 0},              {"obj_wall_a0", 132},  {"obj_wall_c0", 199}, {"obj_block_sr", 202},
        {"obj_wall_mud", 205}, {"obj_wall_qtd", 209}, {"obj_drop_qr", 212}, {"obj_block_qk", 151},
        {"obj_wall_f0", 183}, {"obj_wall_ge", 184},  {"obj_block_br", 0},  {"obj_wall_qrdd", 0},
        {"break_tool", 0},    {"moonblast", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(game::block_index(c.key), c.tile) << "key '" << c.key << "'";
    // A tile number passed by mistake is treated as a key and not found; it does not come back as
    // 93.
    EXPECT_EQ(game::block_index(rt::Value(93)), 0);
    EXPECT_EQ(game::block_index(rt::Value("obj_block_qw")), 93);
}

TEST(ItemCatalogue, TileNumberMapsBackToExactlyOneKey) {
    int mapped = 0;
    // Runs past both ends of the used range, so a stray mapping below 90 or above 212 would raise
    // the count over 119.
    for (int t = 0; t <= 300; ++t) {
        const auto key = game::block_index_key(t);
        if (key.empty()) continue;
        ++mapped;
        EXPECT_EQ(game::block_index(key), t) << key;
    }
    EXPECT_EQ(mapped, 119);
    // The lookup takes a double. 93.5 must not be cut to 93, and converting 1e300 to an int is
    // undefined in C++, so fractions and huge values of either sign are pinned to an empty key.
    const struct { double tile; std::string_view key; } cases[] = {
        {93, "obj_block_qw"}, {90, "obj_block_00"}, {212, "obj_drop_qr"}, {92, ""},  {203, ""},
        {204, ""},            {208, ""},            {0, ""},              {-1, ""},  {213, ""},
        {93.5, ""},           {1e300, ""},          {-1e300, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::block_index_key(c.tile), c.key) << c.tile;
}

// The seven counts add up to the 102 rows: 21 + 8 + 24 + 14 + 12 + 11 + 12. Moving an item to
// another slot keeps the total but breaks the comparison of the maps.
TEST(ItemCatalogue, WearablesHaveOneBodySlotEach) {
    std::map<BodySlot, int> per_slot;
    for (const auto& w : game::item_data::wearable_rows()) per_slot[w.slot]++;
    EXPECT_EQ(game::item_data::wearable_rows().size(), 102u);
    const std::map<BodySlot, int> expected = {{BodySlot::hat, 21},  {BodySlot::face, 8}, {BodySlot::shirt, 24},
                                              {BodySlot::pants, 14}, {BodySlot::hand, 12}, {BodySlot::back, 11},
                                              {BodySlot::legs, 12}};
    EXPECT_EQ(per_slot, expected);

    const struct { std::string key; std::optional<BodySlot> slot; } cases[] = {
        {"santahat", BodySlot::hat},      {"scarf", BodySlot::face},        {"ghostcostume", BodySlot::shirt},
        {"ufo", BodySlot::pants},         {"pickaxe", BodySlot::hand},      {"fairy_wings", BodySlot::back},
        {"police_shoes", BodySlot::legs}, {"chicken_head", BodySlot::hat},  {"obj_block_qw", std::nullopt},
        {"SANTAHAT", std::nullopt},       {"break_tool", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(game::item_body_slot(c.key), c.slot) << c.key;
    std::set<std::string_view> names;
    for (auto s : game::body_slots) names.insert(game::body_slot_name(s));
    // Set equality also fails when two slots share a name, since the set would then come out
    // smaller. These words are the entry names under which worn items are stored, so renaming one
    // would lose what players have on.
    EXPECT_EQ(names, (std::set<std::string_view>{"hat", "face", "shirt", "pants", "hand", "back", "legs"}));
}

// Known is the wider of the two: police_shoes, chicken_legs and golden_pickaxe have no catalogue
// row yet are known, while each of the 216 catalogue keys must be known too. Code that accepts
// items has to choose between the two questions.
TEST(ItemCatalogue, KnownKeys) {
    const struct { std::string key; bool in_catalogue, known; } cases[] = {
        {"obj_block_qw", true, true},  {"santahat", true, true},     {"police_shoes", false, true},
        {"chicken_legs", false, true}, {"golden_pickaxe", false, true}, {"OBJ_BLOCK_QW", false, false},
        {"", false, false},            {"obj_block_br", false, false}, {"planet_key", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::item_in_catalogue(c.key), c.in_catalogue) << c.key;
        EXPECT_EQ(game::item_known(c.key), c.known) << c.key;
    }
    int known = 0;
    for (const auto& r : game::item_data::item_rows()) known += game::item_known(r.key);
    EXPECT_EQ(known, 216);
}

// icons is a set of bits, one per place that looks up a picture, and one item may count in all
// three totals. The totals run over the catalogue and the extra rows together.
TEST(ItemCatalogue, IconKnowledgePerLookup) {
    int inventory = 0, itembox = 0, fuse = 0;
    auto count = [&](const game::ItemRow& r) {
        inventory += (r.icons & game::icon_inventory) != 0;
        itembox += (r.icons & game::icon_itembox) != 0;
        fuse += (r.icons & game::icon_fuse) != 0;
    };
    for (const auto& r : game::item_data::item_rows()) count(r);
    for (const auto& r : game::item_data::extra_icon_rows()) count(r);
    EXPECT_EQ(inventory, 204);
    EXPECT_EQ(itembox, 203);
    EXPECT_EQ(fuse, 147);

    // icon_key names the item whose picture is shown. police_shoes borrows the picture of
    // crystal_shoes but not its bits: it has no fuse icon although crystal_shoes does. Without any
    // icon the picture key is empty.
    const struct { std::string key; uint8_t icons; std::string_view icon_key; } cases[] = {
        {"obj_block_sm", game::icon_inventory | game::icon_itembox, "obj_block_sm"},
        {"obj_wall_gt", game::icon_inventory | game::icon_fuse, "obj_wall_gt"},
        {"obj_block_00", game::icon_none, ""},
        {"crystal_shoes", game::icon_inventory | game::icon_itembox | game::icon_fuse, "crystal_shoes"},
        {"police_shoes", game::icon_inventory | game::icon_itembox, "crystal_shoes"},
        {"yellow_wings", game::icon_inventory | game::icon_itembox | game::icon_fuse, "fairy_wings"},
        {"golden_pickaxe", game::icon_inventory | game::icon_itembox | game::icon_fuse, "golden_pickaxe"},
        {"chicken_head", game::icon_none, ""},
        {"", game::icon_none, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::item_icon_lookups(c.key), c.icons) << c.key;
        EXPECT_EQ(game::item_icon_key(c.key), c.icon_key) << c.key;
    }
}

} // namespace
