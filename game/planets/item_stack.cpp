// game/planets/item_stack.cpp
// Item stacks and dropping (see item_stack.h).
#include "game/planets/item_stack.h"

#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"
#include "game/items/item_icons.h"
#include "game/items/items_context.h"
#include "game/planets/obj_world.h"
#include "game/planets/planet_context.h"
#include "game/planets/planet_lifecycle.h"
#include "game/planets/tile_store_keys.h"
#include "runtime/game.h"
#include "service/orb_others.h"
#include "service/orb_p2p.h"
#include "service/orb_stores.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Carries a dropped stack from `on_drop` to `pick_up`. The count lives in the game store, and a
// stack's `amount` is a copy read again every step, so the drop, the stack and the refund must all
// build the same entry key. `on_drop` writes the count and then sends the placement; `touch` sends
// the removal, and `item_stack_on_removal` decides, when that message comes back, whether
// `pick_up` runs. The world's `drops_in_flight` links a sent placement to its answer, so
// `item_stack_drop_answered` can undo a refused drop.
constexpr double stack_icon_size = 16;

// Whether a tile of the group stands on the cell whose top-left corner is (x, y).
bool cell_holds(rt::Game& g, rt::KindIndex group, double x, double y) {
    // The probe is a single point 16 pixels in from the corner, so a tile that merely shares an
    // edge with the cell does not count.
    return g.collision_point(x + 16, y + 16, group, false, nullptr) != nullptr;
}

obj_item_stack* stack_at(rt::Game& g, std::string_view kind, double x, double y) {
    obj_item_stack* found = nullptr;
    g.with(g.kinds.find(kind), [&](rt::Instance& i) {
        // Positions are compared exactly, with no tolerance, so the caller must pass grid-aligned
        // coordinates. The first match is kept.
        if (!found && i.x == x && i.y == y) found = dynamic_cast<obj_item_stack*>(&i);
    });
    return found;
}

} // namespace

const StackKind* stack_kind_for_item(std::string_view item) {
    // obj_block_qr has a row but is not droppable, so it gives null, as does the empty item of the
    // Mars Rock row. The pointer refers to the constant table and stays valid.
    for (const StackKind& s : stack_kinds)
        if (s.droppable && s.item == item) return &s;
    return nullptr;
}

std::string stack_entry_key(std::string_view planet_name, std::string_view kind, double x, double y) {
    return drop_key(planet_name, kind, x, y);
}

void obj_item_stack::on_create() {
    obj_tile::on_create();
    for (const StackKind& s : stack_kinds)
        if (tile && tile->name == s.kind) stack = &s;
    // With no matching row, or one without an item, `item` stays empty, and `touch` then never
    // claims the stack.
    item = stack ? std::string(stack->item) : std::string();
    float_ = 0;
    back = 0;
    timer = 3;
    claimed = false;
    stepped_off = false;
    // The Mars Rock stack starts without a count; its step takes one.
    if (stack && stack->item.empty()) return;
    // This needs `stack` to be chosen already, since the entry key depends on it. Reading comes
    // second, so a count just taken shows from the first frame.
    take_pending_amount();
    read_amount();
    // The planet is saved with the new stack; while its record is still being read (the
    // loader creating the tiles) a save would be refused, so the save timer takes it then.
    if (!stack || !stack->droppable) return;
    if (obj_world* w = world_find(*game)) {
        if (w->loaded && planet().session_requests == 0) planet_save(*game, w->planet_index);
        world_arm_save(*game, save_after_placement);
    }
}

void obj_item_stack::touch() {
    // `touch` runs every step, so `claimed` keeps a second removal from being sent while the first
    // is on its way. A stack without a code could not be named in the message.
    if (claimed || code.empty() || item.empty()) return;
    const rt::KindIndex player = game->kinds.find("obj_player");
    const bool on_it = player != rt::kind_none && game->instance_place(*this, x, y, player) != nullptr;
    // A stack appearing under the player (its own drop) waits until the player has left it.
    if (!on_it) stepped_off = true;
    if (!on_it) told_full = false;
    if (!on_it || !stepped_off) return;
    // A stack the inventory has no room for stays where it is, for this player or another.
    if (ItemsContext* items = find_items_context(*game); items && items->inventory.store) {
        // At least one item is asked for: a count of 0 is raised to 1, and with 1.0 as the first
        // argument `std::max` also gives 1 when the count is not a number.
        const ItemChange gift[] = {{item, std::max(1.0, amount.to_number())}};
        if (!inventory_has_room(items->inventory, gift)) {
            if (!told_full && items->inventory.hooks.inventory_full) items->inventory.hooks.inventory_full(item);
            told_full = true;
            return;
        }
    }
    // Nothing is added to the inventory yet; another player's claim may still come back first.
    claimed = true;
    service::orb_p2p_send(planet().orb, 2, service::p2p_target_session, {rt::Value(code)});
}

std::string obj_item_stack::entry_key() const {
    // The row's own entry name wins, then the tile's kind name. Droppable rows leave `entry`
    // empty, so their key uses the kind's name, the same one `on_drop` passes.
    const std::string_view entry = stack && !stack->entry.empty() ? stack->entry : tile ? tile->name : "";
    return stack_entry_key(planet().globals.planet_name, entry, x, y);
}

// A drop's count waits in `amount` until a stack without a count entry takes it.
void obj_item_stack::take_pending_amount() {
    PlanetContext& p = planet();
    if (p.globals.amount == 0) return;
    const std::string key = entry_key();
    // A stack made by `on_drop` stops here, because its entry was written before the tile was
    // announced. The pending amount then stays for another stack.
    if (service::orb_ini_game_exists(p.orb, drop_section, key) == 1) return;
    service::orb_ini_game_write(p.orb, drop_section, key, rt::Value(p.globals.amount));
    // Cleared after the write so that one stack takes the count; otherwise the next stack without
    // an entry would take it again.
    p.globals.amount = 0;
}

void obj_item_stack::pick_up() {
    PlanetContext& p = planet();
    const std::string key = entry_key();
    // The store is read afresh instead of using `amount`, which dates from the last step and may
    // miss items another drop has added since.
    const double n = service::orb_ini_game_exists(p.orb, drop_section, key) == 1
                         ? service::orb_ini_game_read(p.orb, drop_section, key).to_number()
                         : 0;
    ItemsContext* items = find_items_context(*game);
    if (items && items->inventory.store && std::isfinite(n) && n > 0) {
        const rt::Value item_key(item);
        inventory_item_add(items->inventory, item_key, n);
    }
    // A leftover entry would be added to the next drop on this cell: with 5 left behind, a drop of
    // 3 would make a stack of 8.
    service::orb_ini_game_delete(p.orb, drop_section, key);
    world_arm_save(*game, save_after_placement);
}

void obj_item_stack::read_amount() {
    PlanetContext& p = planet();
    const std::string key = entry_key();
    amount = service::orb_ini_game_exists(p.orb, drop_section, key) == 1
                 ? service::orb_ini_game_read(p.orb, drop_section, key)
                 : rt::Value("");
}

// The picture bobs by a pixel every 4 frames: 0, 1, 2, 1, 0, -1, -2, -1 over 32 frames.
void obj_item_stack::on_step() {
    // The direction is turned before the move, so `float_` reaches 2 or -2 and never goes past it.
    if (float_ >= 2) back = 1;
    if (float_ <= -2) back = 0;
    // From 3 the timer counts down for three frames, and the fourth finds 0 and moves the picture.
    if (timer == 0) {
        float_ += back == 0 ? 1 : -1;
        timer = 3;
    } else {
        --timer;
    }
    // The order matters: `touch` checks the inventory's room against `amount`, so the count has to
    // be taken and read first.
    take_pending_amount();
    read_amount();
    touch();
}

void obj_item_stack::on_draw(rt::Canvas& c) {
    if (!code.empty()) {
        PlanetContext& p = planet();
        if (code == p.globals.destroy || p.destroy_pending.contains(code)) {
            game->instance_destroy(id);
            return;
        }
    }
    if (stack && stack->picture.empty())   // the Wood block stack lies still
        c.draw_sprite(game->sprites.find("spr_wall_qrd"), 0, x, y);
    else
        c.draw_sprite_stretched_ext(item_icon_for(stack ? stack->picture : item, icon_inventory), 0, x + 8,
                                    y + 8 + float_, stack_icon_size, stack_icon_size, rt::c_white, 1);
    const std::string text = amount.to_string();
    c.set_font(0);
    c.set_halign(rt::HAlign::center);
    c.set_valign(rt::VAlign::top);
    // The count is drawn twice, black first and then white one pixel up and to the left, which
    // leaves the black as a shadow. The other order would cover the white text.
    c.set_color(rt::c_black);
    c.draw_text(x + 21, y + 11 + float_, text);
    c.set_color(rt::c_white);
    c.draw_text(x + 20, y + 10 + float_, text);
    c.set_halign(rt::HAlign::left);
}

bool obj_item_stack::get_own(std::string_view key, rt::Value& out) const {
    // These names are looked up as text, so the key is "float" although the member needs an
    // underscore to avoid the C++ keyword.
    if (key == "amount") out = amount;
    else if (key == "float") out = rt::Value(float_);
    else if (key == "item") out = rt::Value(item);
    else return obj_tile::get_own(key, out);
    return true;
}

bool item_stack_on_removal(rt::Game& g, int64_t sender, const std::vector<rt::Value>& args) {
    PlanetContext* p = find_planets(g);
    if (p == nullptr || args.empty()) return false;
    const std::string code = args[0].to_string();
    obj_item_stack* stack = nullptr;
    for (const StackKind& s : stack_kinds)
        g.with(g.kinds.find(s.kind), [&](rt::Instance& i) {
            auto* st = dynamic_cast<obj_item_stack*>(&i);
            if (!stack && st && st->code == code) stack = st;
        });
    if (stack == nullptr) return false;
    // The first removal of the code decides; the stack is gone before any later one.
    if (stack->claimed && sender == service::orb_self_playerid(p->orb)) stack->pick_up();
    // The stack's position is read before `instance_destroy`; the pointer must not be used after
    // it.
    world_note_change(g, stack->x, stack->y, sender);
    g.instance_destroy(stack->id);
    return true;
}

void item_stack_drop_answered(rt::Game& g, const TileKind& kind, double x, double y, bool placed) {
    obj_world* w = world_find(g);
    PlanetContext* p = find_planets(g);
    if (!w || !p) return;
    auto& drops = w->drops_in_flight;
    // The record is found by the same kind and cell that `on_drop` stored.
    const auto it = std::find_if(drops.begin(), drops.end(), [&](const obj_world::DropInFlight& d) {
        return d.kind == kind.name && d.x == x && d.y == y;
    });
    if (it == drops.end()) return;
    // Copied because `erase` invalidates the iterator, and the refund below still needs the kind,
    // cell and count.
    const obj_world::DropInFlight drop = *it;
    drops.erase(it);
    if (placed) return;
    // No client has the stack: the items go back, and the count they added leaves the entry.
    const std::string entry = stack_entry_key(p->globals.planet_name, drop.kind, drop.x, drop.y);
    // Only this drop's share is taken out: an entry of 12 after a drop of 5 goes back to 7, while
    // an entry of 5 comes to 0 and is deleted.
    const double left = service::orb_ini_game_exists(p->orb, drop_section, entry) == 1
                            ? service::orb_ini_game_read(p->orb, drop_section, entry).to_number() - drop.n
                            : 0;
    if (std::isfinite(left) && left > 0)
        service::orb_ini_game_write(p->orb, drop_section, entry, rt::Value(left));
    else
        service::orb_ini_game_delete(p->orb, drop_section, entry);
    ItemsContext* items = find_items_context(g);
    // The record names the stack kind, not the item, so the table is searched for the item to give
    // back.
    for (const StackKind& s : stack_kinds)
        if (s.kind == drop.kind && items && items->inventory.store) {
            const rt::Value item_key{std::string(s.item)};
            inventory_item_add(items->inventory, item_key, drop.n);
        }
}

void register_item_stacks(rt::Game& g) {
    // A new row in the table gets its class here, but a droppable one also needs a non-zero
    // `block_index`, or `on_drop` refuses it.
    for (const StackKind& s : stack_kinds) set_tile_class(g, s.kind, [] { return std::make_unique<obj_item_stack>(); });
}

void on_drop(rt::Game& g, ItemsContext& items, const rt::Value& key_value, const rt::Value& n_value) {
    const double n = n_value.to_number();
    // Written as `!(n > 0)` so that a value that is not a number is refused too; `n <= 0` would
    // let it through. Infinity equals its own floor and needs its own test, while 2.5 fails
    // against 2.
    if (!(n > 0) || !std::isfinite(n) || n != std::floor(n)) {
        chat_add(items, "You can not drop 0 items");
        return;
    }
    const double held = inventory_item_get(items.inventory, key_value);
    if (n > held) {
        chat_add(items, "You can not drop less than you have");
        return;
    }
    const std::string key = key_value.to_string();
    const StackKind* stack = stack_kind_for_item(key);
    if (stack == nullptr) {
        chat_add(items, "You can not drop this");
        return;
    }
    PlanetContext* p = find_planets(g);
    const rt::Instance* player = g.instance_first(g.kinds.find("obj_player"));
    const int tile_number = block_index(stack->kind);
    if (p == nullptr || world_find(g) == nullptr || player == nullptr || tile_number == 0 || p->globals.access != 1) {
        chat_add(items, "You can not drop here");
        return;
    }
    // This one aligned cell serves the stack search, the entry key, the record and the message,
    // which must all agree.
    const double cx = align_grid(player->x), cy = align_grid(player->y);
    // A stack of the same kind on the cell takes the items; any other wall or a block there
    // would keep the new stack from standing (one wall per cell, none under a block).
    const bool join = stack_at(g, stack->kind, cx, cy) != nullptr;
    if (!join && (cell_holds(g, p->kinds.par_wall, cx, cy) || cell_holds(g, p->kinds.par_block, cx, cy))) {
        chat_add(items, "You can not drop here");
        return;
    }
    const std::string entry = stack_entry_key(p->globals.planet_name, stack->kind, cx, cy);
    const double before = service::orb_ini_game_exists(p->orb, drop_section, entry) == 1
                              ? service::orb_ini_game_read(p->orb, drop_section, entry).to_number()
                              : 0;
    // Written before the placement is sent, so the new stack finds its entry when it is created.
    // With 7 already there, a drop of 5 writes 12.
    service::orb_ini_game_write(p->orb, drop_section, entry, rt::Value(before + n));
    // When joining, the tile already stands, so no message is needed; the stack reads the larger
    // count in its next step.
    if (!join) {
        // Recorded before sending, so the answer always has a record to match.
        world_find(g)->drops_in_flight.push_back({std::string(stack->kind), cx, cy, n});
        service::orb_p2p_send(p->orb, 1, service::p2p_target_session,
                              {rt::Value(rt::format_number(cx)), rt::Value(rt::format_number(cy)),
                               rt::Value(static_cast<double>(tile_number))});
    }
    // The items leave the inventory at once, not when the answer comes; otherwise they could be
    // dropped again in the meantime.
    inventory_item_set(items.inventory, key_value, held - n);
    world_arm_save(g, save_after_placement);
}

} // namespace game
