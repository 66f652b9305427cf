// tests/layout/test_wle_layout.cpp
// Layout: render sizes, free share, rows, stacks, layers, scroll lists, floats,
// centring, offsets, tween copies in the layout passes, subtree caches, replacing
// children from mark-up, and a golden dump of a login window at 1408 x 800.
#include "ui/layout/wle_dump.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"
#include "wle_test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>
#include <fstream>
#include <sstream>

using namespace wle;

namespace {

struct Rect {
    double x1, y1, x2, y2;
};

// Adds short readers to the test engine for rectangles and single slots, so the tests can compare
// laid-out figures with numbers worked out by hand.
struct Layout : TestEngine {
    // Loads a one-element-tree document made of the mark-up, with the styles given.
    ElementId load(const std::string& markup, const std::string& styles = "") {
        return wle_load(e, "<constants></constants><styles>" + styles + "</styles><layout>" + markup + "</layout>");
    }
    // Reports a missing name but does not end the test: the caller goes on with -1 as its element.
    ElementId find(ElementId root, const char* name) {
        const ElementId el = wle_find(e, root, name);
        EXPECT_NE(el, -1) << name;
        return el;
    }
    Rect rect(ElementId el) {
        return {wle_num(e, el, slot::x1), wle_num(e, el, slot::y1), wle_num(e, el, slot::x2), wle_num(e, el, slot::y2)};
    }
    double n(ElementId el, int s) { return wle_num(e, el, s); }
};

void expect_rect(const Rect& r, double x1, double y1, double x2, double y2, const char* what) {
    EXPECT_NEAR(r.x1, x1, 1e-9) << what;
    EXPECT_NEAR(r.y1, y1, 1e-9) << what;
    EXPECT_NEAR(r.x2, x2, 1e-9) << what;
    EXPECT_NEAR(r.y2, y2, 1e-9) << what;
}

// Reads in binary mode so that line ends are compared as they are stored. A file that cannot be
// opened gives an empty string, which then shows up as a mismatch in the caller.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(WleLayout, RenderSizesByMode) {
    Layout t;
    const ElementId el = wle_create(t.e, type::text);
    wle_put(t.e, el, slot::padding_left, 5);
    wle_put(t.e, el, slot::padding_right, 5);
    struct Row {
        double mode, min, max;
    };
    // The content is 40 and the side paddings add 10. Mode -10 fixes the size at 50, -11 has the
    // same minimum but may grow to 65535, and a plain number such as 80 is the size before
    // padding, so 90. A fraction near a mode is taken as that mode (-10.4 acts as -10), while a
    // fraction in a plain size is kept, as 80.5 shows.
    const Row rows[] = {{-10, 50, 50}, {-11, 50, 65535}, {-12, 20, 110}, {80, 90, 90}, {-10.4, 50, 50}, {80.5, 90.5, 90.5}};
    for (const auto& r : rows) {
        wle_set_renderwh(t.e, el, r.mode, r.mode, 40, 40);
        EXPECT_EQ(t.n(el, slot::render_min_width), r.min) << r.mode;
        EXPECT_EQ(t.n(el, slot::render_max_width), r.max) << r.mode;
        // Vertical padding is 0: the same modes give 10 less in height.
        EXPECT_EQ(t.n(el, slot::render_min_height), r.min - 10) << r.mode;
    }
}

// The minimum widths 50 and 20 leave 230 of the 300 free. That is shared out over the sum of the
// maximum widths, 50 + 65535, and a child grows by its share of the distance from its minimum to
// its maximum. The fixed child has no such distance and stays at 50; the other ends at about
// 299.75, a little short of 300, because the divisor counts the full maxima.
TEST(WleLayout, RowFreeShare) {
    Layout t;
    const ElementId root = t.load(
        "<multielement><arrow name[a] property[content-w=50] /><arrow name[b] property[width=max] "
        "property[content-w=20] /></multielement>");
    wle_position(t.e, root, 0, 0, 300, 100);
    const double s = 230.0 / (50 + 65535);
    expect_rect(t.rect(t.find(root, "a")), 0, 0, 50, 0, "min-mode child");
    const Rect b = t.rect(t.find(root, "b"));
    EXPECT_NEAR(b.x1, 50, 1e-9);
    EXPECT_NEAR(b.x2 - b.x1, 20 + (65535 - 20) * s, 1e-9);
    EXPECT_NEAR(b.x2, 299.75, 0.01);
}

TEST(WleLayout, RowWithoutContentWidthGivesMinimumWidths) {
    Layout t;
    // The child's margin cancels its maximum, so the row's content-w is 0 and the
    // free share is 0 rather than a division by zero.
    const ElementId root = t.load(
        "<multielement><arrow name[a] property[width=max] property[content-w=10] "
        "property[margin-left=-65535] /></multielement>");
    wle_position(t.e, root, 0, 0, 300, 100);
    EXPECT_EQ(t.n(root, slot::content_w), 0);
    // With a share of 0 the child keeps its minimum, 10 + (65535 - 10) x 0, even though its mode
    // asks for the maximum.
    const Rect a = t.rect(t.find(root, "a"));
    EXPECT_NEAR(a.x2 - a.x1, 10, 1e-9);
}

// Follows the cursor of a stack past children that move it and children that do not. The fixed
// child takes it to 30, the centred and the bottom one leave it there, and the right float and the
// two offset children add 5 each, which brings it to 45.
TEST(WleLayout, StackFloatsCentreAndOffsets) {
    Layout t;
    const ElementId root = t.load(
        "<container>"
        "<arrow name[fixed] property[height=30] property[width=40] />"
        "<arrow name[centred] property[center=1] property[width=20] property[height=10] />"
        "<arrow name[bottom] property[vertical-float=1] property[height=20] />"
        "<arrow name[right] property[horizontal-float=1] property[width=15] property[height=5] />"
        "<arrow name[down] property[y-offset=1] property[height=5] />"
        "<arrow name[left] property[x-offset=-1] property[height=5] />"
        "<arrow name[max] property[height=max] property[margin-top=3] />"
        "</container>");
    wle_position(t.e, root, 0, 0, 100, 200);
    expect_rect(t.rect(t.find(root, "fixed")), 0, 0, 40, 30, "fixed");
    // Centred in the room from the cursor (30) to the bottom (200); takes no room.
    expect_rect(t.rect(t.find(root, "centred")), 40, 110, 60, 120, "centred");
    // A child floated to the bottom is placed from the lower edge and takes no room: the next
    // child still starts at 30.
    expect_rect(t.rect(t.find(root, "bottom")), 0, 180, 0, 200, "bottom");
    // A right float in a stack still moves the cursor down.
    expect_rect(t.rect(t.find(root, "right")), 85, 30, 100, 35, "right");
    // Offsets are fractions of the room, 1408 by 800, and not of the parent. They are added after
    // the child has its place, 35 + 800 here, so the cursor moves on as if the child had not been
    // shifted.
    expect_rect(t.rect(t.find(root, "down")), 0, 835, 0, 840, "down");
    expect_rect(t.rect(t.find(root, "left")), -1408, 40, -1408, 45, "left");
    const Rect m = t.rect(t.find(root, "max"));
    // The cursor's 45 plus the top margin of 3.
    EXPECT_NEAR(m.y1, 48, 1e-9);
}

TEST(WleLayout, StackOfFixedAndMaxChild) {
    Layout t;
    const ElementId root = t.load(
        "<container><arrow name[a] property[height=30] /><arrow name[b] property[height=max] "
        "property[margin-top=4] /></container>");
    wle_position(t.e, root, 0, 0, 100, 200);
    expect_rect(t.rect(t.find(root, "a")), 0, 0, 0, 30, "fixed");
    const Rect b = t.rect(t.find(root, "b"));
    EXPECT_NEAR(b.y1, 34, 1e-9);
    // A bound and not an exact figure, because sharing by maximum sizes leaves the growing child
    // slightly short of the bottom.
    EXPECT_GT(b.y2, 190);  // the max child takes nearly all the rest
}

// In a row the roles of the floats are turned round compared with a stack: a right float leaves
// the flow and a bottom float stays in it. After a and b the cursor is at 20, so c is centred
// between 20 and 200, at 110, and d then starts at 20 because c took no room.
TEST(WleLayout, RowFloatsAndCentre) {
    Layout t;
    const ElementId root = t.load(
        "<multielement>"
        "<arrow name[a] property[width=10] property[height=10] />"
        "<arrow name[r] property[horizontal-float=1] property[width=30] property[height=10] />"
        "<arrow name[b] property[vertical-float=1] property[width=10] property[height=10] />"
        "<arrow name[c] property[center=1] property[width=10] property[height=10] />"
        "<arrow name[d] property[width=10] property[height=10] />"
        "</multielement>");
    wle_position(t.e, root, 0, 0, 200, 50);
    expect_rect(t.rect(t.find(root, "a")), 0, 0, 10, 10, "a");
    expect_rect(t.rect(t.find(root, "r")), 170, 0, 200, 10, "right float: no advance");
    expect_rect(t.rect(t.find(root, "b")), 10, 40, 20, 50, "bottom float still advances in a row");
    expect_rect(t.rect(t.find(root, "c")), 105, 20, 115, 30, "centred in the rest of the row");
    expect_rect(t.rect(t.find(root, "d")), 20, 0, 30, 10, "d");
}

// Overlapping children do not push each other along: they all start from the same padded corner,
// 10, 20. The offset layer shows the order of the sums, 10 + 0.5 x 1408 = 714.
TEST(WleLayout, OverlappingLayers) {
    Layout t;
    const ElementId root = t.load(
        "<canvas property[overlapping=1] property[padding-left=10] property[padding-top=20]>"
        "<arrow name[max] property[width=max] property[height=max] property[content-w=100] property[content-h=50] />"
        "<arrow name[min] property[content-w=100] property[content-h=50] />"
        "<arrow name[moved] property[content-w=100] property[content-h=50] property[x-offset=0.5] />"
        "</canvas>");
    wle_position(t.e, root, 0, 0, 410, 320);
    expect_rect(t.rect(t.find(root, "max")), 10, 20, 410, 320, "max");
    expect_rect(t.rect(t.find(root, "min")), 10, 20, 110, 70, "min");
    expect_rect(t.rect(t.find(root, "moved")), 714, 20, 814, 70, "offset");
}

TEST(WleLayout, ScrollListArea) {
    Layout t;
    const std::string rows = "<arrow name[r1] property[width=max] property[height=30] />"
                             "<arrow name[r2] property[width=max] property[height=30] />"
                             "<arrow name[r3] property[width=max] property[height=30] />";
    const ElementId root = t.load("<canvas><scrollbox name[list] property[height=200]>" + rows +
                                  "</scrollbox><scrollbox name[padded] property[padding-left=20] property[height=min]>" +
                                  rows + "</scrollbox></canvas>");
    wle_position(t.e, root, 0, 0, 300, 800);
    // Both lists hold rows of the same names, so the rows are looked up from their own list and
    // not from the root.
    const ElementId list = t.find(root, "list");
    // Rows are placed in the list's own content coordinates, starting at 0, 0 whatever the list's
    // place or padding. Their width is what remains beside the bar of 10: 290 here, and 270 in the
    // list that also has 20 of padding.
    expect_rect(t.rect(t.find(list, "r1")), 0, 0, 290, 30, "r1");
    expect_rect(t.rect(t.find(list, "r3")), 0, 60, 290, 90, "r3");
    EXPECT_EQ(t.n(list, slot::content_h), 90);
    const ElementId padded = t.find(root, "padded");
    expect_rect(t.rect(t.find(padded, "r2")), 0, 30, 270, 60, "padded r2");
    // At minimum height the list is 64 high although its rows add up to 90, so the height of its
    // content does not become its own.
    EXPECT_EQ(t.n(padded, slot::render_min_height), 64);
    EXPECT_EQ(t.n(padded, slot::render_max_height), 64);
}

TEST(WleLayout, TextIsMeasuredOnlyWhenMarkedChanged) {
    Layout t;
    const ElementId root = t.load("<canvas><label name[l]>abcd</label><label name[w] property[text-wrapping=1] "
                                  "property[width=40]>aa bb cc</label></canvas>");
    const ElementId l = t.find(root, "l");
    EXPECT_EQ(t.n(l, slot::content_w), 32);
    EXPECT_EQ(t.n(l, slot::content_h), 16);
    EXPECT_EQ(t.n(l, slot::content_changed), 0);
    // Writing the slot changes the text but leaves content_changed at 0, so the layout after it
    // keeps the old width of 32. Code that changes a text this way must set the mark itself, as
    // happens further down, where eight letters then measure 64.
    wle_put(t.e, l, slot::text, "abcdefgh");
    wle_position(t.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(t.n(l, slot::content_w), 32);
    wle_put(t.e, l, slot::content_changed, 1);
    wle_position(t.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(t.n(l, slot::content_w), 64);
    // Wrapped: its widest word, and the height at its width from the last layout. At
    // load it was measured before any layout (width 0: a word a line); measured again,
    // at its width of 40 "aa bb" fits and "cc" goes on.
    const ElementId w = t.find(root, "w");
    EXPECT_EQ(t.n(w, slot::content_w), 16);
    EXPECT_EQ(t.n(w, slot::content_h), 48);
    wle_put(t.e, w, slot::content_changed, 1);
    wle_position(t.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(t.n(w, slot::content_h), 32);
}

TEST(WleLayout, TweeningChildInTheLayoutPasses) {
    Layout t;
    const ElementId root = t.load("<container><arrow name[a] property[height=30] /><arrow name[b] property[height=10] "
                                  "/></container>");
    const ElementId a = t.find(root, "a"), b = t.find(root, "b");
    // Start a tween on a by hand: two copies of it, the "to" copy 50 high.
    const ElementId from = wle_create(t.e, type::tween_copy);
    const ElementId to = wle_create(t.e, type::tween_copy);
    // The copies are taken before the tween slots are set on a, so at that moment neither copy is
    // itself marked as tweening.
    wle_copy(t.e, from, a);
    wle_copy(t.e, to, a);
    wle_put(t.e, to, slot::height, 50);
    wle_put(t.e, a, slot::tween, 1);
    wle_put(t.e, a, slot::tween_from, from);
    wle_put(t.e, a, slot::tween_to, to);
    wle_put(t.e, a, slot::y1, 7);  // the interpolated rectangle is left alone
    // While a tweens, the layout places its two copies where a would stand and leaves the
    // rectangle of a alone. The 7 written above is a marker that would be overwritten otherwise.
    wle_position(t.e, root, 0, 0, 100, 200);
    EXPECT_EQ(t.rect(a).y1, 7);
    expect_rect(t.rect(to), 0, 0, 0, 50, "to copy");
    expect_rect(t.rect(from), 0, 0, 0, 30, "from copy");
    // The live child's own render sizes (still 30) move the cursor.
    expect_rect(t.rect(b), 0, 30, 0, 40, "sibling");
    // Centring takes the live child out of the flow, so its sibling moves up to 0, even though the
    // copies were made without that setting.
    wle_put(t.e, a, slot::center, 1);
    wle_position(t.e, root, 0, 0, 100, 200);
    EXPECT_EQ(t.rect(b).y1, 0);
}

TEST(WleLayout, RepeatedLayoutIsStable) {
    // A full layout again over a tree whose rectangles were all wiped: every element
    // is marked, so the layout measures and places everything anew, and must arrive
    // at the same rectangles.
    Layout t;
    const ElementId root = wle_load(t.e, read_file(std::string(WLE_TEST_DATA) + "/login_window.txt"));
    const std::string once = wle_dump(t.e, root);
    for (size_t id = 0; id < t.e.__winel.size(); ++id) {
        // Destroyed elements leave their places in the store, so these have to be passed over.
        if (!t.e.__winel[id].alive) continue;
        const ElementId el = static_cast<ElementId>(id);
        for (int s : {slot::x1, slot::y1, slot::x2, slot::y2, slot::content_w, slot::content_h}) wle_put(t.e, el, s, -7);
        wle_put(t.e, el, slot::content_changed, 1);
    }
    // Makes sure the wiped figures really show in the dump. Without this the comparison at the end
    // could succeed with a layout that did nothing.
    ASSERT_NE(wle_dump(t.e, root), once);
    // The same rectangle the golden window is laid out in at load, since another size would give
    // other figures.
    wle_position(t.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(wle_dump(t.e, root), once);
}

TEST(WleLayout, SubtreeCache) {
    Layout t;
    const ElementId root = wle_create(t.e, type::canvas);
    const ElementId first = wle_create(t.e, type::canvas);
    const ElementId inner = wle_create(t.e, type::text);
    const ElementId second = wle_create(t.e, type::text);
    wle_add(t.e, root, first);
    wle_add(t.e, first, inner);
    wle_add(t.e, root, second);
    const int id = wle_build_cache(t.e, root);
    EXPECT_EQ(t.n(root, slot::child_cache), id);
    const SubtreeCache& c = t.e.__wincache.at(id);
    // The first item is the length of the list, itself included: four elements and the count make
    // 5. The elements follow depth first, parents before their children.
    EXPECT_EQ(c.items, (std::vector<ElementId>{5, root, first, inner, second}));
    // For each element, skip holds the index just past its subtree, so a walk can jump over a
    // whole branch. The branch of first covers indices 2 and 3 and therefore skips to 4, while a
    // leaf skips to the next index. The entry beside the length is not compared.
    EXPECT_EQ(std::vector<int>(c.skip.begin() + 1, c.skip.end()), (std::vector<int>{5, 4, 4, 5}));
    // Invalidated, the next layout builds a new cache with a new id holding the current tree.
    const ElementId added = wle_create(t.e, type::text);
    wle_add(t.e, root, added);
    wle_invalidate_cache(t.e, root);
    EXPECT_EQ(t.n(root, slot::child_cache), -1);
    wle_position(t.e, root, 0, 0, 10, 10);
    const int again = wle_int(t.n(root, slot::child_cache));
    // The new cache gets a higher number instead of the old one again, so a number kept from
    // before the change cannot be taken for the new cache.
    EXPECT_GT(again, id);
    EXPECT_EQ(t.e.__wincache.at(again).items.back(), added);
}

TEST(WleLayout, ReplaceChildrenRebuildsRows) {
    Layout t;
    const ElementId root = t.load("<canvas><scrollbox name[list] property[height=200]><label>old</label></scrollbox>"
                                  "</canvas>",
                                  "row:{width:max;height:30;}");
    const ElementId list = t.find(root, "list");
    const ElementId old = (*wle_children(t.e, list))[0];
    // Cleared by hand, so that the 1 found after the replacement can be credited to it.
    wle_put(t.e, root, slot::content_changed, 0);
    wle_replace_children(t.e, root, list,
                         "<multielement style[row]><label>one</label><textbox name[t1] /></multielement>"
                         "<multielement style[row]><label>two</label><textbox name[t2] /></multielement>");
    const ChildList& rows = *wle_children(t.e, list);
    ASSERT_EQ(rows.size(), 2u);
    // The number of a destroyed element may be given out again to one of the new rows. It is
    // therefore enough that the number is dead or no longer carries the old text.
    EXPECT_FALSE(wle_exists(t.e, old) && wle_slot(t.e, old, slot::text) == rt::Value("old"));
    EXPECT_EQ(wle_slot(t.e, (*wle_children(t.e, rows[0]))[0], slot::text), rt::Value("one"));
    EXPECT_EQ(wle_slot(t.e, (*wle_children(t.e, rows[1]))[0], slot::text), rt::Value("two"));
    EXPECT_EQ(t.n(root, slot::content_changed), 1);
    EXPECT_EQ(t.n(list, slot::content_changed), 1);
    // The caches above the replaced rows have to go as well, since they list elements that no
    // longer exist.
    EXPECT_EQ(t.n(root, slot::child_cache), -1);
    EXPECT_EQ(t.n(list, slot::child_cache), -1);
    // The rows' text boxes form a chain of their own.
    const ElementId t1 = t.find(root, "t1"), t2 = t.find(root, "t2");
    // With two boxes the chain closes on itself: enter leads from the first to the second, and tab
    // from the second back to the first.
    EXPECT_EQ(t.n(t1, slot::next_enter), t2);
    EXPECT_EQ(t.n(t2, slot::next_tab), t1);
    wle_position(t.e, root, 0, 0, 1408, 800);
    // The new rows use a style from the document loaded earlier: the width of 1408 - 10 for the
    // bar and the height of 30 come from it.
    expect_rect(t.rect(rows[1]), 0, 30, 1398, 60, "second row");
    EXPECT_EQ(t.n(list, slot::content_h), 60);
    // Empty mark-up is valid and simply removes all rows, after which the content height falls
    // back to 0.
    wle_replace_children(t.e, root, list, "");
    EXPECT_TRUE(wle_children(t.e, list)->empty());
    wle_position(t.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(t.n(list, slot::content_h), 0);
}

// Compares the whole laid-out window with a stored dump, so a change anywhere in the layout shows
// as a text difference. The few figures checked by hand at the end do not depend on the stored
// file.
TEST(WleLayout, LoginWindowGolden) {
    Layout t;
    const ElementId root = wle_load(t.e, read_file(std::string(WLE_TEST_DATA) + "/login_window.txt"));
    const std::string dump = wle_dump(t.e, root);
    const std::string golden_path = std::string(WLE_TEST_DATA) + "/login_window.golden";
    // Setting the variable, to whatever value, overwrites the stored dump first, and the
    // comparison then matches what was just written. The difference in the stored file has to be
    // read before it is kept.
    if (std::getenv("WLE_UPDATE_GOLDEN")) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when it is read back.
        std::ofstream(golden_path, std::ios::binary) << dump;
    }
    EXPECT_EQ(dump, read_file(golden_path));
    // The frame is centred across and waits one room height below its place.
    const Rect w = t.rect(t.find(root, "window"));
    EXPECT_NEAR((w.x1 + w.x2) / 2, 704, 1e-9);
    EXPECT_NEAR(w.x2 - w.x1, 640, 1e-9);
    EXPECT_NEAR((w.y1 + w.y2) / 2, 400 + 800, 1e-9);
}

namespace {

// Every laid-out figure of every live element: rectangle, content and render sizes.
std::vector<double> figures(const Engine& e) {
    // The figures come in the order of the element numbers with dead ones left out. Two results
    // can be compared place by place as long as no element is created or destroyed between them.
    std::vector<double> out;
    for (size_t id = 0; id < e.__winel.size(); ++id) {
        if (!e.__winel[id].alive) continue;
        for (int s : {slot::x1, slot::y1, slot::x2, slot::y2, slot::content_w, slot::content_h, slot::content_min_w,
                      slot::content_min_h, slot::render_min_width, slot::render_max_width,
                      slot::render_min_height, slot::render_max_height})
            out.push_back(wle_num(e, static_cast<ElementId>(id), s));
    }
    return out;
}

}  // namespace

// A relayout visits only what changed (the changed element, its ancestors, and the
// children of whatever moved or was measured). After each change of a scripted
// sequence it gives exactly the figures of a layout that measures and places all.
TEST(WleLayout, RelayoutAlongTheChangedPathMatchesAFullLayout) {
    Layout t;
    // The document brings the kinds of layout together: a stack, a row, overlapping layers, a
    // wrapped text, a centred and a floated child, and a scroll list. A step can then disturb one
    // kind while the others should stay put.
    const ElementId root = t.load(
        "<canvas name[root]><container name[stack] style[pad]><multielement name[row]>"
        "<label name[a] style[cell]>one</label><label name[b] style[cell]>two</label>"
        "<label name[wrap] property[text-wrapping=1] style[cell]>a long wrapped text</label></multielement>"
        "<canvas name[layers] property[overlapping=1]><label name[c]>over</label><label name[d] style[off]>x</label>"
        "</canvas><label name[centre] property[center=1]>mid</label><label name[right] style[float]>r</label>"
        "</container><scrollbox name[list] style[list]><canvas name[r0] style[item]><label name[l0]>zero</label>"
        "</canvas><canvas name[r1] style[item]><label name[l1]>one</label></canvas></scrollbox></canvas>",
        "pad: { padding: 6; } cell: { width: max; margin: 2; } off: { x-offset: 0.1; y-offset: 0.05; }"
        "float: { horizontal-float: 1; vertical-float: 1; } list: { height: 200; } item: { width: max; height: 40; }");
    // Writes the text and sets the mark by hand, because a text that is not marked is not measured
    // again.
    const auto set_text = [&](const char* name, const char* text) {
        const ElementId el = t.find(root, name);
        wle_set(t.e, el, "text", text);
        wle_put(t.e, el, slot::content_changed, 1);
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"a longer text", [&] { set_text("a", "a much longer text than before"); }},
        {"a text of the same width", [&] { set_text("b", "owt"); }},
        {"a wrapped text", [&] { set_text("wrap", "short"); }},
        {"a margin", [&] { wle_set(t.e, t.find(root, "c"), "margin-left", 30); }},
        {"a size mode", [&] { wle_set(t.e, t.find(root, "b"), "width", 200); }},
        {"a container's padding", [&] { wle_set(t.e, t.find(root, "stack"), "padding-top", 25); }},
        {"an offset", [&] { wle_set(t.e, t.find(root, "d"), "x-offset", -0.2); }},
        {"a float", [&] { wle_set(t.e, t.find(root, "right"), "horizontal-float", 0); }},
        {"a row added to the list",
         [&] {
             const ElementId row = wle_create(t.e, type::canvas);
             wle_set(t.e, row, "height", 55);
             wle_add(t.e, t.find(root, "list"), row);
             // wle_add alone leaves the old subtree cache in use, so the new row would be missed
             // without this.
             wle_invalidate_cache(t.e, root);
         }},
        {"a row destroyed", [&] { wle_destroy(t.e, t.find(root, "r0"), false); }},
        {"rows replaced from mark-up",
         [&] { wle_replace_children(t.e, root, t.find(root, "list"), "<label>new</label><label>rows</label>"); }},
        {"an element's rectangle written from outside", [&] { wle_set(t.e, t.find(root, "a"), "x1", 999); }},
        {"the room resized",
         [&] {
             // The window's rectangle stays the same, but offsets are fractions of the room: the
             // label moved by -0.2 goes from -281.6 to -200.
             t.e.host.room_width = 1000;
             t.e.host.room_height = 700;
         }},
    };
    // The steps build on each other, so their order matters: the row r0 has to be destroyed before
    // the list's rows are replaced, since its name is gone afterwards.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        wle_position(t.e, root, 10, 20, 900, 640);
        // Taken before the generation is raised, because the full layout that follows overwrites
        // the same slots.
        const std::vector<double> relaid = figures(t.e);
        ++t.e.__layout_generation;  // every row counts as changed: a full layout
        wle_position(t.e, root, 10, 20, 900, 640);
        // Compared exactly and without a tolerance: the short way has to do the same arithmetic as
        // the full layout, not merely come close.
        EXPECT_EQ(relaid, figures(t.e));
    }
    // A new rectangle for the window moves what it holds.
    wle_position(t.e, root, 0, 0, 700, 500);
    const std::vector<double> moved = figures(t.e);
    ++t.e.__layout_generation;
    wle_position(t.e, root, 0, 0, 700, 500);
    EXPECT_EQ(moved, figures(t.e));
}
