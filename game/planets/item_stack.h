// game/planets/item_stack.h
// Item stacks on the ground and `on_drop`. A stack is a wall-layer tile holding a count
// of one block item, drawn as the item's icon bobbing above the ground with the count
// beside it. A new stack whose count entry is missing takes the pending drop amount (the
// global `amount`) when it is not 0, and clears it. Its count lives in the game store, section
// "drop", key planet name + stack kind + x + y, so every client of the planet shows it;
// the tile itself is stored in the planet record like any wall.
//
// A drop writes (adds to) that entry, then announces the stack with a placement message
// (kind 1, the stack kind's tile number), so every client, the dropper included, creates
// the tile when the message comes back, as it does for a placed block.
//
// Pick-up: the local player touching a stack claims it with a removal message (kind 2,
// the stack's tile code) to everyone on the planet, itself included. The service relays
// the messages of a planet in one order to all of its clients, so the first removal of
// a code that comes back decides: if it is this client's own claim, this client adds the
// entry's count to the inventory and deletes the entry; any other client only removes
// the stack. Two players touching a stack in the same frame thus get its count once.
// A stack that appears under the local player (its own drop) is picked up only once the
// player has left it and comes back.
//
// A drop's placement message can be refused when it comes back (another player's tile
// took the cell first): then no client has the stack, and the dropper takes its items
// back and its count out of the entry.
#pragma once

#include "game/planets/obj_tile.h"
#include "runtime/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ItemsContext;

// The stack kinds and the block item each holds. The four droppable ones ask for a save
// when they appear; the Wood block stack lies still and keeps its count under
// "obj_wall_qrd"; the Mars Rock stack only shows a count (nothing picks it up).
struct StackKind {
    std::string_view kind;          // obj_wall_qwd ...
    std::string_view item;          // obj_block_qw ...; "" for none: no pick-up
    std::string_view picture = {};  // the key whose icon bobs at half size; "" for the still `spr_wall_qrd`
    std::string_view entry = {};    // the count entry's name; "" is the kind's name
    bool droppable = true;          // a drop of the item makes it; it asks for a save at creation
};
inline constexpr StackKind stack_kinds[] = {
    {"obj_wall_qwd", "obj_block_qw", "obj_block_qw"},
    {"obj_wall_qed", "obj_block_qe", "obj_block_qe"},
    {"obj_wall_qtd", "obj_block_qt", "obj_block_qt"},
    {"obj_wall_qyd", "obj_block_qy", "obj_block_qy"},
    {"obj_wall_qrdd", "obj_block_qr", "", "obj_wall_qrd", false},
    {"obj_wall_mud", "", "obj_block_mu", "", false},
};
inline constexpr std::string_view drop_section = "drop";

// The droppable stack kind that holds an item, or null for an item no drop makes.
const StackKind* stack_kind_for_item(std::string_view item);
// The game-store key of a stack's count.
std::string stack_entry_key(std::string_view planet_name, std::string_view kind, double x, double y);

class obj_item_stack final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;

    const StackKind* stack = nullptr;   // its row of stack_kinds
    std::string item;    // the block item the stack holds
    rt::Value amount = rt::Value("");   // the count as last read ("" while the entry is missing)
    double float_ = 0;   // vertical offset of the picture and count, -2 to 2
    int back = 0;        // 1 while float_ decreases
    int timer = 3;       // frames to the next change of float_
    bool claimed = false;   // this client's removal message is on its way
    bool stepped_off = false;   // the local player has been off the stack since it appeared
    bool told_full = false;   // the player on it was told there is no room; again after stepping off

    // Adds the entry's count to the inventory and deletes the entry (the claim won).
    void pick_up();

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    std::string entry_key() const;
    void take_pending_amount();
    void read_amount();
    void touch();
};

// A removal message (kind 2) for a stack's tile code: the first one decides the pick-up
// (see above) and removes the stack at once. False when no stack of this client carries
// the code. Other tiles with the code (a chest on the cell) are the removal's to take.
bool item_stack_on_removal(rt::Game& g, int64_t sender, const std::vector<rt::Value>& args);

// This client's own placement message came back for `kind` at (x, y), placed or refused:
// a drop waiting for it is settled (see above). Nothing for any other placement.
void item_stack_drop_answered(rt::Game& g, const TileKind& kind, double x, double y, bool placed);

// Binds the stack kinds to obj_item_stack (after the tile kinds are registered).
void register_item_stacks(rt::Game& g);

// Drops n of the key at the local player's cell. Refused with a chat line: n not a whole
// number above 0, n above the held count, an item no stack holds, no planet or no local
// player, no right to build here, or a cell whose wall layer holds something else.
void on_drop(rt::Game& g, ItemsContext& items, const rt::Value& key, const rt::Value& n);

} // namespace game
