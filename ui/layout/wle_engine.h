// ui/layout/wle_engine.h
// The layout engine's state: one Engine object per client holds every table the
// engine works on (element rows, child lists, property maps, document maps, subtree
// caches, the event queue, the global layout constants, the ease table). wle_init
// rebuilds all of it; only the Host wiring (fatal handler, text metrics, fonts, room
// size, keyboard window) survives a rebuild, because the owner sets it up once.
#pragma once

#include "runtime/canvas.h"
#include "runtime/text_metrics.h"
#include "runtime/value.h"

#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class Clock;
class Input;
class SpriteTable;
}  // namespace rt

namespace wle {

using ElementId = int;          // -1 is no element
inline constexpr int none = -1;  // -1 stands for "none" for every id of the engine

inline constexpr int slot_count = 110;  // property slots 0-109 of an element row

// Property slot numbers (fixed: style maps and state styles are keyed by them).
namespace slot {
inline constexpr int children = 0, x1 = 1, y1 = 2, x2 = 3, y2 = 4, margin_left = 5, margin_right = 6,
                     margin_top = 7, margin_bottom = 8, x_offset = 9, y_offset = 10, content_w = 11,
                     content_h = 12, width = 13, height = 14, name = 15, vertical_float = 18,
                     horizontal_float = 19, background_1 = 20, background_2 = 21, background_3 = 22,
                     background_4 = 23, background_alpha = 24, border_size = 25, border_color = 26,
                     drop_shadow = 27, drop_shadow_intensity = 28, drop_shadow_color = 29,
                     drop_shadow_spread = 30, alpha = 31, overlapping = 32, color = 33, element_type = 34,
                     tween_affects_position = 35, tween = 36, tween_from = 37, tween_to = 38,
                     tween_proc = 39, content_min_w = 40, content_min_h = 41, tween_speed = 42,
                     on_hover = 43, on_unhover = 44, on_open = 45, on_close = 46, on_special = 47,
                     on_unspecial = 48, on_extrawindow = 49, on_unextrawindow = 50, on_error = 51,
                     last_perform = 52, tag_name = 53, preferred_width = 55, preferred_height = 56,
                     min_width = 57, min_height = 58, mouse_hover = 59, animation = 60,
                     text_wrapping = 61, text = 62, font = 63, padding_left = 64, padding_right = 65,
                     padding_top = 66, padding_bottom = 67, on_unerror = 69, arrow_size = 70,
                     arrow_length = 71, center = 72, disable_events = 73, select1 = 74, select2 = 75,
                     select_color = 76, allow_spaces = 77, password = 78, length_limit = 79,
                     rp_left = 80, rp_right = 81, rp_backspace = 82, rp_delete = 83, rp_speed = 84,
                     rp_speed2 = 85, rp_left_count = 86, rp_right_count = 87, rp_backspace_count = 88,
                     rp_delete_count = 89, tip_text = 90, tip_color = 91, next_tab = 92, next_enter = 93,
                     surface = 94, scroll = 95, momentum = 96, drag_scroll = 97, drag_canvas = 98,
                     drag_y = 99, content_changed = 100, scrollbar_height = 101, tween_type = 102,
                     render_min_width = 103, render_max_width = 104, render_min_height = 105,
                     render_max_height = 106, child_cache = 107, background_sprite = 108,
                     background_sprite_fill = 109;
}  // namespace slot

// The ten state slots, in the order the store walks them.
inline constexpr std::array<int, 10> state_slots = {43, 44, 45, 46, 47, 48, 49, 50, 51, 69};

// Element types (slot 34).
namespace type {
inline constexpr int tween_copy = -1, text = 1, textbox = 2, plain_text = 4, spinner = 5, arrow = 8,
                     multielement = 10, container = 11, canvas = 12, scrollbox = 13;
}

// Size modes of `width` and `height`.
inline constexpr double size_min = -10, size_max = -11, size_preferred = -12;
inline constexpr double unbounded = 65535;

// A document error or a lookup of an unknown property: the engine's fatal error. It is
// reported through Host::fatal first (the game shows the fatal dialog there and ends);
// the engine then throws this so the failing operation stops with no partial result.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// A request to create one of the windows' default fonts.
struct FontRequest {
    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int first = 32, last = 127;  // characters covered
};

// What the engine needs from its owner. Wired once; wle_init keeps it.
struct Host {
    // Shows the fatal error dialog (the game ends after it). May be empty (tests).
    std::function<void(const std::string& message)> fatal;
    // Text measuring; required for layouts that measure text.
    const rt::TextMetrics* metrics = nullptr;
    // Creates a font; empty means no font can be created (the first load then gives up).
    std::function<rt::FontId(const FontRequest&)> font_add;
    // Opens the on-screen keyboard window when a text box is focused with keyboard-on-focus on.
    std::function<void()> show_keyboard;
    // Releases a scroll list's off-screen surface when its element is destroyed.
    std::function<void(int surface)> surface_free;
    // Runs inside wle_init at the point where the service windows' globals are reset,
    // so their owner can reset its own state without the engine knowing it.
    std::function<void()> on_init;
    // Size of the current room (the game area): offsets are fractions of it, and a
    // document is laid out over it when it is loaded.
    double room_width = 1408;
    double room_height = 800;
    // Host name of the service's web site, written into @txt_tos.
    std::string web_host = "localhost";

    // The per-frame step and the drawing (may stay empty where a test needs neither):
    // the canvas scroll lists make their surfaces on and windows are drawn to,
    rt::Canvas* canvas = nullptr;
    // this frame's input (the focused text box empties its typed-character buffer),
    rt::Input* input = nullptr;
    // the clock the caret blinks by, the sprites a background may show,
    const rt::Clock* clock = nullptr;
    const rt::SpriteTable* sprites = nullptr;
    // the frame rate of the current room (tweens last seconds, the step counts frames),
    double room_speed = 30;
    // whether the on-screen keyboard window is open (the focused box then pulls the
    // windows down), and the runtime's debug mode (lists without a surface are crossed).
    std::function<bool()> keyboard_open;
    bool debug = false;
};

// One row of the element store: the 110 property slots plus bookkeeping that is not a
// property (whether the id is live, and which element's child list holds it). Slots
// are held densely as numbers, so the layout, the step and the drawing read one
// contiguous array; a slot that holds a text keeps the number the runtime's real()
// reads from it, and its text beside the array (an element has few: name, tag, text,
// tip). Read and write slots through wle_slot, wle_num and wle_put (wle_store.h).
struct ElementRow {
    std::array<double, slot_count> num{};
    std::bitset<slot_count> is_text;
    // The texts of name, tag-name, text and tip-text (held in place), and of any other
    // slot that holds a text (rare).
    std::array<std::string, 4> common_texts;
    std::vector<std::pair<int, std::string>> other_texts;
    bool alive = false;
    ElementId parent = none;
    // Layout bookkeeping (wle_layout.cpp): set by any write that changes a slot the
    // layout reads, by linking and by creation; the generation of the room size the
    // row was last laid out in; the marks of the layout that runs.
    bool layout_dirty = true;
    unsigned layout_generation = 0;
    uint8_t layout_marks = 0;
    // The mark of the scroll list pass that last stepped this row (wle_scroll.cpp).
    unsigned step_mark = 0;
};

// What a slot is to the layout: 1 it reads or writes it (a change lays the element out
// again), 2 `content-changed` (setting it does), 0 nothing.
inline constexpr std::array<uint8_t, slot_count> layout_slot_kind = [] {
    std::array<uint8_t, slot_count> k{};
    for (int s : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 32, 34, 36, 37, 38, 40, 41, 55, 56,
                  57, 58, 61, 62, 63, 64, 65, 66, 67, 72, 103, 104, 105, 106})
        k[static_cast<size_t>(s)] = 1;
    k[100] = 2;
    return k;
}();

// Tables of containers addressed by id; released ids are handed out again.
template <class T>
class Pool {
public:
    int create() {
        int id;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
            items_[static_cast<size_t>(id)].emplace();
        } else {
            id = static_cast<int>(items_.size());
            items_.emplace_back(std::in_place);
        }
        return id;
    }
    void destroy(int id) {
        if (!exists(id)) return;
        items_[static_cast<size_t>(id)].reset();
        free_.push_back(id);
    }
    bool exists(double id) const {
        return id >= 0 && id < static_cast<double>(items_.size()) &&
               items_[static_cast<size_t>(id)].has_value();
    }
    T* get(double id) { return exists(id) ? &*items_[static_cast<size_t>(id)] : nullptr; }
    const T* get(double id) const { return exists(id) ? &*items_[static_cast<size_t>(id)] : nullptr; }
    size_t live() const { return items_.size() - free_.size(); }

private:
    std::vector<std::optional<T>> items_;
    std::vector<int> free_;
};

using ChildList = std::vector<ElementId>;
using PropertyMap = std::map<int, rt::Value>;                 // slot number -> value
using StyleMap = std::unordered_map<std::string, int>;        // full style name -> property map id
using ConstantMap = std::unordered_map<std::string, rt::Value>;  // "@name" -> value

// A subtree cache: position 0 holds one more than the number of elements, positions
// 1..n the elements in pre-order; skip[i] is the position just after the subtree at i.
struct SubtreeCache {
    std::vector<ElementId> items;
    std::vector<int> skip;
};

// An event filter: true lets the event into the queue. Held through a shared handle,
// so a filter that replaces itself (wle_register_handler, wle_init) while it runs
// keeps its own closure alive until it returns.
using EventFilter = std::function<bool(ElementId, const std::string&)>;

// Everything wle_init rebuilds. The Host wiring lives beside it (Engine below) and is
// never moved or rebuilt, so a host hook may call wle_init while it runs.
struct EngineState {
    // Element store (Part of the store: wle_store.cpp).
    std::vector<ElementRow> __winel;
    std::vector<ElementId> __winstack;  // released ids, the last released on top
    int __wincounter = 0;               // raised by every creation; handed out when no id is free
    std::unordered_map<std::string, int> __hashmap;  // property name -> slot
    ElementId __focus_item = none;

    // Containers the slots refer to.
    Pool<ChildList> lists;
    Pool<PropertyMap> property_maps;
    Pool<StyleMap> style_maps;
    Pool<ConstantMap> constant_maps;

    // Document registries: document root -> its style map / constant map.
    std::unordered_map<ElementId, int> __stylemap;
    std::unordered_map<ElementId, int> __constantmap;

    // Global layout constants (a constant map id).
    int __constant_map = none;

    // Interface event queue: two queues of one length.
    std::deque<ElementId> __event_queue_el;
    std::deque<std::string> __event_queue_ev;
    std::shared_ptr<const EventFilter> __handler_remap;  // null: none

    // Fonts of the windows: title, text, small (-1 none yet); fonts may still be made.
    rt::FontId __f_title = -1, __f_text = -1, __f_small = -1;
    int __f_load = 1;

    int __xwindow_error_type = 1;
    int __tab_pressed = 0;
    int __kb_when_tb = 0;
    double __tween_factor = 1;
    double __zoom_focus_pos = 0;
    int __tb_simulate_back = 0;
    // Counts scroll list passes; each marks the rows it stepped with its own count.
    unsigned __step_mark = 0;
    // The text box that the Enter chain gave the focus in the current tick: it leaves
    // that tick's Enter alone, so one press moves the focus by one box.
    ElementId __enter_focus = none;

    // Subtree caches by id; ids only grow.
    int __wincache_counter = 0;
    std::unordered_map<int, SubtreeCache> __wincache;
    // Counts every release of a cache (and every wle_init): a walk that ran hooks
    // compares it to know whether the cache it walks may be gone.
    unsigned __wincache_epoch = 0;

    // The layout's work list, kept so a layout per frame allocates nothing; the room
    // size rows were last laid out in, and its generation (a new size lays out all).
    std::vector<ElementId> __layout_work;
    double __layout_room_w = -1, __layout_room_h = -1;
    unsigned __layout_generation = 1;

    // Ease table: 3000 samples of the "ease" timing curve.
    std::array<double, 3000> __bezier{};

    // Counts every wle_init (kept across it): code that ran a hook compares it to know
    // whether every table it held was replaced under it.
    unsigned __init_epoch = 0;
};

struct Engine : EngineState {
    Host host;
};

// Raises the engine's fatal error: the host's dialog, then FatalError.
[[noreturn]] void wle_fatal(Engine& e, const std::string& message);

}  // namespace wle
