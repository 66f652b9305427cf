// ui/layout/wle_store.cpp
// The element store: id allocation through the free list, creation defaults, the
// copy set, child lists, destroy, find, property access by name, focus and the
// document maps. Tree walks here use explicit stacks, so a deeply nested document
// cannot exhaust the call stack.
#include "ui/layout/wle_store.h"

#include "ui/layout/wle_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace wle {

const std::array<PropertyName, 106> property_names = {{
    {"children", 0}, {"x1", 1}, {"y1", 2}, {"x2", 3}, {"y2", 4},
    {"margin-left", 5}, {"margin-right", 6}, {"margin-top", 7}, {"margin-bottom", 8},
    {"x-offset", 9}, {"y-offset", 10}, {"content-w", 11}, {"content-h", 12},
    {"width", 13}, {"height", 14}, {"name", 15}, {"vertical-float", 18}, {"horizontal-float", 19},
    {"background-1", 20}, {"background-2", 21}, {"background-3", 22}, {"background-4", 23},
    {"background-alpha", 24}, {"border-size", 25}, {"border-color", 26}, {"drop-shadow", 27},
    {"drop-shadow-intensity", 28}, {"drop-shadow-color", 29}, {"drop-shadow-spread", 30},
    {"alpha", 31}, {"overlapping", 32}, {"color", 33}, {"element-type", 34},
    {"tween-affects-position", 35}, {"tween", 36}, {"tween_from", 37}, {"tween_to", 38},
    {"tween_proc", 39}, {"content-min-w", 40}, {"content-min-h", 41}, {"tween-speed", 42},
    {"on-hover", 43}, {"on-unhover", 44}, {"on-open", 45}, {"on-close", 46}, {"on-special", 47},
    {"on-unspecial", 48}, {"on-extrawindow", 49}, {"on-unextrawindow", 50}, {"on-error", 51},
    {"last-perform", 52}, {"tag-name", 53}, {"preferred-width", 55}, {"preferred-height", 56},
    {"min-width", 57}, {"min-height", 58}, {"mouse-hover", 59}, {"animation", 60},
    {"text-wrapping", 61}, {"text", 62}, {"font", 63}, {"padding-left", 64}, {"padding-right", 65},
    {"padding-top", 66}, {"padding-bottom", 67}, {"on-unerror", 69}, {"arrow-size", 70},
    {"arrow-length", 71}, {"center", 72}, {"disable-events", 73}, {"select1", 74}, {"select2", 75},
    {"select-color", 76}, {"allow-spaces", 77}, {"password", 78}, {"length-limit", 79},
    {"rp-left", 80}, {"rp-right", 81}, {"rp-backspace", 82}, {"rp-delete", 83}, {"rp-speed", 84},
    {"rp-speed2", 85}, {"rp-left-count", 86}, {"rp-right-count", 87}, {"rp-backspace-count", 88},
    {"rp-delete-count", 89}, {"tip-text", 90}, {"tip-color", 91}, {"next-tab", 92},
    {"next-enter", 93}, {"surface", 94}, {"scroll", 95}, {"momentum", 96}, {"drag-scroll", 97},
    {"drag-canvas", 98}, {"drag-y", 99}, {"content-changed", 100}, {"scrollbar-height", 101},
    {"tween-type", 102}, {"render-min-width", 103}, {"render-max-width", 104},
    {"render-min-height", 105}, {"render-max-height", 106}, {"child-cache", 107},
    {"background-sprite", 108}, {"background-sprite-fill", 109},
}};

namespace {

// Where the text of a common text slot is held, or -1.
int common_index(int s) {
    switch (s) {
    case slot::name: return 0;
    case slot::tag_name: return 1;
    case slot::text: return 2;
    case slot::tip_text: return 3;
    default: return -1;
    }
}

const std::string* text_of(const ElementRow& r, int s) {
    if (const int c = common_index(s); c >= 0) return &r.common_texts[static_cast<size_t>(c)];
    for (const auto& [k, t] : r.other_texts)
        if (k == s) return &t;
    return nullptr;
}

void store_value(ElementRow& r, int s, const rt::Value& v) {
    const size_t i = static_cast<size_t>(s);
    const int c = common_index(s);
    if (v.is_number()) {
        r.num[i] = v.number();
        if (r.is_text[i]) {
            r.is_text[i] = false;
            if (c >= 0) r.common_texts[static_cast<size_t>(c)].clear();
            else std::erase_if(r.other_texts, [s](const auto& p) { return p.first == s; });
        }
        return;
    }
    r.num[i] = rt::parse_number(v.text());
    if (c >= 0) {
        r.common_texts[static_cast<size_t>(c)] = v.text();
    } else if (r.is_text[i]) {
        for (auto& [k, t] : r.other_texts)
            if (k == s) t = v.text();
    } else {
        r.other_texts.emplace_back(s, v.text());
    }
    r.is_text[i] = true;
}

// An id slot read as it was before texts and numbers were split: a text reads as 0.
double id_value(const ElementRow& r, int s) {
    return r.is_text[static_cast<size_t>(s)] ? 0 : r.num[static_cast<size_t>(s)];
}

// The defaults creation writes into slots 1-109 (width and height are set by type).
const ElementRow& default_row() {
    static const ElementRow row = [] {
        ElementRow r;
        r.num.fill(0);
        for (int s : {slot::name, slot::tag_name, slot::text, slot::tip_text}) store_value(r, s, "");
        for (int s = 20; s <= 23; ++s) r.num[static_cast<size_t>(s)] = 0xFFFFFF;
        const std::pair<int, double> defaults[] = {
            {slot::background_alpha, -1}, {slot::drop_shadow_intensity, 0.03}, {slot::drop_shadow_spread, 9},
            {slot::alpha, 1}, {slot::tween_from, -1}, {slot::tween_to, -1}, {slot::tween_speed, 0.5},
            {slot::last_perform, -1}, {slot::preferred_width, 100}, {slot::preferred_height, 100},
            {slot::min_width, 10}, {slot::min_height, 10}, {slot::font, -1}, {slot::arrow_size, 10},
            {slot::arrow_length, 10}, {slot::select1, 1}, {slot::select2, 1}, {slot::select_color, 0xFF0000},
            {slot::length_limit, 64}, {slot::rp_speed, 20}, {slot::rp_speed2, 3}, {slot::tip_color, 0xC0C0C0},
            {slot::next_tab, -1}, {slot::next_enter, -1}, {slot::surface, -1}, {slot::content_changed, 1},
            {slot::scrollbar_height, 1}, {slot::tween_type, 1}, {slot::render_max_width, 65536},
            {slot::render_max_height, 65535}, {slot::child_cache, -1}, {slot::background_sprite, -1},
        };
        for (const auto& [s, v] : defaults) r.num[static_cast<size_t>(s)] = v;
        for (int s : state_slots) r.num[static_cast<size_t>(s)] = -1;
        return r;
    }();
    return row;
}

ElementRow* row(Engine& e, ElementId id) {
    if (id < 0 || static_cast<size_t>(id) >= e.__winel.size()) return nullptr;
    return &e.__winel[static_cast<size_t>(id)];
}
const ElementRow* row(const Engine& e, ElementId id) {
    if (id < 0 || static_cast<size_t>(id) >= e.__winel.size()) return nullptr;
    return &e.__winel[static_cast<size_t>(id)];
}

bool in_copy_set(int s) { return s >= 1 && s <= 109 && s != slot::mouse_hover && !(s >= 74 && s <= 93); }

const std::bitset<slot_count>& copy_set_mask() {
    static const std::bitset<slot_count> mask = [] {
        std::bitset<slot_count> m;
        for (int s = 0; s < slot_count; ++s) m[static_cast<size_t>(s)] = in_copy_set(s);
        return m;
    }();
    return mask;
}

int lookup(const Engine& e, std::string_view property) {
    auto it = e.__hashmap.find(std::string(property));
    return it == e.__hashmap.end() ? -1 : it->second;
}

// Everything an element owns besides its subtree: child list, copies, state styles,
// surface, cache and (for a document root) the document maps; then the id itself.
void release_element(Engine& e, ElementId id) {
    ElementRow* r = row(e, id);
    if (!r || !r->alive) return;
    e.lists.destroy(wle_int(id_value(*r, slot::children)));
    store_value(*r, slot::children, -1);
    const double from = id_value(*r, slot::tween_from);
    const double to = id_value(*r, slot::tween_to);
    if (from >= 0) wle_destroy_internal(e, wle_int(from));
    if (to >= 0) wle_destroy_internal(e, wle_int(to));
    for (int s : state_slots) {
        const double m = id_value(*r, s);
        if (m >= 0) e.property_maps.destroy(wle_int(m));
        store_value(*r, s, -1);
    }
    const int surface = wle_int(id_value(*r, slot::surface));
    store_value(*r, slot::surface, -1);
    wle_release_cache(e, wle_int(id_value(*r, slot::child_cache)));
    if (auto it = e.__constantmap.find(id); it != e.__constantmap.end()) {
        e.constant_maps.destroy(it->second);
        e.__constantmap.erase(it);
    }
    if (auto it = e.__stylemap.find(id); it != e.__stylemap.end()) {
        if (const StyleMap* sm = e.style_maps.get(it->second))
            for (const auto& [name, map] : *sm) e.property_maps.destroy(map);
        e.style_maps.destroy(it->second);
        e.__stylemap.erase(it);
    }
    wle_destroy_internal(e, id);
    // The surface goes last: the host's hook may reach anything of the engine.
    if (surface >= 0 && e.host.surface_free) e.host.surface_free(surface);
    else if (surface >= 0 && e.host.canvas && e.host.canvas->surface_exists(surface))
        e.host.canvas->surface_free(surface);
}

}  // namespace

bool wle_is_engine_slot(int s) {
    return s == slot::children || s == slot::tween_from || s == slot::tween_to || s == slot::surface ||
           s == slot::child_cache;
}

bool wle_is_state_slot(int s) { return std::find(state_slots.begin(), state_slots.end(), s) != state_slots.end(); }

void wle_put_from_document(Engine& e, ElementId element, int s, const rt::Value& value) {
    if (!wle_is_state_slot(s)) return wle_put(e, element, s, value);
    ElementRow* r = row(e, element);
    if (!r || !r->alive) return;
    int copy = none;
    const double source = value.is_number() ? value.number() : -1;
    if (e.property_maps.exists(source)) {
        copy = e.property_maps.create();  // may move the pool: look the source up after it
        *e.property_maps.get(copy) = *e.property_maps.get(source);
    }
    const double old = id_value(*r, s);
    if (old >= 0) e.property_maps.destroy(wle_int(old));
    store_value(*r, s, copy);
}

int wle_int(double v) {
    if (!(v == v)) return 0;
    const double r = std::round(v);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int wle_text_length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

rt::Value wle_slot(const Engine& e, ElementId element, int s) {
    const ElementRow* r = row(e, element);
    if (!r || s < 0 || s >= slot_count) return 0.0;
    if (r->is_text[static_cast<size_t>(s)])
        if (const std::string* t = text_of(*r, s)) return *t;
    return r->num[static_cast<size_t>(s)];
}

void wle_put(Engine& e, ElementId element, int s, const rt::Value& value) {
    ElementRow* r = row(e, element);
    if (!r || s < 0 || s >= slot_count) return;
    const size_t i = static_cast<size_t>(s);
    const uint8_t kind = layout_slot_kind[i];
    if (kind == 1 && (r->is_text[i] || !value.is_number() || !(r->num[i] == value.number()))) r->layout_dirty = true;
    if (kind == 2 && wle_true(value.to_number())) r->layout_dirty = true;
    store_value(*r, s, value);
}

const ChildList* wle_children(const Engine& e, ElementId element) {
    const ElementRow* r = row(e, element);
    if (!r) return nullptr;
    return e.lists.get(id_value(*r, slot::children));
}

bool wle_is_tweening(const Engine& e, ElementId element) {
    const ElementRow* r = row(e, element);
    if (!r || !wle_true(r->num[slot::tween])) return false;
    const double from = id_value(*r, slot::tween_from), to = id_value(*r, slot::tween_to);
    return wle_exists(e, wle_int(from)) && wle_exists(e, wle_int(to));
}

ElementId wle_create(Engine& e, int type) {
    ElementId id;
    // A released id comes back first (the last released on top), else the counter's
    // value; either way the counter then moves on by one. Ids the counter skipped that
    // way are never handed out; the table grows to the counter only when the free list
    // runs dry, and the rows between stay dead.
    if (!e.__winstack.empty()) {
        id = e.__winstack.back();
        e.__winstack.pop_back();
    } else {
        id = e.__wincounter;
    }
    if (e.__wincounter < INT_MAX) ++e.__wincounter;
    const ElementRow& d = default_row();
    if (static_cast<size_t>(id) >= e.__winel.size()) e.__winel.resize(static_cast<size_t>(id), d);
    if (static_cast<size_t>(id) == e.__winel.size()) e.__winel.push_back(d);
    ElementRow& r = e.__winel[static_cast<size_t>(id)];
    r.num = d.num;
    r.is_text = d.is_text;
    r.common_texts = d.common_texts;
    r.other_texts.clear();
    r.num[slot::children] = type == type::tween_copy ? -1 : e.lists.create();
    r.num[slot::element_type] = type;
    const double mode = (type == type::multielement || type == type::container || type == type::canvas)
                            ? size_max : size_min;
    r.num[slot::width] = mode;
    r.num[slot::height] = mode;
    r.alive = true;
    r.layout_dirty = true;
    r.parent = none;
    return id;
}

void wle_copy(Engine& e, ElementId target, ElementId source) {
    ElementRow* t = row(e, target);
    const ElementRow* s = row(e, source);
    if (!t || !s || t == s) return;
    const std::bitset<slot_count>& mask = copy_set_mask();
    for (int i = 1; i < slot_count; ++i)
        if (mask[static_cast<size_t>(i)]) t->num[static_cast<size_t>(i)] = s->num[static_cast<size_t>(i)];
    // Of the common texts only tip-text (90) is outside the copy set.
    for (int c : {slot::name, slot::tag_name, slot::text}) {
        const size_t k = static_cast<size_t>(common_index(c));
        t->common_texts[k] = s->common_texts[k];
    }
    std::erase_if(t->other_texts, [](const auto& p) { return in_copy_set(p.first); });
    for (const auto& p : s->other_texts)
        if (in_copy_set(p.first)) t->other_texts.push_back(p);
    t->is_text = (t->is_text & ~mask) | (s->is_text & mask);
    t->layout_dirty = true;
}

void wle_add(Engine& e, ElementId parent, ElementId child) {
    if (parent == none || child == none) return;
    ElementRow* p = row(e, parent);
    ElementRow* c = row(e, child);
    if (!p || !c || !p->alive || !c->alive || parent == child) return;
    // One element stands in at most one child list, and never below itself: a second
    // add would let destroy release the id twice, and a cycle would never end a walk.
    if (c->parent != none) return;
    if (wle_children(e, child) && !wle_children(e, child)->empty()) {
        for (ElementId a = parent; a != none; a = row(e, a)->parent)
            if (a == child) return;
    }
    ChildList* list = e.lists.get(id_value(*p, slot::children));
    if (!list) return;
    list->push_back(child);
    c->parent = parent;
    p->layout_dirty = c->layout_dirty = true;
}

void wle_destroy_internal(Engine& e, ElementId element) {
    ElementRow* r = row(e, element);
    // Only a live id goes back, so no id ever stands twice on the free list.
    if (!r || !r->alive) return;
    r->alive = false;
    r->parent = none;
    e.__winstack.push_back(element);
}

void wle_destroy(Engine& e, ElementId element, bool keep_self) {
    ElementRow* top = row(e, element);
    if (!top || !top->alive) return;
    const ElementId parent = top->parent;
    // Post-order over the subtree: every child in list order is destroyed in full
    // before its parent releases anything of its own.
    struct Frame {
        ElementId id;
        size_t next;
    };
    std::vector<Frame> stack{{element, 0}};
    const unsigned init = e.__init_epoch;
    while (!stack.empty()) {
        // A hook (the host's surface release) that reset the engine ends the walk: the
        // ids left on the stack belong to the tables it replaced.
        if (init != e.__init_epoch) return;
        Frame& f = stack.back();
        const ChildList* list = wle_children(e, f.id);
        if (list && f.next < list->size()) {
            const ElementId c = (*list)[f.next++];
            if (wle_exists(e, c)) stack.push_back({c, 0});
            continue;
        }
        const ElementId id = f.id;
        stack.pop_back();
        if (id == element && keep_self) {
            if (ChildList* l = e.lists.get(id_value(*row(e, id), slot::children))) l->clear();
            row(e, id)->layout_dirty = true;
        } else {
            release_element(e, id);
        }
    }
    // A destroyed element leaves its parent's child list, so no stale id stays linked.
    if (init == e.__init_epoch && !keep_self && parent != none) {
        if (ChildList* l = e.lists.get(id_value(*row(e, parent), slot::children)))
            l->erase(std::remove(l->begin(), l->end(), element), l->end());
        row(e, parent)->layout_dirty = true;
    }
}

ElementId wle_find(const Engine& e, ElementId root, std::string_view name) {
    if (root < 0 || !wle_exists(e, root)) return none;
    std::vector<ElementId> stack{root};
    while (!stack.empty()) {
        const ElementId id = stack.back();
        stack.pop_back();
        // A name written as a number (a property parameter or a service window's set)
        // is matched by its text, as the runtime prints it: 7 by "7", 2.5 by "2.50".
        const ElementRow& r = e.__winel[static_cast<size_t>(id)];
        const std::string* text = r.is_text[slot::name] ? text_of(r, slot::name) : nullptr;
        if (text ? *text == name : rt::format_number(r.num[slot::name]) == name) return id;
        if (const ChildList* list = wle_children(e, id))
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (wle_exists(e, *it)) stack.push_back(*it);
    }
    return none;
}

rt::Value wle_get(Engine& e, ElementId element, std::string_view property) {
    const int s = lookup(e, property);
    if (s < 0) wle_fatal(e, "Trying to access element " + std::string(property));
    return wle_slot(e, element, s);
}

void wle_set(Engine& e, ElementId element, std::string_view property, const rt::Value& value) {
    const int s = lookup(e, property);
    if (s < 0) wle_fatal(e, "Trying to access element " + std::string(property));
    wle_put(e, element, s, value);
}

int wle_hashname(const Engine& e, std::string_view property) {
    const int s = lookup(e, property);
    return s < 0 ? 0 : s;
}

void wle_focus(Engine& e, ElementId element) {
    e.__focus_item = element;
    if (e.__kb_when_tb && e.host.show_keyboard) e.host.show_keyboard();
}

void wle_textbox_select_all(Engine& e, ElementId element) {
    if (element == none) return;
    wle_focus(e, element);
    wle_put(e, element, slot::select1, 1);
    wle_put(e, element, slot::select2, wle_text_length(wle_slot(e, element, slot::text).to_string()) + 1);
}

int wle_get_styledata(const Engine& e, ElementId root) {
    auto it = e.__stylemap.find(root);
    return it == e.__stylemap.end() ? none : it->second;
}

int wle_get_constantdata(const Engine& e, ElementId root) {
    auto it = e.__constantmap.find(root);
    return it == e.__constantmap.end() ? none : it->second;
}

ElementId wle_grab_element(const Engine& e, int list, int index, int pass) {
    const ChildList* l = e.lists.get(list);
    if (!l || index < 0 || static_cast<size_t>(index) >= l->size()) return none;
    const ElementId c = (*l)[static_cast<size_t>(index)];
    if (pass == 0 || !wle_is_tweening(e, c)) return c;
    return wle_int(wle_num(e, c, pass == 1 ? slot::tween_from : slot::tween_to));
}

}  // namespace wle
