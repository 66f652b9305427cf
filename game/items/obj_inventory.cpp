// game/items/obj_inventory.cpp
// The inventory drawer (see obj_inventory.h).
#include "game/items/obj_inventory.h"

#include "game/items/drawer_art.h"
#include "game/items/gui_press.h"
#include "game/items/item_actions.h"
#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/items/items_context.h"
#include "game/items/safe_ini_player.h"
#include "game/items/slot_draw.h"
#include "runtime/platform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace L = drawer_layout;

namespace {

// Section of the player store where a blast's key marks it as used and still waiting for its Land;
// use_selected refuses a second blast of that kind while the key exists.
constexpr std::string_view status_section = "status";
constexpr std::string_view not_available_text = "This function is not available yet";
constexpr double handle_depth = -1000;   // over the HUD and the world's GUI drawing

std::string slot_name(int s) { return std::to_string(s); }

bool is_blast(std::string_view key) { return key == "moonblast" || key == "marsblast"; }

rt::KindIndex drawer_kind(const rt::Game& g) { return g.kinds.find("obj_inventory"); }

} // namespace

ItemsContext* obj_inventory::items() const { return game ? find_items_context(*game) : nullptr; }

// Fills the copies for slots 1 to 100 from the store; index 0 stays unused so that the index
// equals the slot number. With no store bound the copies stay empty and zero, and the hand still
// starts with the breaking tool.
void obj_inventory::on_create() {
    depth = handle_depth;
    ItemsContext* ctx = items();
    if (ctx == nullptr || ctx->inventory.store == nullptr) return;
    const PlayerStore& store = *ctx->inventory.store;
    for (int s = 1; s < static_cast<int>(slot.size()); ++s) {
        slot[static_cast<size_t>(s)] = safe_ini_player_read_string(store, inventory_item_section, slot_name(s));
        amount[static_cast<size_t>(s)] = safe_ini_player_read_real(store, inventory_item_count_section, slot_name(s));
    }
}

// The result is dropped: the call has the owner of this frame's press worked out before the end
// step moves the handle, so it is judged by where the drawer stood when pressed.
void obj_inventory::on_begin_step() { gui_owns_press(*game); }

void obj_inventory::on_step() {
    const rt::Input& in = game->input;
    if (in.mouse_check_button_released(rt::MouseButton::left)) release_at(in.gui_mouse_x, in.gui_mouse_y);
}

// A press that begins in the grab area holds the handle until the button is released, so
// a fast drag that leaves the grab area in one frame keeps it.
void obj_inventory::on_end_step() {
    // The order matters here: the grab test uses the handle's position from before this frame's
    // move, then the handle follows the pointer, then it is clamped, and only then is the grid
    // placed below it. With the pointer at y = 40 the handle stops at 80 and the grid's top is at
    // 128.
    const rt::Input& in = game->input;
    const double px = in.gui_mouse_x, py = in.gui_mouse_y;
    const bool inside = px >= dragPosX - L::grab_half_w && px <= dragPosX + L::grab_half_w &&
                        py >= dragPosY - L::grab_half_h && py <= dragPosY + L::grab_half_h;
    if (in.mouse_check_button_pressed(rt::MouseButton::left)) grabbed_ = inside;
    if (!in.mouse_check_button(rt::MouseButton::left)) grabbed_ = false;
    const bool held = grabbed_ && in.mouse_check_button(rt::MouseButton::left);
    if (held) dragPosY = py;
    // Written on every frame, held or not, so the flag falls back to 0 on the frame of the
    // release.
    if (ItemsContext* ctx = items()) ctx->drag = held ? 1 : 0;
    dragPosY = std::clamp(dragPosY, dragPosYmin, dragPosYmax);
    posY = dragPosY + L::grid_below_handle;
}

void obj_inventory::on_alarm(int index) {
    if (index == 0) info = 0;
}

// The loop runs on after a hit so that the later slot wins on a shared border. With posX = 384, x
// = 448 lies in both columns 1 and 2, so in the top row slot 2 is returned, and at the corner of
// slots 1, 2, 9 and 10 it is 10.
int obj_inventory::cell_at(double x, double y) const {
    int hit = 0;
    for (int s = 1; s <= L::shown_slots; ++s) {
        const double cx = posX + L::cell * ((s - 1) % L::columns);
        const double cy = posY + L::cell * ((s - 1) / L::columns);
        if (x >= cx && x <= cx + L::cell && y >= cy && y <= cy + L::cell) hit = s;
    }
    return hit;
}

// The buttons are 64 high at a pitch of 96, so a gap of 32 between them returns 0. A point 200
// below posY falls in 192 to 256 and gives 3, while one 70 below gives 0.
int obj_inventory::button_at(double x, double y) const {
    if (x < posX + L::button_left || x > posX + L::button_right) return 0;
    for (int b = 0; b < 4; ++b) {
        const double top = posY + L::button_pitch * b;
        if (y >= top && y <= top + L::button_height) return b + 1;
    }
    return 0;
}

void obj_inventory::release_at(double x, double y) {
    ItemsContext* ctx = items();
    if (ctx == nullptr) return;
    // Cells end 512 to the right of posX and the buttons begin at 528, so a point cannot hit both.
    // The key is read from the store, and an empty cell therefore leaves the hand empty.
    if (const int s = cell_at(x, y); s != 0) {
        item = ctx->inventory.store ? safe_ini_player_read_string(*ctx->inventory.store, inventory_item_section,
                                                                  slot_name(s))
                                    : std::string();
        selection = s;
        info = 1;
        // Each click on a cell starts the 60 frames again, so the title of a newly chosen item
        // gets its full time.
        alarm[0] = L::title_frames;
        return;
    }
    switch (button_at(x, y)) {
    case 1: use_selected(); break;
    case 2:
    case 4: chat_add(*ctx, std::string(not_available_text)); break;
    case 3: delete_selected(); break;
    default: break;
    }
}

// Called only from release_at, which has already checked that the items context exists; another
// caller must do the same before the dereference.
void obj_inventory::use_selected() {
    ItemsContext& ctx = *items();
    if (!is_blast(item)) {
        on_use(ctx, rt::Value(item));
        return;
    }
    if (ctx.inventory.store == nullptr) return;
    PlayerStore& store = *ctx.inventory.store;
    // The mark is kept per blast key, so a waiting moonblast does not stop the use of a marsblast.
    if (store.orb_ini_player_exists(status_section, item)) {
        chat_add(ctx, "`2Use the blast now before using another one");
        return;
    }
    // A blast no longer held (the hand kept its key) is none to use.
    const double held = inventory_item_get(ctx.inventory, rt::Value(item));
    if (held < 1) return;
    const std::string blast = item;   // the set below may put the breaking tool in the hand
    chat_add(ctx, blast == "moonblast" ? "`2The next Land you create will be a moon"
                                       : "`2The next Land you create will be Mars");
    inventory_item_set(ctx.inventory, rt::Value(blast), held - 1);
    // Uses the copy made above: if the last blast was just taken, slot_cleared may have changed
    // `item`, and the mark would go under the wrong key.
    store.orb_ini_player_write(status_section, blast, rt::Value(1.0));
}

// The prompt starts at 0. Where the platform offers no dialogs, an empty answer goes through
// typed_count in the same way as typed text.
void obj_inventory::delete_selected() {
    ItemsContext& ctx = *items();
    const std::string answer = game->platform().dialogs
                                   ? game->platform().dialogs->get_string("How many do you want to delete", "0")
                                   : std::string();
    on_delete(ctx, rt::Value(item), rt::Value(typed_count(answer)));
}

// Slots outside 1 to 100 are ignored, because the arrays have no place for them.
void obj_inventory::slot_changed(int s, const std::string& key, double count) {
    if (s < 1 || s >= static_cast<int>(slot.size())) return;
    slot[static_cast<size_t>(s)] = key;
    amount[static_cast<size_t>(s)] = count;
}

void obj_inventory::slot_cleared(int s) {
    if (s < 1 || s >= static_cast<int>(slot.size())) return;
    // The hand never keeps an item that is no longer held: a placement, exchange, blast or
    // delete that takes the last one puts the breaking tool back.
    if (!item.empty() && inventory_keys_match(slot[static_cast<size_t>(s)], item)) select_break_tool();
    // Cleared only after the comparison above, which needs the slot's old key to tell whether it
    // was the item in the hand.
    slot[static_cast<size_t>(s)].clear();
    amount[static_cast<size_t>(s)] = 0;
}

void obj_inventory::select_break_tool() {
    selection = 1;
    item = std::string(key_break_tool);
}

void obj_inventory::on_draw_gui(rt::Canvas& c) {
    ItemsContext* ctx = items();
    if (ctx == nullptr) return;
    const DrawerSprites art = find_drawer_art(game->sprites);
    c.set_color(rt::c_white);
    // The panel picture reaches 32 pixels beyond the grid's top-left corner;
    // inventory_drawer_covers uses the same offset, so the two must change together.
    c.draw_sprite(art.spr_inventory, 0, posX - 32, posY - 32);
    // The button labels belong to the panel picture; the two buttons not available yet have none.
    c.set_font(SlotDrawAssets{}.fnt_default);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::middle);
    // The middle of the button column: 384 + (528 + 656) / 2 = 976.
    const double label_x = posX + (L::button_left + L::button_right) / 2;
    c.draw_text(label_x, posY + L::button_height / 2, "Use");
    c.draw_text(label_x, posY + 2 * L::button_pitch + L::button_height / 2, "Delete");
    c.set_halign(rt::HAlign::left);
    c.set_valign(rt::VAlign::top);

    if (ctx->inventory.store != nullptr) {
        // The grid is drawn from the store and not from the `slot` and `amount` copies, so it
        // shows the stored state at each frame.
        const PlayerStore& store = *ctx->inventory.store;
        std::string worn[body_slot_count];
        for (int b = 0; b < body_slot_count; ++b)
            worn[b] = safe_ini_player_read_string(store, wearing_section, body_slot_name(body_slots[b]));
        const SlotDrawAssets assets;
        double title_x = 0, title_y = 0;
        bool title = false;
        for (int s = 1; s <= L::shown_slots; ++s) {
            const std::string k = slot_name(s);
            // A slot without a stored count is skipped whole, so it gets neither the selection
            // frame nor the title, even when it is the selected one.
            if (!safe_ini_player_exists(store, inventory_item_count_section, k)) continue;
            // Slots fill rows of eight: slot 10 has column 1 and row 1, which puts it 64 right of
            // and 64 below the grid's corner.
            const double x = posX + L::cell * ((s - 1) % L::columns);
            const double y = posY + L::cell * ((s - 1) / L::columns);
            const std::string key = safe_ini_player_read_string(store, inventory_item_section, k);
            if (s == selection) {
                c.draw_sprite(art.spr_selection, 0, x, y);
                if (info == 1) {
                    title = true;
                    title_x = x + 32;
                    title_y = y - 16;
                }
            }
            on_item_draw(c, assets, x, y, key,
                         rt::Value(safe_ini_player_read_string(store, inventory_item_count_section, k)));
            // The test for an empty key keeps a blank cell from matching a body slot where nothing
            // is worn.
            if (!key.empty() && std::find(std::begin(worn), std::end(worn), key) != std::end(worn))
                c.draw_sprite(art.spr_checked, 0, x, y);
        }
        // The title goes over the whole grid, so the cells after the selected one never hide it.
        if (title && ctx->hooks.draw_text_cover) ctx->hooks.draw_text_cover(c, title_x, title_y, item_name(item));
    }
    // The colour is set again because the cells and the title hook draw in between. The handle
    // comes last, over the panel, and is drawn even when no store is bound.
    c.set_color(rt::c_white);
    c.draw_sprite(art.spr_drag, 1, dragPosX, dragPosY);
}

bool obj_inventory::get_own(std::string_view name, rt::Value& out) const {
    if (name == "item") out = rt::Value(item);
    else if (name == "selection") out = rt::Value(selection);
    else if (name == "info") out = rt::Value(info);
    else if (name == "dragPosX") out = rt::Value(dragPosX);
    else if (name == "dragPosY") out = rt::Value(dragPosY);
    else if (name == "dragPosYmin") out = rt::Value(dragPosYmin);
    else if (name == "dragPosYmax") out = rt::Value(dragPosYmax);
    else if (name == "posX") out = rt::Value(posX);
    else if (name == "posY") out = rt::Value(posY);
    else return false;
    return true;
}

// Fewer names can be written than read: the limits, dragPosX and the grid's position are refused.
// A written dragPosY is clamped and moves the grid at the next end step, and writing `selection`
// does not change `item`.
bool obj_inventory::set_own(std::string_view name, const rt::Value& v) {
    if (name == "item") item = v.to_string();
    else if (name == "selection") selection = static_cast<int>(v.to_number());
    else if (name == "info") info = static_cast<int>(v.to_number());
    else if (name == "dragPosY") dragPosY = v.to_number();
    else return false;
    return true;
}

rt::KindIndex register_obj_inventory(rt::Game& g) {
    register_item_icons(g.sprites);
    register_drawer_art(g.sprites);
    rt::KindInfo k;
    k.name = "obj_inventory";
    k.depth = handle_depth;
    k.make = [] { return std::make_unique<obj_inventory>(); };
    const rt::KindIndex kind = g.kinds.add(std::move(k));
    // The store's copies of the drawer's slots go to whichever drawer the room has.
    if (ItemsContext* ctx = find_items_context(g)) {
        rt::Game* game = &g;
        // The drawer is looked up at each call and not captured, since each room has its own or
        // none; without one the change is dropped, and the next drawer reads the store when it is
        // created.
        ctx->inventory.hooks.drawer_slot_set = [game](int s, const std::string& key, double count) {
            if (obj_inventory* d = inventory_drawer(*game)) d->slot_changed(s, key, count);
        };
        ctx->inventory.hooks.drawer_slot_clear = [game](int s) {
            if (obj_inventory* d = inventory_drawer(*game)) d->slot_cleared(s);
        };
    }
    return kind;
}

// Does nothing until the kind is registered, and skips room numbers that are not found. The
// position 0, 0 has no effect on the picture, which is drawn from the drawer's own GUI
// coordinates.
void place_inventory_drawer(rt::Game& g, std::initializer_list<int> rooms) {
    const rt::KindIndex kind = drawer_kind(g);
    if (kind == rt::kind_none) return;
    for (int room : rooms)
        if (rt::RoomInfo* r = g.rooms.get_mut(room)) r->instances.push_back({kind, 0, 0});
}

obj_inventory* inventory_drawer(const rt::Game& g) {
    return dynamic_cast<obj_inventory*>(g.instance_first(drawer_kind(g)));
}

std::string inventory_selected_item(const rt::Game& g) {
    const obj_inventory* d = inventory_drawer(g);
    return d ? d->item : std::string();
}

void inventory_select_break_tool(rt::Game& g) {
    if (obj_inventory* d = inventory_drawer(g)) d->select_break_tool();
}

bool inventory_drawer_covers(const rt::Game& g, double gui_x, double gui_y) {
    const obj_inventory* d = inventory_drawer(g);
    if (d == nullptr) return false;
    const double left = d->posX - 32, top = d->posY - 32;
    const bool on_panel =
        gui_x >= left && gui_x < left + drawer_panel_width && gui_y >= top && gui_y < top + drawer_panel_height;
    // The handle is tested apart from the panel because its grab area sticks out above it: it
    // spans dragPosY - 32 to dragPosY + 32, while the panel starts at dragPosY + 16.
    const bool on_handle = std::abs(gui_x - d->dragPosX) <= L::grab_half_w && std::abs(gui_y - d->dragPosY) <= L::grab_half_h;
    return on_panel || on_handle;
}

bool inventory_drawer_lowered(const rt::Game& g) {
    const obj_inventory* d = inventory_drawer(g);
    // The comparison is strict, so a handle at exactly 650 is not lowered, while its starting
    // place of 704 is.
    return d == nullptr || d->dragPosY > L::lowered_above;
}

} // namespace game
