// ui/layout/wle_store.h
// The element store: creating, copying, linking, destroying and finding elements,
// reading and writing properties by name or slot, the focused text box, and the
// document maps kept under each window root.
#pragma once

#include "ui/layout/wle_engine.h"

#include <string>
#include <string_view>

namespace wle {

// The property table: every property name with its slot, in slot order (106 names).
struct PropertyName {
    const char* name;
    int slot;
};
extern const std::array<PropertyName, 106> property_names;

// True for the slots a document may not write: the element's own child list, its
// tween copies, its scroll surface and its subtree cache, which the engine alone
// manages. Every other slot is a document's, the id slots among them: the background
// sprite, the Tab and Enter chain and the ten state styles.
bool wle_is_engine_slot(int s);
bool wle_is_state_slot(int s);

// Writes a value a document gives. A state slot becomes the element's own copy of the
// property map the value names (or -1 when it names none), releasing the one it held,
// so every state style stays owned by exactly one element.
void wle_put_from_document(Engine& e, ElementId element, int s, const rt::Value& value);

ElementId wle_create(Engine& e, int type);
void wle_copy(Engine& e, ElementId target, ElementId source);
void wle_add(Engine& e, ElementId parent, ElementId child);
void wle_destroy(Engine& e, ElementId element, bool keep_self);
void wle_destroy_internal(Engine& e, ElementId element);
ElementId wle_find(const Engine& e, ElementId root, std::string_view name);

rt::Value wle_get(Engine& e, ElementId element, std::string_view property);
void wle_set(Engine& e, ElementId element, std::string_view property, const rt::Value& value);
int wle_hashname(const Engine& e, std::string_view property);

void wle_focus(Engine& e, ElementId element);
void wle_textbox_select_all(Engine& e, ElementId element);

int wle_get_styledata(const Engine& e, ElementId root);
int wle_get_constantdata(const Engine& e, ElementId root);
ElementId wle_grab_element(const Engine& e, int list, int index, int pass);

// Slot access by number. Reads of an id that is not in the store give 0 (a text slot
// ""); writes to it are ignored, so stale ids never reach outside the table.
inline bool wle_exists(const Engine& e, ElementId element) {
    return element >= 0 && static_cast<size_t>(element) < e.__winel.size() &&
           e.__winel[static_cast<size_t>(element)].alive;
}
// The slot's value: its text, or its number.
rt::Value wle_slot(const Engine& e, ElementId element, int s);
// The slot as a number (a text as the runtime's real() reads it).
inline double wle_num(const Engine& e, ElementId element, int s) {
    if (element < 0 || static_cast<size_t>(element) >= e.__winel.size() || s < 0 || s >= slot_count) return 0;
    return e.__winel[static_cast<size_t>(element)].num[static_cast<size_t>(s)];
}
void wle_put(Engine& e, ElementId element, int s, const rt::Value& value);
// A number written into a slot; the same as the value form, without making a value.
inline void wle_put(Engine& e, ElementId element, int s, double value) {
    if (element < 0 || static_cast<size_t>(element) >= e.__winel.size() || s < 0 || s >= slot_count) return;
    ElementRow& r = e.__winel[static_cast<size_t>(element)];
    const size_t i = static_cast<size_t>(s);
    if (r.is_text[i]) return wle_put(e, element, s, rt::Value(value));
    const uint8_t kind = layout_slot_kind[i];
    if (kind != 0 && (kind == 1 ? !(r.num[i] == value) : value > 0.5)) r.layout_dirty = true;
    r.num[i] = value;
}
// The child list of an element (null when it has none).
const ChildList* wle_children(const Engine& e, ElementId element);
// True while the element tweens with both of its copies in place.
bool wle_is_tweening(const Engine& e, ElementId element);

// A number slot read as a whole number (rounded; out-of-range values clamped).
int wle_int(double v);
// GML truth: a number above 0.5.
inline bool wle_true(double v) { return v > 0.5; }

// Length of a text in characters (UTF-8 code points), for caret positions.
int wle_text_length(std::string_view s);

}  // namespace wle
