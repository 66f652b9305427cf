// game/items/obj_fuse_room.cpp
// The fuse stations' objects (see obj_fuse_room.h).
#include "game/items/obj_fuse_room.h"

#include "game/items/canvas_text.h"
#include "game/items/fuse_recipes.h"
#include "game/items/fuse_station.h"
#include "game/items/item_actions.h"
#include "game/items/item_fonts.h"
#include "game/items/item_rooms_art.h"
#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"
#include "game/items/slot_draw.h"

namespace game {

namespace {

// Indexed by station minus one, so station 2 uses obj_button_fuse2 and obj_handle2. Registration
// and placement both read these names, which keeps them in step.
const char* const button_kinds[] = {"obj_button_fuse", "obj_button_fuse2", "obj_button_fuse3"};
const char* const handle_kinds[] = {"obj_handle", "obj_handle2", "obj_handle3"};

// Slots and buttons stand in the room, but the drawer lies on the GUI layer over it, so this test
// uses the pointer's GUI position. Without a drawer the press counts as the station's.
bool press_is_ours(const rt::Game& g) {
    return !inventory_drawer_covers(g, g.input.gui_mouse_x, g.input.gui_mouse_y);
}

// The result of station s's pair: "" when a slot is missing or the pair is no recipe.
std::string station_result(const rt::Game& g, int s) {
    // Stations own consecutive slot numbers: 1 and 2, then 3 and 4, then 5 and 6.
    const obj_fuse_slot* a = fuse_slot(g, 2 * s - 1);
    const obj_fuse_slot* b = fuse_slot(g, 2 * s);
    return a && b ? on_fuse(a->item, b->item) : std::string();
}

const rt::Value no_count{std::string()};

} // namespace

std::string fuse_slot_kind(int n) { return "obj_slot_" + std::to_string(n); }

// Looks the slot up by kind name on each call and keeps no pointer, so a room change leaves no
// stale one behind.
obj_fuse_slot* fuse_slot(const rt::Game& g, int n) {
    return dynamic_cast<obj_fuse_slot*>(g.instance_first(g.kinds.find(fuse_slot_kind(n))));
}

// --- slots ---

void obj_fuse_slot::on_create() {
    sprite_index = game->sprites.find("spr_fuse_slot");
    image_speed = 0;
    item.clear();
}

// Both slots draw their well beneath the icon, so an empty first slot shows where to press.
void obj_fuse_slot::on_draw(rt::Canvas& c) {
    draw_self(c);
    on_fuse_draw(c, SlotDrawAssets{}, x + 2, y + 2, item, no_count);
}

void obj_fuse_slot::on_mouse_pressed(rt::MouseButton b) {
    if (b != rt::MouseButton::left || !press_is_ours(*game)) return;
    // Without an items context the slot keeps what it had.
    if (ItemsContext* ctx = find_items_context(*game)) item = on_slot_select(*ctx);
}

bool obj_fuse_slot::get_own(std::string_view name, rt::Value& out) const {
    if (name != "item") return false;
    out = rt::Value(item);
    return true;
}

bool obj_fuse_slot::set_own(std::string_view name, const rt::Value& v) {
    if (name != "item") return false;
    item = v.to_string();
    return true;
}

// --- previews ---

void obj_fuse_handle::on_create() {
    sprite_index = game->sprites.find("spr_fuse_handle");
    image_speed = 0;
}

// The result is worked out again at each draw and not stored, so a change to either slot shows
// without any notification.
void obj_fuse_handle::on_draw(rt::Canvas& c) {
    draw_self(c);
    on_fuse_draw(c, SlotDrawAssets{}, x + 2, y + 2, station_result(*game, station), no_count);
}

// --- buttons ---

void obj_fuse_button::on_create() {
    sprite_index = game->sprites.find("spr_button_fuse");
    // Stops the animation, since on_step picks frame 0 or 1 itself.
    image_speed = 0;
    hint = std::string(fuse_button_hint);
    for (int n : {2 * station - 1, 2 * station})
        if (obj_fuse_slot* s = fuse_slot(*game, n)) s->item.clear();
}

void obj_fuse_button::on_step() {
    image_index = mask_contains(game->input.mouse_x, game->input.mouse_y) ? 1 : 0;
}

void obj_fuse_button::on_mouse_pressed(rt::MouseButton b) {
    if (b == rt::MouseButton::left && press_is_ours(*game)) fuse();
}

// Needs the items context and both slots; if one is missing it returns false before fuse_station
// is called.
bool obj_fuse_button::fuse() {
    ItemsContext* ctx = find_items_context(*game);
    obj_fuse_slot* a = fuse_slot(*game, 2 * station - 1);
    obj_fuse_slot* b = fuse_slot(*game, 2 * station);
    return ctx && a && b && fuse_station(*ctx, a->item, b->item);
}

void obj_fuse_button::on_draw(rt::Canvas& c) {
    draw_self(c);
    // The hint is centred on x + 100 and y + 18, as (44 - 6) / 2 - 1 = 18, a little above the
    // middle of the button's height.
    draw_text_styled(c, x + fuse_button_w / 2.0, y + (fuse_button_h - 6) / 2.0 - 1, hint, item_fonts::big,
                     rt::c_white, rt::HAlign::center, rt::VAlign::middle);
}

bool obj_fuse_button::get_own(std::string_view name, rt::Value& out) const {
    if (name != "hint") return false;
    out = rt::Value(hint);
    return true;
}

// --- registration ---

void register_fuse_room(rt::Game& g) {
    // The first slot's kind stands for all twelve, which are added together below, so a second
    // call returns before adding duplicates.
    if (g.kinds.find("obj_slot_1") != rt::kind_none) return;
    register_fuse_room_art(g.sprites);
    for (int n = 1; n <= 6; ++n) {
        rt::KindInfo k;
        k.name = fuse_slot_kind(n);
        // The number is captured by value because the factory runs after the loop variable is
        // gone.
        k.make = [n] { return std::make_unique<obj_fuse_slot>(n); };
        g.kinds.add(std::move(k));
    }
    for (int s = 1; s <= 3; ++s) {
        rt::KindInfo button;
        button.name = button_kinds[s - 1];
        button.make = [s] { return std::make_unique<obj_fuse_button>(s); };
        g.kinds.add(std::move(button));
        rt::KindInfo handle;
        handle.name = handle_kinds[s - 1];
        handle.make = [s] { return std::make_unique<obj_fuse_handle>(s); };
        g.kinds.add(std::move(handle));
    }
}

// The kinds must be registered first, since the placements hold the indices found here by name.
std::vector<rt::RoomInfo::Placement> fuse_room_instances(const rt::Game& g) {
    namespace L = fuse_layout;
    std::vector<rt::RoomInfo::Placement> out;
    for (int s = 1; s <= 3; ++s) {
        // Stations stand at y = 136, 332 and 528. The slots are at x = 24 and 124 and the preview
        // at 252; the second slot's 92 pixels end at 216, which leaves exactly the 36 pixels of
        // the equals sign.
        const double y = L::top + L::pitch * (s - 1);
        out.push_back({g.kinds.find(fuse_slot_kind(2 * s - 1)), L::left, y});
        out.push_back({g.kinds.find(fuse_slot_kind(2 * s)), L::left + L::second_dx, y});
        out.push_back({g.kinds.find(handle_kinds[s - 1]), L::left + L::handle_dx, y});
        // After its slots, so that its creation empties them.
        out.push_back({g.kinds.find(button_kinds[s - 1]), L::left + L::button_dx, y + L::button_dy});
    }
    return out;
}

} // namespace game
