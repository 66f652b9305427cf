// game/planets/tile_chest.h
// The tiles that show an item from the game store, keyed by slot and position
// (slot_cell_key):
//   obj_block_wz (Display Block): "itembox" holds the item shown. A player with access
//     working on it (any item held, the tools included) sets it to the held item; a
//     completed break deletes the entry before its removal message.
//   obj_wall_c0 (Chest): "chest" holds its item and "chestamount" its count. While the
//     chest is empty (count 0 or missing), a hold in reach by anyone, access or not, sets
//     the item to the held one; a covered chest takes no hold at all. A completed break
//     deletes both entries before its removal message. Nothing here writes the count.
// Each client keeps the item it read at creation or last set itself (`image`) and shows
// it while its mirror holds the entry; another client's change shows after a new entry.
#pragma once

#include "game/planets/obj_tile.h"
#include "runtime/value.h"

#include <string>

namespace game {

class obj_display_block final : public obj_tile {
public:
    void on_create() override;
    void on_draw(rt::Canvas& c) override;
    void on_hold(HoldStage stage, const TileHold& h) override;

    std::string image;   // the item key shown

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;
};

class obj_chest final : public obj_tile {
public:
    void on_create() override;
    void on_step() override;
    void on_draw(rt::Canvas& c) override;
    void on_hold(HoldStage stage, const TileHold& h) override;

    std::string image;                 // the chest's item key
    rt::Value amount = rt::Value(0.0);   // the count as last read ("" while the entry is missing)
    bool empty() const;

protected:
    bool get_own(std::string_view key, rt::Value& out) const override;

private:
    void read_amount();
};

// The entry key of the tile in the current planet's slot; "" while the slot is unknown.
std::string tile_slot_key(const obj_tile& t);

void register_chest_tiles(rt::Game& g);

} // namespace game
