// The slot drawers and the icon lookups: which sprite each of the three lookups gives for
// the keys that differ between them, the count always drawn in five passes at its
// offsets, and the draw state a call leaves behind.
#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/items/slot_draw.h"
#include "runtime/recording_canvas.h"
#include "runtime/sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::on_fuse_draw;
using game::on_item_draw;
using game::scr_itembox;
using game::spr_item_blank;
using Op = rt::DrawCall::Op;

constexpr game::SlotDrawAssets assets{.fnt_default = 3};

// The sprite a drawer stretched into the cell.
rt::SpriteId drawn_icon(bool fuse, std::string_view key) {
    rt::RecordingCanvas c;
    if (fuse) on_fuse_draw(c, assets, 0, 0, key, "");
    else on_item_draw(c, assets, 0, 0, key, "");
    const auto sprites = c.of(Op::sprite_stretched);
    return sprites.size() == 1 ? sprites[0]->sprite : -2;
}

rt::SpriteId icon_of(std::string_view key) { return game::item_icon_for(key, game::icon_inventory); }

TEST(ItemIcons, EachLookupKnowsItsOwnSubset) {
    // Where a row expects an icon, it is the key's own (or shared) icon, never the blank.
    struct Row {
        const char* key;
        bool item, itembox, fuse;
    };
    const Row rows[] = {
        {"obj_block_qw", true, true, true},      // an ordinary block: known everywhere
        {"pickaxe", true, true, true},
        {"obj_block_sm", true, true, false},     // Snowman: not in fuse slots
        {"santahat", true, true, false},
        {"obj_wall_gt", true, false, true},      // Glass Tile: not on a Display Block or Chest
        {"obj_block_00", false, false, false},   // Bedrock: a tile number but no icon
        {"obj_wall_wj", false, false, false},    // a title, no icon
        {"ruby_pickaxe", false, false, false},
        {"police_shoes", true, true, false},     // outside the catalogue, shares crystal_shoes' icon
        {"golden_pickaxe", true, true, true},    // outside the catalogue with an icon of its own
        {"", false, false, false},               // the empty key
        {"OBJ_BLOCK_QW", false, false, false},   // letter case counts
        {"no_such_item", false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const rt::SpriteId own = icon_of(r.key);
        if (r.item) {
            EXPECT_NE(own, spr_item_blank);
        }
        EXPECT_EQ(drawn_icon(false, r.key), r.item ? own : spr_item_blank);
        EXPECT_EQ(scr_itembox(std::string_view(r.key)), r.itembox ? own : spr_item_blank);
        EXPECT_EQ(drawn_icon(true, r.key), r.fuse ? own : spr_item_blank);
    }
}

TEST(ItemIcons, SharedPairsDrawOneSpriteAndAllOthersAreDistinct) {
    EXPECT_EQ(icon_of("crystal_shoes"), icon_of("police_shoes"));
    EXPECT_EQ(icon_of("fairy_wings"), icon_of("yellow_wings"));
    EXPECT_NE(icon_of("crystal_shoes"), icon_of("fairy_wings"));

    // Every key with an icon has one inside the icon range, and only the two pairs share.
    std::set<rt::SpriteId> seen;
    int keys = 0;
    auto visit = [&](const game::ItemRow& r) {
        if (r.icons == game::icon_none) return;
        ++keys;
        const rt::SpriteId s = icon_of(r.key);
        EXPECT_GE(s, game::item_icon_first) << r.key;
        EXPECT_LT(s, game::item_icon_first + game::item_icon_count) << r.key;
        seen.insert(s);
    };
    for (const auto& r : game::item_data::item_rows()) visit(r);
    for (const auto& r : game::item_data::extra_icon_rows()) visit(r);
    EXPECT_EQ(keys, 204);
    EXPECT_EQ(static_cast<int>(seen.size()), game::item_icon_count);
}

TEST(ItemIcons, ANumberAsKeyIsNoItem) {
    EXPECT_EQ(scr_itembox(rt::Value(93.0)), spr_item_blank);
    rt::RecordingCanvas c;
    on_item_draw(c, assets, 0, 0, rt::Value(93.0), rt::Value(1.0));
    ASSERT_EQ(c.count(Op::sprite_stretched), 1u);
    EXPECT_EQ(c.of(Op::sprite_stretched)[0]->sprite, spr_item_blank);
}

TEST(SlotDraw, IconStretchedIntoTheCellAndCountDrawnInFivePasses) {
    struct Row {
        bool fuse;
        const char* key;
        rt::Value count;
        const char* text;
        double size;
    };
    const Row rows[] = {
        {false, "obj_block_qw", rt::Value("12"), "12", 52},
        {false, "", rt::Value(0.0), "0", 52},                 // an empty trade offer still shows "0"
        {false, "obj_block_00", rt::Value(3.0), "3", 52},     // a key without an icon keeps its count
        {false, "obj_block_qe", rt::Value(2.5), "2.50", 52},  // a number is drawn as the runtime prints it
        {true, "obj_block_qw", rt::Value(""), "", 78},        // fuse callers pass the empty text
        {true, "obj_block_sm", rt::Value("7"), "7", 78},
    };
    const double x = 112, y = 448;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + (r.fuse ? " (fuse)" : " (item)"));
        rt::RecordingCanvas c;
        c.set_color(rt::make_color_rgb(10, 200, 30));
        c.set_halign(rt::HAlign::center);
        c.set_valign(rt::VAlign::bottom);
        if (r.fuse) on_fuse_draw(c, assets, x, y, r.key, r.count);
        else on_item_draw(c, assets, x, y, r.key, r.count);

        const auto& calls = c.calls();
        ASSERT_EQ(calls.size(), 6u);
        EXPECT_EQ(calls[0].op, Op::sprite_stretched);
        EXPECT_EQ(calls[0].frame, 1);
        EXPECT_EQ(calls[0].args, (std::vector<double>{x + 6, y + 6, r.size, r.size}));

        // Four black passes make a one-pixel outline, then the white text on top.
        const double offsets[5][2] = {{60, 39}, {60, 41}, {59, 40}, {61, 40}, {60, 40}};
        for (int i = 0; i < 5; ++i) {
            const rt::DrawCall& t = calls[1 + i];
            SCOPED_TRACE(i);
            ASSERT_EQ(t.op, Op::text);
            EXPECT_EQ(t.text, r.text);
            EXPECT_EQ(t.args[0], x + offsets[i][0]);
            EXPECT_EQ(t.args[1], y + offsets[i][1]);
            EXPECT_EQ(t.color, i < 4 ? rt::c_black : rt::c_white);
            EXPECT_EQ(t.font, assets.fnt_default);
            EXPECT_EQ(t.halign, rt::HAlign::right);
            EXPECT_EQ(t.valign, rt::VAlign::top);
        }
        // What the call leaves for whoever draws next.
        EXPECT_EQ(c.color(), rt::c_white);
        EXPECT_EQ(c.halign(), rt::HAlign::left);
        EXPECT_EQ(c.font(), assets.fnt_default);
    }
}

TEST(SlotDraw, LongCountKeepsItsRightEdge) {
    // The anchor is the text's top-right corner: a long count grows leftwards from x + 60.
    rt::RecordingCanvas c;
    on_item_draw(c, assets, 0, 0, "obj_block_qw", "123456789");
    const auto texts = c.of(Op::text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[4]->args[0], 60);
    EXPECT_EQ(texts[4]->halign, rt::HAlign::right);
    EXPECT_EQ(texts[4]->text, "123456789");
}

TEST(ItemIcons, RegisteredWithTwoFramesAtTheirNumbers) {
    rt::SpriteTable t;
    game::register_item_icons(t);
    ASSERT_TRUE(t.exists(spr_item_blank));
    EXPECT_EQ(t.find("spr_blank"), spr_item_blank);
    const rt::SpriteId dirt = icon_of("obj_block_qw");
    ASSERT_TRUE(t.exists(dirt));
    EXPECT_EQ(t.find("spr_item_obj_block_qw"), dirt);
    EXPECT_EQ(t.frame_count(dirt), 2);
    EXPECT_EQ(t.get(dirt)->width, game::item_icon_pixels);
    // police_shoes has no sprite of its own.
    EXPECT_EQ(t.find("spr_item_police_shoes"), -1);

    // Both frames are painted, and differ: the cell picture carries a shadow.
    const rt::Pixmap* f0 = t.frame_pixels(dirt, 0);
    const rt::Pixmap* f1 = t.frame_pixels(dirt, 1);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f1, nullptr);
    const int c = game::item_icon_pixels / 2;
    EXPECT_EQ(f0->get(c, c) >> 24, 255u) << "the block is opaque in the middle";
    EXPECT_EQ(f1->get(c, c) >> 24, 255u);
    int differ = 0;
    for (int y = 0; y < f0->height(); ++y)
        for (int x = 0; x < f0->width(); ++x) differ += f0->get(x, y) != f1->get(x, y);
    EXPECT_GT(differ, 0);

    // A second registration keeps what is there.
    const uint32_t version = t.version(dirt);
    game::register_item_icons(t);
    EXPECT_EQ(t.version(dirt), version);
}

} // namespace
