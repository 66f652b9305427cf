// Collision queries on masks and the 32-pixel grid: points and rectangles at cell
// edges, place meeting beside and inside tiles, scaled and offset masks, precise masks.
#include "runtime/game.h"
#include "runtime/grid.h"

#include <gtest/gtest.h>

namespace {

class Tile : public rt::Instance {};
class Walker : public rt::Instance {};

class Collision : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SpriteInfo block;
        block.name = "spr_block";
        block.width = block.height = 32;
        spr_block = g.sprites.add(block);
        rt::SpriteInfo walker;
        walker.name = "spr_walker";
        walker.width = 20;
        walker.height = 30;
        walker.xorigin = 10;   // centred horizontally, feet at the bottom
        walker.yorigin = 30;
        walker.bbox = rt::BBox{2, 0, 17, 29};
        spr_walker = g.sprites.add(walker);
        rt::KindInfo t;
        t.name = "obj_block";
        t.sprite = spr_block;
        t.make = [] { return std::make_unique<Tile>(); };
        tile = g.kinds.add(t);
        rt::KindInfo w;
        w.name = "obj_walker";
        w.sprite = spr_walker;
        w.make = [] { return std::make_unique<Walker>(); };
        walker_kind = g.kinds.add(w);
        g.rooms.add(rt::RoomInfo{});
        g.start();
        // Two tiles side by side on the grid at cells (2, 3) and (3, 3).
        a = g.instance_create(64, 96, tile);
        b = g.instance_create(96, 96, tile);
    }
    rt::Game g;
    rt::SpriteId spr_block = -1, spr_walker = -1;
    rt::KindIndex tile = -1, walker_kind = -1;
    rt::Instance* a = nullptr;
    rt::Instance* b = nullptr;
};

TEST_F(Collision, PointsOnCellEdgesBelongToTheCellRightAndBelow) {
    struct Row { double x, y; int want; };   // 0 none, 1 a, 2 b
    const Row rows[] = {
        {64, 96, 1},            // a's top-left corner is inside a
        {63.999, 96, 0},        // just left of a
        {95.999, 100, 1},       // a's last column
        {96, 100, 2},           // the shared edge belongs to b
        {127.999, 127.999, 2},  // b's bottom-right pixel
        {128, 100, 0},          // right of b
        {100, 128, 0},          // below b
        {100, 95.999, 0},       // above b
    };
    for (const auto& r : rows) {
        rt::Instance* hit = g.collision_point(r.x, r.y, tile, false, nullptr);
        const int got = hit == a ? 1 : hit == b ? 2 : hit ? 9 : 0;
        EXPECT_EQ(got, r.want) << "at " << r.x << "," << r.y;
        EXPECT_EQ(g.position_empty(r.x, r.y), r.want == 0) << "at " << r.x << "," << r.y;
    }
}

TEST_F(Collision, RectanglesHaveInclusiveEdges) {
    struct Row { double x1, y1, x2, y2; size_t hits; };
    const Row rows[] = {
        {0, 0, 63, 200, 0},       // ends one pixel before a
        {0, 0, 64, 200, 1},       // touches a's first column
        {96, 96, 96, 96, 1},      // a single point on b's corner
        {95, 96, 96, 96, 2},      // spans the shared edge
        {128, 96, 200, 127, 0},   // starts right after b
        {70, 127, 120, 127, 2},   // the bottom row of both
        {70, 128, 120, 140, 0},   // the row below
    };
    for (const auto& r : rows) {
        std::vector<rt::Instance*> out;
        g.collision_rectangle_list(r.x1, r.y1, r.x2, r.y2, tile, false, nullptr, out);
        EXPECT_EQ(out.size(), r.hits) << r.x1 << "," << r.y1 << " - " << r.x2 << "," << r.y2;
        EXPECT_EQ(g.collision_rectangle(r.x1, r.y1, r.x2, r.y2, tile, false, nullptr) != nullptr, r.hits > 0);
    }
}

TEST_F(Collision, PlaceMeetingBesideAndOnTopOfTiles) {
    // The walker's mask is 16 wide (x-8 .. x+8) and 30 high, feet at y.
    rt::Instance* w = g.instance_create(0, 0, walker_kind);
    struct Row { double x, y; bool meets; };
    const Row rows[] = {
        {56, 110, false},    // right edge at 64: touching a's left side is not meeting
        {56.5, 110, true},   // half a pixel into a
        {80, 96, false},     // standing exactly on top of a (feet at its top edge)
        {80, 96.5, true},    // sunk half a pixel
        {136, 120, false},   // left edge at 128, right of b
        {135.9, 120, true},
    };
    for (const auto& r : rows) EXPECT_EQ(g.place_meeting(*w, r.x, r.y, tile), r.meets) << r.x << "," << r.y;
    EXPECT_EQ(w->x, 0) << "place_meeting does not move the instance";
    EXPECT_EQ(g.instance_place(*w, 110, 110, tile), b);
    EXPECT_EQ(g.instance_place(*w, 100, 110, tile), a) << "across the shared edge the first made is found";
    EXPECT_FALSE(g.place_meeting(*w, 0, 0, walker_kind)) << "an instance never meets itself";
}

TEST_F(Collision, NotmeSkipsTheCaller) {
    EXPECT_EQ(g.collision_point(70, 100, tile, true, a), nullptr);
    EXPECT_EQ(g.collision_point(70, 100, tile, false, a), a);
    EXPECT_EQ(g.collision_point(70, 100, rt::kind_all, true, a), nullptr);
}

TEST_F(Collision, ScaledAndMirroredMasks) {
    rt::Instance* w = g.instance_create(300, 300, walker_kind);
    double l, t, r, bt;
    ASSERT_TRUE(w->bbox(l, t, r, bt));
    EXPECT_EQ(l, 292);
    EXPECT_EQ(r, 308);
    w->image_xscale = -1;   // mirrored around the origin: bbox 2..17 becomes -8+1 .. +8
    ASSERT_TRUE(w->bbox(l, t, r, bt));
    EXPECT_EQ(l, 292);
    EXPECT_EQ(r, 308);
    w->image_xscale = 2;
    ASSERT_TRUE(w->bbox(l, t, r, bt));
    EXPECT_EQ(l, 284);
    EXPECT_EQ(r, 316);
    EXPECT_EQ(t, 270);
    EXPECT_EQ(bt, 300);
}

TEST_F(Collision, DestroyedInstancesAreNotFound) {
    g.instance_destroy(a->id);
    EXPECT_EQ(g.collision_point(70, 100, tile, false, nullptr), nullptr);
    EXPECT_EQ(g.instance_number(tile), 1);
}

TEST_F(Collision, PreciseMasksTestPaintedPixels) {
    rt::SpriteInfo ring;
    ring.name = "spr_dot";
    ring.width = ring.height = 32;
    ring.precise = true;
    // Only the top-left quarter is painted.
    ring.painter = [](rt::Pixmap& p, int) { p.fill_rect(0, 0, 16, 16, rt::Pixmap::rgba(rt::c_red)); };
    const auto spr = g.sprites.add(ring);
    a->sprite_index = spr;
    EXPECT_EQ(g.collision_point(70, 100, tile, false, nullptr), a);
    EXPECT_EQ(g.collision_point(90, 120, tile, false, nullptr), nullptr) << "unpainted quarter";
    EXPECT_NE(g.collision_rectangle(60, 90, 70, 100, tile, false, nullptr), nullptr);
    EXPECT_EQ(g.collision_rectangle(85, 115, 94, 126, tile, false, nullptr), nullptr);
}

TEST(Grid, CellsOfPointsOnEdges) {
    struct Row { double v; int cell; double snap; };
    const Row rows[] = {{0, 0, 0}, {31.999, 0, 0}, {32, 1, 32}, {-0.001, -1, -32}, {1535, 47, 1504}};
    for (const auto& r : rows) {
        EXPECT_EQ(rt::grid_index(r.v), r.cell) << r.v;
        EXPECT_EQ(rt::grid_snap(r.v), r.snap) << r.v;
    }
}

TEST_F(Collision, InstanceAtCell) {
    EXPECT_EQ(rt::instance_at_cell(g, 2, 3, tile), a);
    EXPECT_EQ(rt::instance_at_cell(g, 3, 3, tile), b);
    EXPECT_EQ(rt::instance_at_cell(g, 4, 3, tile), nullptr);
}

} // namespace
