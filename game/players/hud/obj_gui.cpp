// game/players/hud/obj_gui.cpp
#include "game/players/hud/obj_gui.h"

#include "game/planets/obj_background.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/core/game_context.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/core/safe_ini_player.h"
#include "game/players/core/tamper_checks.h"
#include "runtime/game.h"
#include "runtime/platform.h"

#include <algorithm>

namespace game {

namespace {

// The HUD's buttons on the screen: what a press hits and what the world below does not get.
struct HudButton {
    // Top left corner and size, in GUI layer coordinates.
    double x, y, w, h;
};
// on_draw_gui draws the sprites at these same corners with its own literals, so a button moved
// here must be moved there as well.
constexpr HudButton options_button{32, 32, 96, 96}, chat_button{1248, 32, 96, 96}, zoom_in_button{1280, 160, 64, 64},
                    zoom_out_button{1280, 256, 64, 64};
// hud_covers walks this list. A button left out of it would still act, but its presses would reach
// the world too.
constexpr HudButton hud_buttons[] = {options_button, chat_button, zoom_in_button, zoom_out_button};

bool mouse_on(const rt::Input& in, const HudButton& b) {
    return in.gui_mouse_x >= b.x && in.gui_mouse_x <= b.x + b.w && in.gui_mouse_y >= b.y && in.gui_mouse_y <= b.y + b.h;
}
// For actions that happen once per press. The zoom buttons use held_in instead, which repeats on
// each step while the button stays down.
bool pressed_in(const rt::Input& in, const HudButton& b) {
    return in.mouse_check_button_pressed(rt::MouseButton::left) && mouse_on(in, b);
}
bool held_in(const rt::Input& in, const HudButton& b) { return in.mouse_check_button(rt::MouseButton::left) && mouse_on(in, b); }

// Null both when the kind is not registered and when no chat stands in the room, so callers test
// the result.
rt::Instance* chat_panel(const rt::Game& g) {
    const rt::KindIndex k = g.kinds.find("obj_chat");
    return k == rt::kind_none ? nullptr : g.instance_first(k);
}

// The left and top edges count, the right and bottom ones do not: with left 32 and width 96, x 32
// is inside and 128 is outside.
bool inside(double x, double y, double left, double top, double w, double h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

// Whether (x, y) is on the sprite as drawn with its origin at (at_x, at_y).
bool on_sprite(const rt::Game& g, std::string_view sprite, double at_x, double at_y, double x, double y) {
    // Tests the sprite's full rectangle at scale 1, transparent pixels included. A sprite without
    // info covers nothing.
    const rt::SpriteInfo* s = g.sprites.get(g.sprites.find(sprite));
    return s && inside(x, y, at_x - s->xorigin, at_y - s->yorigin, s->width, s->height);
}

const rt::Instance* first_of(const rt::Game& g, std::string_view kind) {
    const rt::KindIndex k = g.kinds.find(kind);
    return k == rt::kind_none ? nullptr : g.instance_first(k);
}

} // namespace

bool hud_covers(const rt::Game& g, double x, double y) {
    // Without a HUD, or outside the play room, nothing is covered, not even by an open dialog.
    const auto* gui = dynamic_cast<const obj_gui*>(first_of(g, "obj_gui"));
    if (!gui || !gui->in_play_room()) return false;
    for (const HudButton& b : hud_buttons)
        if (inside(x, y, b.x, b.y, b.w, b.h)) return true;
    for (const auto& k : obj_gui::keys)
        if (inside(x, y, k.x, k.y, obj_gui::key_size, obj_gui::key_size)) return true;
    if (const rt::Instance* chat = first_of(g, "obj_chat")) {
        // p is the panel's position, 304 above the drag handle, and typing lifts the panel by 32
        // but not the input field. With dragPosY 704 while typing, the panel is tested at y 368
        // and the field at 656.
        const double p = chat->get("dragPosY").to_number() - 304, a = chat->get("typing").to_number() == 1 ? 32 : 0;
        if (on_sprite(g, "spr_chat", 208, p - a, x, y) || on_sprite(g, "spr_chat_input", 240, p + 256, x, y) ||
            on_sprite(g, "spr_chat_drag", chat->get("dragPosX").to_number(), chat->get("dragPosY").to_number(), x, y))
            return true;
    }
    // The dialog's position is read by name, which obj_options::get_own answers.
    if (const rt::Instance* o = first_of(g, "obj_options"))
        if (on_sprite(g, "spr_options_dialog", o->get("posX").to_number(), o->get("posY").to_number(), x, y)) return true;
    if (first_of(g, "obj_trade"))
        if (on_sprite(g, "spr_trade_panel", 16, 384, x, y) || on_sprite(g, "spr_trade_panel", 1072, 384, x, y)) return true;
    return false;
}

bool obj_gui::in_play_room() const { return game->room() == context(*game).rm_play; }

void obj_gui::on_create() {
    GameContext& c = context(*game);
    OrbPlayerStore store(c.orb);
    // The copy holds the stored text in Base64, so a count of 5 is kept as NQ==.
    gems = rt::base64_encode(safe_ini_player_read_string(store, "status", "gems"));
    rt::Input& in = game->input;
    // The ids are kept so that on_destroy can delete the keys; 0 marks an empty slot.
    for (int i = 0; i < 4; ++i) vkeys_[i] = in.virtual_key_add(keys[i].x, keys[i].y, key_size, key_size, keys[i].key);
    in.keyboard_set_map(rt::vk::left, 'A');
    in.keyboard_set_map(rt::vk::right, 'D');
    in.keyboard_set_map(rt::vk::up, 'W');
    in.keyboard_set_map(rt::vk::anykey, rt::vk::space);
    // Drawn first, so the tiles stand on the shadows it draws.
    depth = 1000000;
}

// Also called from on_room_end. Clearing each id makes a second call harmless, as no key is
// deleted twice.
void obj_gui::on_destroy() {
    for (int& id : vkeys_) {
        if (id != 0) game->input.virtual_key_delete(id);
        id = 0;
    }
}

void obj_gui::on_room_end() { on_destroy(); }

bool obj_gui::get_own(std::string_view key, rt::Value& out) const {
    if (key != "gems") return false;
    out = rt::Value(gems);
    return true;
}

bool obj_gui::set_own(std::string_view key, const rt::Value& v) {
    if (key != "gems") return false;
    // Stored as given, without encoding: the caller passes Base64 text, the same form that get_own
    // returns.
    gems = v.to_string();
    return true;
}

void obj_gui::on_step() {
    // Comes before the room test, so the check runs in whatever room the HUD stands.
    tamper_check_gems(context(*game), gems);
    if (!in_play_room()) return;
    GameContext& c = context(*game);
    const rt::Input& in = game->input;
    // The order of the choices is their number in the answer: 1 leaves, 2 respawns, 3 cancels.
    // "planet" is the name that comes back with it.
    if (pressed_in(in, options_button))
        show_options(*game, "planet", c.globals.planet_name, "Leave", "Respawn", "Cancel");
    // Only sets the chat's alarm 0; the chat's own alarm code does the rest. Without a chat the
    // press does nothing.
    if (pressed_in(in, chat_button))
        if (rt::Instance* chat = chat_panel(*game)) chat->alarm[0] = 1;
    // Moves the target by 20 to 10 on each held step, which keeps the starting 2 to 1 ratio of 800
    // by 400. The view itself follows below.
    if (held_in(in, zoom_in_button) && target_zoom_w > zoom_min_w) {
        target_zoom_w -= 20;
        target_zoom_h -= 10;
    }
    if (held_in(in, zoom_out_button) && target_zoom_w < zoom_max_w) {
        target_zoom_w += 20;
        target_zoom_h += 10;
    }
    // The view closes a fifth of the remaining distance per step: from 800 towards 780 it goes to
    // 796, then 792.8. The height is taken from the new width, so it has to come second.
    rt::View& v = game->views[0];
    v.w += (target_zoom_w - v.w) * 0.2;
    v.h = square_view_height(*game, v.w);
}

// On a 1408 by 800 GUI a view 704 wide gets a height of 400. The lower bound of 1 keeps a zero GUI
// width from dividing by zero.
double square_view_height(const rt::Game& g, double view_w) {
    // The zoom steps set the view's width; its height follows the window's shape, so a
    // room pixel is as tall as it is wide on the screen at every step.
    return view_w * g.gui_height / std::max(1, g.gui_width);
}

void obj_gui::on_draw(rt::Canvas& c) {
    // Shadows under every block tile but the buzzsaw, and under every decoration tile.
    const rt::KindIndex buzzsaw = game->kinds.find("obj_block_wo");
    // Only the tiles in view cast a visible shadow.
    const rt::View& v = game->views[0];
    // With the view disabled, the visible area is the canvas from (0, 0).
    const double left = v.enabled ? v.x : 0, top = v.enabled ? v.y : 0;
    const double right = left + (v.enabled ? v.w : c.width()), bottom = top + (v.enabled ? v.h : c.height());
    // The sky is drawn after the shadows (its depth is lower) and hides those under it.
    const auto* sky = dynamic_cast<const obj_background*>(game->instance_first(game->kinds.find("obj_background")));
    // Lower depths are drawn later, so a sky at this depth or above does not count as hiding the
    // shadows.
    if (sky && sky->depth >= depth) sky = nullptr;
    if (sky && sky->covers(left, top, right, bottom)) return;   // the whole view: no shadow is seen
    auto shadow = [&](rt::Instance& t) {
        if (t.kind == buzzsaw || t.sprite_index < 0) return;
        const rt::SpriteInfo* s = game->sprites.get(t.sprite_index);
        if (!s) return;
        const double x = t.x + 4, y = t.y + 4;
        // A negative scale swaps the two edges, hence the min and max below. At t.x 100, with
        // width 32, origin 16 and scale -1, ax is 120 and bx is 88.
        const double ax = x - s->xorigin * t.image_xscale, bx = x + (s->width - s->xorigin) * t.image_xscale;
        const double ay = y - s->yorigin * t.image_yscale, by = y + (s->height - s->yorigin) * t.image_yscale;
        // The part of the shadow in view.
        const double x1 = std::max(std::min(ax, bx), left), x2 = std::min(std::max(ax, bx), right);
        const double y1 = std::max(std::min(ay, by), top), y2 = std::min(std::max(ay, by), bottom);
        if (x1 >= x2 || y1 >= y2) return;
        // Only the clipped part is asked about, so a tile that sticks out of the view is still
        // skipped when the sky hides what is visible of it.
        if (sky && sky->covers(x1, y1, x2, y2)) return;
        c.draw_sprite_ext(t.sprite_index, 0, x, y, t.image_xscale, t.image_yscale, 0, rt::c_black, 0.5);
    };
    for (const char* group : {"par_block", "par_deco"}) {
        const rt::KindIndex k = game->kinds.find(group);
        if (k != rt::kind_none) game->with(k, shadow);
    }
}

void obj_gui::on_draw_gui(rt::Canvas& c) {
    if (!in_play_room()) return;
    GameContext& ctx = context(*game);
    const rt::SpriteTable& s = game->sprites;
    // The corners repeat the first three entries of obj_gui::keys.
    c.draw_sprite(s.find("spr_key_left"), 0, 32, 640);
    c.draw_sprite(s.find("spr_key_right"), 0, 192, 640);
    c.draw_sprite(s.find("spr_key_up"), 0, 1248, 640);
    const rt::Instance* chat = chat_panel(*game);
    const bool typing = chat && chat->get("typing").to_number() == 1;
    c.draw_sprite(s.find("spr_chat_button"), typing ? 1 : 0, 1248, 32);
    c.draw_sprite(s.find("spr_options_button"), 0, 32, 32);
    c.draw_sprite(s.find("spr_gem"), 0, 48, 188);
    OrbPlayerStore store(ctx.orb);
    // Read from the store at every draw, not from the Base64 copy, so a changed count shows at
    // once.
    const std::string count = safe_ini_player_read_string(store, "status", "gems");
    c.set_font(fnt_big);
    c.set_color(rt::c_black);
    // Four black copies, each one pixel off, make the outline; the white text has to come last to
    // lie on top.
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        c.draw_text(80 + dx, 240 + dy, count);
    c.set_color(rt::c_white);
    c.draw_text(80, 240, count);
    c.draw_sprite(s.find("spr_zoom_in"), 0, 1280, 160);
    c.draw_sprite(s.find("spr_zoom_out"), 0, 1280, 256);
}

void register_obj_gui(rt::Game& g) {
    // The test makes a repeated call do nothing.
    if (g.kinds.find("obj_gui") == rt::kind_none) g.kinds.add<obj_gui>("obj_gui");
}

} // namespace game
