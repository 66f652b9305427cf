// game/items/gui_press.cpp
#include "game/items/gui_press.h"

#include "game/items/items_context.h"
#include "game/items/obj_inventory.h"

namespace game {

bool gui_covers(const rt::Game& g, double gui_x, double gui_y) {
    if (inventory_drawer_covers(g, gui_x, gui_y)) return true;
    const ItemsContext* ctx = find_items_context(g);
    return ctx && ctx->hooks.hud_covers && ctx->hooks.hud_covers(gui_x, gui_y);
}

bool gui_owns_press(const rt::Game& g) {
    ItemsContext* ctx = find_items_context(g);
    if (!ctx) return false;
    GuiPress& p = ctx->gui_press;
    // Later calls in a frame reuse the first answer, so a drawer that opens or closes mid-frame
    // cannot change who owns the press.
    if (p.frame == g.frame_count()) return p.owned;
    p.frame = g.frame_count();
    const rt::Input& in = g.input;
    // Coverage is tested on the press frame alone; held and release frames keep that answer, and
    // the first call with the button idle clears it.
    if (in.mouse_check_button_pressed(rt::MouseButton::left)) p.owned = gui_covers(g, in.gui_mouse_x, in.gui_mouse_y);
    else if (!in.mouse_check_button(rt::MouseButton::left) && !in.mouse_check_button_released(rt::MouseButton::left))
        p.owned = false;
    return p.owned;
}

} // namespace game
