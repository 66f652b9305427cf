// tests/layout/test_wle_store.cpp
// The element store, engine start-up and the interface event queue.
#include "ui/layout/wle_events.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"
#include "wle_test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace wle;

namespace {

// Puts an element into the tweening state by hand: the flag plus two tween_copy elements reachable
// through its slots, not through a child list. The from copy is created first, so with an empty
// free list it gets the lower id of the two.
ElementId tweening_copy_pair(Engine& e, ElementId el) {
    const ElementId from = wle_create(e, type::tween_copy);
    const ElementId to = wle_create(e, type::tween_copy);
    wle_put(e, el, slot::tween, 1);
    wle_put(e, el, slot::tween_from, from);
    wle_put(e, el, slot::tween_to, to);
    return to;
}

}  // namespace

TEST(WleStore, IdsComeBackLastReleasedFirstThenTheCounterGoesOn) {
    TestEngine t;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(wle_create(t.e, type::text), i);
    // Released ids go onto a stack: after 3 and then 5, the top is 5, so the next two creations
    // give 5 and then 3.
    wle_destroy(t.e, 3, false);
    wle_destroy(t.e, 5, false);
    EXPECT_EQ(wle_create(t.e, type::text), 5);
    EXPECT_EQ(wle_create(t.e, type::text), 3);
    // Each creation raised the counter, the two reuses included: 6 + 2.
    EXPECT_EQ(t.e.__wincounter, 8);
    // With the free list empty, the id is the counter's value before it is raised, here 8.
    EXPECT_EQ(wle_create(t.e, type::text), 8);
    EXPECT_EQ(t.e.__wincounter, 9);
    // The table reaches up to the highest id in use, so it has 9 entries for ids 0 to 8, with the
    // holes at 6 and 7 included.
    EXPECT_EQ(t.e.__winel.size(), 9u);
    EXPECT_FALSE(wle_exists(t.e, 6));  // skipped by the counter, never handed out
    EXPECT_FALSE(wle_exists(t.e, 7));
    // Reuse still comes first, also after the table grew.
    wle_destroy(t.e, 2, false);
    EXPECT_EQ(wle_create(t.e, type::text), 2);
    EXPECT_EQ(t.e.__wincounter, 10);
}

TEST(WleStore, CreationDefaultsFollowTheType) {
    TestEngine t;
    struct Row {
        int type;
        // Expected start value for both width and height.
        double mode;
        // False for tween_copy alone in the table: a copy gets no child list, so code that walks
        // children has to cope with a null list.
        bool has_list;
    };
    const Row rows[] = {
        {type::text, -10, true},         {type::textbox, -10, true},   {type::arrow, -10, true},
        {type::scrollbox, -10, true},    {type::multielement, -11, true}, {type::container, -11, true},
        {type::canvas, -11, true},       {type::tween_copy, -10, false},
    };
    for (const auto& r : rows) {
        const ElementId el = wle_create(t.e, r.type);
        // Adds the type to a failure message, since the checks below are the same for each row.
        SCOPED_TRACE(r.type);
        EXPECT_EQ(wle_num(t.e, el, slot::width), r.mode);
        EXPECT_EQ(wle_num(t.e, el, slot::height), r.mode);
        EXPECT_EQ(wle_num(t.e, el, slot::element_type), r.type);
        EXPECT_EQ(wle_children(t.e, el) != nullptr, r.has_list);
    }
    const ElementId el = wle_create(t.e, type::text);
    // The width and height limits are different numbers, 65536 and 65535, so one cannot be used in
    // place of the other.
    EXPECT_EQ(wle_num(t.e, el, slot::render_max_width), 65536);
    EXPECT_EQ(wle_num(t.e, el, slot::render_max_height), 65535);
    EXPECT_EQ(wle_num(t.e, el, slot::select_color), 0xFF0000);
    EXPECT_EQ(wle_num(t.e, el, slot::content_changed), 1);
    EXPECT_EQ(wle_slot(t.e, el, slot::name), rt::Value(""));
    // Compared exactly, so the slot has to hold the double 0.03 itself; a value that had passed
    // through a float would fail.
    EXPECT_EQ(wle_num(t.e, el, slot::drop_shadow_intensity), 0.03);
}

TEST(WleStore, CopyMovesTheCopySetOnly) {
    TestEngine t;
    const ElementId source = wle_create(t.e, type::text);
    const ElementId target = wle_create(t.e, type::textbox);
    // Gives each slot of the source its own number, so a value that lands in the wrong slot is
    // noticed too. Slot 0 is left out; it is what wle_hashname returns for a name that is no
    // property.
    for (int s = 1; s < slot_count; ++s) wle_put(t.e, source, s, 1000 + s);
    // 3 and 1 lie below the 1001 and up written to the source, so an overwritten slot of the
    // target cannot pass for an untouched one.
    wle_put(t.e, target, slot::select1, 3);
    wle_put(t.e, target, slot::mouse_hover, 1);
    const auto* list_before = wle_children(t.e, target);
    const double list_id = wle_num(t.e, target, slot::children);
    wle_copy(t.e, target, source);
    for (int s = 1; s < slot_count; ++s) {
        // Slot 59 and slots 74 to 93, 21 in all, stay with the target. The child list, the
        // selection and the hover state are among them; a new slot inside that range would not be
        // copied either.
        const bool copied = !(s == 59 || (s >= 74 && s <= 93));
        SCOPED_TRACE(s);
        // Checks both directions: a slot of the copy set must hold the source's number, and one
        // outside it must not.
        EXPECT_EQ(wle_num(t.e, target, s) == 1000 + s, copied);
    }
    EXPECT_EQ(wle_num(t.e, target, slot::select1), 3);
    EXPECT_EQ(wle_num(t.e, target, slot::mouse_hover), 1);
    EXPECT_EQ(wle_num(t.e, target, slot::children), list_id);
    // The same list object as before, not an equal one: two elements sharing a list would both
    // release its children.
    EXPECT_EQ(wle_children(t.e, target), list_before);
}

TEST(WleStore, DestroyKeepingSelfEmptiesTheListAndKeepsTheRest) {
    TestEngine t;
    const ElementId parent = wle_create(t.e, type::canvas);
    const ElementId a = wle_create(t.e, type::text);
    const ElementId b = wle_create(t.e, type::text);
    wle_add(t.e, parent, a);
    wle_add(t.e, parent, b);
    const int style = t.e.property_maps.create();
    wle_put(t.e, parent, slot::on_hover, style);
    const double list = wle_num(t.e, parent, slot::children);
    // With true, the children are released but the element keeps its id, its list and its other
    // slots, so it can be filled again at once.
    wle_destroy(t.e, parent, true);
    EXPECT_TRUE(wle_exists(t.e, parent));
    EXPECT_EQ(wle_num(t.e, parent, slot::children), list);
    ASSERT_NE(wle_children(t.e, parent), nullptr);
    EXPECT_TRUE(wle_children(t.e, parent)->empty());
    // The map named by on_hover lives on because the parent does; with a full destroy it goes, as
    // the next test shows.
    EXPECT_TRUE(t.e.property_maps.exists(style));
    // The parent's own id is absent, so no later creation can be given the id of an element that
    // still exists.
    EXPECT_EQ(t.e.__winstack, (std::vector<ElementId>{a, b}));
}

TEST(WleStore, DestroyReleasesDescendantsCopiesAndSelfInPostOrder) {
    TestEngine t;
    const ElementId root = wle_create(t.e, type::canvas);    // 0
    const ElementId row = wle_create(t.e, type::multielement);  // 1
    const ElementId label = wle_create(t.e, type::text);       // 2
    const ElementId other = wle_create(t.e, type::text);       // 3
    wle_add(t.e, root, row);
    wle_add(t.e, row, label);
    wle_add(t.e, root, other);
    tweening_copy_pair(t.e, row);  // 4, 5
    const int hover = t.e.property_maps.create();
    // Hangs a property map on the deepest element, so that its release depends on the walk
    // reaching the label through row.
    wle_put(t.e, label, slot::on_hover, hover);
    wle_destroy(t.e, root, false);
    // Children in list order, each in full before its parent; copies before their element.
    EXPECT_EQ(t.e.__winstack, (std::vector<ElementId>{label, 4, 5, row, other, root}));
    EXPECT_FALSE(t.e.property_maps.exists(hover));
    for (ElementId id : {root, row, label, other, 4, 5}) EXPECT_FALSE(wle_exists(t.e, id));
}

// An id listed twice would be handed to two live elements at once. The cases here are the ways to
// get there: a child added twice, an element inside itself, and a repeated destroy.
TEST(WleStore, NoIdStandsTwiceOnTheFreeList) {
    TestEngine t;
    const ElementId parent = wle_create(t.e, type::canvas);
    const ElementId child = wle_create(t.e, type::text);
    wle_add(t.e, parent, child);
    wle_add(t.e, parent, child);   // refused: already in a list
    wle_add(t.e, parent, parent);  // refused: itself
    EXPECT_EQ(wle_children(t.e, parent)->size(), 1u);
    wle_destroy(t.e, child, false);
    // The id is already free, so this call and the internal one below must change nothing.
    wle_destroy(t.e, child, false);
    wle_destroy_internal(t.e, child);
    EXPECT_EQ(t.e.__winstack, (std::vector<ElementId>{child}));
    // The destroyed child left its parent's list.
    EXPECT_TRUE(wle_children(t.e, parent)->empty());
    // A cycle is refused too.
    const ElementId a = wle_create(t.e, type::canvas);
    const ElementId b = wle_create(t.e, type::canvas);
    // The canvas a was created while the child's id was free, so it took that id over; adding to
    // it also shows that a reused id starts without leftovers of the old parent.
    wle_add(t.e, a, b);
    wle_add(t.e, b, a);
    EXPECT_TRUE(wle_children(t.e, b)->empty());
    // An id of -1 is ignored as parent and as child, which leaves b as the sole entry in the list
    // of a.
    wle_add(t.e, -1, a);
    wle_add(t.e, a, -1);
    EXPECT_EQ(wle_children(t.e, a)->size(), 1u);
}

TEST(WleStore, DestroyingADocumentRootDropsItsMaps) {
    TestEngine t;
    const ElementId root = wle_load(t.e, "<constants>k:1;</constants><styles>s:{alpha:1;}</styles>"
                                         "<layout><canvas style[s]></canvas></layout>");
    const int styles = wle_get_styledata(t.e, root);
    const int constants = wle_get_constantdata(t.e, root);
    ASSERT_NE(styles, -1);
    ASSERT_NE(constants, -1);
    // The style's id has to be fetched before the destroy, since the style map that leads to it
    // goes away with the root.
    const int style = wle_find_style(t.e, styles, "s");
    wle_destroy(t.e, root, false);
    EXPECT_EQ(wle_get_styledata(t.e, root), -1);
    EXPECT_EQ(wle_get_constantdata(t.e, root), -1);
    EXPECT_FALSE(t.e.style_maps.exists(styles));
    EXPECT_FALSE(t.e.constant_maps.exists(constants));
    EXPECT_FALSE(t.e.property_maps.exists(style));
    // An id that was never a document root gives -1 like a destroyed one, so callers have one
    // value to test for.
    EXPECT_EQ(wle_get_styledata(t.e, 12345), -1);
}

// The tree is root with children a and b, and a1 below a. Searching "twin" from root gives a1, not
// b: the whole subtree of a comes before b, although b is closer to the root.
TEST(WleStore, FindIsPreOrderAndExact) {
    TestEngine t;
    const ElementId root = wle_create(t.e, type::canvas);
    const ElementId a = wle_create(t.e, type::container);
    const ElementId a1 = wle_create(t.e, type::text);
    const ElementId b = wle_create(t.e, type::text);
    wle_add(t.e, root, a);
    wle_add(t.e, a, a1);
    wle_add(t.e, root, b);
    wle_put(t.e, root, slot::name, "root");
    wle_put(t.e, a1, slot::name, "twin");
    wle_put(t.e, b, slot::name, "twin");
    wle_put(t.e, a, slot::name, "Twin");
    struct Row {
        ElementId from;
        const char* name;
        ElementId found;
    };
    const Row rows[] = {
        {root, "root", root}, {root, "twin", a1}, {root, "Twin", a}, {b, "twin", b},
        {root, "twi", -1},    {-1, "root", -1},   {-5, "twin", -1},
    };
    for (const auto& r : rows) EXPECT_EQ(wle_find(t.e, r.from, r.name), r.found) << r.name;
    // Tween copies are never visited.
    tweening_copy_pair(t.e, b);
    // Names the copy and not its element, so a hit could come only from a search that followed the
    // tween slots.
    wle_put(t.e, wle_int(wle_num(t.e, b, slot::tween_to)), slot::name, "copy");
    EXPECT_EQ(wle_find(t.e, root, "copy"), -1);
}

// A name that is a number (written by a property parameter or by a service window)
// is found by its text as the runtime prints it; a text name still matches exactly.
TEST(WleStore, FindMatchesANumberNameByItsText) {
    TestEngine t;
    const ElementId root = wle_load(t.e, "<styles></styles><layout><canvas name[root]><label property[name=12]>a"
                                         "</label><label name[07]>b</label></canvas></layout>");
    const ElementId twelve = (*wle_children(t.e, root))[0], text07 = (*wle_children(t.e, root))[1];
    // Guards the premise of the test: if the parameter were stored as text, the rows below would
    // not exercise number names.
    ASSERT_TRUE(wle_slot(t.e, twelve, slot::name).is_number());
    const ElementId half = wle_create(t.e, type::text);
    wle_add(t.e, root, half);
    wle_set(t.e, half, "name", 2.5);
    // The number 12 prints as "12" and 2.5 as "2.50", so "12.00" and "2.5" miss. The label named
    // 07 holds text and is compared as written, so "7" misses it.
    const struct {
        const char* name;
        ElementId found;
    } rows[] = {{"12", twelve}, {"12.00", -1}, {"07", text07}, {"7", -1}, {"2.50", half}, {"2.5", -1}};
    for (const auto& r : rows) EXPECT_EQ(wle_find(t.e, root, r.name), r.found) << r.name;
}

TEST(WleStore, UnknownPropertyNamesAreFatalAndHashToZero) {
    TestEngine t;
    const ElementId el = wle_create(t.e, type::text);
    // Matching is exact and case-sensitive: "Width" is as unknown as the empty name. wle_get and
    // wle_set stop with the same message, while wle_hashname reports the failure quietly with 0.
    for (const char* name : {"animate", "padding-horizontal", "", "Width"}) {
        EXPECT_EQ(fatal_message([&] { wle_get(t.e, el, name); }), std::string("Trying to access element ") + name);
        EXPECT_EQ(fatal_message([&] { wle_set(t.e, el, name, 1); }),
                  std::string("Trying to access element ") + name);
        EXPECT_EQ(wle_hashname(t.e, name), 0);
    }
    EXPECT_EQ(wle_hashname(t.e, "on-error"), 51);
    EXPECT_EQ(wle_hashname(t.e, "on-unerror"), 69);
    wle_set(t.e, el, "text", "hi");
    EXPECT_EQ(wle_get(t.e, el, "text"), rt::Value("hi"));
    // Counted after the failed lookups above, so a lookup that inserted the missing name into the
    // table would show here.
    EXPECT_EQ(t.e.__hashmap.size(), 106u);
}

TEST(WleStore, FatalGoesThroughTheHostHandlerFirst) {
    TestEngine t;
    std::string shown;
    // The handler returns normally, yet fatal_message still receives the error: a host handler can
    // show the message but does not make the call succeed.
    t.e.host.fatal = [&](const std::string& m) { shown = m; };
    EXPECT_EQ(fatal_message([&] { wle_get(t.e, 0, "nope"); }), "Trying to access element nope");
    EXPECT_EQ(shown, "Trying to access element nope");
}

TEST(WleStore, SelectAllFocusesAndSelectsTheWholeText) {
    TestEngine t;
    int keyboards = 0;
    t.e.host.show_keyboard = [&] { ++keyboards; };
    const ElementId box = wle_create(t.e, type::textbox);
    wle_put(t.e, box, slot::text, "abc");
    wle_textbox_select_all(t.e, box);
    EXPECT_EQ(wle_num(t.e, box, slot::select1), 1);
    // Positions count from 1 and the end lies one past the last character: for "abc" that is 1 and
    // 3 + 1 = 4.
    EXPECT_EQ(wle_num(t.e, box, slot::select2), 4);
    EXPECT_EQ(t.e.__focus_item, box);
    // Focus alone does not call for the keyboard; __kb_when_tb has to be set. After that, the
    // select-all and the plain focus ask once each, which makes 2.
    EXPECT_EQ(keyboards, 0);
    t.e.__kb_when_tb = 1;
    wle_textbox_select_all(t.e, box);
    wle_focus(t.e, box);
    EXPECT_EQ(keyboards, 2);
    wle_textbox_select_all(t.e, -1);
    // Selecting in element -1 leaves the focus where it was instead of clearing it.
    EXPECT_EQ(t.e.__focus_item, box);
}

TEST(WleStore, GrabGivesTheCopyOfTheLayoutPass) {
    TestEngine t;
    const ElementId parent = wle_create(t.e, type::canvas);
    const ElementId child = wle_create(t.e, type::text);
    wle_add(t.e, parent, child);
    // wle_grab_element takes the id of the child list and an index into it, not the parent's
    // element id.
    const int list = wle_int(wle_num(t.e, parent, slot::children));
    // Without a tween, pass 2 still gives the element itself, so the caller need not check for
    // copies first.
    EXPECT_EQ(wle_grab_element(t.e, list, 0, 2), child);
    const ElementId to = tweening_copy_pair(t.e, child);
    const ElementId from = wle_int(wle_num(t.e, child, slot::tween_from));
    EXPECT_EQ(wle_grab_element(t.e, list, 0, 0), child);
    EXPECT_EQ(wle_grab_element(t.e, list, 0, 1), from);
    EXPECT_EQ(wle_grab_element(t.e, list, 0, 2), to);
    // The list has one entry, so index 1 lies past its end and gives -1.
    EXPECT_EQ(wle_grab_element(t.e, list, 1, 0), -1);
}

TEST(WleInit, GlobalConstantsAndEaseTable) {
    TestEngine t;
    const ConstantMap& g = *t.e.constant_maps.get(t.e.__constant_map);
    EXPECT_EQ(g.size(), 40u);
    EXPECT_EQ(g.at("@c_text"), rt::Value(0x1B4764));
    EXPECT_EQ(g.at("@f_small"), rt::Value(-4));
    EXPECT_EQ(g.at("@c_fault_color"), rt::Value(0x0000FF));
    EXPECT_EQ(g.at("@txt_tos"),
              rt::Value("By using Orbline you agree to the terms of use. See localhost for more info."));
    EXPECT_EQ(t.e.__bezier[2999], 1.0);
    EXPECT_NEAR(t.e.__bezier[1499], 0.8024, 1e-4);
    EXPECT_NEAR(t.e.__bezier[0], 0.000134, 1e-6);
    // The table must not fall anywhere, or an eased value would run backwards for a moment.
    EXPECT_TRUE(std::is_sorted(t.e.__bezier.begin(), t.e.__bezier.end()));
    // Position 0 reads the first entry, which is slightly above 0, so an eased value does not
    // start at exactly 0.
    EXPECT_EQ(wle_ease(t.e, 0), t.e.__bezier[0]);
    // Positions outside the range are clamped: 5 gives the end value 1.0 and -1 gives the first
    // entry, so no index leaves the table.
    EXPECT_EQ(wle_ease(t.e, 5), 1.0);
    EXPECT_EQ(wle_ease(t.e, -1), t.e.__bezier[0]);
    EXPECT_EQ(t.e.__focus_item, -1);
    EXPECT_EQ(t.e.__f_load, 1);
    EXPECT_EQ(t.e.__tween_factor, 1);
}

// Names are stored with "@" in front, and a number is turned into text first, so 12 becomes "@12".
// Setting c_text replaces an existing entry; the other two are new, so the 40 start constants
// become 42.
TEST(WleInit, SetConstant) {
    TestEngine t;
    wle_set_constant(t.e, "c_text", 0);
    wle_set_constant(t.e, "new_one", "x");
    wle_set_constant(t.e, 12, 5);
    const ConstantMap& g = *t.e.constant_maps.get(t.e.__constant_map);
    EXPECT_EQ(g.at("@c_text"), rt::Value(0));
    EXPECT_EQ(g.at("@new_one"), rt::Value("x"));
    EXPECT_EQ(g.at("@12"), rt::Value(5));
    EXPECT_EQ(g.size(), 42u);
}

TEST(WleInit, SecondStartUpForgetsEverythingButTheHost) {
    TestEngine t;
    int resets = 0;
    // Installed after the test engine was built, so it counts just the explicit start-up below.
    // That it runs at all shows that the host callbacks outlive the reset.
    t.e.host.on_init = [&] { ++resets; };
    const ElementId root = wle_load(t.e, "<constants></constants><styles></styles><layout><canvas></canvas></layout>");
    wle_set_constant(t.e, "c_text", 0);
    wle_register_event(t.e, root, ev_submit);
    wle_init(t.e);
    EXPECT_EQ(resets, 1);
    // Id 0 again, although the load had created elements: the counter and the free list both start
    // afresh, and ids held from before no longer mean the same element.
    EXPECT_EQ(wle_create(t.e, type::text), 0);
    EXPECT_EQ(t.e.constant_maps.get(t.e.__constant_map)->at("@c_text"), rt::Value(0x1B4764));
    EXPECT_EQ(t.e.__f_title, -1);
    EXPECT_EQ(t.e.__f_load, 1);
    EXPECT_TRUE(wle_event_empty(t.e));
    EXPECT_TRUE(t.e.__stylemap.empty());
    EXPECT_EQ(t.e.host.metrics, &t.metrics);
    // The next load makes the fonts again.
    t.fonts_made.clear();
    wle_load(t.e, "<constants></constants><styles></styles><layout><canvas></canvas></layout>");
    // The record was emptied after the start-up, so these 3 fonts come from this load alone; font
    // ids kept across a start-up would leave it empty.
    EXPECT_EQ(t.fonts_made.size(), 3u);
}

TEST(WleEvents, QueueOrderFilterAndDisabledElements) {
    TestEngine t;
    const ElementId a = wle_create(t.e, type::text);
    const ElementId b = wle_create(t.e, type::text);
    const ElementId quiet = wle_create(t.e, type::text);
    wle_put(t.e, quiet, slot::disable_events, 1);
    // The event is dropped on registration, not on reading, so a disabled element never takes up a
    // place in the queue.
    wle_register_event(t.e, quiet, ev_mouse_press);
    EXPECT_TRUE(wle_event_empty(t.e));
    wle_register_event(t.e, a, ev_mouse_press);
    wle_register_event(t.e, b, ev_mouse_press);
    wle_register_event(t.e, a, ev_submit);
    EXPECT_EQ(wle_event_element(t.e), a);
    EXPECT_EQ(wle_event_name(t.e), "mouse-press");
    // Two removals take off the presses of a and b, which brings the submit to the front: events
    // leave in the order they came, not grouped by element.
    wle_event_dequeue(t.e);
    wle_event_dequeue(t.e);
    EXPECT_EQ(wle_event_element(t.e), a);
    EXPECT_EQ(wle_event_name(t.e), "submit");
    wle_event_dequeue(t.e);
    EXPECT_TRUE(wle_event_empty(t.e));
    // Reading an empty queue gives -1 and an empty name, and removing from it does nothing, so a
    // polling loop needs no check beforehand.
    EXPECT_EQ(wle_event_element(t.e), -1);
    EXPECT_EQ(wle_event_name(t.e), "");
    wle_event_dequeue(t.e);

    // The handler sees the event's name and decides by its result: false drops the event, true
    // lets it into the queue.
    wle_register_handler(t.e, [](ElementId, const std::string& name) { return name != "mouse-hover"; });
    wle_register_event(t.e, a, ev_mouse_hover);
    wle_register_event(t.e, a, ev_mouse_unhover);
    // Hover was refused, and unhover passed because its name is "!mouse-hover", which the
    // handler's exact comparison does not match.
    EXPECT_EQ(t.e.__event_queue_ev, (std::deque<std::string>{"!mouse-hover"}));
    // A null handler lifts the filter, so the same hover event is now queued as the second entry.
    wle_register_handler(t.e, nullptr);
    wle_register_event(t.e, a, ev_mouse_hover);
    EXPECT_EQ(t.e.__event_queue_ev.size(), 2u);
    // Elements and names stand in two parallel queues, which must grow and shrink together or a
    // name would be paired with the wrong element.
    EXPECT_EQ(t.e.__event_queue_el.size(), 2u);
}
